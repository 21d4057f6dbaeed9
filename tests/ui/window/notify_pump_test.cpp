// Routing of notifications through notification tables and virtual-window pumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/control.h"
#include "ui/window/notify.h"

namespace {

using namespace ui;

// A pump whose table chains to CNotifyPump's. It has a row for the control named "ok" and a
// "timer" row with an empty control name, bound to a handler that takes wparam and lparam.
class Base : public CNotifyPump {
public:
    static const NotifyMap* ClassMessageMap() {
        static const NotifyMapEntry kRows[] = {NotifyRow(L"click", L"ok", &Base::OnOk),
                                               NotifyRow(L"timer", L"", &Base::OnAnyTimer),
                                               NotifyEnd()};
        // The map's first member points at the parent table, so lookups fall back from this table
        // to CNotifyPump's.
        static const NotifyMap kMap = {CNotifyPump::ClassMessageMap(), kRows};
        return &kMap;
    }
    const NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    void OnOk(TNotificationUI&) { calls.push_back(L"base ok"); }
    void OnAnyTimer(uintptr_t key, intptr_t) {
        calls.push_back(L"base timer " + std::to_wstring(key));
    }
    std::vector<std::wstring> calls;
};

class Derived : public Base {
public:
    static const NotifyMap* ClassMessageMap() {
        // The rows with an empty control name match any sender. The test expects the last such row
        // to answer rather than the first, and the exact "cancel" row to beat both.
        static const NotifyMapEntry kRows[] = {NotifyRow(L"click", L"", &Derived::OnFirstAny),
                                               NotifyRow(L"click", L"cancel", &Derived::OnCancel),
                                               NotifyRow(L"click", L"", &Derived::OnLastAny),
                                               NotifyEnd()};
        // Chaining to Base's table means Base rows such as "timer" are reached only when no
        // Derived row matches.
        static const NotifyMap kMap = {Base::ClassMessageMap(), kRows};
        return &kMap;
    }
    const NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    void OnFirstAny(TNotificationUI&) { calls.push_back(L"first any"); }
    void OnLastAny(TNotificationUI& n) { calls.push_back(L"last any " + n.sender->ControlName()); }
    void OnCancel(TNotificationUI&) { calls.push_back(L"cancel"); }
};

// The wparam of 3 reaches the timer handler as its key, giving "base timer 3".
TNotificationUI Notification(const wchar_t* type, CControlUI* sender) {
    TNotificationUI n;
    n.type = type;
    n.sender = sender;
    n.wparam = 3;
    return n;
}

// "menu" matches no row in any table, so NotifyPump returns false for it.
TEST(NotifyPumpTest, MostDerivedTableFirstExactRowBeforeAnyControlRow) {
    CControlUI ok, cancel;
    ok.Rename(L"ok");
    cancel.Rename(L"cancel");
    Derived pump;
    for (auto n : {Notification(L"click", &cancel), Notification(L"click", &ok),
                   Notification(L"timer", &ok)}) {
        EXPECT_TRUE(pump.NotifyPump(n));
    }
    TNotificationUI unknown = Notification(L"menu", &ok);
    EXPECT_FALSE(pump.NotifyPump(unknown));
    // The derived table's any-control row answers "ok" before the base table's exact row.
    EXPECT_EQ(pump.calls, (std::vector<std::wstring>{L"cancel", L"last any ok", L"base timer 3"}));
}

// The attribute value "Page" reaches the pump registered as "page", so names compare
// case-insensitively. The same rule makes the second add fail and the final remove succeed.
TEST(NotifyPumpTest, VirtualWindowPumpsComeFirst) {
    CControlUI ok;
    ok.Rename(L"ok");
    ok.ApplyAttribute(L"virtualwnd", L"Page");
    Base page;
    Derived window;
    ASSERT_TRUE(window.AddVirtualWnd(L"page", &page));
    EXPECT_FALSE(window.AddVirtualWnd(L"PAGE", &page));
    TNotificationUI n = Notification(L"click", &ok);
    n.virtual_window = ok.VirtualWindow();
    // The page's pump handles the click, so the window's own tables never see it.
    EXPECT_TRUE(window.NotifyPump(n));
    EXPECT_EQ(page.calls, (std::vector<std::wstring>{L"base ok"}));
    EXPECT_TRUE(window.calls.empty());
    // A virtual window without a pump leaves the notification to the window's tables.
    TNotificationUI menu = Notification(L"click", &ok);
    menu.virtual_window = L"other";
    EXPECT_TRUE(window.NotifyPump(menu));
    EXPECT_EQ(window.calls, (std::vector<std::wstring>{L"last any ok"}));
    EXPECT_TRUE(window.RemoveVirtualWnd(L"Page"));
}

}  // namespace
