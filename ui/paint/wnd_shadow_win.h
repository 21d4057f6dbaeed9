#pragma once

// The soft drop shadow of a borderless dialog: a click-through layered popup owned by the dialog,
// drawn from the dialog's window region and kept in step with it by subclassing the dialog's
// window procedure.

#include <cstdint>

#include "platform/win32_api.h"
#include "ui/paint/shadow_bitmap.h"

namespace ui {

enum ShadowStatus : uint8_t {
    SS_ENABLED = 1,        // the shadow is in use
    SS_VISIBLE = 2,        // the shadow window is shown
    SS_PARENTVISIBLE = 4,  // the dialog is shown
};

class CWndShadow {
public:
    CWndShadow() = default;
    virtual ~CWndShadow();
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    // Registers the "QuillShadowWnd" class once per process. False when it was registered before
    // or the system cannot draw layered windows (then no shadow is ever shown).
    static bool RegisterShadowClass(HINSTANCE instance);

    // Creates the shadow of `dialog` and starts following it.
    void Attach(HWND dialog);
    // How far the shadow reaches beyond the dialog on each side, at 96 DPI: the shadow's
    // lengths (size, sharpness, offset) scale with the dialog's DPI.
    void SetShadowSize(int size);
    // Displacement of the shadow from the dialog, at 96 DPI.
    void SetShadowOffset(int x, int y);
    // Recomputes the shadow of `dialog` and puts it in place.
    void Redraw(HWND dialog);

    HWND ShadowWindow() const { return shadow_; }
    uint8_t Status() const { return status_; }

private:
    static LRESULT CALLBACK FollowDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
    void OnDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
    void ShowShadow();
    void HideShadow();
    void MoveShadow(HWND dialog);
    void Detach();
    // The shadow's parameters at the dialog's DPI.
    ShadowParams ScaledParams() const;

    HWND shadow_ = reinterpret_cast<HWND>(-1);
    HWND dialog_ = nullptr;
    WNDPROC previous_ = nullptr;
    uint8_t status_ = 0;
    uint8_t darkness_ = 150;
    uint8_t sharpness_ = 5;
    int8_t size_ = 0;
    int8_t x_offset_ = 5;
    int8_t y_offset_ = 5;
    uint32_t last_size_ = 0;
    bool redraw_pending_ = false;
    COLORREF colour_ = 0;
    int dpi_ = 96;  // the dialog's
};

// Registers the shadow window class; see CWndShadow::RegisterShadowClass.
inline bool RegisterShadowClass(HINSTANCE instance) {
    return CWndShadow::RegisterShadowClass(instance);
}

}  // namespace ui
