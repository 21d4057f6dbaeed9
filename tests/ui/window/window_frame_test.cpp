// Hit-testing, track sizes and placement of the borderless skinned windows.
#include <gtest/gtest.h>

#include <memory>

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/window/window_frame.h"

namespace {

using namespace ui;

// A text control as the framework's "Text" tag makes it; the skins use none.
class TextControl : public CLabelUI {
public:
    std::wstring ClassName() const override { return L"TextUI"; }
};

// A dialog of the installer's size: caption band over the whole window, no size box, and a title
// bar holding a label and a button, a page with a progress bar, an option and a text control.
class HitTestTest : public ::testing::Test {
protected:
    HitTestTest() {
        frame_.client = Rect{0, 0, 553, 371};
        frame_.caption = Rect{0, 0, 0, 371};
        Put(&label_, Rect{12, 0, 441, 40});
        Put(&button_, Rect{520, 10, 541, 32});
        Put(&progress_, Rect{33, 323, 519, 336});
        Put(&option_, Rect{100, 100, 120, 120});
        Put(&text_, Rect{200, 100, 300, 120});
        Put(&lower_case_, Rect{400, 100, 420, 120});
    }

    void Put(CControlUI* control, const Rect& rect) {
        control->Place(rect);
        controls_.push_back(control);
    }

    HitArea At(int x, int y) const {
        return HitTestWindow(frame_, Point{x, y}, [this](const Point& p) -> CControlUI* {
            for (CControlUI* control : controls_) {
                const Rect& r = control->ItemRect();
                if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
                    return control;
            }
            return &page_;
        });
    }

    // Answers "buttonui" as a class name, to show that the comparison ignores case.
    class OddCaseButton : public CButtonUI {
    public:
        std::wstring ClassName() const override { return L"buttonui"; }
    };

    HitTestFrame frame_;
    mutable CVerticalLayoutUI page_;
    CLabelUI label_;
    CButtonUI button_;
    CProgressUI progress_;
    COptionUI option_;
    TextControl text_;
    OddCaseButton lower_case_;
    std::vector<CControlUI*> controls_;
};

TEST_F(HitTestTest, CaptionBandDragsExceptOverButtonsOptionsAndTexts) {
    EXPECT_EQ(At(20, 20), HitArea::kCaption);    // label in the title bar
    EXPECT_EQ(At(450, 5), HitArea::kCaption);    // title bar layout between label and buttons
    EXPECT_EQ(At(34, 330), HitArea::kCaption);   // progress bar
    EXPECT_EQ(At(0, 0), HitArea::kCaption);      // corner pixel: no size box
    EXPECT_EQ(At(552, 370), HitArea::kCaption);  // last pixel
    EXPECT_EQ(At(530, 20), HitArea::kClient);    // close button
    EXPECT_EQ(At(520, 10), HitArea::kClient);    // its first pixel
    EXPECT_EQ(At(541, 20), HitArea::kCaption);   // just right of it
    EXPECT_EQ(At(110, 110), HitArea::kClient);   // option
    EXPECT_EQ(At(250, 110), HitArea::kClient);   // text control
    EXPECT_EQ(At(410, 110), HitArea::kClient);   // class name in another letter case
}

TEST_F(HitTestTest, OutsideTheCaptionBandOrWithoutAControlIsClient) {
    frame_.caption = Rect{10, 5, 20, 40};
    EXPECT_EQ(At(9, 20), HitArea::kClient);
    EXPECT_EQ(At(10, 20), HitArea::kCaption);
    EXPECT_EQ(At(532, 35), HitArea::kCaption);
    EXPECT_EQ(At(533, 35), HitArea::kClient);
    EXPECT_EQ(At(300, 4), HitArea::kClient);
    EXPECT_EQ(At(300, 39), HitArea::kCaption);
    EXPECT_EQ(At(300, 40), HitArea::kClient);

    auto nothing = [](const Point&) -> CControlUI* { return nullptr; };
    EXPECT_EQ(HitTestWindow(frame_, Point{300, 20}, nothing), HitArea::kClient);
    EXPECT_EQ(HitTestWindow(frame_, Point{300, 20}, nullptr), HitArea::kClient);
}

TEST_F(HitTestTest, SizeBoxGivesEdgesAndCornersUnlessMaximised) {
    frame_.client = Rect{0, 0, 200, 100};
    frame_.size_box = Rect{4, 3, 5, 6};
    frame_.caption = Rect{0, 0, 0, 30};
    struct Case {
        int x, y;
        HitArea expected;
    } cases[] = {
        {0, 0, HitArea::kTopLeft},    {3, 2, HitArea::kTopLeft},
        {4, 2, HitArea::kTop},        {194, 2, HitArea::kTop},
        {195, 2, HitArea::kTopRight}, {199, 0, HitArea::kTopRight},
        {3, 3, HitArea::kLeft},       {3, 93, HitArea::kLeft},
        {195, 50, HitArea::kRight},   {3, 94, HitArea::kBottomLeft},
        {100, 94, HitArea::kBottom},  {199, 99, HitArea::kBottomRight},
        {4, 3, HitArea::kCaption},    {194, 29, HitArea::kCaption},
        {100, 50, HitArea::kClient},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.expected) << c.x << "," << c.y;

    frame_.maximised = true;
    EXPECT_EQ(At(0, 0), HitArea::kCaption);
    EXPECT_EQ(At(199, 99), HitArea::kClient);
}

TEST_F(HitTestTest, ExtremeSizeBoxAndCaptionDoNotOverflow) {
    for (int v : {INT32_MAX, INT32_MIN}) {
        frame_.size_box = Rect{v, v, v, v};
        frame_.caption = Rect{v, v, v, v};
        frame_.client = Rect{10, 10, 300, 200};
        HitTestWindow(frame_, Point{50, 50}, nullptr);
        frame_.maximised = true;
        HitTestWindow(frame_, Point{50, 50}, nullptr);
        frame_.maximised = false;
    }
}

TEST(TrackSizesTest, WorkAreaBoundsAndLayoutLimits) {
    const Rect monitor{1920, 0, 3840, 1080};
    const Rect work{1920, 0, 3840, 1040};
    TrackSizes system;
    system.min_track = Size{136, 39};

    // The installer's layout: fixed at 553x371.
    TrackSizes fixed = ComputeTrackSizes(system, monitor, work, Size{553, 371}, Size{553, 371});
    EXPECT_EQ(fixed.max_position.x, 0);
    EXPECT_EQ(fixed.max_position.y, 0);
    EXPECT_EQ(fixed.max_size, (Size{1920, 1040}));
    EXPECT_EQ(fixed.min_track, (Size{553, 371}));
    EXPECT_EQ(fixed.max_track, (Size{553, 371}));

    // No limits in the layout: the work area is the largest size, nothing is the smallest.
    TrackSizes free =
        ComputeTrackSizes(system, monitor, Rect{1980, 40, 3840, 1080}, Size{}, Size{});
    EXPECT_EQ(free.max_position.x, 60);
    EXPECT_EQ(free.max_position.y, 40);
    EXPECT_EQ(free.max_track, (Size{1860, 1040}));
    EXPECT_EQ(free.min_track, (Size{}));

    // Only one direction limited.
    TrackSizes wide = ComputeTrackSizes(system, monitor, work, Size{300, 0}, Size{0, 500});
    EXPECT_EQ(wide.min_track, (Size{300, 0}));
    EXPECT_EQ(wide.max_track, (Size{1920, 500}));
}

TEST(WindowPlacementTest, MaximisedClientKeepsOriginAndTakesWorkAreaSize) {
    Rect client = MaximisedClientRect(Rect{-8, -8, 1928, 1048}, Rect{0, 0, 1920, 1040});
    EXPECT_EQ(client, (Rect{-8, -8, 1912, 1032}));
}

TEST(WindowPlacementTest, CentresOnOwnerOrWorkAreaAndStaysOnTheMonitor) {
    const Rect work{0, 0, 1024, 728};
    const Size dialog{553, 371};
    Point on_work = CentredPosition(dialog, nullptr, work);
    EXPECT_EQ(on_work.x, 235);
    EXPECT_EQ(on_work.y, 178);

    const Rect owner{100, 100, 300, 200};
    Point on_owner = CentredPosition(dialog, &owner, work);
    EXPECT_EQ(on_owner.x, 0);  // would start at -76
    EXPECT_EQ(on_owner.y, 0);  // would start at -35

    const Rect low_owner{800, 600, 1000, 700};
    Point pushed = CentredPosition(dialog, &low_owner, work);
    EXPECT_EQ(pushed.x, 1024 - 553);
    EXPECT_EQ(pushed.y, 728 - 371);

    Point too_big = CentredPosition(Size{2000, 1000}, nullptr, work);
    EXPECT_EQ(too_big.x, 0);
    EXPECT_EQ(too_big.y, 0);
}

TEST(WindowFrameTest, ADpiChangeKeepsTheWindowsCentre) {
    // 553 x 371 at (235,178) going to 144 DPI: 830 x 557 around the same centre (511.5, 363.5).
    EXPECT_EQ(KeepingCentre(Rect{235, 178, 788, 549}, Size{830, 557}), (Rect{96, 85, 926, 642}));
    // And back again.
    EXPECT_EQ(KeepingCentre(Rect{96, 85, 926, 642}, Size{553, 371}), (Rect{234, 178, 787, 549}));
}

}  // namespace
