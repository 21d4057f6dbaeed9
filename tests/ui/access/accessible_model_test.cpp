// What a screen reader is told of both dialogs' pages (children, roles, names, values, states,
// places), what their default actions do, which changes it hears of, and when the focus cue shows.
#include <gtest/gtest.h>

#include "tests/ui/window/skin_window.h"
#include "ui/access/accessible_model.h"
#include "ui/controls/button.h"
#include "ui/controls/focus_cue.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/markup/layout_builder.h"

namespace {

using namespace ui;
using ui_test::Centre;

// One expected child: name, role and the states that matter here.
struct Expected {
    const wchar_t* name;
    AccessibleRole role;
    uint32_t states;
};

constexpr auto kButton = AccessibleRole::kPushButton;
constexpr auto kText = AccessibleRole::kStaticText;
constexpr auto kBar = AccessibleRole::kProgressBar;
constexpr uint32_t kFocusable = kAccessibleFocusable;
constexpr uint32_t kFocused = kAccessibleFocusable | kAccessibleFocused;

const wchar_t kNotice[] = L"Copyright (C) NUVARO. All rights reserved.";

class AccessibleUiTest : public ui_test::SkinWindowTest {
protected:
    std::vector<AccessibleNode> Children() { return model_.Children(); }

    void ExpectChildren(const std::vector<Expected>& expected) {
        const std::vector<AccessibleNode> children = Children();
        ASSERT_EQ(children.size(), expected.size()) << Describe(children);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(children[i].name, expected[i].name) << i;
            EXPECT_EQ(children[i].role, expected[i].role) << i;
            EXPECT_EQ(children[i].states, expected[i].states) << i;
        }
    }
    int IdOf(const wchar_t* name) { return AccessibleChildId(Children(), Named(name)); }
    void ShowPage(int page) {
        ASSERT_TRUE(NamedAs<CTabLayoutUI>(L"FunctionTab")->ShowPage(page));
        driver_.Paint();
    }
    // The focus cues drawn at the last paint.
    std::vector<Rect> Cues() {
        std::vector<Rect> cues;
        for (const PaintOp& op : window_.painter.OpsOf(PaintOp::kRoundFrame)) {
            if (op.colour == kFocusCue.colour && op.pen_size == kFocusCue.thickness)
                cues.push_back(op.rect);
        }
        return cues;
    }
    void Repaint() {
        window_.Invalidate(window_.ClientRect());
        driver_.Paint();
    }
    static std::string Describe(const std::vector<AccessibleNode>& children) {
        std::string text;
        for (const AccessibleNode& node : children)
            text += std::string(node.name.begin(), node.name.end()) + "; ";
        return text;
    }

    AccessibleModel model_{manager_};
};

TEST_F(AccessibleUiTest, InstallerPages) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    // Setup page: the tab stops as Tab visits them (the first has the focus), then the texts.
    ExpectChildren({{L"Minimize", kButton, kFocused},
                    {L"Close", kButton, kFocusable},
                    {L"Setup", kButton, kFocusable},
                    {L"NUVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"Version\uff1aV2.2.0", kText, 0},
                    {kNotice, kText, 0}});
    const std::vector<AccessibleNode> setup_page = Children();
    EXPECT_EQ(setup_page[2].rect, (Rect{211, 278, 341, 318}));
    EXPECT_EQ(setup_page[2].default_action, L"Press");
    EXPECT_EQ(setup_page[0].description, L"");  // named by its tooltip, nothing more to say
    EXPECT_EQ(setup_page[3].default_action, L"");
    EXPECT_EQ(model_.ChildAt(Centre(setup_page[2].rect)), 3);
    EXPECT_EQ(model_.ChildAt(Point{5, 300}), 0);  // the page's background

    // Progress page: the bar tells how far it is.
    ShowPage(1);
    ExpectChildren({{L"Minimize", kButton, kFocused},
                    {L"Close", kButton, kFocusable},
                    {L"NUVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"", kBar, 0}});
    auto* bar = NamedAs<CProgressUI>(L"InstallProgress");
    EXPECT_EQ(Children()[3].value, L"0%");
    bar->SetProgress(40);
    EXPECT_EQ(Children()[3].value, L"40%");
    EXPECT_EQ(Children()[3].rect, bar->ItemRect());

    // Finish page: "Complete", and the result once the dialog has written it.
    // The focus moves on to "Complete" with the page.
    ShowPage(2);
    Named(L"ResultText")->ChangeText(L"Installation complete.");
    ExpectChildren({{L"Minimize", kButton, kFocusable},
                    {L"Close", kButton, kFocusable},
                    {L"Complete", kButton, kFocused},
                    {L"NUVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"Version\uff1aV2.2.0", kText, 0},
                    {L"Installation complete.", kText, 0},
                    {kNotice, kText, 0}});
}

TEST_F(AccessibleUiTest, UninstallerPages) {
    Open("OrbelUnInstall", "UnInstallDlg.xml");
    driver_.Paint();
    // The second tab lies below the window and shows nothing with a text.
    ExpectChildren({{L"Minimize", kButton, kFocused},
                    {L"Close", kButton, kFocusable},
                    {L"UnInstall", kButton, kFocusable},
                    {L"NuVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"Version:V2.2.0", kText, 0}});
    EXPECT_EQ(Children()[2].description, L"");  // the tooltip repeats the text
    ShowPage(1);
    ExpectChildren({{L"Minimize", kButton, kFocused},
                    {L"Close", kButton, kFocusable},
                    {L"NuVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"", kBar, 0}});
    ShowPage(2);
    ExpectChildren({{L"Minimize", kButton, kFocusable},
                    {L"Close", kButton, kFocusable},
                    {L"Complete", kButton, kFocused},
                    {L"NuVARO USB Driver Setup V2.2.0", kText, 0},
                    {L"Version:V1.0.0", kText, 0}});

    // A disabled button is no tab stop: it follows the tab stops, unavailable, and cannot act.
    Named(L"minbtn")->TakeFocus();
    Named(L"ExitBtn")->ChangeEnabled(false);
    const std::vector<AccessibleNode> children = Children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[2].name, L"NuVARO USB Driver Setup V2.2.0");
    EXPECT_EQ(children[4].name, L"Complete");
    EXPECT_EQ(children[4].states, kAccessibleUnavailable);
    EXPECT_FALSE(model_.QueueDefaultAction(5));
    EXPECT_FALSE(DoDefaultAction(*Named(L"ExitBtn")));
    EXPECT_TRUE(log_.Of(L"click").empty());
}

TEST_F(AccessibleUiTest, DefaultActionClicksAsTheMouseDoes) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    log_.entries.clear();
    const int setup = IdOf(L"StartInstallBtn");
    ASSERT_EQ(setup, 3);
    // Queued by the reader's call, run on the window's own turn.
    ASSERT_TRUE(model_.QueueDefaultAction(setup));
    EXPECT_TRUE(log_.Of(L"click").empty());
    EXPECT_TRUE(model_.RunQueuedActions());
    ASSERT_EQ(log_.Of(L"click").size(), 1u);
    EXPECT_EQ(log_.Of(L"click")[0].sender, L"StartInstallBtn");
    EXPECT_EQ(manager_.FocusControl(), Named(L"StartInstallBtn"));
    EXPECT_FALSE(model_.RunQueuedActions());

    // The same notifications as a mouse click on it.
    const std::vector<ui_test::NotificationLog::Entry> by_reader = log_.entries;
    log_.entries.clear();
    Named(L"minbtn")->TakeFocus();
    log_.entries.clear();
    const Point centre = Centre(Named(L"StartInstallBtn")->ItemRect());
    driver_.Click(centre.x, centre.y);
    ASSERT_EQ(log_.entries.size(), by_reader.size());
    for (size_t i = 0; i < by_reader.size(); ++i) {
        EXPECT_EQ(log_.entries[i].type, by_reader[i].type);
        EXPECT_EQ(log_.entries[i].sender, by_reader[i].sender);
    }

    // Texts have no action; ids out of range are refused.
    EXPECT_FALSE(model_.QueueDefaultAction(IdOf(L"AppVersion")));
    EXPECT_FALSE(model_.QueueDefaultAction(0));
    EXPECT_FALSE(model_.QueueDefaultAction(99));
    EXPECT_TRUE(model_.FocusChild(2));
    EXPECT_EQ(manager_.FocusControl(), Named(L"closebtn"));
    EXPECT_FALSE(model_.FocusChild(IdOf(L"AppVersion")));
}

TEST_F(AccessibleUiTest, QueuedActionOfAControlThatLeftTheWindowIsDropped) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    ASSERT_TRUE(model_.QueueDefaultAction(IdOf(L"StartInstallBtn")));
    // The tree is replaced and the old one deleted before the action runs.
    CLayoutBuilder builder;
    ASSERT_TRUE(manager_.AttachRoot(
        builder.Build(L"<Window><VerticalLayout><Button name=\"StartInstallBtn\" text=\"Setup\" />"
                      L"</VerticalLayout></Window>",
                      nullptr, &manager_)));
    driver_.DrainPosted();
    EXPECT_TRUE(model_.RunQueuedActions());
    EXPECT_TRUE(log_.Of(L"click").empty());
}

TEST_F(AccessibleUiTest, OptionsAreCheckOrRadioButtons) {
    Open("Orbel", "OrbelInstallDlg.xml");
    CLayoutBuilder builder;
    ASSERT_TRUE(manager_.AttachRoot(
        builder.Build(L"<Window><HorizontalLayout>"
                      L"<Option name=\"a\" text=\"Typical\" group=\"kind\" selected=\"true\" />"
                      L"<Option name=\"b\" text=\"Custom\" group=\"kind\" />"
                      L"<CheckBox name=\"c\" text=\"I agree\" />"
                      L"<Progress name=\"p\" min=\"50\" max=\"50\" value=\"80\" />"
                      L"</HorizontalLayout></Window>",
                      nullptr, &manager_)));
    driver_.Paint();
    log_.entries.clear();
    ExpectChildren({{L"Typical", AccessibleRole::kRadioButton, kFocused | kAccessibleChecked},
                    {L"Custom", AccessibleRole::kRadioButton, kFocusable},
                    {L"I agree", AccessibleRole::kCheckButton, kFocusable},
                    {L"", kBar, 0}});
    EXPECT_EQ(Children()[2].default_action, L"Check");
    EXPECT_EQ(Children()[3].value, L"100%");  // an empty range reads as full

    // Selecting "Custom" clears "Typical"; ticking the box sends its click, then its change.
    ASSERT_TRUE(model_.QueueDefaultAction(2));
    ASSERT_TRUE(model_.QueueDefaultAction(3));
    model_.RunQueuedActions();
    const std::vector<AccessibleNode> children = Children();
    EXPECT_EQ(children[0].states & kAccessibleChecked, 0u);
    EXPECT_EQ(children[1].states & kAccessibleChecked, kAccessibleChecked);
    EXPECT_EQ(children[2].states & kAccessibleChecked, kAccessibleChecked);
    EXPECT_EQ(children[2].default_action, L"Uncheck");
    ASSERT_EQ(log_.Of(L"click").size(), 2u);
    EXPECT_EQ(log_.Of(L"selectchanged").size(), 2u);
    EXPECT_EQ(log_.Of(L"selectchanged")[1].sender, L"c");
}

TEST_F(AccessibleUiTest, ChangesAnnouncedToReaders) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    EXPECT_TRUE(model_.TakeChanges().empty());  // the first look announces nothing
    EXPECT_TRUE(model_.TakeChanges().empty());

    // A page switch changes the children; focus moving is no state change.
    ShowPage(1);
    EXPECT_EQ(model_.TakeChanges(), (std::vector<AccessibleEvent>{{AccessibleEvent::kReorder, 0}}));
    Named(L"closebtn")->TakeFocus();
    EXPECT_TRUE(model_.TakeChanges().empty());

    NamedAs<CProgressUI>(L"InstallProgress")->SetProgress(3);
    Named(L"SoftwareName")->ChangeText(L"Installing");
    EXPECT_EQ(model_.TakeChanges(),
              (std::vector<AccessibleEvent>{{AccessibleEvent::kNameChange, 3},
                                            {AccessibleEvent::kValueChange, 4}}));
    Named(L"minbtn")->ChangeEnabled(false);
    // Disabled, the button leaves the tab order: the children are in another order.
    EXPECT_EQ(model_.TakeChanges(), (std::vector<AccessibleEvent>{{AccessibleEvent::kReorder, 0}}));

    // A press shows as a state change of the same child.
    ShowPage(2);
    model_.TakeChanges();
    const Point centre = Centre(Named(L"StartAppBtn")->ItemRect());
    driver_.Press(centre.x, centre.y);
    const int complete = IdOf(L"StartAppBtn");
    EXPECT_EQ(model_.TakeChanges(),
              (std::vector<AccessibleEvent>{{AccessibleEvent::kStateChange, complete}}));
    EXPECT_EQ(Children()[static_cast<size_t>(complete) - 1].states & kAccessiblePressed,
              kAccessiblePressed);
}

TEST_F(AccessibleUiTest, FocusCueOnlyAfterKeyboardUse) {
    Open("Orbel", "OrbelInstallDlg.xml");
    driver_.Paint();
    ASSERT_EQ(manager_.FocusControl(), Named(L"minbtn"));
    EXPECT_TRUE(Cues().empty());  // at start

    // The mouse alone never shows it.
    const Point setup = Centre(Named(L"StartInstallBtn")->ItemRect());
    driver_.Click(setup.x, setup.y);
    driver_.Move(5, 300);
    Repaint();
    EXPECT_EQ(manager_.FocusControl(), Named(L"StartInstallBtn"));
    EXPECT_TRUE(Cues().empty());

    // Tab shows it just inside the focused button, inside its rounded clip, and it follows focus.
    driver_.Key(kVkTab);
    driver_.Paint();
    EXPECT_EQ(Cues(), (std::vector<Rect>{FocusCueRect(Named(L"minbtn")->ItemRect(), kLayoutDpi)}));
    EXPECT_EQ(FocusCueRect(Rect{494, 10, 515, 32}, kLayoutDpi), (Rect{497, 13, 512, 29}));
    // At 150 % and 200 % the inset scales like the layouts' lengths (4.5 rounds to 5).
    EXPECT_EQ(FocusCueRect(Rect{0, 0, 40, 40}, 144), (Rect{5, 5, 35, 35}));
    EXPECT_EQ(FocusCueRect(Rect{0, 0, 40, 40}, 192), (Rect{6, 6, 34, 34}));
    driver_.Key(kVkTab);
    driver_.Key(kVkTab);
    Repaint();
    EXPECT_EQ(Cues(), (std::vector<Rect>{Rect{214, 281, 338, 315}}));
    EXPECT_EQ(window_.painter.ClipDepth(), 0);

    // A mouse press on a text gives it the focus, but a text shows no cue.
    const Point version = Centre(Named(L"AppVersion")->ItemRect());
    driver_.Click(version.x, version.y);
    Repaint();
    EXPECT_EQ(manager_.FocusControl(), Named(L"AppVersion"));
    EXPECT_TRUE(Cues().empty());
}

TEST_F(AccessibleUiTest, FocusCueFollowsTheWindowsUiState) {
    Open("OrbelUnInstall", "UnInstallDlg.xml");
    driver_.Paint();
    auto ui_state = [&](uint32_t action) {
        driver_.Send(kWmUpdateUiState, (uintptr_t{kUisfHideFocus} << 16) | action);
        driver_.Paint();
    };
    ui_state(kUisClear);
    EXPECT_EQ(Cues(), (std::vector<Rect>{FocusCueRect(Named(L"minbtn")->ItemRect(), kLayoutDpi)}));
    ui_state(kUisSet);
    EXPECT_TRUE(Cues().empty());
    // Alt (a system key) and the arrows count as keyboard use; Escape and letters do not.
    driver_.Send(kWmKeyDown, 'A');
    driver_.Send(kWmKeyDown, kVkEscape);
    EXPECT_FALSE(manager_.ShowsKeyboardCues());
    driver_.Send(kWmSysKeyDown, kVkMenu);
    EXPECT_TRUE(manager_.ShowsKeyboardCues());
    manager_.ShowKeyboardCues(false);
    driver_.Send(kWmKeyDown, kVkDown);
    EXPECT_TRUE(manager_.ShowsKeyboardCues());
}

}  // namespace
