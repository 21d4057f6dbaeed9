/*
 * Parses a wide-character copy of a layout document in place. ParseText, ParseBytes or
 * ParseSkinFile fill text_ and call Parse, which descends through ParseContent, ParseElement,
 * ParseAttributes and ParseData, writing NULs into text_ to end names, values and data and
 * recording their offsets in elements_ and attributes_. Elements are numbered in document order
 * from 1, and record 0 is a placeholder so that 0 can mean "no link" in child, next and parent.
 * CLayoutMarkupNode is an (owner, index) pair that reads those records and hands out pointers into
 * text_. Every failure goes through Fail, which keeps the message and a piece of the text and then
 * drops the document.
 */
#include "ui/markup/layout_markup.h"

#include <cwchar>
#include <cwctype>

#include "platform/platform.h"
#include "ui/markup/skin_files.h"

namespace ui {
namespace {

// Shared empty string that Name, Value, AttributeName and AttributeValue return instead of null.
const wchar_t kEmpty[] = L"";
// Fail keeps at most this many characters of the message, and of the text at the failure point.
constexpr size_t kMaxErrorMessage = 99;
constexpr size_t kMaxErrorLocation = 49;

// Characters allowed in element and attribute names are '_', ':' and whatever iswalnum accepts in
// the current locale; '-' and '.' are not, so "<my-tag>" fails with "Error while parsing
// attributes".
bool IsNameChar(wchar_t c) {
    return c == L'_' || c == L':' || std::iswalnum(static_cast<wint_t>(c));
}

}  // namespace

// ----- Nodes -----------------------------------------------------------------------------------

const wchar_t* CLayoutMarkupNode::Name() const {
    if (!owner_)
        return kEmpty;
    // name is an offset into text_ whose end was overwritten with a NUL during parsing, so it
    // reads as a C string.
    return &owner_->text_[owner_->elements_[index_].name];
}

const wchar_t* CLayoutMarkupNode::Value() const {
    if (!owner_)
        return kEmpty;
    // For a self-closing element data points at the '/' that became a NUL, so the value is empty;
    // otherwise it is the decoded text before the first child or end tag.
    return &owner_->text_[owner_->elements_[index_].data];
}

CLayoutMarkupNode CLayoutMarkupNode::FirstChild() const {
    // A link of 0 means none, since record 0 never holds an element; an invalid node is returned
    // in that case.
    if (!owner_ || owner_->elements_[index_].child == 0)
        return {};
    return CLayoutMarkupNode(owner_, owner_->elements_[index_].child);
}

CLayoutMarkupNode CLayoutMarkupNode::NextSibling() const {
    if (!owner_ || owner_->elements_[index_].next == 0)
        return {};
    return CLayoutMarkupNode(owner_, owner_->elements_[index_].next);
}

CLayoutMarkupNode CLayoutMarkupNode::Parent() const {
    if (!owner_ || owner_->elements_[index_].parent == 0)
        return {};
    // Top-level elements have parent 0, so the root's Parent is an invalid node.
    return CLayoutMarkupNode(owner_, owner_->elements_[index_].parent);
}

bool CLayoutMarkupNode::HasChildNodes() const {
    return owner_ && owner_->elements_[index_].child != 0;
}

bool CLayoutMarkupNode::HasAttributes() const {
    return AttributeCount() > 0;
}

int CLayoutMarkupNode::AttributeCount() const {
    if (!owner_)
        return 0;
    uint32_t count = owner_->elements_[index_].attribute_count;
    // attribute_count counts every attribute parsed; only the first kMaxAttributes are exposed, so
    // 70 parsed attributes give 64.
    return count > kMaxAttributes ? kMaxAttributes : static_cast<int>(count);
}

const std::pair<uint32_t, uint32_t>* CLayoutMarkupNode::Attribute(int index) const {
    if (index < 0 || index >= AttributeCount())
        return nullptr;
    // An element's attributes are appended before any of its children are parsed, so they form one
    // contiguous run starting at first_attribute.
    return &owner_->attributes_[owner_->elements_[index_].first_attribute + index];
}

const wchar_t* CLayoutMarkupNode::AttributeName(int index) const {
    const auto* attribute = Attribute(index);
    return attribute ? &owner_->text_[attribute->first] : kEmpty;
}

const wchar_t* CLayoutMarkupNode::AttributeValue(int index) const {
    const auto* attribute = Attribute(index);
    return attribute ? &owner_->text_[attribute->second] : kEmpty;
}

const wchar_t* CLayoutMarkupNode::FindAttribute(const wchar_t* name) const {
    int count = AttributeCount();
    for (int i = 0; i < count; ++i) {
        // The comparison is exact and case-sensitive; with duplicate names the first one wins.
        if (std::wcscmp(AttributeName(i), name) == 0)
            return AttributeValue(i);
    }
    return nullptr;
}

bool CLayoutMarkupNode::CopyAttribute(const wchar_t* name, wchar_t* buffer, size_t capacity) const {
    const wchar_t* value = FindAttribute(name);
    if (!value)
        return false;
    size_t i = 0;
    // Copies up to capacity characters and then writes the terminator at buffer[i], which can be
    // buffer[capacity]. With capacity 3 and value "abcdef" the buffer gets "abc", and the call
    // still returns true.
    for (; i < capacity && value[i] != L'\0'; ++i)
        buffer[i] = value[i];
    buffer[i] = L'\0';
    return true;
}

// ----- Loading ---------------------------------------------------------------------------------

bool CLayoutMarkup::ParseText(const std::wstring& text) {
    Release();
    // The parser rewrites this copy, and the trailing NUL is what every scanning loop stops at.
    text_.assign(text.begin(), text.end());
    text_.push_back(L'\0');
    return Parse();
}

bool CLayoutMarkup::ParseBytes(const uint8_t* bytes, size_t length, Encoding encoding) {
    Release();
    std::wstring text;
    if (encoding == kUtf8) {
        // A UTF-8 byte-order mark is dropped here; otherwise ParseContent would reject it as not
        // being '<'.
        if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
            bytes += 3;
            length -= 3;
        }
        text = platform::FromUtf8(std::string(reinterpret_cast<const char*>(bytes), length));
    } else if (encoding == kAnsi) {
        platform::Platform* machine = SkinPlatform();
        // Without a machine the text stays empty, which parses as an empty document and returns
        // true.
        if (machine)
            text = machine->AnsiToWide(std::string(reinterpret_cast<const char*>(bytes), length));
    } else {
        bool little = length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
        bool big = length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
        // UTF-16 must start with a byte-order mark. Without one, Fail runs with the text already
        // released, so the error location is empty.
        if (!little && !big)
            return Fail(L"Missing byte-order mark", 0);
        // Keeps whole code units after the mark and drops an odd last byte. For example, 7 bytes
        // leave 5, of which 4 are copied, giving 2 units.
        std::vector<uint8_t> units(bytes + 2, bytes + 2 + (length - 2) / 2 * 2);
        if (big) {
            // Big-endian input is byte-swapped so that the single little-endian decoder handles
            // both orders.
            for (size_t i = 0; i + 1 < units.size(); i += 2)
                std::swap(units[i], units[i + 1]);
        }
        text = platform::FromUtf16Le(units.data(), units.size() / 2);
    }
    text_.assign(text.begin(), text.end());
    text_.push_back(L'\0');
    return Parse();
}

bool CLayoutMarkup::ParseSkinFile(const std::wstring& path, Encoding encoding) {
    Release();
    std::vector<uint8_t> bytes;
    std::wstring error;
    if (!ReadSkinFile(path, &bytes, &error)) {
        // A read failure reports the reader's message with no location; the document was already
        // released.
        error_message_ = error;
        error_location_.clear();
        return false;
    }
    return ParseBytes(bytes.data(), bytes.size(), encoding);
}

void CLayoutMarkup::Release() {
    // Swapping with empty vectors frees the memory instead of only clearing it; the error strings
    // are left alone.
    std::vector<wchar_t>().swap(text_);
    std::vector<Element>().swap(elements_);
    std::vector<std::pair<uint32_t, uint32_t>>().swap(attributes_);
    // Restarts the growth sequence that ReserveElement follows.
    element_capacity_ = 0;
}

CLayoutMarkupNode CLayoutMarkup::RootNode() const {
    // Fewer than two records means only the placeholder exists, so no element was parsed.
    if (elements_.size() < 2)
        return {};
    return CLayoutMarkupNode(this, 1);
}

// ----- Parsing ---------------------------------------------------------------------------------

bool CLayoutMarkup::Fail(const wchar_t* message, size_t pos) {
    // The location is copied from text_ after the in-place edits, so it stops at the first NUL
    // found from pos on, including NULs the parser wrote, or after 49 characters.
    error_message_ = std::wstring(message).substr(0, kMaxErrorMessage);
    error_location_.clear();
    for (size_t i = pos; i < text_.size() && text_[i] != L'\0'; ++i) {
        if (error_location_.size() == kMaxErrorLocation)
            break;
        error_location_ += text_[i];
    }
    // Nothing partial survives a failure: the caller sees IsValid false and keeps the error.
    Release();
    return false;
}

uint32_t CLayoutMarkup::ReserveElement() {
    // element_capacity_ grows as 0, 500, 1250, 2375 and so on. Records are always reached by
    // index, so a reallocation here leaves nothing the parser holds dangling.
    if (elements_.size() >= element_capacity_) {
        element_capacity_ += element_capacity_ / 2 + 500;
        elements_.reserve(element_capacity_);
    }
    elements_.emplace_back();
    return static_cast<uint32_t>(elements_.size() - 1);
}

void CLayoutMarkup::SkipWhitespace(size_t& pos) const {
    // Treats every character from 1 to ' ' as whitespace and never moves past the terminating NUL.
    while (text_[pos] > L'\0' && text_[pos] <= L' ')
        ++pos;
}

void CLayoutMarkup::SkipIdentifier(size_t& pos) const {
    while (text_[pos] != L'\0' && IsNameChar(text_[pos]))
        ++pos;
}

bool CLayoutMarkup::Parse() {
    error_message_.clear();
    error_location_.clear();
    // Offsets are stored as uint32_t, so the text must stay below this limit.
    if (text_.size() > 0xFFFFFFF0u)
        return Fail(L"Document too large", 0);
    // This also makes the first element index 1, which is the one RootNode returns.
    ReserveElement();  // record 0 never holds an element
    size_t pos = 0;
    if (!ParseContent(pos, 0, 0))
        return false;
    // Text holding only whitespace, comments or processing instructions yields no element; the
    // document is released, but the parse still counts as a success.
    if (elements_.size() < 2)
        Release();
    return true;
}

// One content list: the children of `parent` (0 = the top level). Returns at "</", which the
// enclosing element handles, or at the end of the text.
bool CLayoutMarkup::ParseContent(size_t& pos, uint32_t parent, int depth) {
    if (depth > kMaxDepth)
        return Fail(L"Elements nested too deeply", pos);
    uint32_t previous = 0;
    for (;;) {
        SkipWhitespace(pos);
        // The end of the text is accepted only at the top level or among the children of element
        // 1. Deeper down, the missing end tag fails as "Expected start tag".
        if (text_[pos] == L'\0' && parent <= 1)
            return true;
        if (text_[pos] != L'<')
            return Fail(L"Expected start tag", pos);
        // pos is left on the '<' of the end tag for ParseElement to check.
        if (text_[pos + 1] == L'/')
            return true;
        // The '<' is overwritten with a NUL; whitespace may come between it and the name.
        text_[pos++] = L'\0';
        SkipWhitespace(pos);
        if (text_[pos] == L'!' || text_[pos] == L'?') {
            // A comment runs to the first "->", a processing instruction to the first "?>".
            wchar_t last = text_[pos] == L'!' ? L'-' : L'?';
            // A comment or instruction without its terminator runs to the end of the text, and the
            // next iteration then accepts or rejects that end as above.
            while (text_[pos] != L'\0' && !(text_[pos] == last && text_[pos + 1] == L'>'))
                ++pos;
            if (text_[pos] != L'\0')
                pos += 2;
            continue;
        }
        uint32_t index = ReserveElement();
        elements_[index].parent = parent;
        // Siblings are chained through next, and the parent records its first child. Top-level
        // elements are chained too, so the root's NextSibling reaches later top-level elements.
        if (previous != 0) {
            elements_[previous].next = index;
        } else if (parent > 0) {
            elements_[parent].child = index;
        }
        previous = index;
        bool at_end = false;
        if (!ParseElement(pos, parent, index, depth, &at_end))
            return false;
        // Once an element reports that the text ended inside it, no more siblings are read.
        if (at_end)
            return true;
    }
}

// One element from its name on. `at_end` tells that the text ended inside it, which is accepted
// for the outermost elements.
bool CLayoutMarkup::ParseElement(size_t& pos, uint32_t parent, uint32_t index, int depth,
                                 bool* at_end) {
    size_t name = pos;
    // The name is terminated only at the end, because the character after it is the '>', '/' or
    // whitespace that the steps below still examine.
    elements_[index].name = static_cast<uint32_t>(name);
    SkipIdentifier(pos);
    size_t name_end = pos;
    // A name that runs into the end of the text fails here.
    if (text_[pos] == L'\0')
        return Fail(L"Error parsing element name", pos);
    if (!ParseAttributes(pos, index))
        return false;
    SkipWhitespace(pos);
    // For "<a/>" data points at the '/', which becomes the NUL that gives an empty value.
    if (text_[pos] == L'/' && text_[pos + 1] == L'>') {
        elements_[index].data = static_cast<uint32_t>(pos);
        text_[pos] = L'\0';
        pos += 2;
    } else {
        if (text_[pos] != L'>')
            return Fail(L"Expected start-tag closing", pos);
        elements_[index].data = static_cast<uint32_t>(++pos);
        size_t dest = pos;
        ParseData(pos, dest, L'<');
        // Only a top-level element and the outermost one may end with the text.
        if (text_[pos] == L'\0' && (parent == 0 || index == 1)) {
            // Data and name are terminated here because this path returns before the common
            // terminating step.
            text_[dest] = L'\0';
            text_[name_end] = L'\0';
            *at_end = true;
            return true;
        }
        if (text_[pos] != L'<')
            return Fail(L"Expected end-tag start", pos);
        // A '<' not followed by '/' starts the children; ParseContent returns at this element's
        // end tag or at the end of the text.
        if (text_[pos + 1] != L'/') {
            if (!ParseContent(pos, index, depth + 1))
                return false;
        }
        // The element's value is only the data before its first child, ended by the NUL at dest;
        // text between or after children fails in ParseContent as "Expected start tag".
        if (text_[pos] == L'<' && text_[pos + 1] == L'/') {
            text_[pos] = L' ';
            text_[dest] = L'\0';
            pos += 2;
            SkipWhitespace(pos);
            // The end tag must repeat the start name character by character, with spaces allowed
            // around it. For example, "<a>x</b>" fails at the 'b' with "Unmatched closing tag".
            for (size_t i = name; i < name_end; ++i, ++pos) {
                if (text_[pos] != text_[i])
                    return Fail(L"Unmatched closing tag", pos);
            }
            SkipWhitespace(pos);
            // A longer closing name, such as "</ab>" for "<a>", is caught here because its extra
            // characters are not '>'.
            if (text_[pos] != L'>')
                return Fail(L"Unmatched closing tag", pos);
            ++pos;
        } else {
            // The text ended inside the children of the outermost element.
            text_[dest] = L'\0';
            *at_end = text_[pos] == L'\0';
        }
    }
    text_[name_end] = L'\0';
    return true;
}

bool CLayoutMarkup::ParseAttributes(size_t& pos, uint32_t element) {
    // Set before any attribute is appended, so this element's attributes start here.
    elements_[element].first_attribute = static_cast<uint32_t>(attributes_.size());
    if (text_[pos] == L'>' || text_[pos] == L'/')
        return true;
    // Whitespace right after the element name becomes the name's terminator.
    if (text_[pos] <= L' ')
        text_[pos++] = L'\0';
    SkipWhitespace(pos);
    while (text_[pos] != L'\0' && text_[pos] != L'>' && text_[pos] != L'/') {
        size_t name = pos;
        SkipIdentifier(pos);
        size_t name_end = pos;
        SkipWhitespace(pos);
        if (text_[pos] != L'=')
            return Fail(L"Error while parsing attributes", pos);
        // The '=' is turned into a space before the name is terminated, because name_end may be
        // the '=' itself, as in a="1".
        text_[pos++] = L' ';
        text_[name_end] = L'\0';
        SkipWhitespace(pos);
        // Only double quotes delimit values.
        if (text_[pos] != L'"')
            return Fail(L"Expected attribute value", pos);
        ++pos;
        size_t value = pos;
        size_t dest = pos;
        ParseData(pos, dest, L'"');
        // A value without its closing quote fails.
        if (text_[pos] == L'\0')
            return Fail(L"Error while parsing attribute string", pos);
        text_[dest] = L'\0';
        // When entities shortened the value, the closing quote at pos becomes a space like the
        // rest of the gap; otherwise dest is the quote and already holds the NUL.
        if (pos != dest)
            text_[pos] = L' ';
        ++pos;
        SkipWhitespace(pos);
        attributes_.emplace_back(static_cast<uint32_t>(name), static_cast<uint32_t>(value));
        // Counts every attribute; AttributeCount caps how many a node exposes.
        ++elements_[element].attribute_count;
    }
    return true;
}

// Character data up to `end` (or the end of the text), with entities decoded in place; the gap
// the decoding leaves behind is filled with spaces.
void CLayoutMarkup::ParseData(size_t& pos, size_t& dest, wchar_t end) {
    // Reads at pos and writes decoded characters at dest, which never passes pos, so in-place
    // decoding never overwrites text that has not been read yet.
    while (text_[pos] != L'\0' && text_[pos] != end) {
        if (text_[pos] == L'&') {
            // Consecutive '&' characters are handled together, each one decoded or copied as a
            // plain '&'.
            while (text_[pos] == L'&') {
                ++pos;
                ParseEntity(pos, dest);
            }
            continue;
        }
        if (text_[pos] == L' ') {
            text_[dest++] = text_[pos++];
            // Only a literal ' ' triggers collapsing. With preserve_whitespace_ off, "a   b"
            // becomes "a b", while a lone tab or newline is copied as it is.
            if (!preserve_whitespace_)
                SkipWhitespace(pos);
        } else {
            text_[dest++] = text_[pos++];
        }
    }
    // dest itself is left for the caller's NUL, and the rest of the gap becomes spaces. For
    // "x&lt;y<", dest ends at 3 and pos at 6, so positions 4 and 5 become spaces.
    for (size_t fill = dest + 1; fill < pos; ++fill)
        text_[fill] = L' ';
}

void CLayoutMarkup::ParseEntity(size_t& pos, size_t& dest) {
    static const struct {
        const wchar_t* name;
        wchar_t character;
    } kEntities[] = {
        {L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''},
    };
    for (const auto& entity : kEntities) {
        size_t i = 0;
        // An entity matches only together with its ';'. "&lt;" gives '<' and moves pos past the
        // ';'.
        while (entity.name[i] != L'\0' && text_[pos + i] == entity.name[i])
            ++i;
        if (entity.name[i] == L'\0') {
            text_[dest++] = entity.character;
            pos += i;
            return;
        }
    }
    // An unknown or unterminated entity yields a literal '&' and leaves pos right after it, so
    // "&#65;" is copied unchanged.
    text_[dest++] = L'&';
}

}  // namespace ui
