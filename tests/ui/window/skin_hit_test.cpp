// The two dialogs' layouts under the mouse: which points drag the window, and the track sizes
// the layouts give it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "ui/controls/control.h"
#include "ui/controls/layouts.h"
#include "ui/markup/layout_builder.h"
#include "ui/window/native_window.h"
#include "ui/window/window_frame.h"
#include "ui/window/window_manager.h"

namespace {

using namespace ui;

// A window that ignores Resize; the layouts are placed only through the explicit Place calls in
// the fixture.
class SizedWindow : public NativeWindow {
public:
    void Resize(int, int) override {}
};

// Reads the layout as UTF-8 and strips a leading byte-order mark before converting, so the markup
// begins with its first real character.
std::wstring ReadLayout(const std::string& relative_path) {
    std::ifstream in(std::string(TAVRIX_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    // A file shorter than three bytes compares unequal and is left as it is.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return platform::FromUtf8(text);
}

// A dialog's layout built from its markup and laid out at the window's size.
class SkinHitTest : public ::testing::Test {
protected:
    // The frame copies the manager's size box and caption once, after the build. They hold what
    // the markup set, and later page switches do not refresh them.
    void Open(const std::string& layout, const Size& size) {
        manager_.BindWindow(&window_);
        CLayoutBuilder builder;
        std::unique_ptr<CControlUI> built = builder.Build(ReadLayout(layout), nullptr, &manager_);
        ASSERT_NE(built, nullptr);
        CControlUI* root = built.get();
        manager_.AttachRoot(std::move(built));
        // Places the root at the requested size directly, since SizedWindow ignores Resize.
        root->Place(Rect{0, 0, size.cx, size.cy});
        frame_.client = Rect{0, 0, size.cx, size.cy};
        frame_.size_box = manager_.SizeBox();
        frame_.caption = manager_.CaptionRect();
    }

    // The callback lets the hit test consult the control under a point; the tests expect buttons
    // inside the caption to give kClient.
    HitArea At(int x, int y) {
        return HitTestWindow(frame_, Point{x, y},
                             [this](const Point& p) { return manager_.FindControlAt(p); });
    }

    HitArea AtCentreOf(const wchar_t* name) {
        CControlUI* control = manager_.FindControlByName(name);
        EXPECT_NE(control, nullptr) << name;
        // Returning kClient keeps the test running; the EXPECT above has already recorded the
        // failure.
        if (control == nullptr)
            return HitArea::kClient;
        const Rect& r = control->ItemRect();
        // The same integer midpoint as Centre, e.g. minbtn at {494,10,515,32} gives (504,21).
        return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void ShowPage(int page) {
        auto* tab = manager_.FindControlByName(L"FunctionTab")->As<CTabLayoutUI>();
        ASSERT_NE(tab, nullptr);
        tab->ShowPage(page);
        // Places the root again so the newly shown page gets rectangles before hit testing.
        manager_.Root()->Place(frame_.client);
    }

    SizedWindow window_;
    CWindowManagerUI manager_;
    HitTestFrame frame_;
};

TEST_F(SkinHitTest, InstallerDragsEverywhereButOverItsButtons) {
    Open("skins/Orbel/OrbelInstallDlg.xml", Size{553, 371});
    // At 96 DPI the caption is zero wide but spans the whole height, and every point not over a
    // button is expected to count as caption.
    EXPECT_EQ(frame_.caption, (Rect{0, 0, 0, 371}));
    EXPECT_EQ(frame_.size_box, Rect{});
    EXPECT_EQ(AtCentreOf(L"SoftwareName"), HitArea::kCaption);
    EXPECT_EQ(AtCentreOf(L"AppVersion"), HitArea::kCaption);
    EXPECT_EQ(AtCentreOf(L"minbtn"), HitArea::kClient);
    EXPECT_EQ(AtCentreOf(L"closebtn"), HitArea::kClient);
    EXPECT_EQ(AtCentreOf(L"StartInstallBtn"), HitArea::kClient);
    EXPECT_EQ(At(0, 0), HitArea::kCaption);      // no resize corner
    EXPECT_EQ(At(552, 370), HitArea::kCaption);  // nor edge
    EXPECT_EQ(At(517, 20), HitArea::kCaption);   // between the two title-bar buttons

    ShowPage(1);
    EXPECT_EQ(AtCentreOf(L"InstallProgress"), HitArea::kCaption);
    EXPECT_EQ(At(276, 298), HitArea::kCaption);  // where page 0's button was
    ShowPage(2);
    EXPECT_EQ(AtCentreOf(L"StartAppBtn"), HitArea::kClient);
}

TEST_F(SkinHitTest, UninstallerDragsEverywhereButOverItsButtons) {
    Open("skins/OrbelUnInstall/UnInstallDlg.xml", Size{552, 347});
    EXPECT_EQ(frame_.caption, (Rect{0, 0, 0, 347}));
    EXPECT_EQ(AtCentreOf(L"SoftwareName"), HitArea::kCaption);
    EXPECT_EQ(AtCentreOf(L"closebtn"), HitArea::kClient);
    EXPECT_EQ(AtCentreOf(L"StartUnInstallBtn"), HitArea::kClient);
    EXPECT_EQ(At(100, 330), HitArea::kCaption);
    ShowPage(2);
    EXPECT_EQ(AtCentreOf(L"ExitBtn"), HitArea::kClient);
}

// Each skin gets its own manager. The root is built but never attached, because only the MinInfo
// and MaxInfo set by the markup are read.
TEST_F(SkinHitTest, LayoutsFixTheTrackSizes) {
    struct Skin {
        const char* layout;
        Size size;
    } skins[] = {{"skins/Orbel/OrbelInstallDlg.xml", {553, 371}},
                 {"skins/OrbelUnInstall/UnInstallDlg.xml", {552, 347}}};
    for (const Skin& skin : skins) {
        CWindowManagerUI manager;
        manager.BindWindow(&window_);
        CLayoutBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Build(ReadLayout(skin.layout), nullptr, &manager));
        ASSERT_NE(root, nullptr);
        // With min and max both equal to the layout's size, the track limits are pinned to it.
        // max_size takes the second rectangle's size, 1920 x 1040, not the first's 1920 x 1080.
        const TrackSizes sizes =
            ComputeTrackSizes(TrackSizes{}, Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040},
                              manager.MinInfo(), manager.MaxInfo());
        EXPECT_EQ(sizes.min_track, skin.size) << skin.layout;
        EXPECT_EQ(sizes.max_track, skin.size) << skin.layout;
        EXPECT_EQ(sizes.max_size, (Size{1920, 1040}));
    }
}

}  // namespace
