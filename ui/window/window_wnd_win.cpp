/*
 * Wraps a native Win32 window in a CWindowWnd object: a class or superclass is registered with
 * WindowProcedure as its procedure, the window is created with the object as creation parameter,
 * and WM_NCCREATE binds the object into the window's user data. Each later message reaches
 * ProcessMessage, which by default hands it to the procedure saved in previous_. At WM_NCDESTROY
 * the binding is undone, hwnd_ is cleared and OnWindowGone runs. RunModal drives its own message
 * loop that first offers each message to the UI managers through PreDispatch.
 */
#include "ui/window/window_wnd_win.h"

#include "ui/window/window_frame.h"
#include "ui/window/window_manager.h"

namespace ui {

namespace {

// Property-free binding: the object lives in the window's user data.
CWindowWnd* BoundObject(HWND hwnd) {
    return reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

CWindowWnd::~CWindowWnd() {
    // A window that outlives its object must not reach it any more.
    if (hwnd_ != nullptr && ::IsWindow(hwnd_) && BoundObject(hwnd_) == this)
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

LRESULT CWindowWnd::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    return ::CallWindowProcW(previous_, hwnd_, message, wparam, lparam);
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSW wc = {};
    wc.style = ClassStyle();
    wc.lpfnWndProc = &CWindowWnd::WindowProcedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = WindowClassName();
    // An already registered class counts as success, so every later window reuses the first
    // registration.
    return ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CWindowWnd::RegisterSuperclass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // The class is looked up among system classes first and then in this module; its procedure is
    // kept in previous_ so ProcessMessage forwards messages to it.
    if (!::GetClassInfoExW(nullptr, SuperclassName(), &wc) &&
        !::GetClassInfoExW(instance, SuperclassName(), &wc)) {
        return false;
    }
    previous_ = wc.lpfnWndProc;
    wc.lpfnWndProc = &CWindowWnd::WindowProcedure;
    wc.hInstance = instance;
    wc.lpszClassName = WindowClassName();
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::OpenWindow(HWND parent, const wchar_t* caption, DWORD style, DWORD ex_style, int x,
                            int y, int cx, int cy, HMENU menu) {
    const bool registered =
        SuperclassName() != nullptr ? RegisterSuperclass() : RegisterWindowClass();
    if (!registered)
        return nullptr;
    ::CreateWindowExW(ex_style, WindowClassName(), caption, style, x, y, cx, cy, parent, menu,
                      ::GetModuleHandleW(nullptr), this);
    return hwnd_;
}

LRESULT CALLBACK CWindowWnd::WindowProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    CWindowWnd* window = nullptr;
    // Messages that come before WM_NCCREATE find no bound object and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        window = static_cast<CWindowWnd*>(create->lpCreateParams);
        window->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    } else {
        window = BoundObject(hwnd);
        if (message == WM_NCDESTROY && window != nullptr) {
            // The previous procedure handles WM_NCDESTROY first; only then are the binding and any
            // subclassing undone, and OnWindowGone runs last, when hwnd_ is already null.
            LRESULT result = ::CallWindowProcW(window->previous_, hwnd, message, wparam, lparam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (window->subclassed_) {
                ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC,
                                    reinterpret_cast<LONG_PTR>(window->previous_));
                window->subclassed_ = false;
            }
            window->hwnd_ = nullptr;
            window->OnWindowGone();
            return result;
        }
    }
    if (window != nullptr)
        return window->ProcessMessage(message, wparam, lparam);
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

bool CWindowWnd::PreDispatch(MSG* message) {
    return CWindowManagerUI::TranslateForAll(
        NativeMessage{message->hwnd, message->message, message->wParam, message->lParam});
}

UINT CWindowWnd::RunModal() {
    if (!::IsWindow(hwnd_))
        return 0;
    UINT result = 0;
    HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    if (owner != nullptr)
        ::EnableWindow(owner, FALSE);
    MSG msg = {};
    bool quit = false;
    // The loop ends once the window is destroyed, on a GetMessageW error, or on WM_QUIT, which is
    // posted again afterwards so the outer loop ends too.
    while (::IsWindow(hwnd_)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            break;
        if (got == 0) {
            quit = true;
            break;
        }
        // The owner is re-enabled and focused before the close is dispatched, so activation can
        // return to the owner rather than to another application; wParam holds the result from
        // CloseWithResult.
        if (msg.hwnd == hwnd_ && msg.message == WM_CLOSE) {
            result = static_cast<UINT>(msg.wParam);
            if (owner != nullptr) {
                ::EnableWindow(owner, TRUE);
                ::SetFocus(owner);
            }
        }
        if (!PreDispatch(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (owner != nullptr)
        ::EnableWindow(owner, TRUE);
    if (quit)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    return result;
}

void CWindowWnd::CloseWithResult(UINT result) {
    if (::IsWindow(hwnd_))
        ::PostMessageW(hwnd_, WM_CLOSE, static_cast<WPARAM>(result), 0);
}

void CWindowWnd::ShowWindow(bool show, bool take_focus) {
    if (::IsWindow(hwnd_))
        ::ShowWindow(hwnd_, show ? (take_focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::CenterOnOwner() {
    if (!::IsWindow(hwnd_))
        return;
    RECT window;
    ::GetWindowRect(hwnd_, &window);
    HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(
        ::MonitorFromWindow(owner != nullptr ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    Rect owner_rect;
    if (owner != nullptr) {
        RECT r;
        ::GetWindowRect(owner, &r);
        owner_rect = ToRect(r);
    }
    const Point position =
        CentredPosition(Size{window.right - window.left, window.bottom - window.top},
                        owner != nullptr ? &owner_rect : nullptr, ToRect(monitor.rcWork));
    ::SetWindowPos(hwnd_, nullptr, position.x, position.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetWindowIcon(UINT resource_id) {
    if (!::IsWindow(hwnd_))
        return;
    // Rounded up to a multiple of 16, as the icon images come in such sizes.
    const int cx = (::GetSystemMetrics(SM_CXICON) + 15) & ~15;
    const int cy = (::GetSystemMetrics(SM_CYICON) + 15) & ~15;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    auto load = [&]() {
        // Shared images are owned by the system, so these handles are never destroyed here; the
        // big and small icons are loaded at the same size.
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(resource_id), IMAGE_ICON,
                                               cx, cy, LR_DEFAULTCOLOR | LR_SHARED));
    };
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(load()));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(load()));
}

LRESULT CWindowWnd::SendMessageToWindow(UINT message, WPARAM wparam, LPARAM lparam) {
    return ::SendMessageW(hwnd_, message, wparam, lparam);
}

bool CWindowWnd::PostMessageToWindow(UINT message, WPARAM wparam, LPARAM lparam) {
    return ::PostMessageW(hwnd_, message, wparam, lparam) != FALSE;
}

}  // namespace ui
