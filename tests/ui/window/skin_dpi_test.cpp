// Both dialogs' layouts shown at 96, 120, 144 and 192 DPI: the window's size and settings, the
// named controls' rectangles on every page, the fonts, and a DPI change applied to a window that
// is already built and in use.
#include <gtest/gtest.h>

#include <cwchar>

#include "tests/ui/window/skin_window.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"

namespace {

using namespace ui;

// One expected or measured rectangle, keyed by control name so a failure says which control
// differs.
struct NamedRect {
    const wchar_t* name;
    Rect rect;
};

// PageRects reports rectangles page by page, following this order within each page, and the tables
// must list them the same way. Controls outside the tab count as page 0, so they come first.
const wchar_t* const kInstallerNames[] = {
    L"SoftwareName",    L"minbtn",          L"closebtn",        L"FunctionTab", L"AppVersion",
    L"StartInstallBtn", L"InstallProgress", L"AppVersionFinsh", L"ResultText",  L"StartAppBtn",
};
// The uninstaller's names, in the order its tables list them within each page.
const wchar_t* const kUninstallerNames[] = {
    L"SoftwareName",      L"minbtn",       L"closebtn",        L"FunctionTab",     L"AppVersion",
    L"StartUnInstallBtn", L"SetupConfTab", L"InstallProgress", L"AppVersionFinsh", L"ResultText",
    L"ExitBtn",
};

// A fixture that walks the pages of a dialog opened through the base test and collects where its
// named controls land.
class SkinDpiTest : public ui_test::SkinWindowTest {
protected:
    // Shows the pages of "FunctionTab" in turn and takes the rectangle of each named control
    // while its page shows.
    template <size_t N>
    std::vector<NamedRect> PageRects(const wchar_t* const (&names)[N]) {
        std::vector<NamedRect> rects;
        auto* pages = NamedAs<CTabLayoutUI>(L"FunctionTab");
        for (int page = 0; page < pages->Count(); ++page) {
            // Painting after each switch lays the newly shown page out, so ItemRect reads the
            // placement that page gets.
            EXPECT_TRUE(pages->ShowPage(page));
            driver_.Paint();
            for (const wchar_t* name : names) {
                CControlUI* control = Named(name);
                // Hidden controls are skipped. The page check keeps a control outside the tab from
                // being recorded once per page, so "minbtn" is recorded only while page 0 shows.
                if (control->IsVisible() && page == PageOf(control))
                    rects.push_back({name, control->ItemRect()});
            }
        }
        // Leaves the tab on page 0 so that later checks start from the first page.
        EXPECT_TRUE(pages->ShowPage(0));
        driver_.Paint();
        return rects;
    }
    // The page of "FunctionTab" a control is on, or 0 outside the tab.
    int PageOf(CControlUI* control) {
        auto* pages = NamedAs<CTabLayoutUI>(L"FunctionTab");
        // Walks up the parent chain to the tab's direct child holding the control. The tab itself,
        // and any control outside it, reaches the root without a match and gets 0.
        for (CControlUI* c = control; c != nullptr; c = c->ParentControl()) {
            if (c->ParentControl() == pages)
                return pages->IndexOf(c);
        }
        return 0;
    }
};

// The window size and the rectangles at one DPI; the 96 tables are the layouts' own.
struct DpiTable {
    // Used both to open or rescale the window and to label failure messages.
    int dpi;
    // The expected window size at this DPI, e.g. 553 x 371 at 144 gives 829.5 and 556.5, which
    // round up to 830 x 557.
    Size window;
    // The expected rectangles, in PageRects order.
    std::vector<NamedRect> rects;
};

// Rows run 96, 120, 144 and 192, matching the Range(0, 4) parameter and the loop of the DPI-change
// test. At 120 the width is 553 * 1.25 = 691.25, which gives 691.
const DpiTable kInstallerTables[] = {
    {96,
     {553, 371},
     {
         {L"SoftwareName", {12, 0, 441, 40}},
         {L"minbtn", {494, 10, 515, 32}},
         {L"closebtn", {520, 10, 541, 32}},
         {L"FunctionTab", {0, 40, 553, 371}},
         {L"AppVersion", {0, 210, 553, 230}},
         {L"StartInstallBtn", {211, 278, 341, 318}},
         {L"InstallProgress", {33, 323, 519, 335}},
         {L"AppVersionFinsh", {0, 210, 553, 230}},
         {L"ResultText", {0, 248, 553, 288}},
         {L"StartAppBtn", {211, 288, 341, 328}},
     }},
    {120,
     {691, 464},
     {
         {L"SoftwareName", {15, 0, 550, 50}},
         {L"minbtn", {618, 13, 644, 41}},
         {L"closebtn", {650, 13, 676, 41}},
         {L"FunctionTab", {0, 50, 691, 464}},
         {L"AppVersion", {0, 263, 691, 288}},
         {L"StartInstallBtn", {264, 348, 427, 398}},
         {L"InstallProgress", {41, 404, 649, 419}},
         {L"AppVersionFinsh", {0, 263, 691, 288}},
         {L"ResultText", {0, 310, 691, 360}},
         {L"StartAppBtn", {264, 360, 427, 410}},
     }},
    {144,
     {830, 557},
     {
         {L"SoftwareName", {18, 0, 662, 60}},
         {L"minbtn", {740, 15, 772, 48}},
         {L"closebtn", {780, 15, 812, 48}},
         {L"FunctionTab", {0, 60, 830, 557}},
         {L"AppVersion", {0, 315, 830, 345}},
         {L"StartInstallBtn", {317, 417, 512, 477}},
         {L"InstallProgress", {50, 484, 779, 502}},
         {L"AppVersionFinsh", {0, 315, 830, 345}},
         {L"ResultText", {0, 372, 830, 432}},
         {L"StartAppBtn", {317, 432, 512, 492}},
     }},
    {192,
     {1106, 742},
     {
         {L"SoftwareName", {24, 0, 882, 80}},
         {L"minbtn", {988, 20, 1030, 64}},
         {L"closebtn", {1040, 20, 1082, 64}},
         {L"FunctionTab", {0, 80, 1106, 742}},
         {L"AppVersion", {0, 420, 1106, 460}},
         {L"StartInstallBtn", {423, 556, 683, 636}},
         {L"InstallProgress", {67, 646, 1039, 670}},
         {L"AppVersionFinsh", {0, 420, 1106, 460}},
         {L"ResultText", {0, 496, 1106, 576}},
         {L"StartAppBtn", {423, 576, 683, 656}},
     }},
};

// ItemRect values here can reach past the window: at 96 DPI, FunctionTab ends at 360 in a window
// 347 high.
const DpiTable kUninstallerTables[] = {
    {96,
     {552, 347},
     {
         {L"SoftwareName", {12, 0, 460, 40}},
         {L"minbtn", {493, 10, 514, 32}},
         {L"closebtn", {519, 10, 540, 32}},
         {L"FunctionTab", {0, 40, 552, 360}},
         {L"AppVersion", {0, 210, 552, 230}},
         {L"StartUnInstallBtn", {210, 272, 342, 315}},
         {L"SetupConfTab", {0, 360, 552, 360}},
         {L"InstallProgress", {32, 300, 519, 312}},
         {L"AppVersionFinsh", {0, 210, 552, 230}},
         {L"ResultText", {0, 230, 552, 272}},
         {L"ExitBtn", {210, 272, 342, 315}},
     }},
    {120,
     {690, 434},
     {
         {L"SoftwareName", {15, 0, 575, 50}},
         {L"minbtn", {617, 13, 643, 41}},
         {L"closebtn", {649, 13, 675, 41}},
         {L"FunctionTab", {0, 50, 690, 450}},
         {L"AppVersion", {0, 263, 690, 288}},
         {L"StartUnInstallBtn", {263, 341, 427, 395}},
         {L"SetupConfTab", {0, 450, 690, 450}},
         {L"InstallProgress", {40, 375, 649, 390}},
         {L"AppVersionFinsh", {0, 263, 690, 288}},
         {L"ResultText", {0, 288, 690, 341}},
         {L"ExitBtn", {263, 341, 427, 395}},
     }},
    {144,
     {828, 521},
     {
         {L"SoftwareName", {18, 0, 690, 60}},
         {L"minbtn", {738, 15, 770, 48}},
         {L"closebtn", {778, 15, 810, 48}},
         {L"FunctionTab", {0, 60, 828, 540}},
         {L"AppVersion", {0, 315, 828, 345}},
         {L"StartUnInstallBtn", {315, 408, 513, 473}},
         {L"SetupConfTab", {0, 540, 828, 540}},
         {L"InstallProgress", {48, 450, 779, 468}},
         {L"AppVersionFinsh", {0, 315, 828, 345}},
         {L"ResultText", {0, 345, 828, 408}},
         {L"ExitBtn", {315, 408, 513, 473}},
     }},
    {192,
     {1104, 694},
     {
         {L"SoftwareName", {24, 0, 920, 80}},
         {L"minbtn", {986, 20, 1028, 64}},
         {L"closebtn", {1038, 20, 1080, 64}},
         {L"FunctionTab", {0, 80, 1104, 720}},
         {L"AppVersion", {0, 420, 1104, 460}},
         {L"StartUnInstallBtn", {420, 544, 684, 630}},
         {L"SetupConfTab", {0, 720, 1104, 720}},
         {L"InstallProgress", {65, 600, 1039, 624}},
         {L"AppVersionFinsh", {0, 420, 1104, 460}},
         {L"ResultText", {0, 460, 1104, 544}},
         {L"ExitBtn", {420, 544, 684, 630}},
     }},
};

// Compares position by position, so both the order and the names must match, not just the set of
// rectangles.
void ExpectRects(const std::vector<NamedRect>& actual, const std::vector<NamedRect>& expected,
                 int dpi) {
    // ASSERT leaves the helper on a count mismatch before the loop can index past the shorter
    // vector. The dpi is streamed to show which row failed.
    ASSERT_EQ(actual.size(), expected.size()) << dpi;
    for (size_t i = 0; i < actual.size(); ++i) {
        const Rect& r = actual[i].rect;
        EXPECT_EQ(std::wstring(actual[i].name), expected[i].name) << dpi;
        // The name is narrowed one character at a time for the message, which suits the ASCII
        // control names used here.
        EXPECT_EQ(r, expected[i].rect)
            << dpi << " " << std::string(actual[i].name, actual[i].name + wcslen(actual[i].name))
            << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// Parameter: the row of the tables.
class SkinAtDpiTest : public SkinDpiTest, public ::testing::WithParamInterface<size_t> {};

// GetParam picks the same row index in the installer tables.
TEST_P(SkinAtDpiTest, Installer) {
    const DpiTable& table = kInstallerTables[GetParam()];
    // The test expects the window to come up already sized for the row's DPI.
    Open("Orbel", "OrbelInstallDlg.xml", table.dpi);
    EXPECT_EQ(window_.size, table.window);
    // Fixed size: the track limits are the window's size; the whole window drags.
    EXPECT_EQ(manager_.MinInfo(), table.window);
    EXPECT_EQ(manager_.MaxInfo(), table.window);
    // A caption with zero width but full height, scaled in height only. This is the same shape the
    // hit tests check at 96 DPI.
    EXPECT_EQ(manager_.CaptionRect(), (Rect{0, 0, 0, table.window.cy}));
    ExpectRects(PageRects(kInstallerNames), table.rects, table.dpi);
}

// Unlike the installer test, this one does not check the track limits.
TEST_P(SkinAtDpiTest, Uninstaller) {
    const DpiTable& table = kUninstallerTables[GetParam()];
    Open("OrbelUnInstall", "UnInstallDlg.xml", table.dpi);
    EXPECT_EQ(window_.size, table.window);
    EXPECT_EQ(manager_.CaptionRect(), (Rect{0, 0, 0, table.window.cy}));
    ExpectRects(PageRects(kUninstallerNames), table.rects, table.dpi);
}

// Four instances, one per table row, since Range excludes its end.
INSTANTIATE_TEST_SUITE_P(Tables, SkinAtDpiTest, ::testing::Range<size_t>(0, 4));

TEST_F(SkinDpiTest, FontsAndCornersScale) {
    Open("Orbel", "OrbelInstallDlg.xml", 144);
    const int expected[] = {23, 38, 18, 30, 15};  // 15, 25, 12, 20, 10 at 1.5, halves up
    // The layout defines exactly five fonts, so index 7 below is out of range.
    ASSERT_EQ(manager_.Fonts().Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(manager_.Fonts().At(i).size, expected[i]) << i;
    EXPECT_EQ(manager_.Fonts().Default().size, 23);
    EXPECT_EQ(manager_.Fonts().At(7).size, 23);       // outside the list: the default font
    EXPECT_EQ(manager_.RoundCorner(), (Size{5, 5}));  // 3 * 1.5 = 4.5
    EXPECT_EQ(Named(L"StartInstallBtn")->BorderRound(), (Size{5, 5}));

    // The page backgrounds are drawn from their 1.5x images, filling the page.
    driver_.Paint();
    // The cache is keyed by the skin-relative path with a backslash, and each entry records the
    // DPI it was loaded for.
    const ImageInfo* page = manager_.Images().Cached(L"Orbel\\AppVersionBkgImage.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 830);
    EXPECT_EQ(page->dpi, 144);
    // Every image op is examined, and at least one must draw this cached entry.
    bool drawn = false;
    for (const PaintOp& op : window_.painter.OpsOf(PaintOp::kImage)) {
        if (op.image == page) {
            drawn = true;
            // This is FunctionTab's rectangle at 144. The source below is the same size, 830 x
            // 497, so the image is drawn without stretching.
            EXPECT_EQ(op.params.dest, (Rect{0, 60, 830, 557}));
            EXPECT_EQ(op.params.source, (Rect{0, 0, 830, 497}));
        }
    }
    EXPECT_TRUE(drawn);
}

// Open is called without a DPI, and the loop then walks every row, starting with 96.
TEST_F(SkinDpiTest, ADpiChangeLaysTheWindowOutAsIfBuiltAtTheNewDpi) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    // A window in use: on the progress page, a bar half full, a text changed, focus on a button.
    auto* pages = NamedAs<CTabLayoutUI>(L"FunctionTab");
    // Page 1 is where InstallProgress sits in the tables; StartInstallBtn, on page 0, is hidden
    // while it shows.
    ASSERT_TRUE(pages->ShowPage(1));
    driver_.Paint();
    NamedAs<CProgressUI>(L"InstallProgress")->SetProgress(50);
    Named(L"SoftwareName")->ChangeText(L"Changed");
    manager_.SetFocusControl(Named(L"closebtn"));
    driver_.Paint();

    for (const DpiTable& table : kInstallerTables) {
        // The window system resizes the window to the size it suggests, then it repaints.
        manager_.SetDpi(table.dpi);
        window_.size = table.window;
        driver_.Send(kWmSize);
        driver_.Paint();
        // The state set before the change must survive it: the page, the progress value, the
        // changed text and the focus.
        EXPECT_EQ(pages->CurrentPage(), 1);
        EXPECT_EQ(NamedAs<CProgressUI>(L"InstallProgress")->Value(), 50);
        EXPECT_EQ(Named(L"SoftwareName")->Text(), L"Changed");
        EXPECT_EQ(manager_.FocusControl(), Named(L"closebtn"));
        EXPECT_FALSE(Named(L"StartInstallBtn")->IsVisible());
        // Font 3 is 20 at 96 DPI. ScaleLength is used so the check covers every row, e.g. 30 at
        // 144.
        EXPECT_EQ(manager_.Fonts().At(3).size, ScaleLength(20, table.dpi));
        // PageRects leaves page 0 showing, which is why page 1 is shown again below.
        ExpectRects(PageRects(kInstallerNames), table.rects, table.dpi);
        // Back to the state before (laying out every page moved the focus along).
        ASSERT_TRUE(pages->ShowPage(1));
        driver_.Paint();
        // Focus is restored so that the next row's focus check sees the same control.
        manager_.SetFocusControl(Named(L"closebtn"));
    }
}

}  // namespace
