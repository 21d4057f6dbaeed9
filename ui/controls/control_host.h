#pragma once

// What a control asks of the window it belongs to: the window manager implements it.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/control_event.h"
#include "ui/paint/dpi_scale.h"
#include "ui/paint/font_table.h"
#include "ui/paint/geometry.h"
#include "ui/paint/image_table.h"

namespace ui {

class CControlUI;
class COptionUI;

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // The tree.
    virtual CControlUI* Root() const = 0;
    // Indexes the named controls of the tree under `root` (a tree joining the window).
    virtual void IndexTree(CControlUI* root) = 0;
    // Clears every reference the window holds to `control` (it leaves the tree).
    virtual void ForgetControl(CControlUI* control) = 0;

    // Focus, mouse and cursor.
    virtual CControlUI* FocusControl() const = 0;
    virtual void SetFocusControl(CControlUI* control) = 0;
    // Focus to the next (or previous) tab stop in tree order.
    virtual void MoveFocus(bool forward) = 0;
    // The control that gets every mouse move until the button is released (null: none).
    virtual void SetCaptureControl(CControlUI* control) = 0;
    virtual const Point& MousePosition() const = 0;
    // Whether the focused control shows its focus cue.
    virtual bool ShowsKeyboardCues() const = 0;
    virtual void SetCursor(CursorShape shape) = 0;

    // Layout and painting.
    // Marks the tree for a layout pass at the next paint.
    virtual void NeedUpdate() = 0;
    virtual void Invalidate(const Rect& rect) = 0;
    // Height of a line of font `index` (from the window's text metrics).
    virtual int FontHeight(int index) const = 0;
    virtual const FontTable& Fonts() const = 0;
    virtual ImageTable& Images() = 0;
    virtual uint32_t DefaultFontColour() const = 0;
    virtual uint32_t DefaultDisabledColour() const = 0;
    // The window's DPI, and a layout length in its device pixels.
    virtual int Dpi() const = 0;
    int Scaled(int length) const { return ScaleLength(length, Dpi()); }

    // Notifications to the window's listeners.
    virtual void SendNotification(TNotificationUI& notification, bool async) = 0;
    void SendNotification(TNotificationUI& notification) { SendNotification(notification, false); }
    void SendNotification(CControlUI* sender, const std::wstring& type, uintptr_t wparam = 0,
                          intptr_t lparam = 0, bool async = false) {
        TNotificationUI notification;
        notification.type = type;
        notification.sender = sender;
        notification.wparam = wparam;
        notification.lparam = lparam;
        SendNotification(notification, async);
    }

    // Option groups.
    virtual bool JoinOptionGroup(const std::wstring& group, COptionUI* option) = 0;
    // The options of `group`, or null when there is none.
    virtual const std::vector<COptionUI*>* OptionGroup(const std::wstring& group) const = 0;
    virtual void LeaveOptionGroup(const std::wstring& group, COptionUI* option) = 0;
};

}  // namespace ui
