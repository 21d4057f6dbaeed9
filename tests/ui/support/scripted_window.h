#pragma once

// A native window played in memory: it keeps the invalid area, timers, capture, focus and the
// tick count, and paints into a recording painter. Tests drive a manager through it with the
// same messages Win32 would send.

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ui/paint/recording_painter.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace ui {

// Readable rectangles and sizes in test failures.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << "{" << s.cx << "," << s.cy << "}";
}

}  // namespace ui

namespace ui_test {

class ScriptedWindow : public ui::NativeWindow {
public:
    void Resize(int cx, int cy) override { size = ui::Size{cx, cy}; }
    ui::Rect ClientRect() const override { return ui::Rect{0, 0, size.cx, size.cy}; }
    void Invalidate(const ui::Rect& rect) override;
    bool GetUpdateRect(ui::Rect* update) override;
    void PaintUpdate(bool background_transparent,
                     const std::function<void(ui::Painter&, const ui::Rect&)>& paint) override;
    bool SetTimer(uint32_t id, uint32_t interval_ms) override;
    void KillTimer(uint32_t id) override { timers.erase(id); }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasMouseCapture() const override { return captured; }
    void TrackMouse(uint32_t hover_ms) override { tracked_hover_ms = hover_ms; }
    bool HasFocus() const override { return focused; }
    void TakeFocus() override { focused = true; }
    uint32_t TickCount() const override { return tick; }
    bool IsKeyDown(uint32_t vk) const override { return keys_down.count(vk) > 0; }
    void SetCursor(ui::CursorShape shape) override { cursor = shape; }
    void ShowTooltip(const std::wstring& text, const ui::Rect&, int) override { tooltip = text; }
    void HideTooltip() override { tooltip.clear(); }
    bool PostToSelf(uint32_t message, uintptr_t wparam, intptr_t lparam) override;

    ui::Size size{553, 371};
    ui::Rect invalid;
    std::map<uint32_t, uint32_t> timers;  // native id -> interval
    bool timers_fail = false;
    bool captured = false;
    bool focused = false;
    uint32_t tracked_hover_ms = 0;
    uint32_t tick = 1000;
    std::set<uint32_t> keys_down;
    ui::CursorShape cursor = ui::CursorShape::kArrow;
    std::wstring tooltip;
    std::vector<ui::NativeMessage> posted;
    ui::RecordingPainter painter;  // holds the last paint
    int paints = 0;
};

// Records every notification a manager sends.
class NotificationLog : public ui::INotifyUI {
public:
    struct Entry {
        std::wstring type;
        std::wstring sender;
        uintptr_t wparam;
        intptr_t lparam;
    };
    void Deliver(ui::TNotificationUI& notification) override;
    // The entries of `type`, in order.
    std::vector<Entry> Of(const std::wstring& type) const;
    std::vector<Entry> entries;
};

// Messages as Win32 would send them.
class MessageDriver {
public:
    MessageDriver(ui::CWindowManagerUI& manager, ScriptedWindow& window)
        : manager_(manager), window_(window) {}
    bool Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    // Lays out (when needed) and paints whatever is invalid.
    void Paint() { Send(ui::kWmPaint); }
    void Move(int x, int y) { Send(ui::kWmMouseMove, 0, ui::ParamFromPoint(x, y)); }
    void Press(int x, int y);
    void Release(int x, int y) { Send(ui::kWmLButtonUp, 0, ui::ParamFromPoint(x, y)); }
    void Click(int x, int y);
    void Key(uint32_t vk);
    // Delivers the messages the window posted to itself.
    void DrainPosted();

private:
    ui::CWindowManagerUI& manager_;
    ScriptedWindow& window_;
};

// The centre of a control's rectangle.
ui::Point Centre(const ui::Rect& rect);

}  // namespace ui_test
