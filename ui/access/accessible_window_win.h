#pragma once

// The accessible side of a skinned window on Windows. It answers WM_GETOBJECT for the client
// area with an IAccessible over the window's AccessibleModel (screen readers reach MSAA directly
// and UI Automation through its MSAA bridge), runs the default actions a reader asked for on the
// window's own turn, and raises the WinEvents by which readers follow focus, page switches,
// texts, progress and states.
//
// OLEACC.DLL is not a known DLL: its functions are taken from the system folder at run time.

#include "platform/win32_api.h"
#include "ui/access/accessible_model.h"

namespace ui {

class AccessibleClientObject;
class CControlUI;
class CWindowManagerUI;

class AccessibleWindow {
public:
    explicit AccessibleWindow(CWindowManagerUI& manager);
    ~AccessibleWindow();
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    void Bind(HWND hwnd) { hwnd_ = hwnd; }
    // WM_GETOBJECT: true, with the result, for the client object; other objects are left to the
    // default procedure.
    bool HandleGetObject(WPARAM wparam, LPARAM lparam, LRESULT* result);
    // kWmAccessibleAction: the default actions readers queued, dropped while the window is
    // disabled (a modal chooser is open), as clicks are.
    void RunQueuedActions() {
        if (hwnd_ && !::IsWindowEnabled(hwnd_))
            model_.DropQueuedActions();
        else
            model_.RunQueuedActions();
    }
    // After a paint: what changed since the last announcement.
    void AnnounceChanges();
    // `control` took the focus (null: none of the window's controls has it).
    void AnnounceFocus(const CControlUI* control);
    // The window is gone: objects readers still hold answer that they are not connected.
    void Disconnect();

private:
    AccessibleModel model_;
    HWND hwnd_ = nullptr;
    AccessibleClientObject* object_ = nullptr;  // one reference, made on the first request
};

}  // namespace ui
