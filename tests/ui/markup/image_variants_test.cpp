// Which drawing of a skin image a window takes at its DPI, and under which name it is found.
#include <gtest/gtest.h>

#include "tests/ui/support/ui_test_support.h"
#include "ui/markup/image_decoder.h"
#include "ui/markup/skin_files.h"
#include "ui/paint/image_variants.h"

namespace {

using namespace ui;

TEST(ImageVariantsTest, TheClosestVariantAtOrAboveTheScaleComesFirst) {
    struct Case {
        int dpi;
        std::vector<int> order;
    } cases[] = {
        {96, {96, 144, 192}},  {72, {96, 144, 192}},  {120, {144, 192, 96}}, {144, {144, 192, 96}},
        {168, {192, 144, 96}}, {192, {192, 144, 96}}, {288, {192, 144, 96}}, {97, {144, 192, 96}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageVariantOrder(c.dpi), c.order) << c.dpi;
}

TEST(ImageVariantsTest, VariantNamesCarryTheScaleBeforeTheExtension) {
    EXPECT_EQ(ImageVariantName(L"Orbel\\Install.png", 96), L"Orbel\\Install.png");
    EXPECT_EQ(ImageVariantName(L"Orbel\\Install.png", 144), L"Orbel\\Install@1.5x.png");
    EXPECT_EQ(ImageVariantName(L"Orbel\\Btn\\MsgMinHot.png", 192), L"Orbel\\Btn\\MsgMinHot@2x.png");
    // A dot in a folder name is not an extension; neither is a leading dot.
    EXPECT_EQ(ImageVariantName(L"skin.v2\\bar", 192), L"skin.v2\\bar@2x");
    EXPECT_EQ(ImageVariantName(L".png", 144), L".png@1.5x");
}

class LoadImageForDpiTest : public ui_test::SkinTest {
protected:
    LoadImageForDpiTest() {
        SetResourceFolder(L"C:\\App");
        AddImage(L"C:\\App\\Skin\\a.png", 4, 2);
        AddImage(L"C:\\App\\Skin\\a@2x.png", 8, 4);
    }
    void AddImage(const std::wstring& path, int width, int height) {
        machine_.AddFile(
            path, ui_test::MakePng(width, height, std::vector<uint8_t>(width * height * 4, 255)));
    }
};

TEST_F(LoadImageForDpiTest, AMissingVariantFallsBackToTheNextOne) {
    struct Case {
        int dpi;
        int width;
        int variant_dpi;
    } cases[] = {{96, 4, 96}, {120, 8, 192}, {144, 8, 192}, {192, 8, 192}, {300, 8, 192}};
    for (const Case& c : cases) {
        ImageInfo image;
        ASSERT_TRUE(LoadImageForDpi(L"Skin\\a.png", L"", 0, c.dpi, &image)) << c.dpi;
        EXPECT_EQ(image.width, c.width) << c.dpi;
        EXPECT_EQ(image.dpi, c.variant_dpi) << c.dpi;
    }
    ImageInfo image;
    EXPECT_FALSE(LoadImageForDpi(L"Skin\\none.png", L"", 0, 144, &image));
    EXPECT_FALSE(LoadImageForDpi(L"", L"", 0, 144, &image));
}

}  // namespace
