/*
 * Finds a window's DPI from GetDpiForWindow when user32 exports it, else from the screen DC's
 * LOGPIXELSY, else 96.
 */
#include "ui/paint/window_dpi_win.h"

namespace ui {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn LookUpGetDpiForWindow() {
    // user32 is loaded already: the programs import it.
    HMODULE user32 = ::GetModuleHandleW(L"USER32.DLL");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
                                   ::GetProcAddress(user32, "GetDpiForWindow")));
}

}  // namespace

int WindowDpi(HWND hwnd) {
    // The export is looked up once, on the first call, and the result is kept for later calls.
    static const GetDpiForWindowFn get_dpi_for_window = LookUpGetDpiForWindow();
    if (get_dpi_for_window != nullptr && hwnd != nullptr) {
        const UINT dpi = get_dpi_for_window(hwnd);
        // A zero answer falls through to the screen DC.
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    // The screen DC is released before returning, so each call has to get it afresh.
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return 96;
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace ui
