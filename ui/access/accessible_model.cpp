/*
 * Turns a window's control tree into a flat accessibility list. DescribeControl maps one control
 * to an AccessibleNode with role, name, value, states and default action. AccessibleChildren
 * orders the nodes: enabled, visible tab stops first, then the other perceivable visible controls.
 * Children are addressed by their 1-based place in that list, with 0 for none. AccessibleModel
 * rebuilds the list through Children() on each query, defers default actions to RunQueuedActions,
 * and TakeChanges compares the list with the last one it took and returns the differences as
 * AccessibleEvents.
 */
#include "ui/access/accessible_model.h"

#include <algorithm>
#include <cwctype>
#include <functional>

#include "platform/number_text.h"
#include "ui/controls/button.h"
#include "ui/controls/container.h"
#include "ui/controls/control.h"
#include "ui/controls/label.h"
#include "ui/controls/progress.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace ui {
namespace {

AccessibleRole RoleOf(const CControlUI& control) {
    // Options are tested before plain buttons, so a control that casts to both gets its role from
    // its group: no group gives a check button, a group a radio button.
    if (const auto* option = control.As<COptionUI>()) {
        return option->Group().empty() ? AccessibleRole::kCheckButton
                                       : AccessibleRole::kRadioButton;
    }
    if (control.As<CButtonUI>())
        return AccessibleRole::kPushButton;
    if (control.As<CProgressUI>())
        return AccessibleRole::kProgressBar;
    if (control.As<IContainerUI>())
        return AccessibleRole::kPane;
    return AccessibleRole::kStaticText;
}

bool IsActionable(AccessibleRole role) {
    return role == AccessibleRole::kPushButton || role == AccessibleRole::kCheckButton ||
           role == AccessibleRole::kRadioButton;
}

bool IsTabStop(const CControlUI& control) {
    return (control.ControlFlags() & kFlagTabStop) != 0;
}

// Whether a user perceives or uses `control` at all (see the header for the rule).
bool IsPerceivable(const CControlUI& control) {
    const AccessibleRole role = RoleOf(control);
    // Buttons and progress bars count even with no text; any other control needs a text or a
    // tooltip, so a bare container is left out.
    if (IsActionable(role) || role == AccessibleRole::kProgressBar)
        return true;
    return !control.Text().empty() || !control.Tooltip().empty();
}

// "40%": how far the bar is, as its painting shows it (the range repaired, the value clamped).
std::wstring Percentage(const CProgressUI& progress) {
    const long long minimum = progress.Minimum();
    long long maximum = progress.Maximum();
    // A missing or reversed range is made one unit wide. With minimum and maximum both 5 and value
    // 9, maximum becomes 6 and the value clamps to 6, giving 100%.
    if (minimum >= maximum)
        maximum = minimum + 1;
    const long long value = std::clamp<long long>(progress.Value(), minimum, maximum);
    // Worked in long long and truncated: minimum 0, maximum 200 and value 80 give 8000 / 200 = 40;
    // a third of the range gives 33%.
    return platform::DecimalText((value - minimum) * 100 / (maximum - minimum)) + L"%";
}

uint32_t StatesOf(const CControlUI& control, const CWindowManagerUI& manager) {
    uint32_t states = 0;
    if (!control.IsVisible())
        states |= kAccessibleInvisible;
    if (!control.IsEnabled())
        states |= kAccessibleUnavailable;
    // Focusable needs the tab-stop flag, keyboard input and being enabled, so a disabled tab stop
    // is listed but not focusable.
    if (IsTabStop(control) && control.IsKeyboardEnabled() && control.IsEnabled())
        states |= kAccessibleFocusable;
    if (manager.FocusControl() == &control)
        states |= kAccessibleFocused;
    if (const auto* button = control.As<CButtonUI>()) {
        if (button->State() & kStatePushed)
            states |= kAccessiblePressed;
    }
    if (const auto* option = control.As<COptionUI>()) {
        if (option->IsChecked())
            states |= kAccessibleChecked;
    }
    // Offscreen is judged only when the manager has a window; it is set when the control's rect
    // does not meet the client rect at all.
    if (manager.Window()) {
        Rect meet;
        if (!IntersectRects(control.ItemRect(), manager.Window()->ClientRect(), &meet))
            states |= kAccessibleOffscreen;
    }
    return states;
}

std::wstring DefaultActionOf(const CControlUI& control, AccessibleRole role) {
    switch (role) {
        case AccessibleRole::kPushButton:
            return L"Press";
        case AccessibleRole::kCheckButton: {
            const auto* option = control.As<COptionUI>();
            // The action names what pressing would do, so a checked check button offers "Uncheck".
            // The empty string for other roles is what QueueDefaultAction refuses.
            return option && option->IsChecked() ? L"Uncheck" : L"Check";
        }
        case AccessibleRole::kRadioButton:
            return L"Check";
        default:
            return std::wstring();
    }
}

void Visit(const CWindowManagerUI& manager, uint32_t flags,
           const std::function<void(CControlUI&)>& visit) {
    if (CControlUI* root = manager.Root())
        root->ForEachControl(visit, flags);
}

bool InTree(const CWindowManagerUI& manager, const CControlUI* control) {
    bool found = false;
    // Only kFindMeFirst is passed, so hidden and disabled controls are found too; the walk goes on
    // to the end even after a match.
    Visit(manager, kFindMeFirst,
          [&](CControlUI& candidate) { found = found || &candidate == control; });
    return found;
}

}  // namespace

AccessibleNode DescribeControl(const CControlUI& control, const CWindowManagerUI& manager) {
    AccessibleNode node;
    node.control = const_cast<CControlUI*>(&control);
    node.role = RoleOf(control);
    // The name falls back to the tooltip. The tooltip becomes the description only when there is a
    // text and the two differ, so it is never read out twice.
    node.name = !control.Text().empty() ? control.Text() : control.Tooltip();
    if (!control.Text().empty() && control.Tooltip() != control.Text())
        node.description = control.Tooltip();
    if (const auto* progress = control.As<CProgressUI>())
        node.value = Percentage(*progress);
    node.default_action = DefaultActionOf(control, node.role);
    // The shortcut character is upper-cased after "Alt+", so 's' becomes "Alt+S".
    if (control.Shortcut() != 0) {
        node.shortcut = L"Alt+";
        node.shortcut += static_cast<wchar_t>(std::towupper(control.Shortcut()));
    }
    node.states = StatesOf(control, manager);
    node.rect = control.ItemRect();
    return node;
}

std::vector<AccessibleNode> AccessibleChildren(const CWindowManagerUI& manager) {
    // The walk of CWindowManagerUI::MoveFocus: visible, enabled controls in tree order.
    std::vector<CControlUI*> tab_order;
    Visit(manager, kFindVisible | kFindEnabled | kFindMeFirst, [&](CControlUI& control) {
        if (IsTabStop(control))
            tab_order.push_back(&control);
    });
    std::vector<AccessibleNode> children;
    for (CControlUI* control : tab_order)
        children.push_back(DescribeControl(*control, manager));
    // The second pass adds the remaining visible controls in tree order, skipping those without a
    // manager, those not perceivable and those already listed. A disabled button misses the first
    // pass and is placed here.
    Visit(manager, kFindVisible | kFindMeFirst, [&](CControlUI& control) {
        if (control.Manager() == nullptr || !IsPerceivable(control) ||
            std::find(tab_order.begin(), tab_order.end(), &control) != tab_order.end()) {
            return;
        }
        children.push_back(DescribeControl(control, manager));
    });
    return children;
}

bool DoDefaultAction(CControlUI& control) {
    if (!IsActionable(RoleOf(control)) || !control.IsVisible() || !control.IsEnabled())
        return false;
    control.TakeFocus();
    return control.Trigger();
}

std::vector<AccessibleEvent> AccessibleChanges(const std::vector<AccessibleNode>& before,
                                               const std::vector<AccessibleNode>& after) {
    std::vector<AccessibleEvent> events;
    const bool same_children = before.size() == after.size() &&
                               std::equal(before.begin(), before.end(), after.begin(),
                                          [](const AccessibleNode& a, const AccessibleNode& b) {
                                              return a.control == b.control && a.role == b.role;
                                          });
    // Any change in count, control or role gives a single kReorder for the whole object (child 0)
    // and no per-child events, because the indexes no longer line up.
    if (!same_children) {
        events.push_back(AccessibleEvent{AccessibleEvent::kReorder, 0});
        return events;
    }
    for (size_t i = 0; i < after.size(); ++i) {
        const int child = static_cast<int>(i) + 1;
        if (before[i].name != after[i].name)
            events.push_back(AccessibleEvent{AccessibleEvent::kNameChange, child});
        if (before[i].value != after[i].value)
            events.push_back(AccessibleEvent{AccessibleEvent::kValueChange, child});
        // The focused bit is masked out, so a focus move alone raises no state change; a progress
        // bar going from 40% to 50% raises only kValueChange.
        if ((before[i].states & ~kAccessibleFocused) != (after[i].states & ~kAccessibleFocused))
            events.push_back(AccessibleEvent{AccessibleEvent::kStateChange, child});
    }
    return events;
}

int AccessibleChildId(const std::vector<AccessibleNode>& children, const CControlUI* control) {
    // Ids are 1-based so that 0 can mean no match, which is also the answer for a null control.
    for (size_t i = 0; control && i < children.size(); ++i) {
        if (children[i].control == control)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool AccessibleModel::Child(int id, AccessibleNode* node) const {
    std::vector<AccessibleNode> children = Children();
    if (id < 1 || id > static_cast<int>(children.size()))
        return false;
    *node = children[static_cast<size_t>(id) - 1];
    return true;
}

int AccessibleModel::ChildAt(const Point& point) const {
    const std::vector<AccessibleNode> children = Children();
    // The control the mouse would reach, else the last (innermost) child containing the point.
    const int hit = AccessibleChildId(children, manager_.FindControlAt(point));
    if (hit != 0)
        return hit;
    for (size_t i = children.size(); i > 0; --i) {
        if (RectContains(children[i - 1].rect, point))
            return static_cast<int>(i);
    }
    return 0;
}

int AccessibleModel::FocusedChild() const {
    return AccessibleChildId(Children(), manager_.FocusControl());
}

bool AccessibleModel::FocusChild(int id) {
    AccessibleNode node;
    if (!Child(id, &node) || !(node.states & kAccessibleFocusable))
        return false;
    node.control->TakeFocus();
    return manager_.FocusControl() == node.control;
}

bool AccessibleModel::QueueDefaultAction(int id) {
    AccessibleNode node;
    if (!Child(id, &node) || node.default_action.empty() ||
        (node.states & kAccessibleUnavailable)) {
        return false;
    }
    // Only the pointer is kept. RunQueuedActions later checks that the control is still in the
    // tree, and DoDefaultAction checks again that it is actionable, visible and enabled.
    queued_.push_back(node.control);
    return true;
}

bool AccessibleModel::RunQueuedActions() {
    std::vector<CControlUI*> queued;
    // The queue is swapped out first, so actions queued while these run wait for the next call.
    // The result says whether anything was queued, not whether it ran.
    queued.swap(queued_);
    for (CControlUI* control : queued) {
        // A control that left the window meanwhile is not touched.
        if (InTree(manager_, control))
            DoDefaultAction(*control);
    }
    return !queued.empty();
}

std::vector<AccessibleEvent> AccessibleModel::TakeChanges() {
    std::vector<AccessibleNode> now = Children();
    std::vector<AccessibleEvent> events;
    // The first call only records the list and returns no events, as there is nothing yet to
    // compare with.
    if (announced_once_)
        events = AccessibleChanges(announced_, now);
    announced_ = std::move(now);
    announced_once_ = true;
    return events;
}

}  // namespace ui
