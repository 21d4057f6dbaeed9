// Both dialogs' layouts from skins/ in a scripted window: the rectangles they lay out to, what
// they paint, and how their buttons, tab pages and progress bar behave.
#include <gtest/gtest.h>

#include "tests/ui/window/skin_window.h"
#include "ui/controls/button.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"

namespace {

using namespace ui;
using ui_test::Centre;

// Pairs a control name with the item rectangle it should have after layout.
struct NamedRect {
    const wchar_t* name;
    Rect rect;
};

class SkinWindowTest : public ui_test::SkinWindowTest {
protected:
    // A missing name stops the test through ASSERT_NE. A wrong rectangle is reported with its four
    // edges, and the loop goes on to the next entry.
    void ExpectRects(const std::vector<NamedRect>& expected) {
        for (const NamedRect& e : expected) {
            CControlUI* control = manager_.FindControlByName(e.name);
            ASSERT_NE(control, nullptr);
            const Rect& r = control->ItemRect();
            EXPECT_EQ(r, e.rect) << std::string(e.name, e.name + wcslen(e.name)) << ": " << r.left
                                 << "," << r.top << "," << r.right << "," << r.bottom;
        }
    }
    CTabLayoutUI* Tab(const wchar_t* name) { return NamedAs<CTabLayoutUI>(name); }
    CButtonUI* Button(const wchar_t* name) { return NamedAs<CButtonUI>(name); }
    // The images drawn inside `rect` at the last paint, by name.
    std::vector<std::wstring> ImagesIn(const Rect& rect) {
        std::vector<std::wstring> names;
        // An image counts when its rectangle overlaps `rect`, even in part. Backgrounds under a
        // button are listed too, in paint order, so the tests take back() for the image drawn
        // last.
        for (const PaintOp& op : window_.painter.OpsOf(PaintOp::kImage)) {
            Rect meet;
            if (!IntersectRects(op.rect, rect, &meet))
                continue;
            names.push_back(ImageName(op.image));
        }
        return names;
    }
    // Maps an image pointer back to a name by asking the manager's cache for each known file. An
    // image that is not in this list, or not cached, reads "?".
    std::wstring ImageName(const ImageInfo* image) {
        for (const wchar_t* name :
             {L"Orbel\\Btn\\OemInfoBtnNormal.png", L"Orbel\\Btn\\OemInfoBtnHot.png",
              L"Orbel\\Btn\\OemInfoBtnPushed.png", L"Orbel\\Btn\\MsgMinNormal.png",
              L"Orbel\\Btn\\MsgMinHot.png", L"Orbel\\AppVersionBkgImage.png", L"Orbel\\Install.png",
              L"Orbel\\ProgressBkg.png", L"Orbel\\ProgressFore.png", L"Orbel\\TitleBkg.png"}) {
            if (manager_.Images().Cached(name) == image)
                return name;
        }
        return L"?";
    }
    // Invalidates the whole client area first, so the next paint is not limited to whatever region
    // was already invalid.
    void Repaint() {
        window_.Invalidate(window_.ClientRect());
        driver_.Paint();
    }
};

TEST_F(SkinWindowTest, InstallerRectangles) {
    Open("Orbel", "OrbelInstallDlg.xml");
    EXPECT_EQ(window_.size, (Size{553, 371}));
    // Rectangles are only checked after a paint has laid the tree out.
    driver_.Paint();
    ExpectRects({{L"SoftwareName", {12, 0, 441, 40}},
                 {L"minbtn", {494, 10, 515, 32}},
                 {L"closebtn", {520, 10, 541, 32}},
                 {L"FunctionTab", {0, 40, 553, 371}},
                 {L"AppVersion", {0, 210, 553, 230}},
                 {L"StartInstallBtn", {211, 278, 341, 318}}});
    // Hidden pages are laid out when they are shown.
    ASSERT_TRUE(Tab(L"FunctionTab")->ShowPage(1));
    driver_.Paint();
    // The bar keeps its default fixed height of 12 inside the 13-pixel row.
    ExpectRects({{L"InstallProgress", {33, 323, 519, 335}}});
    // Each page is checked only after it has been shown and painted, because hidden pages keep no
    // layout of their own.
    ASSERT_TRUE(Tab(L"FunctionTab")->ShowPage(2));
    driver_.Paint();
    ExpectRects({{L"AppVersionFinsh", {0, 210, 553, 230}},
                 {L"ResultText", {0, 248, 553, 288}},
                 {L"StartAppBtn", {211, 288, 341, 328}}});
}

TEST_F(SkinWindowTest, UninstallerRectangles) {
    Open("OrbelUnInstall", "UnInstallDlg.xml");
    // Open has given the window the layout's size.
    EXPECT_EQ(window_.size, (Size{552, 347}));
    driver_.Paint();
    // SetupConfTab has no height at this window size: its top and bottom are both 360.
    ExpectRects({{L"SoftwareName", {12, 0, 460, 40}},
                 {L"minbtn", {493, 10, 514, 32}},
                 {L"closebtn", {519, 10, 540, 32}},
                 {L"FunctionTab", {0, 40, 552, 360}},
                 {L"AppVersion", {0, 210, 552, 230}},
                 {L"StartUnInstallBtn", {210, 272, 342, 315}},
                 {L"SetupConfTab", {0, 360, 552, 360}}});
    // The empty tab draws nothing, so its missing image is never looked for.
    EXPECT_EQ(manager_.Images().Cached(L"OrbelUnInstall\\SoftwareInfo.png"), nullptr);
    ASSERT_TRUE(Tab(L"FunctionTab")->ShowPage(1));
    driver_.Paint();
    ExpectRects({{L"InstallProgress", {32, 300, 519, 312}}});
    ASSERT_TRUE(Tab(L"FunctionTab")->ShowPage(2));
    driver_.Paint();
    ExpectRects({{L"AppVersionFinsh", {0, 210, 552, 230}},
                 {L"ResultText", {0, 230, 552, 272}},
                 {L"ExitBtn", {210, 272, 342, 315}}});

    // Made taller, the window gives the second tab its rows.
    window_.size = Size{552, 531};
    // kWmSize makes the manager take the new window_.size. On the next paint the extra rows go to
    // SetupConfTab, which grows from 360 to 531, while FunctionTab keeps 40 to 360.
    driver_.Send(kWmSize);
    driver_.Paint();
    ExpectRects({{L"SetupConfTab", {0, 360, 552, 531}}, {L"FunctionTab", {0, 40, 552, 360}}});
}

TEST_F(SkinWindowTest, FirstPaintSendsWindowInitOnceAndFocusesTheFirstTabStop) {
    Open("Orbel", "OrbelInstallDlg.xml");
    // Neither windowinit nor focus happens at Open; both wait for the first paint.
    EXPECT_TRUE(log_.Of(L"windowinit").empty());
    EXPECT_EQ(manager_.FocusControl(), nullptr);
    driver_.Paint();
    ASSERT_EQ(log_.Of(L"windowinit").size(), 1u);
    // The first paint gives focus to minbtn, the first tab stop in tree order.
    EXPECT_EQ(manager_.FocusControl(), Named(L"minbtn"));
    EXPECT_TRUE(window_.focused);
    Repaint();
    // A second paint does not send windowinit again.
    EXPECT_EQ(log_.Of(L"windowinit").size(), 1u);

    // Tab walks the visible tab stops in tree order and wraps; Shift+Tab walks back.
    driver_.Key(kVkTab);
    EXPECT_EQ(manager_.FocusControl(), Named(L"closebtn"));
    driver_.Key(kVkTab);
    EXPECT_EQ(manager_.FocusControl(), Named(L"StartInstallBtn"));
    driver_.Key(kVkTab);
    EXPECT_EQ(manager_.FocusControl(), Named(L"minbtn"));
    // Shift is read from window_.keys_down when the Tab key arrives. It is inserted before the key
    // and cleared after it, so later keys are not shifted.
    window_.keys_down.insert(kVkShift);
    driver_.Key(kVkTab);
    EXPECT_EQ(manager_.FocusControl(), Named(L"StartInstallBtn"));
    window_.keys_down.clear();
    // Going back from minbtn wraps to StartInstallBtn, so focus moves from minbtn to it.
    EXPECT_EQ(log_.Of(L"setfocus").back().sender, L"StartInstallBtn");
    EXPECT_EQ(log_.Of(L"killfocus").back().sender, L"minbtn");
}

TEST_F(SkinWindowTest, InstallerFirstPaint) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    const RecordingPainter& painter = window_.painter;
    ASSERT_FALSE(painter.Ops().empty());
    EXPECT_EQ(painter.ClipDepth(), 0);
    // The window background is expected as the second recorded operation, filling the whole
    // 553x371 client area.
    const PaintOp& background = painter.Ops()[1];
    EXPECT_EQ(background.kind, PaintOp::kFill);
    EXPECT_EQ(background.colour, 0xFFFFFFFFu);
    EXPECT_EQ(background.rect, (Rect{0, 0, 553, 371}));

    std::vector<PaintOp> texts = painter.OpsOf(PaintOp::kText);
    // Text operations come in paint order, so the indexes follow the tree.
    ASSERT_EQ(texts.size(), 4u);  // title, version, "Setup", the notice
    EXPECT_EQ(texts[0].text, L"NUVARO USB Driver Setup V2.2.0");
    EXPECT_EQ(texts[0].rect, (Rect{12, 0, 441, 40}));
    EXPECT_EQ(texts[0].style, kTextVCenter | kTextSingleLine | kTextNoPrefix);
    EXPECT_EQ(texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(texts[0].font.size, 12);
    EXPECT_EQ(texts[1].style, kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix);
    EXPECT_EQ(texts[1].colour, 0xFF83531Au);
    EXPECT_EQ(texts[2].text, L"Setup");
    EXPECT_EQ(texts[2].style, kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix);
    EXPECT_EQ(texts[2].font.size, 20);
    EXPECT_EQ(texts[3].colour, 0xFFBBBBBBu);
    EXPECT_EQ(texts[3].rect, (Rect{0, 348, 553, 368}));

    // The title band holds the title background, the minimise button's normal image, and one image
    // that ImageName does not know.
    EXPECT_EQ(
        ImagesIn(Rect{0, 0, 553, 40}),
        (std::vector<std::wstring>{L"Orbel\\TitleBkg.png", L"Orbel\\Btn\\MsgMinNormal.png", L"?"}));
    // The button's rectangle also overlaps the version background, which is painted before the
    // button's own normal image.
    EXPECT_EQ(ImagesIn(Named(L"StartInstallBtn")->ItemRect()),
              (std::vector<std::wstring>{L"Orbel\\AppVersionBkgImage.png",
                                         L"Orbel\\Btn\\OemInfoBtnNormal.png"}));
    // The rounded button clips its painting to its rounded rectangle.
    bool round_clip = false;
    // Any rounded clip pushed with the button's rectangle and a 3x3 corner size satisfies the
    // check.
    for (const PaintOp& op : painter.OpsOf(PaintOp::kPushRoundClip)) {
        round_clip = round_clip ||
                     (op.rect == Named(L"StartInstallBtn")->ItemRect() && op.round == Size{3, 3});
    }
    EXPECT_TRUE(round_clip);
}

TEST_F(SkinWindowTest, ButtonPressDragAndRelease) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    CButtonUI* button = Button(L"StartInstallBtn");
    const Rect rect = button->ItemRect();
    const Point inside = Centre(rect);

    // Moving over the button makes it hot, and the paint after the move draws the hot image last.
    driver_.Move(inside.x, inside.y);
    driver_.Paint();
    EXPECT_EQ(button->State() & kStateHot, kStateHot);
    EXPECT_EQ(ImagesIn(rect).back(), L"Orbel\\Btn\\OemInfoBtnHot.png");

    // Pressed, dragged out, released outside: nothing.
    driver_.Press(inside.x, inside.y);
    EXPECT_TRUE(window_.captured);
    driver_.Paint();
    EXPECT_EQ(ImagesIn(rect).back(), L"Orbel\\Btn\\OemInfoBtnPushed.png");
    // Leaving while captured clears the pushed state but keeps the capture until the release.
    driver_.Move(rect.right + 20, inside.y);
    EXPECT_EQ(button->State() & kStatePushed, 0u);
    driver_.Release(rect.right + 20, inside.y);
    EXPECT_TRUE(log_.Of(L"click").empty());
    EXPECT_FALSE(window_.captured);
    EXPECT_EQ(button->State() & (kStateHot | kStatePushed | kStateCaptured), 0u);
    driver_.Paint();
    EXPECT_EQ(ImagesIn(rect).back(), L"Orbel\\Btn\\OemInfoBtnNormal.png");

    // Dragged back in before the release: pushed again, and one click.
    driver_.Press(inside.x, inside.y);
    driver_.Move(rect.right + 20, inside.y);
    driver_.Move(inside.x, inside.y);
    EXPECT_EQ(button->State() & kStatePushed, kStatePushed);
    driver_.Release(inside.x, inside.y);
    ASSERT_EQ(log_.Of(L"click").size(), 1u);
    EXPECT_EQ(log_.Of(L"click")[0].sender, L"StartInstallBtn");
    EXPECT_EQ(button->State() & kStateHot, kStateHot);  // the mouse is still over it

    // Space and Return on the focused button click it too.
    EXPECT_EQ(manager_.FocusControl(), button);
    driver_.Key(kVkSpace);
    driver_.Key(kVkReturn);
    // Space and Return each add one click to the one from the mouse: 1 + 2 = 3.
    EXPECT_EQ(log_.Of(L"click").size(), 3u);
}

TEST_F(SkinWindowTest, DisabledButtonSendsNothingAndShowsItsNormalImage) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    CButtonUI* button = Button(L"StartInstallBtn");
    button->ChangeEnabled(false);
    const Point inside = Centre(button->ItemRect());
    // Neither a real click nor Trigger sends a click while the button is disabled.
    driver_.Click(inside.x, inside.y);
    button->Trigger();
    EXPECT_TRUE(log_.Of(L"click").empty());
    driver_.Paint();
    EXPECT_EQ(ImagesIn(button->ItemRect()).back(), L"Orbel\\Btn\\OemInfoBtnNormal.png");
    std::vector<PaintOp> texts = window_.painter.OpsOf(PaintOp::kText);
    auto setup = std::find_if(texts.begin(), texts.end(),
                              [](const PaintOp& op) { return op.text == L"Setup"; });
    ASSERT_NE(setup, texts.end());
    EXPECT_EQ(setup->colour, 0xFFA7A6AAu);

    // With a disabled image, that one is shown.
    button->ApplyAttribute(L"disabledimage", L"Orbel\\Btn\\OemInfoBtnHot.png");
    Repaint();
    EXPECT_EQ(ImagesIn(button->ItemRect()).back(), L"Orbel\\Btn\\OemInfoBtnHot.png");
}

TEST_F(SkinWindowTest, ShowPageSwitchesSubtreesAndMovesFocus) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    CTabLayoutUI* tab = Tab(L"FunctionTab");
    CControlUI* setup = Named(L"StartInstallBtn");
    CControlUI* complete = Named(L"StartAppBtn");
    // Focus starts on a control of page 0, so that leaving page 0 has to move it.
    setup->TakeFocus();

    // Showing the current page returns true but sends no tabselect.
    EXPECT_TRUE(tab->ShowPage(0));  // already current: nothing
    EXPECT_TRUE(log_.Of(L"tabselect").empty());
    ASSERT_TRUE(tab->ShowPage(2));
    ASSERT_EQ(log_.Of(L"tabselect").size(), 1u);
    // wparam carries the new page index, 2; lparam is expected to be 0.
    EXPECT_EQ(log_.Of(L"tabselect")[0].wparam, 2u);
    EXPECT_EQ(log_.Of(L"tabselect")[0].lparam, 0);
    EXPECT_FALSE(setup->IsVisible());
    EXPECT_FALSE(Named(L"InstallProgress")->IsVisible());
    EXPECT_TRUE(complete->IsVisible());
    EXPECT_TRUE(Named(L"AppVersionFinsh")->IsVisible());
    driver_.Paint();
    // Focus reaches the new page's button only after a paint, not at ShowPage.
    EXPECT_EQ(manager_.FocusControl(), complete);

    // Hidden controls are neither found nor clicked.
    const Point old_setup = Centre(Rect{211, 278, 341, 318});
    EXPECT_NE(manager_.FindControlAt(old_setup), setup);
    driver_.Click(Centre(complete->ItemRect()).x, Centre(complete->ItemRect()).y);
    ASSERT_EQ(log_.Of(L"click").size(), 1u);
    EXPECT_EQ(log_.Of(L"click")[0].sender, L"StartAppBtn");
    // With pages 0 to 2, index 3 is refused and the current page stays 2.
    EXPECT_FALSE(tab->ShowPage(3));
    EXPECT_EQ(tab->CurrentPage(), 2);
}

TEST_F(SkinWindowTest, ProgressFill) {
    Open("Orbel", "OrbelInstallDlg.xml");
    ASSERT_TRUE(Tab(L"FunctionTab")->ShowPage(1));
    driver_.Paint();
    auto* progress = NamedAs<CProgressUI>(L"InstallProgress");
    const Rect bar = progress->ItemRect();
    // fore_ops matches only when this cache entry is non-null, so a missing image yields no
    // operations rather than matching null pointers.
    const ImageInfo* fore = manager_.Images().Cached(L"Orbel\\ProgressFore.png");
    auto fore_ops = [&] {
        std::vector<PaintOp> found;
        for (const PaintOp& op : window_.painter.OpsOf(PaintOp::kImage)) {
            if (op.image == fore && fore)
                found.push_back(op);
        }
        return found;
    };
    EXPECT_TRUE(fore_ops().empty());  // value 0 fills nothing
    // At value 0 both rectangles in the modifier have zero width and the bar's height of 12.
    EXPECT_EQ(progress->ForeImageModifier(), L"dest='0,0,0,12' source='0,0,0,12'");

    // The bar is 519 - 33 = 486 wide, so value 50 fills 486 * 50 / 100 = 243 columns. Without
    // stretching, the source is cut to the same 243 columns and 12 rows. With stretching, the
    // whole 486x13 image is drawn into the 243-wide fill.
    struct Case {
        int value;
        bool stretch;
        int filled;
        Rect source;
    } cases[] = {
        {50, false, 243, {0, 0, 243, 12}},   // the left half of the image is revealed
        {50, true, 243, {0, 0, 486, 13}},    // the whole image squeezed into the fill
        {100, false, 486, {0, 0, 486, 12}},  // the bar is one row lower than the image
        {100, true, 486, {0, 0, 486, 13}},
    };
    for (const Case& c : cases) {
        progress->ApplyAttribute(L"isstretchfore", c.stretch ? L"true" : L"false");
        progress->SetProgress(c.value);
        Repaint();
        std::vector<PaintOp> drawn = fore_ops();
        ASSERT_EQ(drawn.size(), 1u) << c.value;
        EXPECT_EQ(drawn[0].params.dest, (Rect{bar.left, bar.top, bar.left + c.filled, bar.bottom}))
            << c.value << " " << c.stretch;
        EXPECT_EQ(drawn[0].params.source, c.source) << c.value << " " << c.stretch;
    }
    // After 101 and then -1 the value reads 100, so -1 does not bring it to 0.
    progress->SetProgress(101);
    progress->SetProgress(-1);
    EXPECT_EQ(progress->Value(), 100);
    progress->SetProgress(50);
    // The invalid region is cleared so that setting the same value can be seen to invalidate
    // nothing.
    window_.invalid = Rect{};
    progress->SetProgress(50);  // unchanged: nothing to repaint
    EXPECT_TRUE(window_.invalid.IsEmpty());
}

// A window base's table and a dialog's table over it, as the programs have them.
class BaseWindow : public CNotifyPump, public INotifyUI {
public:
    // Each notification goes to NotifyPump, which searches the tables reached from MessageMap.
    void Deliver(TNotificationUI& notification) override { NotifyPump(notification); }
    // Clicks from closebtn and minbtn go to OnSystemButton. The map links to CNotifyPump's own
    // table as the next one to search.
    static const NotifyMap* ClassMessageMap() {
        static const NotifyMapEntry kRows[] = {
            NotifyRow(L"click", L"closebtn", &BaseWindow::OnSystemButton),
            NotifyRow(L"click", L"minbtn", &BaseWindow::OnSystemButton), NotifyEnd()};
        static const NotifyMap kMap = {CNotifyPump::ClassMessageMap(), kRows};
        return &kMap;
    }
    // MessageMap is virtual, so the pump starts from the table of the object's own class; Dialog
    // overrides it with its own table.
    const NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    void OnSystemButton(TNotificationUI& n) { calls.push_back(L"base " + n.sender->ControlName()); }
    std::vector<std::wstring> calls;
};

class Dialog : public BaseWindow {
public:
    // Dialog's table is searched before BaseWindow's, so its closebtn row takes that click while
    // minbtn falls through to the base row. The tabselect row has an empty sender.
    static const NotifyMap* ClassMessageMap() {
        static const NotifyMapEntry kRows[] = {
            NotifyRow(L"click", L"closebtn", &Dialog::OnClose),
            NotifyRow(L"click", L"StartInstallBtn", &Dialog::OnStart),
            NotifyRow(L"tabselect", L"", &Dialog::OnAnyTab), NotifyEnd()};
        static const NotifyMap kMap = {BaseWindow::ClassMessageMap(), kRows};
        return &kMap;
    }
    const NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    void OnClose(TNotificationUI&) { calls.push_back(L"dialog close"); }
    // These handlers take wparam and lparam instead of the notification, so a row accepts both
    // handler forms.
    void OnStart(uintptr_t wparam, intptr_t lparam) {
        calls.push_back(L"dialog start " + std::to_wstring(wparam) + L"," +
                        std::to_wstring(lparam));
    }
    void OnAnyTab(uintptr_t wparam, intptr_t lparam) {
        calls.push_back(L"dialog tab " + std::to_wstring(wparam) + L"," + std::to_wstring(lparam));
    }
};

TEST_F(SkinWindowTest, DialogTableTakesTheCloseButtonOverTheBaseTable) {
    Open("Orbel", "OrbelInstallDlg.xml");
    Dialog dialog;
    manager_.AddListener(&dialog);
    driver_.Paint();
    // Clicking close, minimise and setup in this order gives the first three entries of
    // dialog.calls.
    for (const wchar_t* name : {L"closebtn", L"minbtn", L"StartInstallBtn"}) {
        Point p = Centre(Named(name)->ItemRect());
        driver_.Click(p.x, p.y);
    }
    // Switching from page 0 to page 1 sends tabselect with wparam 1, which OnAnyTab records.
    Tab(L"FunctionTab")->ShowPage(1);
    // A type no row names, and a sender no row names, reach no handler.
    manager_.SendNotification(Named(L"AppVersion"), L"click");
    manager_.SendNotification(Named(L"closebtn"), L"selectchanged");
    // Close goes only to the dialog's row, and minbtn reaches the base row. The empty-sender row
    // catches the tab switch.
    EXPECT_EQ(dialog.calls, (std::vector<std::wstring>{L"dialog close", L"base minbtn",
                                                       L"dialog start 0,0", L"dialog tab 1,0"}));
}

}  // namespace
