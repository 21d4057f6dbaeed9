// The layout containers' arithmetic, as tables of children and the rectangles they get.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"

namespace {

using namespace ui;

// One child of a stacked layout, given in the layout's own terms so that one table serves both
// directions.
struct Child {
    int size;  // on the layout's axis; 0 stretches
    Rect padding;
    int across = 0;  // fixed size across the axis; 0 fills
};

// A named table row: the layout's direction, area and gap between children, the children, and the
// rectangle each child should get, in order.
struct StackCase {
    const char* what;
    bool vertical;
    Rect area;
    int child_padding;
    std::vector<Child> children;
    std::vector<Rect> expected;
};

// Builds the layout from plain controls, mapping each child's axis and cross sizes onto width or
// height by direction, places it once in the area and reads back every child's rectangle in order.
std::vector<Rect> Stack(const StackCase& c) {
    std::unique_ptr<CContainerUI> layout;
    if (c.vertical) {
        layout = std::make_unique<CVerticalLayoutUI>();
    } else {
        layout = std::make_unique<CHorizontalLayoutUI>();
    }
    layout->SetChildPadding(c.child_padding);
    for (const Child& shape : c.children) {
        auto* child = new CControlUI;
        if (c.vertical) {
            child->SetFixedHeight(shape.size);
            child->SetFixedWidth(shape.across);
        } else {
            child->SetFixedWidth(shape.size);
            child->SetFixedHeight(shape.across);
        }
        child->SetPadding(shape.padding);
        // A refused child is reported here as well as by the size check in the caller.
        EXPECT_TRUE(layout->Add(child));
    }
    layout->Place(c.area);
    std::vector<Rect> placed;
    for (int i = 0; i < layout->Count(); ++i)
        placed.push_back(layout->ItemAt(i)->ItemRect());
    return placed;
}

TEST(LayoutArithmeticTest, StackedChildren) {
    // First row: 371 - 40 = 331 high, the fixed children take 170 + 20 + 123 = 313, leaving 18
    // (230 to 248) for the stretchable one. Second row: 553 - 130 = 423 split in two gives 211
    // and, for the last, 212. Fourth row: the stretchable child gets 30 rather than 100 - 40 - 2 *
    // 10 = 40, so the last child ends at 90. Fifth row: 40 + 320 = 360 exceeds 347, so the
    // stretchable child is empty at 360 and the fixed one runs past the bottom.
    const StackCase cases[] = {
        {"a stretchable child between fixed ones takes what is left",
         true,
         {0, 40, 553, 371},
         0,
         {{170, {}}, {20, {}}, {0, {}}, {123, {}}},
         {{0, 40, 553, 210}, {0, 210, 553, 230}, {0, 230, 553, 248}, {0, 248, 553, 371}}},
        {"two stretchable children split the rest, the last one taking the odd pixel",
         false,
         {0, 0, 553, 40},
         0,
         {{0, {}}, {130, {}}, {0, {}}},
         {{0, 0, 211, 40}, {211, 0, 341, 40}, {341, 0, 553, 40}}},
        {"the last stretchable child loses every padding; a right padding lies inside",
         false,
         {0, 0, 553, 40},
         0,
         {{0, {12, 0, 0, 0}}, {80, {10, 10, 10, 5}}},
         {{12, 0, 441, 40}, {451, 10, 541, 35}}},
        {"the last stretchable child also loses the child paddings",
         true,
         {0, 0, 100, 100},
         10,
         {{20, {}}, {0, {}}, {20, {}}},
         {{0, 0, 100, 20}, {0, 30, 100, 60}, {0, 70, 100, 90}}},
        {"fixed sizes larger than the area leave stretchable children empty",
         true,
         {0, 0, 552, 347},
         0,
         {{40, {}}, {320, {}}, {0, {}}},
         {{0, 0, 552, 40}, {0, 40, 552, 360}, {0, 360, 552, 360}}},
        {"a fixed width across a vertical layout stays; paddings move it",
         true,
         {10, 10, 110, 110},
         0,
         {{30, {5, 5, 5, 5}, 50}, {0, {}, 0}},
         {{15, 15, 65, 50}, {10, 50, 110, 100}}},
    };
    // Each failing child's rectangle is printed with the row's description so a bad row can be
    // read straight from the output.
    for (const StackCase& c : cases) {
        std::vector<Rect> placed = Stack(c);
        ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i], c.expected[i])
                << c.what << ", child " << i << ": " << placed[i].left << "," << placed[i].top
                << "," << placed[i].right << "," << placed[i].bottom;
        }
    }
}

TEST(LayoutArithmeticTest, LimitsHiddenAndFloatingChildren) {
    CVerticalLayoutUI layout;
    auto* limited = new CControlUI;
    limited->SetMaxHeight(30);
    auto* hidden = new CControlUI;
    hidden->SetFixedHeight(50);
    hidden->ChangeVisible(false);
    auto* floating = new CControlUI;
    floating->ApplyAttribute(L"float", L"true");
    floating->ApplyAttribute(L"pos", L"5,6,25,16");
    auto* rest = new CControlUI;
    for (CControlUI* child : {limited, hidden, floating, rest})
        ASSERT_TRUE(layout.Add(child));
    layout.ApplyAttribute(L"inset", L"1,2,3,4");
    // The inset leaves 96 by 200 (1 to 97, 2 to 202); the hidden child takes no share and the
    // floating one keeps its pos, so 200 is split between two stretchable children, 100 each;
    // limited stops at 30 and rest takes the remaining 170, from 32 to 202.
    layout.Place(Rect{0, 0, 100, 206});
    EXPECT_EQ(limited->ItemRect(), (Rect{1, 2, 97, 32}));  // share 100, limited to 30
    EXPECT_EQ(floating->ItemRect(), (Rect{5, 6, 25, 16}));
    EXPECT_EQ(rest->ItemRect(), (Rect{1, 32, 97, 202}));
    // A hidden child is given an empty rectangle.
    EXPECT_EQ(hidden->ItemRect(), Rect{});
}

TEST(LayoutArithmeticTest, ExtremeSizesDoNotOverflow) {
    CHorizontalLayoutUI layout;
    for (int i = 0; i < 3; ++i) {
        auto* child = new CControlUI;
        // Every size and padding is near INT32_MAX, so sums of them overflow an int; the test
        // checks only that the stretchable middle child does not come out with a negative width.
        child->SetMaxWidth(INT32_MAX);
        child->SetFixedWidth(i == 1 ? 0 : INT32_MAX - 5);
        child->SetPadding(Rect{INT32_MAX, 0, INT32_MAX, 0});
        ASSERT_TRUE(layout.Add(child));
    }
    layout.Place(Rect{0, 0, 100, 10});
    EXPECT_EQ(layout.ItemAt(1)->ItemRect().Width() >= 0, true);
}

TEST(LayoutArithmeticTest, TabLayoutPlacesOnlyTheCurrentPage) {
    CTabLayoutUI tab;
    auto* first = new CVerticalLayoutUI;
    auto* second = new CVerticalLayoutUI;
    second->SetPadding(Rect{2, 3, 4, 5});
    auto* small = new CControlUI;
    small->SetFixedWidth(40);
    small->SetFixedHeight(30);
    ASSERT_TRUE(tab.Add(first));
    ASSERT_TRUE(tab.Add(second));
    ASSERT_TRUE(tab.Add(small));
    EXPECT_EQ(tab.CurrentPage(), 0);
    // Only the current page is visible; adding a page does not show it.
    EXPECT_FALSE(second->IsVisible());

    tab.Place(Rect{0, 40, 553, 371});
    EXPECT_EQ(first->ItemRect(), (Rect{0, 40, 553, 371}));
    // Pages that are not shown get no rectangle from Place.
    EXPECT_EQ(second->ItemRect(), Rect{});

    ASSERT_TRUE(tab.ShowPage(1));
    // ShowPage places the new page at once in the last area, inside its padding: 0 + 2, 40 + 3,
    // 553 - 4, 371 - 5.
    EXPECT_EQ(second->ItemRect(), (Rect{2, 43, 549, 366}));
    ASSERT_TRUE(tab.ShowPage(2));
    EXPECT_EQ(small->ItemRect(), (Rect{0, 40, 40, 70}));  // anchored top-left
    // Indices past the last page or below 0 are refused and leave the current page unchanged.
    EXPECT_FALSE(tab.ShowPage(3));
    EXPECT_FALSE(tab.ShowPage(-1));
    EXPECT_EQ(tab.CurrentPage(), 2);
}

}  // namespace
