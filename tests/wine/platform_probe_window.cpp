// platform_probe window TITLE SECONDS: a plain window filled with one colour, shown for a while,
// so that a script can find it on the X display and check a screenshot.

#include "tests/wine/platform_probe.h"

#include "platform/win32_handle.h"

#include <cwchar>

namespace {

// This is the fill colour the screenshot check looks for; RGB packs it as 0x00BBGGRR.
constexpr COLORREF kFill = RGB(0, 128, 255);

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // The whole client area is filled on every paint; the brush is created and deleted each
        // time so no GDI object is left behind.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            RECT client;
            ::GetClientRect(window, &client);
            HBRUSH brush = ::CreateSolidBrush(kFill);
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
            ::EndPaint(window, &paint);
            return 0;
        }
        // The first timer tick destroys the window, which leads to WM_DESTROY, then
        // PostQuitMessage, which ends the message loop in WindowCheck.
        case WM_TIMER:
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            // All other messages need the default handling, for example for moving, sizing and
            // closing the window.
            return ::DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WindowCheck(platform::Win32Platform&, const ProbeArgs& args) {
    if (args.size() != 2)
        return 100;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = ProbeWindowProc;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"TavrixProbeWindow";
    window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    Check(::RegisterClassW(&window_class) != 0, L"window class");
    HWND window = ::CreateWindowExW(0, window_class.lpszClassName, args[0].c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                    nullptr, instance, nullptr);
    Check(window != nullptr, L"window created");
    if (!window)
        return ProbeFailures();
    // wcstoul turns SECONDS into a count, so "5" gives 5000 ms; text that is not a number parses
    // as 0.
    UINT milliseconds = static_cast<UINT>(std::wcstoul(args[1].c_str(), nullptr, 10) * 1000);
    ::SetTimer(window, 1, milliseconds, nullptr);
    MSG message;
    // GetMessageW returns 0 after WM_QUIT and -1 on error, so the test > 0 ends the loop in both
    // cases.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return ProbeFailures();
}
