/*
 * Tests for CLayoutMarkup, which parses layout text or raw bytes into elements read through
 * CLayoutMarkupNode views. A failed parse leaves an invalid root plus an error message and a short
 * location. A later successful parse clears both. The tests also cover entity decoding, skipped
 * comments, the three byte encodings, the 64-attribute limit, element array growth, the nesting
 * limit and whitespace handling.
 */
#include "ui/markup/layout_markup.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"
#include "ui/markup/skin_files.h"

namespace {

using ui::CLayoutMarkup;
using ui::CLayoutMarkupNode;

std::wstring Name(const CLayoutMarkupNode& node) {
    return node.Name();
}

// Returns "<missing>" for an absent attribute, so an absent attribute can be told apart from one
// whose value is empty.
std::wstring Attribute(const CLayoutMarkupNode& node, const wchar_t* name) {
    const wchar_t* value = node.FindAttribute(name);
    return value ? value : L"<missing>";
}

// The message a parse of `text` fails with ("" when it succeeds).
std::wstring ParseError(const std::wstring& text) {
    // On failure this helper also checks that no root is left from the failed parse.
    CLayoutMarkup markup;
    if (markup.ParseText(text))
        return L"";
    EXPECT_FALSE(markup.RootNode().Valid());
    return markup.ErrorMessage();
}

TEST(LayoutMarkupTest, ReadsElementsAttributesAndData) {
    CLayoutMarkup markup;
    ASSERT_TRUE(
        markup.ParseText(L"<Window size=\"553,371\" caption = \"0,0,0,371\">"
                         L"<Font name=\"Arial\"/><Label text=\"a\">data</Label></Window>"));
    CLayoutMarkupNode root = markup.RootNode();
    EXPECT_EQ(Name(root), L"Window");
    // The spaces around '=' in caption are accepted. Index 2 is one past the last attribute and -1
    // is before the first; both give an empty string rather than failing.
    ASSERT_EQ(root.AttributeCount(), 2);
    EXPECT_EQ(std::wstring(root.AttributeName(1)), L"caption");
    EXPECT_EQ(std::wstring(root.AttributeValue(1)), L"0,0,0,371");
    EXPECT_EQ(std::wstring(root.AttributeValue(2)), L"");
    EXPECT_EQ(std::wstring(root.AttributeValue(-1)), L"");

    CLayoutMarkupNode font = root.FirstChild();
    EXPECT_EQ(Name(font), L"Font");
    EXPECT_FALSE(font.HasChildNodes());
    EXPECT_EQ(Attribute(font, L"name"), L"Arial");
    EXPECT_EQ(Attribute(font, L"Name"), L"<missing>");  // names match with case
    CLayoutMarkupNode label = font.NextSibling();
    EXPECT_EQ(Name(label), L"Label");
    EXPECT_EQ(std::wstring(label.Value()), L"data");
    EXPECT_EQ(Name(label.Parent()), L"Window");
    EXPECT_FALSE(label.NextSibling().Valid());

    // Views of missing nodes answer empty values.
    CLayoutMarkupNode none = label.FirstChild();
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(Name(none), L"");
    EXPECT_EQ(none.AttributeCount(), 0);
    EXPECT_FALSE(none.NextSibling().Valid());

    // The buffer has one more slot than the count passed in. CopyAttribute returns false when the
    // attribute is absent.
    wchar_t buffer[4];
    EXPECT_TRUE(root.CopyAttribute(L"size", buffer, 3));
    EXPECT_EQ(std::wstring(buffer), L"553");
    EXPECT_FALSE(root.CopyAttribute(L"alpha", buffer, 3));
}

TEST(LayoutMarkupTest, AttributeSyntaxErrorsCarryTheirMessages) {
    // Each malformed input fails with its own message. Single-quoted attribute values are
    // rejected.
    EXPECT_EQ(ParseError(L"<Window a='1'/>"), L"Expected attribute value");
    EXPECT_EQ(ParseError(L"<Window a \"1\"/>"), L"Error while parsing attributes");
    EXPECT_EQ(ParseError(L"<Window a=\"1"), L"Error while parsing attribute string");
    EXPECT_EQ(ParseError(L"<Window a=\"1\"/x>"), L"Expected start-tag closing");
    EXPECT_EQ(ParseError(L"<Window"), L"Error parsing element name");
    EXPECT_EQ(ParseError(L"Window"), L"Expected start tag");
    // Attributes need no space between them.
    EXPECT_EQ(ParseError(L"<Window a=\"1\"b=\"2\"/>"), L"");
}

// A closing tag must match the open name exactly, so "Ab" does not close "A". Spaces inside the
// closing tag are allowed.
TEST(LayoutMarkupTest, ClosingTagsAndUnclosedElements) {
    EXPECT_EQ(ParseError(L"<A><B></B></A>"), L"");
    EXPECT_EQ(ParseError(L"<A></B>"), L"Unmatched closing tag");
    EXPECT_EQ(ParseError(L"<A></Ab>"), L"Unmatched closing tag");
    EXPECT_EQ(ParseError(L"<A></ A >"), L"");
    // The outermost element may stay open; the elements inside it may not.
    EXPECT_EQ(ParseError(L"<Window><Label/>"), L"");
    EXPECT_EQ(ParseError(L"<Window>text"), L"");
    EXPECT_EQ(ParseError(L"<Window><Label>"), L"Expected end-tag start");
    EXPECT_EQ(ParseError(L"<Window><Label>text"), L"Expected end-tag start");
    EXPECT_EQ(ParseError(L"<A><B><C>"), L"Expected end-tag start");
    // When the innermost element closes itself, the failure is reported as "Expected start tag"
    // rather than as a missing end tag.
    EXPECT_EQ(ParseError(L"<A><B><C/>"), L"Expected start tag");

    CLayoutMarkup markup;
    ASSERT_TRUE(markup.ParseText(L"<Window size=\"1,2\"><Label text=\"x\"/>\r\n"));
    EXPECT_EQ(Name(markup.RootNode()), L"Window");
    EXPECT_EQ(Name(markup.RootNode().FirstChild()), L"Label");
    ASSERT_TRUE(markup.ParseText(L"<Window>"));
    EXPECT_EQ(Name(markup.RootNode()), L"Window");

    // Only the first of several top-level elements is the root; the others are its siblings.
    ASSERT_TRUE(markup.ParseText(L"<A/><B/>"));
    EXPECT_EQ(Name(markup.RootNode()), L"A");
    EXPECT_EQ(Name(markup.RootNode().NextSibling()), L"B");
}

// The location starts at the bad closing name and is cut to 49 characters.
TEST(LayoutMarkupTest, ErrorLocationIsShortAndClearedBySuccess) {
    CLayoutMarkup markup;
    std::wstring tail(80, L'x');
    EXPECT_FALSE(markup.ParseText(L"<A></B" + tail + L">"));
    EXPECT_EQ(markup.ErrorMessage(), L"Unmatched closing tag");
    EXPECT_EQ(markup.ErrorLocation(), (L"B" + tail).substr(0, 49));
    EXPECT_TRUE(markup.ParseText(L"<A/>"));
    EXPECT_EQ(markup.ErrorMessage(), L"");
    EXPECT_EQ(markup.ErrorLocation(), L"");
}

// Only &amp;, &lt;, &gt;, &quot; and &apos; are decoded. &nbsp;, numeric references, a lone '&'
// and "&amp" without a ';' are kept as written. &amp;lt; is decoded only once, giving "&lt;".
TEST(LayoutMarkupTest, ExactlyFiveEntitiesAreDecoded) {
    CLayoutMarkup markup;
    ASSERT_TRUE(markup.ParseText(
        L"<A v=\"&amp;&lt;&gt;&quot;&apos;\" w=\"a&nbsp;b &#65; &amp;lt;\" x=\"&\">"
        L"&lt;b&gt; &amp;&amp</A>"));
    CLayoutMarkupNode a = markup.RootNode();
    EXPECT_EQ(Attribute(a, L"v"), L"&<>\"'");
    EXPECT_EQ(Attribute(a, L"w"), L"a&nbsp;b &#65; &lt;");
    EXPECT_EQ(Attribute(a, L"x"), L"&");
    EXPECT_EQ(std::wstring(a.Value()), L"<b> &&amp");

    // An image descriptor written with apos entities becomes a quoted item.
    ASSERT_TRUE(markup.ParseText(L"<B bkimage=\"file=&apos;Orbel\\TitleBkg.png&apos;\"/>"));
    EXPECT_EQ(Attribute(markup.RootNode(), L"bkimage"), L"file='Orbel\\TitleBkg.png'");
}

// Processing instructions and comments are skipped before the root and between child elements.
TEST(LayoutMarkupTest, CommentsAndProcessingInstructionsAreSkipped) {
    CLayoutMarkup markup;
    ASSERT_TRUE(
        markup.ParseText(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- a <b> comment -->"
                         L"<Window><!-- inner --><Label/><? pi ?><Button/></Window>"));
    CLayoutMarkupNode root = markup.RootNode();
    EXPECT_EQ(Name(root), L"Window");
    EXPECT_EQ(Name(root.FirstChild()), L"Label");
    EXPECT_EQ(Name(root.FirstChild().NextSibling()), L"Button");

    // A comment ends at the first "->", even one without the second dash.
    ASSERT_TRUE(markup.ParseText(L"<!- short -><A/>"));
    EXPECT_EQ(Name(markup.RootNode()), L"A");
    // A comment that never ends swallows the rest of the text.
    ASSERT_TRUE(markup.ParseText(L"<A/><!-- open <B/>"));
    EXPECT_FALSE(markup.RootNode().NextSibling().Valid());
}

// UTF-8 is read the same with or without a byte order mark. UTF-16 must start with FF FE
// (little-endian) or FE FF (big-endian): unmarked bytes fail, and so does a single byte. ANSI
// bytes are decoded with the code page of the platform set through SetSkinPlatform.
TEST(LayoutMarkupTest, DecodesTheThreeEncodings) {
    const std::string body = "<A t=\"\xC3\xA9\"/>";
    CLayoutMarkup plain;
    CLayoutMarkup with_mark;
    ASSERT_TRUE(plain.ParseBytes(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    std::string marked = "\xEF\xBB\xBF" + body;
    ASSERT_TRUE(
        with_mark.ParseBytes(reinterpret_cast<const uint8_t*>(marked.data()), marked.size()));
    EXPECT_EQ(Attribute(plain.RootNode(), L"t"), L"\u00e9");
    EXPECT_EQ(Attribute(with_mark.RootNode(), L"t"), L"\u00e9");

    // The last two code units in each array form a surrogate pair, so the pair is checked in both
    // byte orders.
    const uint8_t little[] = {0xFF, 0xFE, '<', 0, 'A', 0, '>', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE};
    const uint8_t big[] = {0xFE, 0xFF, 0, '<', 0, 'A', 0, '>', 0, 0xE9, 0xD8, 0x3D, 0xDE, 0x00};
    const uint8_t unmarked[] = {'<', 0, 'A', 0, '/', 0, '>', 0};
    CLayoutMarkup markup;
    const std::wstring data = platform::FromUtf8("\xC3\xA9\xF0\x9F\x98\x80");  // with a pair
    ASSERT_TRUE(markup.ParseBytes(little, sizeof little, CLayoutMarkup::kUtf16));
    EXPECT_EQ(std::wstring(markup.RootNode().Value()), data);
    ASSERT_TRUE(markup.ParseBytes(big, sizeof big, CLayoutMarkup::kUtf16));
    EXPECT_EQ(std::wstring(markup.RootNode().Value()), data);
    EXPECT_FALSE(markup.ParseBytes(unmarked, sizeof unmarked, CLayoutMarkup::kUtf16));
    EXPECT_FALSE(markup.ParseBytes(unmarked, 1, CLayoutMarkup::kUtf16));

    platform::ScopedMemoryPlatform scoped;  // Windows-1252
    ui::SetSkinPlatform(scoped.machine);
    const std::string ansi = "<A t=\"\xE9\x80\"/>";
    ASSERT_TRUE(markup.ParseBytes(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size(),
                                  CLayoutMarkup::kAnsi));
    EXPECT_EQ(Attribute(markup.RootNode(), L"t"), L"\u00e9\u20ac");
    // The skin state is reset so that the platform set for this test does not carry over into
    // later tests.
    ui::ResetSkinState();
}

// The 65th attribute, a64, is parsed without error but is not visible through the node.
TEST(LayoutMarkupTest, OnlyTheFirst64AttributesAreVisible) {
    std::wstring text = L"<A";
    for (int i = 0; i < 65; ++i)
        text += L" a" + std::to_wstring(i) + L"=\"v\"";
    text += L"/>";
    CLayoutMarkup markup;
    ASSERT_TRUE(markup.ParseText(text));
    EXPECT_EQ(markup.RootNode().AttributeCount(), 64);
    EXPECT_EQ(Attribute(markup.RootNode(), L"a63"), L"v");
    EXPECT_EQ(Attribute(markup.RootNode(), L"a64"), L"<missing>");
}

// One growth step from 500 gives 500 + 250 + 500 = 1250, which matches the capacity checked once
// 1001 elements are stored.
TEST(LayoutMarkupTest, ElementArrayGrowsByHalfPlus500) {
    std::wstring text = L"<R>";
    for (int i = 0; i < 999; ++i)
        text += L"<C/>";
    CLayoutMarkup markup;
    ASSERT_TRUE(markup.ParseText(text));
    EXPECT_EQ(markup.ElementCount(), 1001u);  // the placeholder and 1000 elements
    EXPECT_EQ(markup.ElementCapacity(), 1250u);
}

// Nesting exactly kMaxDepth deep parses. Deeper input fails with a message instead of recursing
// further.
TEST(LayoutMarkupTest, DeepNestingFailsInsteadOfOverflowingTheStack) {
    auto nested = [](int depth) {
        std::wstring text;
        for (int i = 0; i < depth; ++i)
            text += L"<A>";
        for (int i = 0; i < depth; ++i)
            text += L"</A>";
        return text;
    };
    EXPECT_EQ(ParseError(nested(CLayoutMarkup::kMaxDepth)), L"");
    EXPECT_EQ(ParseError(nested(100000)), L"Elements nested too deeply");
}

// Whitespace is kept by default. With it turned off, each run of spaces, tabs and newlines becomes
// one space in both attribute values and element data.
TEST(LayoutMarkupTest, WhitespaceAfterSpacesIsDroppedOnlyWhenNotPreserved) {
    CLayoutMarkup markup;
    ASSERT_TRUE(markup.ParseText(L"<A t=\"a  \tb\">x \n y</A>"));
    EXPECT_EQ(Attribute(markup.RootNode(), L"t"), L"a  \tb");
    markup.SetPreserveWhitespace(false);
    ASSERT_TRUE(markup.ParseText(L"<A t=\"a  \tb\">x \n y</A>"));
    EXPECT_EQ(Attribute(markup.RootNode(), L"t"), L"a b");
    EXPECT_EQ(std::wstring(markup.RootNode().Value()), L"x y");
}

// Whitespace-only or comment-only text parses successfully but leaves no root.
TEST(LayoutMarkupTest, EmptyDocumentHasNoRoot) {
    CLayoutMarkup markup;
    EXPECT_TRUE(markup.ParseText(L"  \r\n"));
    EXPECT_FALSE(markup.RootNode().Valid());
    EXPECT_TRUE(markup.ParseText(L"<!-- only a comment -->"));
    EXPECT_FALSE(markup.RootNode().Valid());
}

}  // namespace
