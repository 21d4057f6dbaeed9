// The nine pieces of a skin image: which are drawn, from where to where, in which order.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ui/paint/nine_grid.h"

namespace {

using ui::NineGridPieces;
using ui::Rect;

// Prints a rectangle as left,top,right,bottom.
std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// "dest<source" per piece, the centre marked with a leading '*', separated by spaces.
std::string Describe(const Rect& dest, const Rect& source, const Rect& corner, bool hole) {
    std::string text;
    // Pieces are listed in the order NineGridPieces returns them, so the expected strings check
    // the drawing order as well as the rectangles.
    for (const ui::NineGridPiece& piece : NineGridPieces(dest, source, corner, hole)) {
        if (!text.empty())
            text += " ";
        // The centre piece is marked with a star so it can be told apart from an edge with the
        // same rectangles.
        text += (piece.centre ? "*" : "") + Text(piece.dest) + "<" + Text(piece.source);
    }
    return text;
}

// The corner rect holds the border widths for the left, top, right and bottom sides. When hole is
// set, the centre is not drawn.
struct Case {
    const char* what;
    Rect dest;
    Rect source;
    Rect corner;
    bool hole;
    const char* pieces;
};

// In the exact-fit case the order is: the centre, then the top-left, top-right, bottom-left and
// bottom-right corners, then the top and bottom edges, then the left and right edges. In the strip
// case, 100 wide with corners 3 and 5, the top edge runs from 103 to 195 and is drawn from source
// columns 43 to 65. With the hole set, the centre is missing. When corners are larger than the
// image, their source goes negative (-1). Negative corners widen the centre by 2 on each side in
// both the destination and the source.
const Case kCases[] = {
    {"no corners: the whole image stretched",
     {5, 6, 105, 56},
     {0, 0, 20, 10},
     {},
     false,
     "*5,6,105,56<0,0,20,10"},
    {"no corners and a hole: nothing", {5, 6, 105, 56}, {0, 0, 20, 10}, {}, true, ""},
    {"exact fit",
     {0, 0, 30, 30},
     {0, 0, 30, 30},
     {10, 10, 10, 10},
     false,
     "*10,10,20,20<10,10,20,20 0,0,10,10<0,0,10,10 20,0,30,10<20,0,30,10 "
     "0,20,10,30<0,20,10,30 20,20,30,30<20,20,30,30 10,0,20,10<10,0,20,10 "
     "10,20,20,30<10,20,20,30 0,10,10,20<0,10,10,20 20,10,30,20<20,10,30,20"},
    {"stretched, image part of a strip, with a hole",
     {100, 50, 200, 90},
     {40, 0, 70, 20},
     {3, 4, 5, 6},
     true,
     "100,50,103,54<40,0,43,4 195,50,200,54<65,0,70,4 100,84,103,90<40,14,43,20 "
     "195,84,200,90<65,14,70,20 103,50,195,54<43,0,65,4 103,84,195,90<43,14,65,20 "
     "100,54,103,84<40,4,43,14 195,54,200,84<65,4,70,14"},
    {"top and left only",
     {0, 0, 40, 40},
     {0, 0, 10, 10},
     {2, 3, 0, 0},
     false,
     "*2,3,40,40<2,3,10,10 0,0,2,3<0,0,2,3 2,0,40,3<2,0,10,3 0,3,2,40<0,3,2,10"},
    {"corners larger than the destination overlap, edges and centre vanish",
     {0, 0, 10, 10},
     {0, 0, 30, 30},
     {8, 8, 8, 8},
     false,
     "0,0,8,8<0,0,8,8 2,0,10,8<22,0,30,8 0,2,8,10<0,22,8,30 2,2,10,10<22,22,30,30"},
    {"corners larger than the image: only corners, reaching past the image",
     {0, 0, 100, 100},
     {0, 0, 4, 4},
     {5, 5, 5, 5},
     false,
     "0,0,5,5<0,0,5,5 95,0,100,5<-1,0,4,5 0,95,5,100<0,-1,5,4 95,95,100,100<-1,-1,4,4"},
    {"a one-pixel image", {0, 0, 50, 20}, {0, 0, 1, 1}, {}, false, "*0,0,50,20<0,0,1,1"},
    {"a one-pixel image with one-pixel corners: four corners from the same pixel",
     {0, 0, 50, 20},
     {0, 0, 1, 1},
     {1, 1, 1, 1},
     false,
     "0,0,1,1<0,0,1,1 49,0,50,1<0,0,1,1 0,19,1,20<0,0,1,1 49,19,50,20<0,0,1,1"},
    {"negative corners draw no border and widen the centre",
     {10, 10, 20, 20},
     {0, 0, 8, 8},
     {-2, -2, -2, -2},
     false,
     "*8,8,22,22<-2,-2,10,10"},
    {"corners at the int limit saturate",
     {100, 100, 200, 200},
     {0, 0, 16, 16},
     {INT_MAX, 0, 0, 0},
     false,
     "100,100,2147483647,200<0,0,2147483647,16"},
    {"a destination across the whole int range",
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {0, 0, 3, 3},
     {1, 1, 1, 1},
     false,
     "*-2147483647,-2147483647,2147483646,2147483646<1,1,2,2 "
     "-2147483648,-2147483648,-2147483647,-2147483647<0,0,1,1 "
     "2147483646,-2147483648,2147483647,-2147483647<2,0,3,1 "
     "-2147483648,2147483646,-2147483647,2147483647<0,2,1,3 "
     "2147483646,2147483646,2147483647,2147483647<2,2,3,3 "
     "-2147483647,-2147483648,2147483646,-2147483647<1,0,2,1 "
     "-2147483647,2147483646,2147483646,2147483647<1,2,2,3 "
     "-2147483648,-2147483647,-2147483647,2147483646<0,1,1,2 "
     "2147483646,-2147483647,2147483647,2147483646<2,1,3,2"},
    {"negative corners at the int limit saturate",
     {0, 0, INT_MAX, INT_MAX},
     {0, 0, 4, 4},
     {INT_MIN, 0, INT_MIN, 0},
     false,
     "*-2147483648,0,2147483647,2147483647<-2147483648,0,2147483647,4"},
};

TEST(NineGridTest, Pieces) {
    for (const Case& c : kCases) {
        // Each failure is tagged with the case's description, since a single test runs all the
        // cases.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Describe(c.dest, c.source, c.corner, c.hole), c.pieces);
    }
}

}  // namespace
