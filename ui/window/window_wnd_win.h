#pragma once

// A thin wrapper of one native window: class registration, creation with the object bound to
// the window, the modal loop and a few conveniences the dialogs use.

#include "platform/win32_api.h"

namespace ui {

class CWindowWnd {
public:
    CWindowWnd() = default;
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // The class this window registers and is created with.
    virtual const wchar_t* WindowClassName() const = 0;
    // A system class whose procedure this window extends; none: a class of its own.
    virtual const wchar_t* SuperclassName() const { return nullptr; }
    virtual UINT ClassStyle() const { return 0; }
    // Every message of the window; the default passes it to the previous procedure.
    virtual LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam);
    // Called after the native window is gone and unbound.
    virtual void OnWindowGone() {}

    // Registers the class and creates the window; null on failure.
    HWND OpenWindow(HWND parent, const wchar_t* caption, DWORD style, DWORD ex_style,
                    int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
                    int cy = CW_USEDEFAULT, HMENU menu = nullptr);
    // Shows the window, disables its owner and runs a message loop until the window is gone.
    // Returns the result given to CloseWithResult (or carried by a close message).
    UINT RunModal();
    // Posts a close message carrying `result`.
    void CloseWithResult(UINT result = IDOK);
    void ShowWindow(bool show = true, bool take_focus = true);
    // Centres on the owner (or the work area of the nearest monitor) and keeps the window on it.
    void CenterOnOwner();
    // Sets the icon resource `resource_id` as the big and the small window icon.
    void SetWindowIcon(UINT resource_id);

    LRESULT SendMessageToWindow(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    bool PostMessageToWindow(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

protected:
    // Offered every message of the modal loop before it is dispatched (the window managers'
    // pre-translation); true when consumed.
    virtual bool PreDispatch(MSG* message);

private:
    bool RegisterWindowClass();
    bool RegisterSuperclass();
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    HWND hwnd_ = nullptr;
    WNDPROC previous_ = ::DefWindowProcW;
    bool subclassed_ = false;
};

}  // namespace ui
