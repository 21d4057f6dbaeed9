// The window manager with small trees built from markup: name index, timers, notifications,
// deferred deletion, option groups, pre-translation, cursor, hover and focus rules.
#include <gtest/gtest.h>

#include <set>

#include "tests/ui/support/scripted_window.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/layouts.h"
#include "ui/markup/layout_builder.h"

namespace {

using namespace ui;
using ui_test::Centre;

// Each test gets a 200x100 scripted window bound to a fresh manager, with the log listening before
// any tree exists; Open then builds the tree.
class WindowManagerTest : public ui_test::SkinTest {
protected:
    WindowManagerTest() {
        window_.size = Size{200, 100};
        manager_.BindWindow(&window_);
        manager_.AddListener(&log_);
    }

    // Builds `controls` inside a vertical root and paints once.
    CControlUI* Open(const std::wstring& controls) {
        // Wraps the markup in a 200x100 Window with a vertical root, attaches it and paints.
        // Layout, windowinit and first focus have all happened before the test looks.
        CLayoutBuilder builder;
        std::unique_ptr<CControlUI> built = builder.Build(
            L"<Window size=\"200,100\"><VerticalLayout>" + controls + L"</VerticalLayout></Window>",
            nullptr, &manager_);
        EXPECT_NE(built, nullptr);
        // The raw pointer is taken before the move; the manager owns the tree after AttachRoot.
        CControlUI* root = built.get();
        manager_.AttachRoot(std::move(built));
        driver_.Paint();
        return root;
    }
    CControlUI* Named(const wchar_t* name) { return manager_.FindControlByName(name); }

    ui_test::ScriptedWindow window_;
    CWindowManagerUI manager_;
    ui_test::NotificationLog log_;
    ui_test::MessageDriver driver_{manager_, window_};
};

TEST_F(WindowManagerTest, NameIndexAndHitTesting) {
    Open(
        L"<Button name=\"twin\" height=\"30\"/><Label name=\"twin\" height=\"30\"/>"
        L"<Label name=\"Twin\" mouse=\"false\"/>"
        L"<Button name=\"over\" float=\"true\" pos=\"10,10,40,20\"/>");
    ASSERT_NE(Named(L"twin"), nullptr);
    // For duplicate names the index keeps the later control in document order, and lookup is
    // case-sensitive: "Twin" is separate and "TWIN" finds nothing.
    EXPECT_EQ(Named(L"twin")->ClassName(), L"LabelUI");  // the later one in document order
    EXPECT_EQ(Named(L"Twin")->ClassName(), L"LabelUI");
    EXPECT_EQ(Named(L"TWIN"), nullptr);
    // The floating button lies over the first child and is found first; a control that takes no
    // mouse input is passed over for its container.
    EXPECT_EQ(manager_.FindControlAt(Point{15, 15}), Named(L"over"));
    // The first child, a 30-high button, covers y 0 to 30.
    EXPECT_EQ(manager_.FindControlAt(Point{50, 15})->ClassName(), L"ButtonUI");
    // The point falls on the Label "Twin" below the other two children; it takes no mouse input,
    // so the root is returned.
    EXPECT_EQ(manager_.FindControlAt(Point{50, 80}), manager_.Root());
    // A point beyond the 200-wide window hits nothing.
    EXPECT_EQ(manager_.FindControlAt(Point{250, 80}), nullptr);
    Named(L"over")->ChangeVisible(false);
    EXPECT_NE(manager_.FindControlAt(Point{15, 15}), Named(L"over"));

    // A control that leaves the tree leaves the index.
    auto* root = manager_.Root()->As<CContainerUI>();
    // Remove returns true and drops the control's name from the index at once.
    ASSERT_TRUE(root->Remove(Named(L"Twin")));
    EXPECT_EQ(Named(L"Twin"), nullptr);
}

TEST_F(WindowManagerTest, TimersKeepTheirIdentifiers) {
    CControlUI* root = Open(L"<Button name=\"a\"/><Button name=\"b\"/>");
    CControlUI* a = Named(L"a");
    CControlUI* b = Named(L"b");
    ASSERT_TRUE(manager_.StartTimer(a, 7, 100));
    // The first timer gets window identifier 17 here. Each new control-and-key pair takes the next
    // one (b's is 18, a's key 8 is 19), and a restarted pair gets its old one back.
    EXPECT_EQ(window_.timers, (std::map<uint32_t, uint32_t>{{17, 100}}));
    EXPECT_FALSE(manager_.StartTimer(a, 7, 100));  // already running
    ASSERT_TRUE(manager_.StartTimer(b, 7, 50));
    EXPECT_EQ(window_.timers.count(18), 1u);

    // The window identifier maps back to control a, with its own key 7 in wparam.
    driver_.Send(kWmTimer, 17);
    ASSERT_EQ(log_.Of(L"timer").size(), 1u);
    EXPECT_EQ(log_.Of(L"timer")[0].sender, L"a");
    EXPECT_EQ(log_.Of(L"timer")[0].wparam, 7u);

    ASSERT_TRUE(manager_.StopTimer(a, 7));
    EXPECT_EQ(window_.timers.count(17), 0u);
    EXPECT_FALSE(driver_.Send(kWmTimer, 17));  // a stopped timer's message is not handled
    EXPECT_EQ(log_.Of(L"timer").size(), 1u);
    ASSERT_TRUE(manager_.StartTimer(a, 7, 200));  // restarted with its old identifier
    EXPECT_EQ(window_.timers[17], 200u);
    ASSERT_TRUE(manager_.StartTimer(a, 8, 10));
    EXPECT_EQ(window_.timers.count(19), 1u);

    // StopTimers drops every timer of a (17 and 19), leaving only b's.
    manager_.StopTimers(a);
    EXPECT_EQ(window_.timers, (std::map<uint32_t, uint32_t>{{18, 50}}));
    // timers_fail makes the scripted window refuse to start timers, and StartTimer reports false.
    window_.timers_fail = true;
    EXPECT_FALSE(manager_.StartTimer(a, 9, 10));
    window_.timers_fail = false;
    // A deleted control's timers go with it.
    auto* container = root->As<CContainerUI>();
    // Removing b deletes it, and its timer 18 is stopped with it.
    ASSERT_TRUE(container->Remove(b));
    EXPECT_TRUE(window_.timers.empty());
}

TEST_F(WindowManagerTest, WrappedTimerIdentifiersNeverCollide) {
    Open(L"<Button name=\"a\"/>");
    CControlUI* a = Named(L"a");
    std::set<uint32_t> seen;
    // Each of 253 keys on one control must add exactly one window timer, so no identifier is
    // handed out twice.
    for (uint32_t key = 0; key < 253; ++key) {
        ASSERT_TRUE(manager_.StartTimer(a, key, 10)) << key;
        EXPECT_EQ(window_.timers.size(), key + 1);
    }
    for (const auto& timer : window_.timers)
        EXPECT_GE(timer.first, 2u);  // 0 is no identifier, 1 is the dialogs' own timer
}

TEST_F(WindowManagerTest, AsynchronousNotificationsWaitForTheNextMessage) {
    CControlUI* root = Open(L"<Button name=\"a\"/><Button name=\"b\"/>");
    // The last argument queues the notification instead of delivering it now.
    manager_.SendNotification(Named(L"a"), L"custom", 1, 2, true);
    manager_.SendNotification(Named(L"b"), L"custom", 3, 4, true);
    EXPECT_TRUE(log_.Of(L"custom").empty());
    auto* container = root->As<CContainerUI>();
    ASSERT_TRUE(container->Remove(Named(L"b")));
    // Any later message delivers the queue in order, even a mouse move far outside the window.
    driver_.Send(kWmMouseMove, 0, ParamFromPoint(500, 500));
    ASSERT_EQ(log_.Of(L"custom").size(), 2u);
    EXPECT_EQ(log_.Of(L"custom")[0].sender, L"a");
    // The queued notification of the removed control still arrives, with an empty sender and its
    // own lparam.
    EXPECT_EQ(log_.Of(L"custom")[1].sender, L"");  // its sender was deleted meanwhile
    EXPECT_EQ(log_.Of(L"custom")[1].lparam, 4);
}

TEST_F(WindowManagerTest, ReplacedRootIsDeletedWhenThePrivateMessageArrives) {
    Open(L"<Button name=\"old\"/>");
    bool deleted = false;
    // Sets the flag from its destructor, so the test can see when the replaced tree is deleted.
    class Watched : public CControlUI {
    public:
        explicit Watched(bool* deleted) : deleted_(deleted) {}
        ~Watched() override { *deleted_ = true; }

    private:
        bool* deleted_;
    };
    auto first = std::make_unique<CVerticalLayoutUI>();
    first->Add(new Watched(&deleted));
    manager_.AttachRoot(std::move(first));
    // Replacing the root drops the old names at once, but the old tree is deleted only when the
    // posted private message is handled.
    manager_.AttachRoot(std::make_unique<CVerticalLayoutUI>());
    EXPECT_EQ(Named(L"old"), nullptr);
    EXPECT_FALSE(deleted);
    ASSERT_FALSE(window_.posted.empty());
    EXPECT_EQ(window_.posted.back().message, kWmManagerPrivate);
    driver_.DrainPosted();
    EXPECT_TRUE(deleted);
    driver_.Paint();
    // Each attach that was followed by a paint gave one windowinit, so there are two.
    EXPECT_EQ(log_.Of(L"windowinit").size(), 2u);  // the first paint after each attach that
                                                   // painted
}

TEST_F(WindowManagerTest, OptionGroups) {
    Open(
        L"<Option name=\"o1\" group=\"g\" height=\"20\"/><Option name=\"o2\" group=\"g\" "
        L"height=\"20\"/><CheckBox name=\"c\" height=\"20\"/>");
    auto* o1 = Named(L"o1")->As<COptionUI>();
    auto* o2 = Named(L"o2")->As<COptionUI>();
    auto* check = Named(L"c")->As<COptionUI>();
    ASSERT_NE(manager_.OptionGroup(L"g"), nullptr);
    // The group holds only the two options; the check box has none.
    EXPECT_EQ(manager_.OptionGroup(L"g")->size(), 2u);

    o1->SetChecked(true);
    // Checking o2 unchecks o1 in the same group.
    o2->SetChecked(true);
    EXPECT_FALSE(o1->IsChecked());
    EXPECT_TRUE(o2->IsChecked());
    o2->SetChecked(false);  // deselecting a grouped option is silent
    // Only the two checks notified; unchecking o1 through the group and unchecking o2 added
    // nothing.
    ASSERT_EQ(log_.Of(L"selectchanged").size(), 2u);
    EXPECT_EQ(log_.Of(L"selectchanged")[1].sender, L"o2");

    // A click comes first, with the old state; then the check box toggles.
    bool checked_at_click = true;
    // Records the check box's state when its click notification passes.
    check->notify_delegates.push_back([&](TNotificationUI& n) {
        if (n.type == L"click")
            checked_at_click = check->IsChecked();
        return true;
    });
    Point p = Centre(check->ItemRect());
    driver_.Click(p.x, p.y);
    EXPECT_FALSE(checked_at_click);
    EXPECT_TRUE(check->IsChecked());
    driver_.Click(p.x, p.y);
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(log_.entries.back().type, L"selectchanged");
    // Each toggle of the check box adds one selectchanged to the earlier two: 2 + 2 = 4.
    EXPECT_EQ(log_.Of(L"selectchanged").size(), 4u);
}

// The second press of a fast double click arrives as a double-click message: a button takes it as
// a press of its own, and a check box toggles back.
TEST_F(WindowManagerTest, DoubleClicksPressTwice) {
    Open(L"<Button name=\"b\" height=\"20\"/><CheckBox name=\"c\" height=\"20\"/>");
    for (const wchar_t* name : {L"b", L"c"}) {
        const Point p = Centre(Named(name)->ItemRect());
        driver_.Click(p.x, p.y);
        // The double-click message after a full click counts as a second press, so each control
        // gets two clicks, and the check box toggles twice back to unchecked.
        driver_.Send(kWmLButtonDblClk, kMkLButton, ParamFromPoint(p.x, p.y));
        driver_.Release(p.x, p.y);
        // The release after the double click frees the capture every time.
        EXPECT_FALSE(window_.captured);
    }
    const auto clicks = log_.Of(L"click");
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[1].sender, L"b");
    EXPECT_EQ(clicks[3].sender, L"c");
    EXPECT_FALSE(Named(L"c")->As<COptionUI>()->IsChecked());
    // A double click where no control takes it starts nothing.
    driver_.Send(kWmLButtonDblClk, kMkLButton, ParamFromPoint(100, 90));
    driver_.Release(100, 90);
    EXPECT_EQ(log_.Of(L"click").size(), 4u);
}

// Records every message and claims only an Escape key-down as handled, returning 5.
class Filter : public IMessageFilterUI {
public:
    intptr_t FilterMessage(uint32_t message, uintptr_t wparam, intptr_t, bool* handled) override {
        seen.push_back(message);
        *handled = message == kWmKeyDown && wparam == kVkEscape;
        return 5;
    }
    std::vector<uint32_t> seen;
};

TEST_F(WindowManagerTest, PreTranslationFiltersTabAndShortcuts) {
    Open(
        L"<Button name=\"a\" height=\"20\"/><Button name=\"edit\" wanttab=\"true\" "
        L"height=\"20\"/><Button name=\"s\" shortcut=\"s\" height=\"20\"/>");
    Filter filter;
    manager_.AddPreFilter(&filter);
    // A pre-filter that handles the message makes Send report it handled.
    EXPECT_TRUE(driver_.Send(kWmKeyDown, kVkEscape));
    EXPECT_EQ(filter.seen.size(), 1u);

    // The first paint focused the first tab stop.
    EXPECT_EQ(manager_.FocusControl(), Named(L"a"));
    EXPECT_TRUE(driver_.Send(kWmKeyDown, kVkTab));
    EXPECT_EQ(manager_.FocusControl(), Named(L"edit"));
    // A control with wanttab keeps Tab, so the manager leaves the message unhandled and focus
    // stays.
    EXPECT_FALSE(driver_.Send(kWmKeyDown, kVkTab));  // it keeps Tab for itself
    EXPECT_EQ(manager_.FocusControl(), Named(L"edit"));

    // A system character matching a button's shortcut focuses that button and clicks it.
    EXPECT_TRUE(driver_.Send(kWmSysChar, L's'));
    EXPECT_EQ(manager_.FocusControl(), Named(L"s"));
    ASSERT_EQ(log_.Of(L"click").size(), 1u);
    EXPECT_EQ(log_.Of(L"click")[0].sender, L"s");
    // No control has the shortcut x, so the message is not handled.
    EXPECT_FALSE(driver_.Send(kWmSysChar, L'x'));

    Filter message_filter;
    manager_.AddMessageFilter(&message_filter);
    intptr_t result = 0;
    // A message filter that handles the message passes its return value out through `result`.
    EXPECT_TRUE(manager_.HandleWindowMessage(kWmKeyDown, kVkEscape, 0, &result));
    EXPECT_EQ(result, 5);
    // Both filters are locals that are destroyed before the fixture's manager, so they are removed
    // from it first.
    manager_.RemoveMessageFilter(&message_filter);
    manager_.RemovePreFilter(&filter);
}

TEST_F(WindowManagerTest, CursorHoverAndTooltip) {
    Open(
        L"<Button name=\"hand\" hand=\"true\" tooltip=\"Go\" height=\"50\"/><Button "
        L"name=\"plain\"/>");
    intptr_t result = 0;
    const intptr_t client = kHtClient;
    Point hand = Centre(Named(L"hand")->ItemRect());
    driver_.Move(hand.x, hand.y);
    // Moving over a control asks the window to track hover with a 400 ms delay.
    EXPECT_EQ(window_.tracked_hover_ms, 400u);
    // Over an enabled hand button in the client area, the cursor message is handled and shows the
    // hand.
    EXPECT_TRUE(manager_.HandleWindowMessage(kWmSetCursor, 0, client, &result));
    EXPECT_EQ(window_.cursor, CursorShape::kHand);
    window_.cursor = CursorShape::kArrow;
    EXPECT_FALSE(manager_.HandleWindowMessage(kWmSetCursor, 0, 2, &result));  // not the client
    Named(L"hand")->ChangeEnabled(false);
    // A disabled hand button leaves the message unhandled and the cursor unchanged.
    EXPECT_FALSE(manager_.HandleWindowMessage(kWmSetCursor, 0, client, &result));
    EXPECT_EQ(window_.cursor, CursorShape::kArrow);
    Named(L"hand")->ChangeEnabled(true);

    // Hovering shows the button's tooltip; leaving clears it and the hot control.
    driver_.Send(kWmMouseHover, 0, ParamFromPoint(hand.x, hand.y));
    EXPECT_EQ(window_.tooltip, L"Go");
    driver_.Send(kWmMouseLeave);
    EXPECT_EQ(window_.tooltip, L"");
    EXPECT_EQ(manager_.HotControl(), nullptr);

    // While a button holds the mouse the cursor stays as it is.
    driver_.Press(hand.x, hand.y);
    // While pressed, the cursor message is still handled but the cursor is left as it was.
    EXPECT_TRUE(manager_.HandleWindowMessage(kWmSetCursor, 0, client, &result));
    EXPECT_EQ(window_.cursor, CursorShape::kArrow);
    driver_.Release(hand.x, hand.y);
}

TEST_F(WindowManagerTest, FocusFollowsVisibility) {
    Open(
        L"<TabLayout name=\"tab\"><VerticalLayout><Button name=\"p0\"/></VerticalLayout>"
        L"<VerticalLayout><Button name=\"p1\"/></VerticalLayout></TabLayout>"
        L"<Button name=\"after\" height=\"20\"/>");
    // The first paint focuses p0, on the page that is shown.
    EXPECT_EQ(manager_.FocusControl(), Named(L"p0"));
    // A hidden control cannot take focus (the old one loses it all the same); hiding the
    // focused control takes the focus away.
    Named(L"p1")->TakeFocus();
    EXPECT_EQ(manager_.FocusControl(), nullptr);
    Named(L"p0")->TakeFocus();
    EXPECT_EQ(manager_.FocusControl(), Named(L"p0"));
    Named(L"p0")->ChangeVisible(false);
    EXPECT_EQ(manager_.FocusControl(), nullptr);
    Named(L"p0")->ChangeVisible(true);
    Named(L"p0")->TakeFocus();
    auto* tab = Named(L"tab")->As<CTabLayoutUI>();
    // Showing page 1 hides p0, and the focus leaves it at once.
    ASSERT_TRUE(tab->ShowPage(1));
    EXPECT_NE(manager_.FocusControl(), Named(L"p0"));
    driver_.Paint();
    // The paint after the switch gives focus to p1.
    EXPECT_EQ(manager_.FocusControl(), Named(L"p1"));
    // Disabled buttons are no tab stops.
    Named(L"after")->ChangeEnabled(false);
    driver_.Key(kVkTab);
    EXPECT_EQ(manager_.FocusControl(), Named(L"p1"));
}

TEST_F(WindowManagerTest, WindowSettingsAndClose) {
    Open(L"<Button name=\"a\" height=\"20\"/>");
    // A zero in the maximum leaves that direction as the caller gave it: x stays 1000 while y
    // becomes 400.
    manager_.SetMinInfo(553, 371);
    manager_.SetMaxInfo(0, 400);
    MinMaxInfo info{};
    info.max_track_size = Point{1000, 1000};
    intptr_t result = 0;
    // The handler fills the structure yet returns false.
    EXPECT_FALSE(manager_.HandleWindowMessage(kWmGetMinMaxInfo, 0,
                                              reinterpret_cast<intptr_t>(&info), &result));
    EXPECT_EQ(info.min_track_size.x, 553);
    EXPECT_EQ(info.min_track_size.y, 371);
    EXPECT_EQ(info.max_track_size.x, 1000);
    EXPECT_EQ(info.max_track_size.y, 400);

    Point a = Centre(Named(L"a")->ItemRect());
    driver_.Press(a.x, a.y);
    auto* button = Named(L"a")->As<CButtonUI>();
    EXPECT_NE(button->State() & kStatePushed, 0u);
    // Closing drops focus, hot and click control and clears pushed and hot, without sending a
    // click.
    EXPECT_FALSE(manager_.HandleWindowMessage(kWmClose, 0, 0, &result));
    EXPECT_EQ(manager_.FocusControl(), nullptr);
    EXPECT_EQ(manager_.HotControl(), nullptr);
    EXPECT_EQ(manager_.ClickControl(), nullptr);
    EXPECT_EQ(button->State() & (kStatePushed | kStateHot), 0u);
    EXPECT_TRUE(log_.Of(L"click").empty());  // the release came from closing, not the user
}

TEST_F(WindowManagerTest, HiddenChildrenGiveTheirSpaceToTheirSiblings) {
    Open(
        L"<Control name=\"top\" height=\"30\"/><HorizontalLayout name=\"row\">"
        L"<Control name=\"left\" width=\"50\"/><Control name=\"right\"/></HorizontalLayout>");
    // top takes 30 rows, the row fills the rest, and right starts after the 50-wide left.
    EXPECT_EQ(Named(L"row")->ItemRect(), (Rect{0, 30, 200, 100}));
    EXPECT_EQ(Named(L"right")->ItemRect(), (Rect{50, 30, 200, 100}));
    Named(L"top")->ChangeVisible(false);
    Named(L"left")->ChangeVisible(false);
    // Hiding marks the tree for layout, which happens at the next paint.
    EXPECT_TRUE(manager_.IsUpdateNeeded());
    driver_.Paint();
    EXPECT_EQ(Named(L"row")->ItemRect(), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(Named(L"right")->ItemRect(), (Rect{0, 0, 200, 100}));
    EXPECT_FALSE(manager_.IsUpdateNeeded());
    // A resized window lays out the whole tree again.
    window_.size = Size{100, 50};
    // After a resize message, the next paint lays the tree out at the new size.
    driver_.Send(kWmSize);
    driver_.Paint();
    EXPECT_EQ(Named(L"right")->ItemRect(), (Rect{0, 0, 100, 50}));
}

TEST_F(WindowManagerTest, TextHeightsOfHugeFontsSaturate) {
    CLayoutBuilder builder;
    // The font size is INT32_MAX, so text heights computed from it must stop at INT32_MAX.
    std::unique_ptr<CControlUI> root = builder.Build(
        L"<Window size=\"200,100\"><Font name=\"Arial\" size=\"2147483647\"/><VerticalLayout>"
        L"<Label name=\"label\" font=\"0\"/><Button name=\"button\" font=\"0\"/>"
        L"</VerticalLayout></Window>",
        nullptr, &manager_);
    ASSERT_NE(root, nullptr);
    manager_.AttachRoot(std::move(root));
    driver_.Paint();
    EXPECT_EQ(Named(L"label")->PreferredSize(Size{200, 100}).cy, INT32_MAX);
    EXPECT_EQ(Named(L"button")->PreferredSize(Size{200, 100}).cy, INT32_MAX);
}

TEST_F(WindowManagerTest, RepaintIsClippedByTheAncestors) {
    Open(
        L"<HorizontalLayout height=\"40\"><Button name=\"wide\" width=\"500\"/>"
        L"</HorizontalLayout>");
    window_.invalid = Rect{};
    Named(L"wide")->ChangeText(L"x");
    // The 500-wide button invalidates only what its horizontal layout shows: 0 to 200 across and 0
    // to 40 down.
    EXPECT_EQ(window_.invalid, (Rect{0, 0, 200, 40}));
    window_.invalid = Rect{};
    // Setting the same text again invalidates nothing.
    Named(L"wide")->ChangeText(L"x");  // unchanged
    EXPECT_TRUE(window_.invalid.IsEmpty());
}

}  // namespace
