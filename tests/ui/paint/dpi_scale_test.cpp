// The one rounding rule of layout lengths at other DPIs.
#include <gtest/gtest.h>

#include <climits>

#include "ui/paint/dpi_scale.h"

namespace {

using namespace ui;

TEST(DpiScaleTest, LengthsRoundHalfAwayFromZero) {
    struct Case {
        int length;
        int dpi;
        int scaled;
    } cases[] = {
        {553, 96, 553},
        {553, 120, 691},
        {553, 144, 830},
        {553, 192, 1106},
        {371, 120, 464},
        {371, 144, 557},
        {371, 192, 742},
        {3, 144, 5},
        {-3, 144, -5},
        {5, 120, 6},
        {-5, 120, -6},
        {2, 120, 3},
        {13, 168, 23},
        {0, 144, 0},
        {7, 0, 7},
        {7, -96, 7},
        {INT_MAX, 192, INT_MAX},
        {INT_MIN, 192, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    EXPECT_EQ(ScaleRect(Rect{0, 0, 0, 371}, 144), (Rect{0, 0, 0, 557}));
    EXPECT_EQ(ScaleSize(Size{553, 371}, 192), (Size{1106, 742}));
    EXPECT_EQ(ScalePoint(Point{-10, 10}, 144).x, -15);
}

TEST(DpiScaleTest, ConvertingBetweenDpis) {
    // Device pixels at 120 DPI into pixels of an image drawn for 144: 25 * 1.2 = 30.
    EXPECT_EQ(ConvertLength(25, 120, 144), 30);
    EXPECT_EQ(ConvertLength(62, 120, 144), 74);  // 74.4
    // Odd DPIs round at the half too: 3 * 97 / 2 = 145.5.
    EXPECT_EQ(ConvertLength(3, 2, 97), 146);
    EXPECT_EQ(ConvertLength(-3, 2, 97), -146);
    EXPECT_EQ(ConvertLength(830, 144, 96), 553);
    EXPECT_EQ(ConvertLength(9, 0, 192), 18);  // a DPI that is not positive counts as 96
}

}  // namespace
