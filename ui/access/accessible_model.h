#pragma once

// What a screen reader learns of a skinned window: its controls as accessible objects (role,
// name, value, states, place, default action), kept apart from COM so that it runs anywhere. The
// Win32 layer (accessible_client_win.h) serves it through IAccessible and raises its WinEvents.
//
// The window's client object has one flat level of children, numbered from 1:
//   1. the controls Tab visits, in the order it visits them (visible, enabled tab stops in tree
//      order), then
//   2. the other visible controls that a user can perceive or use, in tree order: buttons and
//      options (disabled ones among them), progress bars, and labels and containers that carry
//      a text or a tooltip.
// Layout containers without text are left out: they only arrange, and readers skip such panes.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/paint/geometry.h"

namespace ui {

class CControlUI;
class CWindowManagerUI;

// Roles, with the values of the MSAA ROLE_SYSTEM_* codes they stand for.
enum class AccessibleRole : uint32_t {
    kPane = 0x10,
    kStaticText = 0x29,
    kPushButton = 0x2B,
    kCheckButton = 0x2C,
    kRadioButton = 0x2D,
    kProgressBar = 0x30,
};

// State bits, with the values of the MSAA STATE_SYSTEM_* flags they stand for.
constexpr uint32_t kAccessibleUnavailable = 0x00000001;
constexpr uint32_t kAccessibleFocused = 0x00000004;
constexpr uint32_t kAccessiblePressed = 0x00000008;
constexpr uint32_t kAccessibleChecked = 0x00000010;
constexpr uint32_t kAccessibleInvisible = 0x00008000;
constexpr uint32_t kAccessibleOffscreen = 0x00010000;
constexpr uint32_t kAccessibleFocusable = 0x00100000;

// One control as a screen reader sees it.
struct AccessibleNode {
    CControlUI* control = nullptr;  // compared, never followed, once the snapshot is old
    AccessibleRole role = AccessibleRole::kStaticText;
    std::wstring name;            // the text, else the tooltip
    std::wstring value;           // a progress bar's percentage, e.g. "40%"
    std::wstring description;     // the tooltip, when the name is the text and they differ
    std::wstring default_action;  // "Press", "Check", "Uncheck"; empty: none
    std::wstring shortcut;        // "Alt+S" for a control with a shortcut letter
    uint32_t states = 0;
    Rect rect;  // client coordinates
};

// The accessible children of the window `manager` serves, in the order described above.
std::vector<AccessibleNode> AccessibleChildren(const CWindowManagerUI& manager);

// `control` as a screen reader sees it in the window `manager` serves.
AccessibleNode DescribeControl(const CControlUI& control, const CWindowManagerUI& manager);

// Does what a mouse click on `control` does: it takes the focus and is triggered, so a button
// sends "click" and an option is selected as well. False when the control has no default action
// or is not visible and enabled.
bool DoDefaultAction(CControlUI& control);

// A change a screen reader is told of (a WinEvent on the client object or one of its children).
struct AccessibleEvent {
    enum Kind { kReorder, kNameChange, kValueChange, kStateChange };
    Kind kind = kReorder;
    int child = 0;  // 1-based; 0 = the client object itself
};

inline bool operator==(const AccessibleEvent& a, const AccessibleEvent& b) {
    return a.kind == b.kind && a.child == b.child;
}

// What changed from `before` to `after`: one reorder of the client when the children are other
// controls or in another order (readers then read them all again), otherwise the changes of
// names, values and states (focus has its own event) child by child.
std::vector<AccessibleEvent> AccessibleChanges(const std::vector<AccessibleNode>& before,
                                               const std::vector<AccessibleNode>& after);

// The 1-based child id of `control` among `children`; 0 when it is none of them.
int AccessibleChildId(const std::vector<AccessibleNode>& children, const CControlUI* control);

// The accessible side of one window: fresh snapshots of its children, the changes since the
// last announcement, and default actions queued by a reader and run later on the window's own
// turn (a reader's call must not wait on what a click does, e.g. a modal folder chooser).
class AccessibleModel {
public:
    explicit AccessibleModel(CWindowManagerUI& manager) : manager_(manager) {}

    // The children as they are now.
    std::vector<AccessibleNode> Children() const { return AccessibleChildren(manager_); }
    // The child with 1-based `id` as it is now; false when there is none.
    bool Child(int id, AccessibleNode* node) const;
    // The child at a client point (the topmost when they overlap), 0 when none.
    int ChildAt(const Point& point) const;
    // The child that has the keyboard focus, 0 when none.
    int FocusedChild() const;
    // Gives child `id` the focus; false when it cannot take it.
    bool FocusChild(int id);

    // Queues the default action of child `id`; false when it has none.
    bool QueueDefaultAction(int id);
    // Runs the queued actions of controls still in the window; true when any was queued.
    bool RunQueuedActions();
    // Forgets the queued actions without running them.
    void DropQueuedActions() { queued_.clear(); }

    // The changes since the last call (the first call announces nothing).
    std::vector<AccessibleEvent> TakeChanges();

private:
    CWindowManagerUI& manager_;
    std::vector<AccessibleNode> announced_;
    bool announced_once_ = false;
    std::vector<CControlUI*> queued_;
};

}  // namespace ui
