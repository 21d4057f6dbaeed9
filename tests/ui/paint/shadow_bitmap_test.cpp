#include <gtest/gtest.h>

#include <cmath>

#include "ui/paint/shadow_bitmap.h"

namespace {

uint32_t AlphaOf(uint32_t pixel) {
    return pixel >> 24;
}

// trunc(darkness * (1 - r / falloff)) for whole-number distances, in exact arithmetic.
uint32_t Falloff(int darkness, int r, int falloff) {
    return uint32_t(darkness * (falloff - r) / falloff);
}

ShadowParams DialogShadow() {
    ShadowParams params;
    params.size = 4;
    params.xOffset = 0;
    params.yOffset = 0;
    return params;
}

RegionTest Rectangle(int width, int height) {
    return [=](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
}

// The install dialog: 553 x 371 with corners rounded by a 3 x 3 ellipse, shadow size 4.
class DialogShadowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 553;
    static constexpr int kHeight = 371;
    RoundRectRegion region{kWidth, kHeight, 3, 3};
    ShadowBitmap shadow = ComputeShadowBitmap(kWidth, kHeight, region.AsTest(), DialogShadow());
};

TEST(RoundRectRegionTest, ThreeByThreeEllipseCutsOnePixelAtEachCorner) {
    RoundRectRegion region(10, 6, 3, 3);
    EXPECT_FALSE(region.Contains(0, 0));
    EXPECT_FALSE(region.Contains(9, 0));
    EXPECT_FALSE(region.Contains(0, 5));
    EXPECT_FALSE(region.Contains(9, 5));
    EXPECT_TRUE(region.Contains(1, 0));
    EXPECT_TRUE(region.Contains(0, 1));
    EXPECT_TRUE(region.Contains(9, 4));
    EXPECT_FALSE(region.Contains(10, 3));
    EXPECT_FALSE(region.Contains(3, 6));
    EXPECT_FALSE(region.Contains(-1, 3));
}

TEST_F(DialogShadowTest, WindowIsEightPixelsLargerThanTheDialog) {
    EXPECT_EQ(shadow.width, 561);
    EXPECT_EQ(shadow.height, 379);
    EXPECT_EQ(shadow.pixels.size(), 561u * 379u);
}

TEST_F(DialogShadowTest, PixelsUnderTheDialogAreClear) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (region.Contains(x, y)) {
                ASSERT_EQ(shadow.At(x + 4, y + 4), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(DialogShadowTest, NothingFurtherThanFivePixelsFromTheErodedOutline) {
    // One erosion pass: a shadow pixel stays dark only when its 3 x 3 neighbourhood lies in the
    // dialog's region moved to the shadow's coordinates.
    auto inShifted = [&](int x, int y) { return region.Contains(x - 4, y - 4); };
    auto inEroded = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!inShifted(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    auto nearEroded = [&](int x, int y) {
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) {
                if (dx * dx + dy * dy <= 25 && inEroded(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    int darkPixels = 0;
    for (int y = 0; y < shadow.height; ++y) {
        for (int x = 0; x < shadow.width; ++x) {
            if (AlphaOf(shadow.At(x, y)) != 0) {
                ++darkPixels;
                ASSERT_TRUE(nearEroded(x, y)) << x << "," << y;
            }
        }
    }
    // A four-pixel frame round the dialog, minus what the rounding takes from its corners.
    EXPECT_GT(darkPixels, 2 * 4 * (kWidth + kHeight));
}

TEST_F(DialogShadowTest, FallsOffFromTheOutlineOnEverySide) {
    const int midX = shadow.width / 2;
    const int midY = shadow.height / 2;
    // The eroded outline lies one pixel inside the dialog's edge, which is 4 pixels in.
    for (int gap = 1; gap <= 4; ++gap) {
        const uint32_t expected = Falloff(150, gap + 1, 6);
        EXPECT_EQ(AlphaOf(shadow.At(4 - gap, midY)), expected) << "left " << gap;
        EXPECT_EQ(AlphaOf(shadow.At(556 + gap, midY)), expected) << "right " << gap;
        EXPECT_EQ(AlphaOf(shadow.At(midX, 4 - gap)), expected) << "top " << gap;
        EXPECT_EQ(AlphaOf(shadow.At(midX, 374 + gap)), expected) << "bottom " << gap;
    }
    EXPECT_EQ(AlphaOf(shadow.At(3, midY)), 100u);
    EXPECT_EQ(AlphaOf(shadow.At(0, midY)), 25u);
}

TEST(ShadowBitmapTest, ColourIsPremultipliedByAlpha) {
    ShadowParams params = DialogShadow();
    params.colour = 0x00336699;  // blue 33, green 66, red 99
    ShadowBitmap shadow = ComputeShadowBitmap(40, 30, Rectangle(40, 30), params);
    const uint32_t a = 100;  // two pixels off the eroded outline
    const uint32_t expected =
        a << 24 | (0x99 * a / 255) << 16 | (0x66 * a / 255) << 8 | 0x33 * a / 255;
    EXPECT_EQ(shadow.At(3, 19), expected);
    EXPECT_EQ(shadow.At(shadow.width - 4, 19), expected);
}

TEST(ShadowBitmapTest, LinesAreStoredBottomUp) {
    ShadowParams params;
    params.sharpness = 0;
    params.darkness = 200;
    params.xOffset = 0;
    params.yOffset = 5;
    ShadowBitmap shadow = ComputeShadowBitmap(10, 8, Rectangle(10, 8), params);
    ASSERT_EQ(shadow.pixels.size(), 80u);
    // The dialog covers the top three lines; the five below it show the shadow. Memory starts
    // with the bottom line.
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(AlphaOf(shadow.pixels[row * 10 + x]), row < 5 ? 200u : 0u) << row;
        }
    }
}

TEST(ShadowBitmapTest, ZeroSizeWithoutOffsetHidesUnderTheDialog) {
    ShadowParams params = DialogShadow();
    params.size = 0;
    ShadowBitmap shadow = ComputeShadowBitmap(30, 20, Rectangle(30, 20), params);
    EXPECT_EQ(shadow.width, 30);
    EXPECT_EQ(shadow.height, 20);
    for (uint32_t pixel : shadow.pixels) {
        ASSERT_EQ(pixel, 0u);
    }
}

TEST(ShadowBitmapTest, SharpnessBeyondSizeErodesOncePerPixel) {
    // Size 0, sharpness 3: three passes pull the dark part 3 pixels in from each edge, and the
    // blur reaches back out to the dialog's edge.
    ShadowParams params;
    params.sharpness = 3;
    ShadowBitmap shadow = ComputeShadowBitmap(40, 30, Rectangle(40, 30), params);
    ASSERT_EQ(shadow.width, 40);
    // Right of the dialog (which covers columns 0..34 of lines 0..24).
    EXPECT_EQ(AlphaOf(shadow.At(34, 15)), 0u);
    EXPECT_EQ(AlphaOf(shadow.At(35, 15)), 150u);
    EXPECT_EQ(AlphaOf(shadow.At(36, 15)), 150u);
    EXPECT_EQ(AlphaOf(shadow.At(37, 15)), Falloff(150, 1, 4));
    EXPECT_EQ(AlphaOf(shadow.At(38, 15)), Falloff(150, 2, 4));
    EXPECT_EQ(AlphaOf(shadow.At(39, 15)), Falloff(150, 3, 4));
    // Below it.
    EXPECT_EQ(AlphaOf(shadow.At(20, 24)), 0u);
    EXPECT_EQ(AlphaOf(shadow.At(20, 26)), 150u);
    EXPECT_EQ(AlphaOf(shadow.At(20, 27)), Falloff(150, 1, 4));
    EXPECT_EQ(AlphaOf(shadow.At(20, 29)), Falloff(150, 3, 4));
}

TEST(ShadowBitmapTest, SizeBeyondSharpnessKeepsASolidCore) {
    ShadowParams params = DialogShadow();
    params.size = 6;
    params.sharpness = 2;
    params.darkness = 100;
    ShadowBitmap shadow = ComputeShadowBitmap(20, 20, Rectangle(20, 20), params);
    ASSERT_EQ(shadow.width, 32);
    // No erosion; the outline is the dialog's edge at column 6. Solid within radius 4, then a
    // fall-off over 3 pixels.
    EXPECT_EQ(AlphaOf(shadow.At(3, 16)), 100u);
    EXPECT_EQ(AlphaOf(shadow.At(2, 16)), 100u);
    EXPECT_EQ(AlphaOf(shadow.At(1, 16)), Falloff(100, 1, 3));
    EXPECT_EQ(AlphaOf(shadow.At(0, 16)), Falloff(100, 2, 3));
}

TEST(ShadowBitmapTest, ThinLineGetsItsTrueEnd) {
    // Lines three pixels wide, narrower than the shadow size: the end is still the run's end,
    // so the shadow is the same on both sides.
    auto bar = [](int x, int y) { return x >= 10 && x <= 12 && y >= 0 && y < 20; };
    ShadowBitmap shadow = ComputeShadowBitmap(30, 20, bar, DialogShadow());
    for (int x = 14; x <= 16; ++x) {
        EXPECT_EQ(shadow.At(x, 14), 0u);
    }
    for (int gap = 1; gap <= 4; ++gap) {
        EXPECT_NE(AlphaOf(shadow.At(14 - gap, 14)), 0u) << gap;
        EXPECT_EQ(shadow.At(14 - gap, 14), shadow.At(16 + gap, 14)) << gap;
    }
}

TEST(ShadowBitmapTest, RegionWithHolesClearsItsPointsAndStaysInBounds) {
    auto ring = [](int x, int y) {
        const double dx = x - 20, dy = y - 15;
        const double r = std::sqrt(dx * dx + dy * dy);
        return r <= 14 && r >= 6;
    };
    ShadowBitmap shadow = ComputeShadowBitmap(41, 31, ring, DialogShadow());
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 41; ++x) {
            if (ring(x, y)) {
                EXPECT_EQ(shadow.At(x + 4, y + 4), 0u) << x << "," << y;
            }
        }
    }
    EXPECT_NE(AlphaOf(shadow.At(8, 19)), 0u);  // left of the ring
}

TEST(ShadowBitmapTest, EmptyRegionGivesNoShadow) {
    ShadowBitmap shadow = ComputeShadowBitmap(
        50, 40, [](int, int) { return false; }, ShadowParams{});
    EXPECT_EQ(shadow.width, 50);
    for (uint32_t pixel : shadow.pixels) {
        ASSERT_EQ(pixel, 0u);
    }
}

TEST(ShadowBitmapTest, TinyAndOddInputsStayInBounds) {
    const int sizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {1, 40}, {40, 1}};
    const int8_t shadowSizes[] = {-5, -1, 0, 1, 4, 127};
    const uint8_t sharpnesses[] = {0, 1, 5, 255};
    const int8_t offsets[] = {-128, -3, 0, 5, 127};
    auto checkers = [](int x, int y) { return (x + y) % 2 == 0; };
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const RegionTest regions[] = {Rectangle(w, h), RoundRectRegion(w, h, 3, 3).AsTest(),
                                      checkers};
        for (const RegionTest& region : regions) {
            for (int8_t shadowSize : shadowSizes) {
                for (uint8_t sharpness : sharpnesses) {
                    for (int8_t offset : offsets) {
                        ShadowParams params;
                        params.size = shadowSize;
                        params.sharpness = sharpness;
                        params.xOffset = offset;
                        params.yOffset = int8_t(-offset);
                        ShadowBitmap shadow = ComputeShadowBitmap(w, h, region, params);
                        ASSERT_EQ(shadow.width, std::max(0, w + 2 * shadowSize));
                        ASSERT_EQ(shadow.height, std::max(0, h + 2 * shadowSize));
                    }
                }
            }
        }
    }
}

}  // namespace
