/*
 * Implements the in-memory window's bookkeeping and the test drivers around it. Invalidate grows
 * one bounding invalid rectangle clipped to the client area, GetUpdateRect reports it, and
 * PaintUpdate hands it to the paint callback and clears it, so a paint with nothing invalid draws
 * nothing but is still counted. PostToSelf only queues messages, and DrainPosted later feeds them
 * to the manager in posting order. MessageDriver::Send lets CWindowManagerUI::TranslateForAll
 * claim a message before the bound manager handles it.
 */
#include "tests/ui/support/scripted_window.h"

#include <algorithm>

#include "ui/controls/control.h"

namespace ui_test {

// Keeps a single bounding rectangle rather than a list of regions, so invalidating {0,0,10,10} and
// then {20,20,30,30} leaves {0,0,30,30}.
void ScriptedWindow::Invalidate(const ui::Rect& rect) {
    ui::Rect clipped;
    // A rectangle wholly outside the client area has no intersection and leaves the invalid area
    // unchanged.
    if (!ui::IntersectRects(rect, ClientRect(), &clipped))
        return;
    // An empty area must be replaced rather than merged, or the union would stretch to take in the
    // empty rectangle's stale corner.
    if (invalid.IsEmpty()) {
        invalid = clipped;
        return;
    }
    invalid =
        ui::Rect{std::min(invalid.left, clipped.left), std::min(invalid.top, clipped.top),
                 std::max(invalid.right, clipped.right), std::max(invalid.bottom, clipped.bottom)};
}

bool ScriptedWindow::GetUpdateRect(ui::Rect* update) {
    if (invalid.IsEmpty())
        return false;
    *update = invalid;
    return true;
}

// The transparency flag is ignored. The invalid area is taken and cleared before the callback
// runs, so anything invalidated during painting is kept for the next paint.
void ScriptedWindow::PaintUpdate(bool,
                                 const std::function<void(ui::Painter&, const ui::Rect&)>& paint) {
    ui::Rect update = invalid;
    invalid = ui::Rect{};
    // Clearing on every call makes the painter hold only the latest paint's operations, even when
    // that paint is empty.
    painter.Clear();
    ++paints;
    if (!update.IsEmpty())
        paint(painter, update);
}

// timers_fail lets a test make the system refuse a timer; on success a repeated id just overwrites
// its interval.
bool ScriptedWindow::SetTimer(uint32_t id, uint32_t interval_ms) {
    if (timers_fail)
        return false;
    timers[id] = interval_ms;
    return true;
}

bool ScriptedWindow::PostToSelf(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    posted.push_back(ui::NativeMessage{NativeHandle(), message, wparam, lparam});
    return true;
}

// A notification without a sender is logged with an empty sender name.
void NotificationLog::Deliver(ui::TNotificationUI& notification) {
    entries.push_back(Entry{notification.type,
                            notification.sender ? notification.sender->ControlName() : L"",
                            notification.wparam, notification.lparam});
}

std::vector<NotificationLog::Entry> NotificationLog::Of(const std::wstring& type) const {
    std::vector<Entry> found;
    for (const Entry& entry : entries) {
        if (entry.type == type)
            found.push_back(entry);
    }
    return found;
}

// Returns true when translation consumed the message, otherwise whatever the manager's handler
// returns; the handler's result value is dropped.
bool MessageDriver::Send(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    ui::NativeMessage native{window_.NativeHandle(), message, wparam, lparam};
    if (ui::CWindowManagerUI::TranslateForAll(native))
        return true;
    intptr_t result = 0;
    return manager_.HandleWindowMessage(message, wparam, lparam, &result);
}

// Moves first so the manager sees the pointer over the target before the button goes down, as a
// real mouse delivers it.
void MessageDriver::Press(int x, int y) {
    Move(x, y);
    Send(ui::kWmLButtonDown, ui::kMkLButton, ui::ParamFromPoint(x, y));
}

void MessageDriver::Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

void MessageDriver::Key(uint32_t vk) {
    Send(ui::kWmKeyDown, vk, 0);
    Send(ui::kWmKeyUp, vk, 0);
}

// Takes from the front so messages run in posting order; anything posted while one is handled is
// appended and drained by the same loop.
void MessageDriver::DrainPosted() {
    while (!window_.posted.empty()) {
        ui::NativeMessage message = window_.posted.front();
        window_.posted.erase(window_.posted.begin());
        intptr_t result = 0;
        manager_.HandleWindowMessage(message.message, message.wparam, message.lparam, &result);
    }
}

// Integer division truncates, so {0,0,5,5} gives {2,2}.
ui::Point Centre(const ui::Rect& rect) {
    return ui::Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace ui_test
