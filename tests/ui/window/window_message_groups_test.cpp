// What the window manager answers to each window message: whether it counts as handled, the
// result it leaves, and the event that reaches a control, one group of messages at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ui/support/scripted_window.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/controls/control.h"

namespace {

using namespace ui;

// A root control that asks for the cursor and remembers every event it gets.
class EventRecorder : public CControlUI {
public:
    // The flag marks the root as a control that asks for the cursor, which is what lets
    // CursorResult see a kSetCursor event reach it.
    uint32_t ControlFlags() const override { return kFlagSetCursor; }
    // The event is copied before the base class handles it, so the base's default handling still
    // runs and cannot change what was recorded.
    void HandleEvent(TEventUI& event) override {
        events.push_back(event);
        CControlUI::HandleEvent(event);
    }
    // Reducing events to their kinds lets a test compare a whole sequence in one EXPECT_EQ.
    std::vector<EventKind> Kinds() const {
        std::vector<EventKind> kinds;
        for (const TEventUI& event : events)
            kinds.push_back(event.kind);
        return kinds;
    }
    std::vector<TEventUI> events;
};

// A window whose screen origin lies at (100, 50) and whose child controls answer reflected
// notifications and commands with 77.
class ReflectingWindow : public ui_test::ScriptedWindow {
public:
    // Subtracting the origin turns screen positions into client ones: a wheel at screen (130, 70)
    // reaches the root at (30, 20).
    Point ScreenToClient(const Point& point) const override {
        return Point{point.x - 100, point.y - 50};
    }
    // Each reflected message is logged and answered with 77, so a 77 in result_ shows the manager
    // passed on the child's answer.
    bool ReflectToChild(uint32_t message, uintptr_t, intptr_t, intptr_t* result) override {
        reflected.push_back(message);
        *result = 77;
        return true;
    }
    std::vector<uint32_t> reflected;
};

class WindowMessageGroupsTest : public ui_test::SkinTest {
protected:
    // window_ is declared before manager_, so it outlives the manager bound to it; the window gets
    // its 200x100 size before binding, and the root is attached only after that.
    WindowMessageGroupsTest() {
        window_.size = Size{200, 100};
        manager_.BindWindow(&window_);
        manager_.AttachRoot(std::unique_ptr<CControlUI>(root_));
        // The events of this first paint are cleared so that each test sees only what its own
        // messages produce.
        Send(kWmPaint);
        root_->events.clear();
    }

    bool Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
        // Seeding -5 means a 0 read afterwards was written by the manager, not left over from a
        // previous call.
        result_ = -5;
        return manager_.HandleWindowMessage(message, wparam, lparam, &result_);
    }

    ReflectingWindow window_;
    CWindowManagerUI manager_;
    // Ownership moves to manager_ in the constructor; root_ stays only as an observing pointer,
    // valid for as long as manager_ is.
    EventRecorder* root_ = new EventRecorder;
    intptr_t result_ = 0;
};

TEST_F(WindowMessageGroupsTest, PaintAndSize) {
    EXPECT_TRUE(Send(kWmPaint));  // nothing to paint is handled as well
    EXPECT_EQ(result_, 0);
    manager_.SetFocusControl(root_);
    root_->events.clear();
    EXPECT_TRUE(Send(kWmSize, 0, ParamFromPoint(200, 100)));
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(root_->Kinds(), std::vector<EventKind>{EventKind::kWindowSize});
    // The size message invalidates the whole 200x100 client and leaves an update pending until the
    // next paint.
    EXPECT_TRUE(manager_.IsUpdateNeeded());
    EXPECT_EQ(window_.invalid, (Rect{0, 0, 200, 100}));
    EXPECT_TRUE(Send(kWmPaint));
    EXPECT_FALSE(manager_.IsUpdateNeeded());

    // Only the width is set: the test expects x to become 30 while the caller's y of 2 stays.
    manager_.SetMinInfo(30, 0);
    MinMaxInfo info{};
    info.min_track_size = Point{1, 2};
    // The structure is filled in, yet the message still counts as unhandled.
    EXPECT_FALSE(Send(kWmGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info)));
    EXPECT_EQ(info.min_track_size.x, 30);
    EXPECT_EQ(info.min_track_size.y, 2);
    EXPECT_FALSE(Send(kWmGetMinMaxInfo));  // without the structure
}

TEST_F(WindowMessageGroupsTest, MouseButtonsAndMoves) {
    EXPECT_FALSE(Send(kWmMouseMove, 0, ParamFromPoint(10, 10)));
    EXPECT_EQ(result_, 0);
    EXPECT_FALSE(Send(kWmRButtonDown, 0, ParamFromPoint(10, 10)));
    EXPECT_FALSE(Send(kWmRButtonUp, 0, ParamFromPoint(10, 10)));
    EXPECT_FALSE(Send(kWmLButtonDown, 0, ParamFromPoint(10, 10)));
    EXPECT_FALSE(Send(kWmLButtonUp, 0, ParamFromPoint(10, 10)));
    EXPECT_FALSE(Send(kWmLButtonDblClk, 0, ParamFromPoint(10, 10)));
    EXPECT_FALSE(Send(kWmLButtonUp, 0, ParamFromPoint(10, 10)));
    // The first move yields an enter before the move, the right button focuses the root before its
    // down event, and the double click takes the place of a second button down.
    EXPECT_EQ(root_->Kinds(),
              (std::vector<EventKind>{
                  EventKind::kMouseEnter, EventKind::kMouseMove, EventKind::kSetFocus,
                  EventKind::kRButtonDown, EventKind::kRButtonUp, EventKind::kButtonDown,
                  EventKind::kButtonUp, EventKind::kDoubleClick, EventKind::kButtonUp}));
    EXPECT_EQ(result_, 0);
}

TEST_F(WindowMessageGroupsTest, HoverLeaveWheelAndContextMenu) {
    EXPECT_FALSE(Send(kWmMouseMove, 0, ParamFromPoint(10, 10)));
    // The first move's enter and move events are cleared so only hover and leave are compared.
    root_->events.clear();
    EXPECT_TRUE(Send(kWmMouseHover, 0, ParamFromPoint(12, 11)));
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(manager_.MousePosition().x, 12);
    // The leave is unhandled but still clears the hot control.
    EXPECT_FALSE(Send(kWmMouseLeave));
    EXPECT_EQ(manager_.HotControl(), nullptr);
    EXPECT_EQ(root_->Kinds(),
              (std::vector<EventKind>{EventKind::kMouseHover, EventKind::kMouseLeave}));

    // Wheel and context menu carry screen positions.
    root_->events.clear();
    EXPECT_TRUE(Send(kWmMouseWheel, 120, ParamFromPoint(130, 70)));
    EXPECT_EQ(result_, 0);
    ASSERT_FALSE(root_->events.empty());
    EXPECT_EQ(root_->events[0].kind, EventKind::kScrollWheel);
    EXPECT_EQ(root_->events[0].mouse.x, 30);
    EXPECT_EQ(root_->events[0].mouse.y, 20);
    // The wheel delta in wparam reaches the event unchanged.
    EXPECT_EQ(root_->events[0].wparam, 120u);
    // The wheel is followed by a move to the same place.
    EXPECT_EQ(root_->Kinds(),
              (std::vector<EventKind>{EventKind::kScrollWheel, EventKind::kMouseEnter,
                                      EventKind::kMouseMove}));

    root_->events.clear();
    // Screen (140, 60) minus the origin gives client (40, 10).
    EXPECT_FALSE(Send(kWmContextMenu, 0, ParamFromPoint(140, 60)));
    EXPECT_EQ(result_, 0);
    ASSERT_EQ(root_->Kinds(), std::vector<EventKind>{EventKind::kContextMenu});
    EXPECT_EQ(root_->events[0].mouse.x, 40);
    EXPECT_EQ(root_->events[0].mouse.y, 10);
    EXPECT_EQ(manager_.ClickControl(), nullptr);
}

TEST_F(WindowMessageGroupsTest, CursorResult) {
    Send(kWmMouseMove, 0, ParamFromPoint(10, 10));
    EXPECT_FALSE(Send(kWmSetCursor, 0, 2));  // outside the client area
    EXPECT_EQ(result_, 0);
    // Inside the client area the manager answers 1 and sends kSetCursor to the root.
    EXPECT_TRUE(Send(kWmSetCursor, 0, kHtClient));
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(root_->events.back().kind, EventKind::kSetCursor);
    // Captured: handled with no event.
    Send(kWmLButtonDown, 0, ParamFromPoint(10, 10));
    root_->events.clear();
    EXPECT_TRUE(Send(kWmSetCursor, 0, kHtClient));
    EXPECT_EQ(result_, 1);
    EXPECT_TRUE(root_->events.empty());
}

TEST_F(WindowMessageGroupsTest, KeysGoToTheFocusedControl) {
    EXPECT_FALSE(Send(kWmKeyDown, 'A'));  // nothing focused
    EXPECT_FALSE(Send(kWmKeyUp, 'A'));
    EXPECT_FALSE(Send(kWmChar, 'a'));
    EXPECT_TRUE(root_->events.empty());
    manager_.SetFocusControl(root_);
    root_->events.clear();
    // A key down makes the focused control the key control until the matching key up.
    EXPECT_FALSE(Send(kWmKeyDown, 'A'));
    EXPECT_EQ(manager_.KeyControl(), root_);
    EXPECT_FALSE(Send(kWmChar, 'a'));
    EXPECT_FALSE(Send(kWmKeyUp, 'A'));
    EXPECT_EQ(manager_.KeyControl(), nullptr);
    EXPECT_EQ(result_, 0);
    ASSERT_EQ(root_->Kinds(),
              (std::vector<EventKind>{EventKind::kKeyDown, EventKind::kChar, EventKind::kKeyUp}));
    // The key field carries the wparam character as sent, so 'A' and 'a' stay distinct.
    EXPECT_EQ(root_->events[0].key, L'A');
    EXPECT_EQ(root_->events[1].key, L'a');
    EXPECT_EQ(root_->events[2].key, L'A');
}

TEST_F(WindowMessageGroupsTest, TimersAndOtherMessages) {
    ASSERT_TRUE(manager_.StartTimer(root_, 3, 10));
    // The timer id seen by the window is read back rather than assumed to be the local id 3.
    const uint32_t id = window_.timers.begin()->first;
    EXPECT_TRUE(Send(kWmTimer, id));
    EXPECT_EQ(result_, 0);
    EXPECT_FALSE(Send(kWmTimer, id + 1));  // not one of ours
    ASSERT_EQ(root_->Kinds(), std::vector<EventKind>{EventKind::kTimer});
    // The event carries the local id 3, not the window's timer id.
    EXPECT_EQ(root_->events[0].wparam, 3u);

    // Notifications and commands with a sender go to the child window that sent them.
    EXPECT_FALSE(Send(kWmNotify, 0, 0));
    EXPECT_EQ(result_, 0);
    EXPECT_TRUE(Send(kWmNotify, 0, 1));
    EXPECT_EQ(result_, 77);
    EXPECT_TRUE(Send(kWmCommand, 0, 1));
    EXPECT_EQ(window_.reflected, (std::vector<uint32_t>{kWmNotify, kWmCommand}));

    // The manager's private message is handled; close and create are left to the window.
    EXPECT_TRUE(Send(kWmManagerPrivate));
    EXPECT_FALSE(Send(kWmClose));
    EXPECT_FALSE(Send(kWmCreate));  // not the manager's
    EXPECT_EQ(result_, 0);
}

}  // namespace
