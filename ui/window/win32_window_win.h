#pragma once

// The native window services the window manager uses, over one HWND: repainting through the GDI
// painter's offscreen buffer, timers, capture, focus, the cursor and the tooltip window.

#include <map>
#include <optional>
#include <tuple>

#include "platform/win32_api.h"
#include "platform/win32_handle.h"
#include "ui/paint/gdi_painter_win.h"
#include "ui/window/native_window.h"

namespace ui {

class Win32Window : public NativeWindow {
public:
    Win32Window() = default;
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void Bind(HWND hwnd) { hwnd_ = hwnd; }
    HWND Handle() const { return hwnd_; }
    GdiPainter& Painter() { return painter_; }

    void Resize(int cx, int cy) override;
    const void* NativeHandle() const override { return hwnd_; }
    const void* NativeParentOf(const void* handle) const override;
    Rect ClientRect() const override;
    void Invalidate(const Rect& rect) override;
    bool GetUpdateRect(Rect* update) override;
    void PaintUpdate(bool background_transparent,
                     const std::function<void(ui::Painter&, const Rect&)>& paint) override;
    bool SetTimer(uint32_t id, uint32_t interval_ms) override;
    void KillTimer(uint32_t id) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasMouseCapture() const override;
    void TrackMouse(uint32_t hover_ms) override;
    bool HasFocus() const override;
    void TakeFocus() override;
    void FocusOwner() override;
    uint32_t TickCount() const override;
    bool IsKeyDown(uint32_t vk) const override;
    void SetCursor(CursorShape shape) override;
    void ShowTooltip(const std::wstring& text, const Rect& rect, int width) override;
    void HideTooltip() override;
    uint32_t TooltipDelay() const override;
    bool PostToSelf(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
    int FontHeight(const FontInfo& font) const override;

private:
    // Copies what the window shows under `client` at its first paint, for background seeding.
    void CaptureBackground(HDC window_dc, const Rect& client);

    HWND hwnd_ = nullptr;
    mutable GdiPainter painter_;  // also the font cache of FontHeight
    HWND tooltip_ = nullptr;
    std::wstring tooltip_text_;
    platform::UniqueMemoryDc background_dc_;
    platform::UniqueHbitmap background_;
    // The bitmap's selection into its DC; made last, so it goes first.
    std::optional<platform::ScopedSelection> background_selection_;
    mutable std::map<std::tuple<std::wstring, int, bool, bool, bool>, int> font_heights_;
};

}  // namespace ui
