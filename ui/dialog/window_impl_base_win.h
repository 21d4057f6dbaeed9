#pragma once

// A skinned, captionless window: loads its layout at creation, hit-tests for dragging by the
// caption band, handles the standard title-bar buttons by name and the Escape key, and hands every
// other message to its window manager.

#include <string>

#include "platform/win32_api.h"
#include "ui/access/accessible_window_win.h"
#include "ui/controls/control.h"
#include "ui/markup/layout_builder.h"
#include "ui/window/notify.h"
#include "ui/window/win32_window_win.h"
#include "ui/window/window_manager.h"
#include "ui/window/window_wnd_win.h"

namespace ui {

// Where a window's layout comes from.
enum SkinSourceKind {
    SKIN_FILE = 1,          // loose files in the resource folder
    SKIN_ZIP = 2,           // a ZIP file in the resource folder
    SKIN_RESOURCE = 3,      // a program resource of type "xml"
    SKIN_ZIP_RESOURCE = 4,  // a "ZIP_RES" program resource holding the skin archive
};

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override;

    UINT ClassStyle() const override { return CS_DBLCLKS; }
    LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnWindowGone() override;

    // Called at the end of creation, once the control tree is attached.
    virtual void InitWindow() {}
    // The standard title-bar buttons: "closebtn", "minbtn", "maxbtn", "restorebtn".
    virtual void OnSystemButtonClick(TNotificationUI& notification);
    virtual std::wstring SkinFolder() const = 0;
    virtual std::wstring SkinFile() const = 0;
    // Return and Escape; true when the key was handled (Escape closes with result 1).
    virtual bool HandleDefaultKey(WPARAM key);
    virtual SkinSourceKind SkinSource() const { return SKIN_FILE; }
    virtual std::wstring SkinArchiveName() const { return std::wstring(); }
    virtual int SkinResourceId() const { return 0; }

    // Message handlers: each clears `handled` when it leaves the message to the next stage.
    virtual LRESULT OnClose(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnNcActivate(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnNcPaint(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnMouseWheel(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnMouseHover(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnSize(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnChar(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnSysCommand(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnCreate(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnKeyDown(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnKillFocus(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnSetFocus(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool& handled);
    virtual LRESULT HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled);
    // The current style without the caption bits.
    virtual LONG WindowStyle() const;

    // INotifyUI: routes to the notification tables.
    void Deliver(TNotificationUI& notification) override;
    // IMessageFilterUI: the default keys.
    intptr_t FilterMessage(uint32_t message, uintptr_t wparam, intptr_t lparam,
                           bool* handled) override;
    // IDialogBuilderCallback: tags only a window knows.
    std::unique_ptr<CControlUI> MakeControl(const std::wstring& tag) override;

    const NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    static const NotifyMap* ClassMessageMap();

    CWindowManagerUI& Manager() { return manager_; }
    // The control named `name` as a `Control`; null when there is none or it is of another class.
    template <class Control>
    Control* FindControl(const std::wstring& name) {
        CControlUI* control = manager_.FindControlByName(name);
        return control != nullptr ? control->As<Control>() : nullptr;
    }

protected:
    // WM_DPICHANGED: the tree is shown at the new DPI, the window takes the suggested size
    // around its old centre.
    LRESULT ApplyDpiChange(WPARAM wparam, LPARAM lparam);

    // The manager goes first at destruction, while the window services it may call still exist.
    Win32Window native_;
    CWindowManagerUI manager_;
    // What screen readers are told of the window; disconnected before the manager goes.
    AccessibleWindow accessible_{manager_};
};

}  // namespace ui
