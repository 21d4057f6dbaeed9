#include "ui/controls/value_grammar.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

TEST(ValueGrammarTest, Colours) {
    EXPECT_EQ(ParseColour(L"FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseColour(L"#FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseColour(L"#FF83531A"), 0xFF83531Au);
    EXPECT_EQ(ParseColour(L"FFbbbbbb"), 0xFFBBBBBBu);
    // Six digits leave alpha at 0: a fully transparent colour.
    EXPECT_EQ(ParseColour(L"FFFFFF"), 0x00FFFFFFu);
    EXPECT_EQ(ParseColour(L"  #FF000000"), 0xFF000000u);
    EXPECT_EQ(ParseColour(L"#FF0000zz"), 0x00FF0000u);
    EXPECT_EQ(ParseColour(L"nothing"), 0u);
    EXPECT_EQ(ParseColour(L""), 0u);
    EXPECT_EQ(ParseColour(L"#"), 0u);
    EXPECT_EQ(ParseColour(L"1FFFFFFFF"), 0xFFFFFFFFu);  // too many digits saturate
}

TEST(ValueGrammarTest, IntegersSizesAndRectangles) {
    EXPECT_EQ(ParseInteger(L"12"), 12);
    EXPECT_EQ(ParseInteger(L" -7px"), -7);
    EXPECT_EQ(ParseInteger(L"abc"), 0);
    EXPECT_EQ(ParseInteger(L"99999999999"), 2147483647);

    EXPECT_EQ(ParseSize(L"553,371"), (Size{553, 371}));
    EXPECT_EQ(ParseSize(L"3x4"), (Size{3, 4}));  // any one character separates
    EXPECT_EQ(ParseSize(L"553"), (Size{553, 0}));
    EXPECT_EQ(ParseRect(L"12,0,0,0"), (Rect{12, 0, 0, 0}));
    EXPECT_EQ(ParseRect(L"0,320,552,531,"), (Rect{0, 320, 552, 531}));
    EXPECT_EQ(ParseRect(L"1, 2, 3, 4"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(ParseRect(L"1,2"), (Rect{1, 2, 0, 0}));
    EXPECT_EQ(ParseRect(L"1,,3,4"), (Rect{1, 0, 3, 4}));  // an empty number reads as 0
    EXPECT_EQ(ParseRect(L""), (Rect{}));
}

TEST(ValueGrammarTest, BooleansAreTrueOnlyForExactTrue) {
    EXPECT_TRUE(ParseBool(L"true"));
    EXPECT_FALSE(ParseBool(L"True"));
    EXPECT_FALSE(ParseBool(L"1"));
    EXPECT_FALSE(ParseBool(L"true "));
}

TEST(ValueGrammarTest, AttributeLists) {
    AttributeList list = ParseAttributeList(L"width=\"21\" height=\"22\" normalimage=\"a b.png\"");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].first, L"normalimage");
    EXPECT_EQ(list[2].second, L"a b.png");

    // Blanks inside a name vanish; two spaces between pairs are harmless for that reason.
    list = ParseAttributeList(L"a=\"1\"  b c=\"2\"");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].first, L"bc");

    // Anything but one space after a value ends the list; so does a bad pair.
    EXPECT_EQ(ParseAttributeList(L"a=\"1\",b=\"2\"").size(), 1u);
    EXPECT_EQ(ParseAttributeList(L"a=\"1\" b= \"2\"").size(), 1u);
    EXPECT_EQ(ParseAttributeList(L"a=\"1\" b=\"2").size(), 1u);
    EXPECT_EQ(ParseAttributeList(L"a=\"1\" b").size(), 1u);
    EXPECT_EQ(ParseAttributeList(L"a=\"1\" ").size(), 1u);
    EXPECT_TRUE(ParseAttributeList(L"a").empty());
}

TEST(ValueGrammarTest, PlainImagePathIsTheWholeValue) {
    ImageDrawSettings s = DescribeImage(L"Orbel\\TitleBkg.png");
    EXPECT_EQ(s.name, L"Orbel\\TitleBkg.png");
    EXPECT_FALSE(s.has_dest);
    EXPECT_EQ(s.fade, 255);
    EXPECT_EQ(s.mask, 0u);
}

TEST(ValueGrammarTest, ImageDescriptorKeys) {
    ImageDrawSettings s = DescribeImage(
        L" file='OrbelUnInstall\\SoftwareInfo.png' source='0,320,552,531,' dest='1,2,3,4' "
        L"corner='5,6,7,8' mask='#FFFF00FF' fade='128' hole='true' xtiled='true' ytiled='false' "
        L"restype='PNG' unknown='x'");
    EXPECT_EQ(s.name, L"OrbelUnInstall\\SoftwareInfo.png");
    EXPECT_EQ(s.source, (Rect{0, 320, 552, 531}));
    EXPECT_TRUE(s.has_dest);
    EXPECT_EQ(s.dest, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(s.corner, (Rect{5, 6, 7, 8}));
    EXPECT_EQ(s.mask, 0xFFFF00FFu);
    EXPECT_EQ(s.fade, 128);
    EXPECT_TRUE(s.hole);
    EXPECT_TRUE(s.xtiled);
    EXPECT_FALSE(s.ytiled);
    EXPECT_EQ(s.restype, L"PNG");

    // Blanks around '=' are allowed; an empty value is not used.
    s = DescribeImage(L"file = 'a.png' fade=''");
    EXPECT_EQ(s.name, L"a.png");
    EXPECT_EQ(s.fade, 255);
}

TEST(ValueGrammarTest, DescriptorStopsWhereItsGrammarBreaks) {
    // A second item glued to the closing quote is not read.
    ImageDrawSettings s = DescribeImage(L"file='a.png'fade='10'");
    EXPECT_EQ(s.name, L"a.png");
    EXPECT_EQ(s.fade, 255);
    // Double quotes do not delimit descriptor values.
    s = DescribeImage(L"file=\"a.png\"");
    EXPECT_EQ(s.name, L"file=\"a.png\"");
    // A value that runs to the end of the text is dropped.
    s = DescribeImage(L"fade='10' file='a.png");
    EXPECT_EQ(s.fade, 10);
    EXPECT_EQ(s.name, L"fade='10' file='a.png");
}

TEST(ValueGrammarTest, ModifierIsASecondPassAndLaterFilesDrawEarlierOnes) {
    std::vector<ImageDrawSettings> drawn_first;
    ImageDrawSettings s = DescribeImage(L"file='fore.png' corner='1,1,1,1'",
                                        L"dest='0,0,243,13' source='0,0,243,13'", &drawn_first);
    EXPECT_TRUE(drawn_first.empty());
    EXPECT_EQ(s.name, L"fore.png");
    EXPECT_EQ(s.dest, (Rect{0, 0, 243, 13}));
    EXPECT_EQ(s.source, (Rect{0, 0, 243, 13}));
    EXPECT_EQ(s.corner, (Rect{1, 1, 1, 1}));

    s = DescribeImage(L"file='a.png' fade='9' res='b.png' file='c.png'", L"", &drawn_first);
    // "res" names an image without counting as a new one, but is drawn once a later one comes.
    ASSERT_EQ(drawn_first.size(), 2u);
    EXPECT_EQ(drawn_first[0].name, L"a.png");
    EXPECT_EQ(drawn_first[0].fade, 9);
    EXPECT_EQ(drawn_first[1].name, L"b.png");
    EXPECT_EQ(s.name, L"c.png");
}

}  // namespace
