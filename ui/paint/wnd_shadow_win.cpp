/*
 * Gives a dialog a drop shadow drawn in a separate layered, click-through popup window that the
 * dialog owns. RegisterShadowClass must succeed first. It stores UpdateLayeredWindow in a global,
 * and Attach and Redraw do nothing without it. Attach subclasses the dialog with the static
 * FollowDialog, which finds the shadow object through a process-wide map. The messages then reach
 * OnDialogMessage, which moves, hides, shows or redraws the shadow. Redraw computes the shadow at
 * the DPI recorded from the dialog (ScaledParams) and pushes it with per-pixel alpha.
 */
#include "ui/paint/wnd_shadow_win.h"

#include <map>
#include <vector>

#include "platform/win32_handle.h"
#include "ui/paint/dpi_scale.h"
#include "ui/paint/shadow_bitmap.h"
#include "ui/paint/window_dpi_win.h"

namespace ui {

namespace {

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                            BLENDFUNCTION*, DWORD);

const wchar_t kShadowClassName[] = L"QuillShadowWnd";

// Set by RegisterShadowClass; every shadow window is created with it.
HINSTANCE g_instance = nullptr;
// Non-null only after the class is registered; it also makes a second RegisterShadowClass return
// false.
UpdateLayeredWindowFn g_update_layered_window = nullptr;

// A followed dialog: its shadow (null once the shadow object is gone while the dialog still
// runs through the subclass procedure) and the procedure to pass its messages on to.
struct Followed {
    // Calls are forwarded to this object only while it is non-null.
    CWndShadow* shadow;
    // The dialog procedure FollowDialog passes every message on to.
    WNDPROC previous;
};

// Dialog window -> its shadow, for the subclass procedure.
std::map<HWND, Followed>& Shadows() {
    // Built on first use and shared by every CWndShadow in the process.
    static std::map<HWND, Followed> shadows;
    return shadows;
}

// -1 is the marker OnDialogMessage leaves once the shadow window has been destroyed with the
// dialog.
bool IsValidWindow(HWND window) {
    return window != nullptr && window != reinterpret_cast<HWND>(-1);
}

}  // namespace

// Detach runs first so the subclass procedure stops calling into this object before it goes.
CWndShadow::~CWndShadow() {
    Detach();
    if (IsValidWindow(shadow_) && ::IsWindow(shadow_))
        ::DestroyWindow(shadow_);
}

bool CWndShadow::RegisterShadowClass(HINSTANCE instance) {
    if (g_update_layered_window != nullptr)
        return false;
    HMODULE user32 = ::GetModuleHandleW(L"USER32.DLL");
    // The function is looked up at run time, and registration fails if user32 does not export it.
    auto update = user32 == nullptr
                      ? nullptr
                      : reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(
                            ::GetProcAddress(user32, "UpdateLayeredWindow")));
    if (update == nullptr)
        return false;
    g_instance = instance;

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kShadowClassName;
    // A class that is already registered counts as success.
    if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    // Stored only once the class exists, so any failure above leaves Attach a no-op.
    g_update_layered_window = update;
    return true;
}

void CWndShadow::Attach(HWND dialog) {
    if (g_update_layered_window == nullptr || dialog == nullptr)
        return;
    Detach();
    // A second Attach starts over with a new shadow window.
    if (IsValidWindow(shadow_) && ::IsWindow(shadow_))
        ::DestroyWindow(shadow_);
    dialog_ = dialog;
    dpi_ = WindowDpi(dialog);

    // Layered so UpdateLayeredWindow can set its pixels with alpha, and transparent to the mouse.
    // It is created at zero size; Redraw gives it its size and position. Owned by the dialog, it
    // is destroyed with it.
    shadow_ = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClassName, nullptr,
                                WS_CAPTION | WS_POPUPWINDOW, CW_USEDEFAULT, 0, 0, 0, dialog,
                                nullptr, g_instance, nullptr);

    const LONG style = ::GetWindowLongW(dialog, GWL_STYLE);
    // A hidden dialog only enables the shadow; the later WM_SHOWWINDOW shows it. A maximized or
    // minimized dialog counts as visible but gets no shadow.
    if (!(style & WS_VISIBLE)) {
        status_ = SS_ENABLED;
    } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        status_ = SS_ENABLED | SS_PARENTVISIBLE;
    } else {
        status_ = SS_ENABLED | SS_VISIBLE | SS_PARENTVISIBLE;
        ::ShowWindow(shadow_, SW_SHOWNOACTIVATE);
        Redraw(dialog);
    }

    auto& shadows = Shadows();
    auto found = shadows.find(dialog);
    // The map entry outlived an earlier shadow object, so subclassing again would make
    // FollowDialog its own previous procedure.
    if (found != shadows.end()) {
        // Followed before by a shadow object that is gone: the subclass procedure is in place.
        found->second.shadow = this;
        previous_ = found->second.previous;
    } else {
        previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndShadow::FollowDialog)));
        shadows[dialog] = Followed{this, previous_};
    }
}

void CWndShadow::SetShadowSize(int size) {
    // Stored as int8_t, so values outside -128..127 wrap. The owner of the shadow window is the
    // dialog passed to Attach. A hidden shadow is redrawn later, by the size or show messages.
    size_ = static_cast<int8_t>(size);
    if ((status_ & SS_VISIBLE) && IsValidWindow(shadow_))
        Redraw(::GetWindow(shadow_, GW_OWNER));
}

void CWndShadow::SetShadowOffset(int x, int y) {
    x_offset_ = static_cast<int8_t>(x);
    y_offset_ = static_cast<int8_t>(y);
    if ((status_ & SS_VISIBLE) && IsValidWindow(shadow_))
        Redraw(::GetWindow(shadow_, GW_OWNER));
}

namespace {

// Where the shadow window lies for a dialog at `window`: by the offsets and size at the dialog's
// DPI, in drawing as in moving.
POINT ShadowOrigin(const RECT& window, const ShadowParams& params) {
    // For example, a dialog at left 100 with xOffset 5 and size 3 puts the shadow's left edge at
    // 102. MoveShadow uses the same origin, so moving and drawing agree.
    return POINT{window.left + params.xOffset - params.size,
                 window.top + params.yOffset - params.size};
}

}  // namespace

void CWndShadow::Redraw(HWND dialog) {
    if (g_update_layered_window == nullptr || !IsValidWindow(shadow_) || dialog == nullptr)
        return;
    RECT window;
    ::GetWindowRect(dialog, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const ShadowParams params = ScaledParams();
    const int shadow_width = ShadowExtent(width, params);
    const int shadow_height = ShadowExtent(height, params);
    // A negative size that eats the whole dialog leaves nothing to draw.
    if (shadow_width <= 0 || shadow_height <= 0)
        return;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shadow_width;
    // A positive height makes the DIB bottom-up, which is the row order ShadowCanvas writes.
    info.bmiHeader.biHeight = shadow_height;  // bottom-up, as the computation fills it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(shadow_width) * shadow_height * 4;
    void* bits = nullptr;
    platform::UniqueHbitmap bitmap(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr)
        return;
    // ComputeShadowBitmap expects zeroed pixels and writes only the shadow's parts.
    ZeroMemory(bits, info.bmiHeader.biSizeImage);

    // The dialog's window region, probed line by line from each side.
    platform::UniqueHrgn region(::CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn fails for a dialog that has no region. Then every point tests outside, each
    // line is empty, and the bitmap stays fully transparent.
    const bool has_region = region && ::GetWindowRgn(dialog, region.get()) != ERROR;
    HRGN probe = region.get();
    // PtInRegion takes coordinates relative to the window's top-left corner, as the computation
    // supplies them.
    RegionTest inside = [has_region, probe](int x, int y) {
        return has_region && ::PtInRegion(probe, x, y) != FALSE;
    };
    ComputeShadowBitmap(static_cast<uint32_t*>(bits), width, height, inside, params);

    // SWP_NOREDRAW because the window's content comes only from UpdateLayeredWindow below.
    POINT position = ShadowOrigin(window, params);
    ::SetWindowPos(shadow_, nullptr, position.x, position.y, shadow_width, shadow_height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    platform::UniqueMemoryDc memory(::CreateCompatibleDC(nullptr));
    if (!memory)
        return;
    platform::ScopedSelection select_bitmap(memory.get(), bitmap.get());
    SIZE size{shadow_width, shadow_height};
    POINT source{0, 0};
    // AC_SRC_ALPHA with constant alpha 255 uses each pixel's own premultiplied alpha, which is the
    // form ComputeShadowBitmap produces.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    g_update_layered_window(shadow_, nullptr, &position, &size, memory.get(), &source, 0, &blend,
                            ULW_ALPHA);
}

LRESULT CALLBACK CWndShadow::FollowDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto& shadows = Shadows();
    auto found = shadows.find(dialog);
    if (found == shadows.end())
        return ::DefWindowProcW(dialog, message, wparam, lparam);
    // Copied before the possible erase below, which would invalidate `found`.
    const Followed followed = found->second;
    if (followed.shadow != nullptr)
        followed.shadow->OnDialogMessage(dialog, message, wparam, lparam);
    // WM_NCDESTROY is the dialog's last message. The entry is dropped, but the previous procedure
    // still gets the message.
    if (message == WM_NCDESTROY)
        shadows.erase(dialog);
    return ::CallWindowProcW(followed.previous, dialog, message, wparam, lparam);
}

void CWndShadow::OnDialogMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_DESTROY:
            if (IsValidWindow(shadow_))
                ::DestroyWindow(shadow_);
            // The marker keeps Redraw, the destructor and a later Attach from touching the
            // destroyed window.
            shadow_ = reinterpret_cast<HWND>(-1);
            break;
        case WM_NCDESTROY:
            dialog_ = nullptr;
            break;
        case WM_MOVE:
            if (status_ & SS_VISIBLE)
                MoveShadow(dialog);
            break;
        case WM_SIZE:
            if (!(status_ & SS_ENABLED))
                break;
            if (wparam == SIZE_MAXIMIZED || wparam == SIZE_MINIMIZED) {
                HideShadow();
            } else if (status_ & SS_PARENTVISIBLE) {
                // lparam holds the new client width in the low word and height in the high word.
                // If either grows past last_size_ (for example 300x200 to 320x200), the redraw
                // waits for WM_PAINT; a shrink or same size redraws at once.
                const uint32_t size = static_cast<uint32_t>(lparam);
                if (LOWORD(size) > LOWORD(last_size_) || HIWORD(size) > HIWORD(last_size_))
                    redraw_pending_ = true;
                else
                    Redraw(dialog);
                if (!(status_ & SS_VISIBLE))
                    ShowShadow();
            }
            // Recorded even while maximized or minimized, so the next size compares against it.
            last_size_ = static_cast<uint32_t>(lparam);
            break;
        case WM_PAINT:
            if (redraw_pending_) {
                Redraw(dialog);
                redraw_pending_ = false;
            }
            break;
        case WM_SHOWWINDOW:
            if (!(status_ & SS_ENABLED))
                break;
            // wparam is zero when the dialog is being hidden.
            if (!wparam) {
                HideShadow();
                status_ &= ~SS_PARENTVISIBLE;
            } else if (!(status_ & SS_PARENTVISIBLE)) {
                // The shadow is shown now and redrawn on the dialog's next WM_PAINT.
                redraw_pending_ = true;
                ShowShadow();
                status_ |= SS_PARENTVISIBLE;
            }
            break;
        case WM_EXITSIZEMOVE:
            // One redraw when a user's move or resize ends.
            if (status_ & SS_VISIBLE)
                Redraw(dialog);
            break;
        case kWmDpiChanged:
            // The dialog moves and resizes itself next; the size message redraws the shadow.
            if (LOWORD(wparam) > 0)
                dpi_ = LOWORD(wparam);
            break;
        default:
            break;
    }
}

void CWndShadow::ShowShadow() {
    if (IsValidWindow(shadow_))
        ::ShowWindow(shadow_, SW_SHOWNOACTIVATE);
    // The flag is updated even when no shadow window is left, so the state follows the dialog.
    status_ |= SS_VISIBLE;
}

void CWndShadow::HideShadow() {
    if (IsValidWindow(shadow_))
        ::ShowWindow(shadow_, SW_HIDE);
    status_ &= ~SS_VISIBLE;
}

void CWndShadow::MoveShadow(HWND dialog) {
    RECT window;
    ::GetWindowRect(dialog, &window);
    // Moves without resizing or redrawing; a size change comes through Redraw instead.
    const POINT origin = ShadowOrigin(window, ScaledParams());
    ::SetWindowPos(shadow_, nullptr, origin.x, origin.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ShadowParams CWndShadow::ScaledParams() const {
    // Each length is scaled to dpi_ and then clamped to its field's range before the narrowing
    // cast, so a scaled size of 200 becomes 127 rather than wrapping. Darkness and colour are not
    // lengths and are copied unchanged.
    auto scaled = [this](int length, int low, int high) {
        const int value = ScaleLength(length, dpi_);
        return value < low ? low : value > high ? high : value;
    };
    ShadowParams params;
    params.size = static_cast<int8_t>(scaled(size_, INT8_MIN, INT8_MAX));
    params.sharpness = static_cast<uint8_t>(scaled(sharpness_, 0, UINT8_MAX));
    params.darkness = darkness_;
    params.xOffset = static_cast<int8_t>(scaled(x_offset_, INT8_MIN, INT8_MAX));
    params.yOffset = static_cast<int8_t>(scaled(y_offset_, INT8_MIN, INT8_MAX));
    params.colour = colour_;
    return params;
}

// Stops following a dialog whose window outlives this object.
void CWndShadow::Detach() {
    if (dialog_ == nullptr)
        return;
    auto& shadows = Shadows();
    auto found = shadows.find(dialog_);
    // Only the object recorded for the dialog undoes the subclass; an object that an earlier
    // Attach replaced leaves the entry alone.
    if (found != shadows.end() && found->second.shadow == this) {
        // The previous procedure is restored only while FollowDialog is still the window's
        // procedure, so a later subclass is not unhooked.
        if (::IsWindow(dialog_) && ::GetWindowLongPtrW(dialog_, GWLP_WNDPROC) ==
                                       reinterpret_cast<LONG_PTR>(&CWndShadow::FollowDialog)) {
            ::SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
            shadows.erase(found);
        } else {
            // Someone subclassed the dialog after us: keep passing its messages on.
            found->second.shadow = nullptr;
        }
    }
    dialog_ = nullptr;
}

}  // namespace ui
