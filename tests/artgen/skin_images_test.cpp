/*
 * Checks the generated skin art. Each skin's image list must draw every member at its expected
 * pixel size, and backgrounds must be fully opaque. Rounded pieces must be see-through at their
 * corners and solid in the middle, and button states must differ in brightness. A DrawingScale in
 * force must enlarge the pictures in proportion. Drawn maps member names to drawn sizes, so a
 * whole skin compares with one assertion.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "skin_art.h"

namespace artgen {
namespace {

using Sizes = std::map<std::string, std::pair<int, int>>;

// Members both skins share, under the skin's own top folder; each button has Normal, Hot and
// Pushed images of one size.
Sizes CommonSizes(const std::string& top) {
    Sizes sizes = {
        {top + "/TitleBkg.png", {549, 30}},     {top + "/AppVersionBkgImage.png", {553, 331}},
        {top + "/Install.png", {553, 331}},     {top + "/ProgressBkg.png", {486, 13}},
        {top + "/ProgressFore.png", {486, 13}},
    };
    for (const char* state : {"Normal", "Hot", "Pushed"}) {
        sizes[top + "/Btn/MsgMin" + state + ".png"] = {21, 22};
        sizes[top + "/Btn/MsgClose" + state + ".png"] = {21, 22};
        sizes[top + "/Btn/OemInfoBtn" + state + ".png"] = {174, 60};
    }
    return sizes;
}

Sizes Drawn(const std::vector<SkinImage>& images) {
    Sizes sizes;
    for (const SkinImage& image : images) {
        const Canvas canvas = image.draw();
        sizes[image.member] = {canvas.width(), canvas.height()};
    }
    return sizes;
}

// Alpha is a float, so anything more than 1e-4 below 1 counts as not opaque.
bool FullyOpaque(const Canvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.Pixel(x, y).a < 1.0f - 1e-4f) {
                return false;
            }
        }
    }
    return true;
}

// Weighted sum of the channels with green counting most, used only to compare button states.
float Brightness(const Colour& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TEST(SkinImagesTest, InstallerSkinHasEveryMemberAtItsSize) {
    EXPECT_EQ(Drawn(InstallerSkinImages()), CommonSizes("Orbel"));
}

TEST(SkinImagesTest, UninstallerSkinAddsThePathButton) {
    Sizes expected = CommonSizes("OrbelUnInstall");
    for (const char* state : {"Normal", "Hot", "Pushed"}) {
        expected[std::string("OrbelUnInstall/Btn/SetSwBtn") + state + ".png"] = {49, 47};
    }
    EXPECT_EQ(Drawn(UninstallerSkinImages()), expected);
}

TEST(SkinImagesTest, BackgroundsAreOpaqueAndRoundedPartsFadeAtTheirCorners) {
    EXPECT_TRUE(FullyOpaque(TitleBar()));
    EXPECT_TRUE(FullyOpaque(StartPageBackground()));
    EXPECT_TRUE(FullyOpaque(ProgressPageBackground()));
    for (const Canvas& rounded : {ActionButton(ButtonState::kNormal), ProgressTrack(),
                                  ProgressFill(), PathButton(ButtonState::kHot)}) {
        const int right = rounded.width() - 1, bottom = rounded.height() - 1;
        // Opposite corners must be mostly transparent while the centre is fully opaque.
        EXPECT_LT(rounded.Pixel(0, 0).a, 0.5f);
        EXPECT_LT(rounded.Pixel(right, bottom).a, 0.5f);
        EXPECT_FLOAT_EQ(rounded.Pixel(rounded.width() / 2, rounded.height() / 2).a, 1.0f);
    }
}

TEST(SkinImagesTest, HotIsLighterAndPushedDarkerThanNormal) {
    auto centre = [](const Canvas& canvas) {
        return Brightness(canvas.Pixel(canvas.width() / 4, canvas.height() / 2));
    };
    for (auto draw : {ActionButton, PathButton}) {
        const float normal = centre(draw(ButtonState::kNormal));
        EXPECT_GT(centre(draw(ButtonState::kHot)), normal);
        EXPECT_LT(centre(draw(ButtonState::kPushed)), normal);
    }
}

TEST(SkinImagesTest, TitleButtonsShowOnlyTheirGlyphUntilHot) {
    for (auto draw : {MinimiseButton, CloseButton}) {
        const Canvas normal = draw(ButtonState::kNormal);
        // (3,3) lies outside the glyph: transparent when normal, filled once hot or pushed.
        EXPECT_EQ(normal.Pixel(3, 3).a, 0.0f);
        EXPECT_GT(normal.Pixel(10, 11).a, 0.8f);  // the glyph's middle
        EXPECT_GT(draw(ButtonState::kHot).Pixel(3, 3).a, 0.0f);
        EXPECT_GT(draw(ButtonState::kPushed).Pixel(3, 3).a, 0.0f);
    }
}

}  // namespace
}  // namespace artgen

namespace {

TEST(SkinImagesTest, VariantsAreTheSamePictureDrawnLarger) {
    // Sizes round as the programs round layout lengths: 553 x 331 at 1.5 is 830 x 497.
    const struct {
        int dpi;
        int width;
        int height;
    } cases[] = {{96, 553, 331}, {144, 830, 497}, {192, 1106, 662}};
    for (const auto& c : cases) {
        // The scale acts only while the object exists: each page in the loop is drawn under its
        // own dpi, and small below is drawn after the loop's scales are gone.
        const artgen::DrawingScale scale(c.dpi);
        const artgen::Canvas page = artgen::StartPageBackground();
        EXPECT_EQ(page.width(), c.width) << c.dpi;
        EXPECT_EQ(page.height(), c.height) << c.dpi;
    }
    // The same place of the picture has the same colour at every scale: the phone's body.
    const artgen::Canvas small = artgen::StartPageBackground();
    const artgen::DrawingScale scale(192);
    const artgen::Canvas large = artgen::StartPageBackground();
    // At 192 dpi the picture doubles, so (160,100) on the small page matches (320,200) on the
    // large one; each channel may differ by up to 0.03.
    const artgen::Colour a = small.Pixel(160, 100), b = large.Pixel(320, 200);
    EXPECT_NEAR(a.r, b.r, 0.03f);
    EXPECT_NEAR(a.g, b.g, 0.03f);
    EXPECT_NEAR(a.b, b.b, 0.03f);
}

}  // namespace
