#pragma once

// What the window manager asks of the native window it is bound to.
//
// Who implements what: the Win32 window layer implements NativeWindow over its HWND
// (InvalidateRect, SetTimer/KillTimer, SetCapture/ReleaseCapture, GetFocus/SetFocus, GetClientRect,
// GetTickCount, SetCursor, a tooltip window, PostMessage, BeginPaint with an offscreen buffer); the
// native tests implement it in memory (tests/ui/support/scripted_window.h). Every operation has a
// harmless default so that a window needs only to provide what it uses.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/controls/control_event.h"
#include "ui/paint/geometry.h"

namespace ui {

class Painter;
struct FontInfo;

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Resizes the window without moving or activating it.
    virtual void Resize(int cx, int cy) = 0;

    // Identity of the native window (its HWND), used to route messages to their manager.
    virtual const void* NativeHandle() const { return this; }
    // The parent of a native window handle (GetParent), or null.
    virtual const void* NativeParentOf(const void* /*handle*/) const { return nullptr; }

    // A point on the screen in client coordinates (ScreenToClient).
    virtual Point ScreenToClient(const Point& point) const { return point; }
    // The client rectangle (origin 0,0).
    virtual Rect ClientRect() const { return Rect{}; }
    // Marks `rect` for repainting.
    virtual void Invalidate(const Rect& /*rect*/) {}
    // The bounding box of the area waiting to be painted; false when nothing is.
    virtual bool GetUpdateRect(Rect* /*update*/) { return false; }
    // Paints the waiting area: hands `paint` a painter over an offscreen buffer of the client size
    // (seeded from the window's background when `background_transparent`) and the update
    // rectangle, then copies the update rectangle to the window and validates it.
    virtual void PaintUpdate(bool /*background_transparent*/,
                             const std::function<void(Painter&, const Rect&)>& /*paint*/) {}

    // Starts (or restarts) native timer `id`; false when it cannot be started.
    virtual bool SetTimer(uint32_t /*id*/, uint32_t /*interval_ms*/) { return false; }
    virtual void KillTimer(uint32_t /*id*/) {}

    // Mouse capture of the window.
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual bool HasMouseCapture() const { return false; }
    // Asks for mouse-leave and, after `hover_ms`, mouse-hover messages (TrackMouseEvent).
    virtual void TrackMouse(uint32_t /*hover_ms*/) {}

    // Keyboard focus of the window.
    virtual bool HasFocus() const { return false; }
    virtual void TakeFocus() {}
    // Gives keyboard focus to the owner window, when there is one.
    virtual void FocusOwner() {}

    // Milliseconds since the system started (GetTickCount).
    virtual uint32_t TickCount() const { return 0; }
    // Whether the virtual key `vk` is held down right now (GetKeyState).
    virtual bool IsKeyDown(uint32_t /*vk*/) const { return false; }

    virtual void SetCursor(CursorShape /*shape*/) {}

    // Shows `text` in the tooltip window for the control rectangle `rect`, `width` pixels wide at
    // most (the tooltip window is created on first use).
    virtual void ShowTooltip(const std::wstring& /*text*/, const Rect& /*rect*/, int /*width*/) {}
    virtual void HideTooltip() {}
    // The tooltip's initial delay in milliseconds; 0 when there is no tooltip window yet.
    virtual uint32_t TooltipDelay() const { return 0; }

    // Posts a message to this window's own queue (PostMessage); it comes back through the
    // window's message handling on the thread that owns the window. Safe from any thread.
    virtual bool PostToSelf(uint32_t /*message*/, uintptr_t /*wparam*/, intptr_t /*lparam*/) {
        return false;
    }

    // Sends a notification or command message back to the child window it came from (the
    // reflected OCM_ message); false when it does not come from a child window.
    virtual bool ReflectToChild(uint32_t /*message*/, uintptr_t /*wparam*/, intptr_t /*lparam*/,
                                intptr_t* /*result*/) {
        return false;
    }

    // Height in pixels of a line of text in `font` (its text metrics' height).
    virtual int FontHeight(const FontInfo& font) const;
};

}  // namespace ui
