// The drop shadow following a rounded dialog: size and place, visibility through show, hide,
// minimise and restore, moving, and its end with the dialog.
#include <initializer_list>

#include "platform/win32_api.h"
#include "ui/paint/wnd_shadow_win.h"
#include "window_probe.h"

namespace window_probe {

namespace {

void PumpMessages() {
    MSG msg;
    // The queue is drained five times with 20 ms pauses, so messages posted while handling others,
    // such as the shadow's updates, are processed before the checks.
    for (int round = 0; round < 5; ++round) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(20);
    }
}

// The dialog's own procedure answers this message with 42.
constexpr UINT kAskDialog = WM_APP + 7;

// Answering kAskDialog lets a test prove that a message still reaches this procedure through any
// subclass chain.
LRESULT CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kAskDialog)
        return 42;
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

// g_next keeps the procedure that was in place when CountingProcedure was installed, and g_counted
// counts calls to CountingProcedure.
WNDPROC g_next = nullptr;
int g_counted = 0;

// A subclass procedure put on a dialog after its shadow.
LRESULT CALLBACK CountingProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Every message is forwarded unchanged to g_next, so the earlier chain keeps working.
    ++g_counted;
    return ::CallWindowProcW(g_next, hwnd, message, wparam, lparam);
}

// GetWindowRect gives screen coordinates; width and height are compared instead of right and
// bottom.
bool IsAt(HWND window, int left, int top, int width, int height) {
    RECT r;
    ::GetWindowRect(window, &r);
    return r.left == left && r.top == top && r.right - r.left == width &&
           r.bottom - r.top == height;
}

}  // namespace

int CheckShadow() {
    Checks checks("shadow");
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    checks.Expect(ui::RegisterShadowClass(instance), "the shadow class registers");
    checks.Expect(!ui::RegisterShadowClass(instance), "a second registration is refused");

    WNDCLASSW wc = {};
    wc.lpfnWndProc = DialogProcedure;
    wc.hInstance = instance;
    wc.lpszClassName = L"ShadowProbeDialog";
    ::RegisterClassW(&wc);
    HWND dialog = ::CreateWindowExW(0, wc.lpszClassName, L"shadow probe", WS_POPUP, 200, 150, 553,
                                    371, nullptr, nullptr, instance, nullptr);
    ::SetWindowRgn(dialog, ::CreateRoundRectRgn(0, 0, 554, 372, 3, 3), FALSE);

    {
        ui::CWndShadow shadow;
        // The shadow is attached while the dialog is still hidden, so the shadow only waits in
        // SS_ENABLED and is not shown.
        shadow.Attach(dialog);
        shadow.SetShadowSize(4);
        shadow.SetShadowOffset(0, 0);
        HWND window = shadow.ShadowWindow();
        checks.Expect(::IsWindow(window) != FALSE, "the shadow window exists");
        checks.Expect(shadow.Status() == ui::SS_ENABLED, "a hidden dialog's shadow waits");
        checks.Expect(::GetWindow(window, GW_OWNER) == dialog, "the dialog owns its shadow");
        const LONG ex_style = ::GetWindowLongW(window, GWL_EXSTYLE);
        checks.Expect((ex_style & WS_EX_LAYERED) && (ex_style & WS_EX_TRANSPARENT),
                      "layered and transparent to the mouse");

        ::ShowWindow(dialog, SW_SHOWNORMAL);
        ::UpdateWindow(dialog);
        PumpMessages();
        checks.Expect(::IsWindowVisible(window) != FALSE, "showing the dialog shows the shadow");
        // The dialog is at 200,150 with size 553×371, and a shadow size of 4 with no offset gives
        // 196,146 and 553+8 by 371+8, that is 561×379.
        checks.Expect(IsAt(window, 196, 146, 561, 379), "shadow is 4 pixels larger on each side");

        ::SetWindowPos(dialog, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpMessages();
        // After the move to 300,250 the shadow sits at 296,246 with the same 561×379 size.
        checks.Expect(IsAt(window, 296, 246, 561, 379), "the shadow follows a move");

        ::ShowWindow(dialog, SW_MINIMIZE);
        PumpMessages();
        checks.Expect(!::IsWindowVisible(window), "minimising hides the shadow");
        ::ShowWindow(dialog, SW_RESTORE);
        PumpMessages();
        checks.Expect(::IsWindowVisible(window) != FALSE, "restoring shows the shadow again");

        ::ShowWindow(dialog, SW_HIDE);
        PumpMessages();
        checks.Expect(!::IsWindowVisible(window), "hiding the dialog hides the shadow");
        ::ShowWindow(dialog, SW_SHOWNORMAL);
        PumpMessages();
        checks.Expect(::IsWindowVisible(window) != FALSE, "showing it again shows the shadow");

        ::DestroyWindow(dialog);
        // Windows destroys owned windows together with their owner; the pump lets that destruction
        // finish before the check.
        PumpMessages();
        checks.Expect(!::IsWindow(window), "the shadow ends with its dialog");
    }

    // A shadow object that goes before its dialog leaves the dialog working, also when the
    // dialog was subclassed again after the shadow attached.
    for (bool subclassed_later : {false, true}) {
        HWND second = ::CreateWindowExW(0, wc.lpszClassName, L"second", WS_POPUP, 0, 0, 100, 100,
                                        nullptr, nullptr, instance, nullptr);
        // The count is reset for each case so that the check only sees calls made in this case.
        g_counted = 0;
        {
            ui::CWndShadow shadow;
            shadow.Attach(second);
            if (subclassed_later) {
                // SetWindowLongPtrW returns the procedure in place after Attach; CountingProcedure
                // forwards to it, and then the shadow object is destroyed at the closing brace
                // while CountingProcedure stays on top.
                g_next = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                    second, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProcedure)));
            }
        }
        ::ShowWindow(second, SW_SHOWNORMAL);
        PumpMessages();
        // SendMessageW runs through the dialog's current procedure chain, so the answer 42 proves
        // DialogProcedure is still reached.
        checks.Expect(::SendMessageW(second, kAskDialog, 0, 0) == 42,
                      "messages still reach the dialog's own procedure");
        checks.Expect(!subclassed_later || g_counted > 0, "and the later subclass procedure");
        checks.Expect(::DestroyWindow(second) != FALSE, "a dialog outlives its shadow object");
    }
    return checks.Failures();
}

}  // namespace window_probe
