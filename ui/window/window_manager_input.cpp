// The window manager's message handling: painting, mouse, keys, focus, capture, timers, hover
// and the pre-translation of the message loop.

#include <algorithm>
#include <cwctype>

#include "ui/controls/control.h"
#include "ui/paint/painter.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace ui {
namespace {

// Hover delay when there is no tooltip window to take it from.
constexpr uint32_t kDefaultHoverMs = 400;

// A zero shortcut never matches. The caller passes `key` already uppercased, so only the shortcut
// needs folding here.
bool HasShortcut(const CControlUI& control, wchar_t key) {
    wchar_t shortcut = control.Shortcut();
    return shortcut && static_cast<wchar_t>(std::towupper(shortcut)) == key;
}

Point PointOf(intptr_t lparam) {
    return Point{PointXFromParam(lparam), PointYFromParam(lparam)};
}

// A point the message carries in screen coordinates, in the window's client coordinates.
Point ClientPointOf(const NativeWindow* window, intptr_t lparam) {
    // With no window, the screen point is returned unconverted.
    return window ? window->ScreenToClient(PointOf(lparam)) : PointOf(lparam);
}

// Lets each filter see the message in turn; true (with the filter's result) when one handled it.
// The list is a copy: a filter may remove itself.
bool Filtered(std::vector<IMessageFilterUI*> filters, uint32_t message, uintptr_t wparam,
              intptr_t lparam, intptr_t* result) {
    // The first filter that sets `handled` wins, and the filters after it never see the message.
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        intptr_t filtered = filter->FilterMessage(message, wparam, lparam, &handled);
        if (handled) {
            *result = filtered;
            return true;
        }
    }
    return false;
}

// Narrows the tracking limits in `info` to those of the window's settings that are set.
void ApplyTrackLimits(MinMaxInfo* info, const Size& min, const Size& max) {
    // Only positive settings override the system's limits. For example, a min of (300, 0) sets
    // only the minimum width.
    if (min.cx > 0)
        info->min_track_size.x = min.cx;
    if (min.cy > 0)
        info->min_track_size.y = min.cy;
    if (max.cx > 0)
        info->max_track_size.x = max.cx;
    if (max.cy > 0)
        info->max_track_size.y = max.cy;
}

}  // namespace

// Reads the live key state when the event is built, not from the message, and gives 0 when no
// window is bound.
uint32_t CWindowManagerUI::ModifierKeys() const {
    if (!window_)
        return 0;
    uint32_t keys = 0;
    if (window_->IsKeyDown(kVkShift))
        keys |= kModifierShift;
    if (window_->IsKeyDown(kVkControl))
        keys |= kModifierControl;
    if (window_->IsKeyDown(kVkMenu))
        keys |= kModifierAlt;
    return keys;
}

// The event takes its mouse position from mouse_. This is why every handler records the point in
// mouse_ before it dispatches.
TEventUI CWindowManagerUI::MakeEvent(EventKind kind, CControlUI* sender, uintptr_t wparam,
                                     intptr_t lparam) const {
    TEventUI event;
    event.kind = kind;
    event.sender = sender;
    event.timestamp = window_ ? window_->TickCount() : 0;
    event.mouse = mouse_;
    event.modifiers = ModifierKeys();
    event.wparam = wparam;
    event.lparam = lparam;
    return event;
}

void CWindowManagerUI::Dispatch(CControlUI* control, EventKind kind, uintptr_t wparam,
                                intptr_t lparam) {
    // Returning on null lets callers pass hot_, focus_ or capture_ without checking them first.
    if (!control)
        return;
    TEventUI event = MakeEvent(kind, control, wparam, lparam);
    control->DispatchEvent(event);
}

// Focus and capture.

void CWindowManagerUI::SetFocusControl(CControlUI* control) {
    // Whenever the focus is about to change while the window lacks native focus, the window takes
    // it first.
    if (window_ && !window_->HasFocus() && control != focus_)
        window_->TakeFocus();
    if (control == focus_)
        return;
    if (CControlUI* old = focus_) {
        // focus_ is cleared before the kill-focus event goes out, so handlers see no focused
        // control. That event's sender is the incoming control, not the one losing focus.
        focus_ = nullptr;
        TEventUI event = MakeEvent(EventKind::kKillFocus, control);
        old->DispatchEvent(event);
        SendNotification(old, L"killfocus");
    }
    // A control that is foreign, hidden or disabled leaves the window with no focused control at
    // all.
    if (Owned(control) && control->IsVisible() && control->IsEnabled()) {
        focus_ = control;
        Dispatch(control, EventKind::kSetFocus);
        SendNotification(control, L"setfocus");
    }
}

void CWindowManagerUI::MoveFocus(bool forward) {
    if (!root_)
        return;
    // While the tree is being restructured the move waits for the next paint.
    if (update_needed_) {
        // The request is stored and replayed by HandlePaint after the layout pass.
        focus_needed_ = true;
        focus_forward_ = forward;
        if (window_)
            window_->Invalidate(window_->ClientRect());
        return;
    }
    focus_needed_ = false;
    // Visible, enabled controls in tree order: the focused one is among them even when it is no
    // tab stop (a page that was just shown).
    std::vector<CControlUI*> order;
    // For example, take the order [A stop, B focused non-stop, C, D stop]. Moving forward from B
    // finds D, and moving backward finds A. Both directions wrap around: forward from D finds A.
    root_->ForEachControl([&order](CControlUI& control) { order.push_back(&control); },
                          kFindVisible | kFindEnabled | kFindMeFirst);
    auto is_stop = [](CControlUI* control) {
        return (control->ControlFlags() & kFlagTabStop) != 0;
    };
    auto focused = std::find(order.begin(), order.end(), focus_);
    CControlUI* next = nullptr;
    if (forward) {
        // When nothing in the list is focused, a forward move starts at the first control.
        auto from = focused == order.end() ? order.begin() : focused + 1;
        auto found = std::find_if(from, order.end(), is_stop);
        if (found == order.end())
            found = std::find_if(order.begin(), order.end(), is_stop);
        next = found == order.end() ? nullptr : *found;
    } else {
        // When focused is end(), this reverse iterator is rbegin, so a backward move with no focus
        // starts at the last control.
        auto before = std::make_reverse_iterator(focused);
        auto found = std::find_if(before, order.rend(), is_stop);
        if (found == order.rend())
            found = std::find_if(order.rbegin(), order.rend(), is_stop);
        next = found == order.rend() ? nullptr : *found;
    }
    if (!next)
        return;
    SetFocusControl(next);
}

void CWindowManagerUI::ShowKeyboardCues(bool show) {
    if (keyboard_cues_ == show)
        return;
    keyboard_cues_ = show;
    // Only the focused control draws a cue, so only it is repainted.
    if (focus_)
        focus_->Repaint();
}

void CWindowManagerUI::NoteKeyboardUse(const NativeMessage& message) {
    const uintptr_t key = message.wparam;
    // Any Alt-key press counts. Among plain keys, only Tab, Return, Space and the arrow keys (left
    // through down) turn the cues on.
    if (message.message == kWmSysKeyDown ||
        (message.message == kWmKeyDown && (key == kVkTab || key == kVkReturn || key == kVkSpace ||
                                           (key >= kVkLeft && key <= kVkDown)))) {
        ShowKeyboardCues(true);
    }
}

void CWindowManagerUI::SetCaptureControl(CControlUI* control) {
    if (control == capture_)
        return;
    // A null control only drops capture_. Releasing the native capture and clearing
    // mouse_captured_ is done by ReleaseMouseCapture.
    if (!control) {
        capture_ = nullptr;
        return;
    }
    if (window_ && !window_->HasMouseCapture())
        window_->CaptureMouse();
    mouse_captured_ = true;
    capture_ = Owned(control);
}

void CWindowManagerUI::ReleaseMouseCapture() {
    if (window_)
        window_->ReleaseMouse();
    mouse_captured_ = false;
    // capture_ is cleared before kCaptureLost goes out, so the handler sees no capturing control.
    if (CControlUI* lost = capture_) {
        capture_ = nullptr;
        Dispatch(lost, EventKind::kCaptureLost);
    }
}

// Painting.

void CWindowManagerUI::Paint(Painter& painter, const Rect& update) {
    if (!root_)
        return;
    root_->Paint(painter, update);
    // Iterates over a copy because a control's paint may add or remove post-paint controls.
    std::vector<CControlUI*> post_paint = post_paint_;
    for (CControlUI* control : post_paint)
        control->Paint(painter, update);
    if (show_update_rect_)
        painter.FrameRect(update, 1, kDirtyOutlineColour);
}

bool CWindowManagerUI::HandlePaint() {
    Rect update;
    // Always reports the paint as handled, even when there is no update region to paint.
    if (!window_ || !window_->GetUpdateRect(&update))
        return true;
    if (update_needed_) {
        update_needed_ = false;
        const Rect client = window_->ClientRect();
        if (root_ && !client.IsEmpty()) {
            // A root that needs updating is placed as a whole. Otherwise only the stale visible
            // controls are placed, each in its own rectangle.
            if (root_->IsUpdateNeeded()) {
                root_->Place(client);
            } else {
                std::vector<CControlUI*> stale;
                root_->ForEachControl(
                    [&stale](CControlUI& control) {
                        if (control.IsUpdateNeeded())
                            stale.push_back(&control);
                    },
                    kFindVisible | kFindMeFirst);
                for (CControlUI* control : stale) {
                    // Checked again because placing an earlier control, such as a parent, may
                    // already have laid out later ones.
                    if (control->IsUpdateNeeded())
                        control->Place(control->ItemRect());
                }
            }
            // The "windowinit" notification goes out once, after the first layout of a non-empty
            // client area.
            if (first_layout_) {
                first_layout_ = false;
                SendNotification(root_.get(), L"windowinit");
            }
        }
    }
    if (focus_needed_)
        MoveFocus(focus_forward_);
    window_->PaintUpdate(background_transparent_,
                         [this](Painter& painter, const Rect& area) { Paint(painter, area); });
    // When painting marked the tree for another layout, the window is invalidated again so the
    // next paint performs it.
    if (update_needed_)
        window_->Invalidate(window_->ClientRect());
    return true;
}

// Mouse.

void CWindowManagerUI::HandleMouseMove(const Point& point, uintptr_t wparam, intptr_t lparam) {
    // Tracking is re-armed whenever leave or hover tracking has lapsed. The hover delay is the
    // tooltip delay, or 400 ms when that delay is 0.
    if ((!mouse_tracking_ || !hover_armed_) && window_) {
        uint32_t delay = window_->TooltipDelay();
        window_->TrackMouse(delay ? delay : kDefaultHoverMs);
        mouse_tracking_ = true;
        hover_armed_ = true;
    }
    mouse_ = point;
    // While a control holds capture, it gets every move and hot tracking is frozen.
    if (capture_) {
        Dispatch(capture_, EventKind::kMouseMove, wparam, lparam);
        return;
    }
    CControlUI* under = Owned(FindControlAt(point));
    if (under != hot_) {
        if (CControlUI* old = hot_) {
            hot_ = nullptr;
            Dispatch(old, EventKind::kMouseLeave, wparam, lparam);
            if (window_)
                window_->HideTooltip();
        }
        hot_ = under;
        Dispatch(hot_, EventKind::kMouseEnter, wparam, lparam);
    }
    // While a button is pressed, moves go to the pressed control even after the pointer leaves it.
    if (click_) {
        Dispatch(click_, EventKind::kMouseMove, wparam, lparam);
    } else if (hot_) {
        Dispatch(hot_, EventKind::kMouseMove, wparam, lparam);
    }
}

void CWindowManagerUI::HandleButtonDown(uint32_t message, const Point& point, uintptr_t wparam,
                                        intptr_t lparam) {
    if (window_)
        window_->TakeFocus();
    mouse_ = point;
    // A double-click captures the mouse and sets click_ but does not move focus, so the following
    // button-up reaches the same control.
    if (message == kWmLButtonDblClk) {
        CControlUI* control = Owned(FindControlAt(point));
        if (!control)
            return;
        if (window_)
            window_->CaptureMouse();
        mouse_captured_ = true;
        click_ = control;
        Dispatch(control, EventKind::kDoubleClick, wparam, lparam);
        return;
    }
    // Capture left over from an earlier press is released first, which sends kCaptureLost to its
    // control.
    if (window_ && window_->HasMouseCapture())
        ReleaseMouseCapture();
    CControlUI* control = Owned(FindControlAt(point));
    if (!control)
        return;
    click_ = control;
    // TakeFocus runs focus handlers, which may change click_.
    control->TakeFocus();
    // Focus handlers may have removed the control.
    if (click_ != control)
        return;
    if (window_)
        window_->CaptureMouse();
    mouse_captured_ = true;
    Dispatch(control, message == kWmRButtonDown ? EventKind::kRButtonDown : EventKind::kButtonDown,
             wparam, lparam);
}

void CWindowManagerUI::HandleButtonUp(uint32_t message, const Point& point, uintptr_t wparam,
                                      intptr_t lparam) {
    mouse_ = point;
    if (CControlUI* control = click_) {
        Dispatch(control, message == kWmRButtonUp ? EventKind::kRButtonUp : EventKind::kButtonUp,
                 wparam, lparam);
    }
    // click_ and the capture are both cleared even when no press was recorded.
    click_ = nullptr;
    ReleaseMouseCapture();
}

// Messages, one handler per group; each returns whether the message was handled.

bool CWindowManagerUI::HandlePaintOrSizeMessage(uint32_t message, uintptr_t wparam,
                                                intptr_t lparam) {
    switch (message) {
        case kWmPaint:
            return HandlePaint();
        case kWmSize:
            // The focused control hears of the resize first. Layout is then requested, and a full
            // invalidation makes HandlePaint lay the tree out.
            if (focus_)
                Dispatch(focus_, EventKind::kWindowSize, wparam, lparam);
            if (root_)
                root_->RequestLayout();
            update_needed_ = true;
            if (window_)
                window_->Invalidate(window_->ClientRect());
            return true;
        case kWmGetMinMaxInfo:
            // The limits are narrowed in place, but the message is still reported as unhandled.
            if (lparam)
                ApplyTrackLimits(reinterpret_cast<MinMaxInfo*>(lparam), MinInfo(), MaxInfo());
            return false;
        default:
            return false;
    }
}

bool CWindowManagerUI::HandleMouseMessage(uint32_t message, uintptr_t wparam, intptr_t lparam,
                                          intptr_t* result) {
    // Most mouse messages are reported unhandled. Only hover and wheel are always reported
    // handled, and set-cursor decides for itself.
    switch (message) {
        case kWmMouseMove:
            HandleMouseMove(PointOf(lparam), wparam, lparam);
            return false;
        case kWmLButtonDown:
        case kWmRButtonDown:
        case kWmLButtonDblClk:
            HandleButtonDown(message, PointOf(lparam), wparam, lparam);
            return false;
        case kWmLButtonUp:
        case kWmRButtonUp:
            HandleButtonUp(message, PointOf(lparam), wparam, lparam);
            return false;
        case kWmMouseHover:
            HandleMouseHover(wparam, lparam);
            return true;
        case kWmMouseLeave:
            HandleMouseLeave();
            return false;
        case kWmMouseWheel:
            HandleMouseWheel(wparam, lparam);
            return true;
        case kWmSetCursor:
            return HandleSetCursor(wparam, lparam, result);
        case kWmContextMenu:
            HandleContextMenu(wparam, lparam);
            return false;
        default:
            return false;
    }
}

void CWindowManagerUI::HandleMouseHover(uintptr_t wparam, intptr_t lparam) {
    // Hover tracking ends with the hover; leave tracking goes on.
    hover_armed_ = false;
    Point point = PointOf(lparam);
    mouse_ = point;
    if (CControlUI* hot = hot_)
        Dispatch(hot, EventKind::kMouseHover, wparam, lparam);
    // The tooltip comes from whatever control lies under the point, which need not be hot_.
    CControlUI* under = FindControlAt(point);
    if (under && !under->Tooltip().empty() && window_)
        window_->ShowTooltip(under->Tooltip(), under->ItemRect(), under->TooltipWidth());
}

void CWindowManagerUI::HandleMouseLeave() {
    if (window_)
        window_->HideTooltip();
    if (mouse_tracking_) {
        mouse_tracking_ = false;
        hover_armed_ = false;
        // The leave is turned into a move to (-1,-1), so the hot control loses hover through the
        // normal hot-change path. The mouse_tracking_ check keeps this from repeating.
        HandleMouseMove(Point{-1, -1}, 0, ParamFromPoint(-1, -1));
    }
}

void CWindowManagerUI::HandleMouseWheel(uintptr_t wparam, intptr_t lparam) {
    // Wheel positions arrive in screen coordinates.
    Point point = ClientPointOf(window_, lparam);
    mouse_ = point;
    if (CControlUI* control = FindControlAt(point))
        Dispatch(control, EventKind::kScrollWheel, wparam, lparam);
    // A synthetic move at the same point updates the hot control after the scroll has shifted the
    // content. The null result is replaced inside HandleWindowMessage.
    HandleWindowMessage(kWmMouseMove, 0, ParamFromPoint(mouse_.x, mouse_.y), nullptr);
}

bool CWindowManagerUI::HandleSetCursor(uintptr_t wparam, intptr_t lparam, intptr_t* result) {
    // Acts only on hits in the client area, taken from the low word of lparam.
    if ((static_cast<uintptr_t>(lparam) & 0xFFFF) != static_cast<uintptr_t>(kHtClient))
        return false;
    // While the mouse is captured, returning 1 keeps the current cursor.
    if (mouse_captured_) {
        *result = 1;
        return true;
    }
    CControlUI* control = FindControlAt(mouse_);
    // Only controls flagged kFlagSetCursor choose a cursor. Everything else gets the default
    // handling.
    if (!control || !(control->ControlFlags() & kFlagSetCursor))
        return false;
    Dispatch(control, EventKind::kSetCursor, wparam, lparam);
    *result = 1;
    return true;
}

void CWindowManagerUI::HandleContextMenu(uintptr_t wparam, intptr_t lparam) {
    // Context-menu positions arrive in screen coordinates.
    Point point = ClientPointOf(window_, lparam);
    mouse_ = point;
    if (CControlUI* control = FindControlAt(point)) {
        Dispatch(control, EventKind::kContextMenu, wparam, lparam);
        // Dropping click_ keeps the later button-up from reaching the control that opened the
        // menu.
        if (click_ == control)
            click_ = nullptr;
    }
}

bool CWindowManagerUI::HandleKeyMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Key-up goes to the control that saw the key go down, the rest to the focused control.
    CControlUI* control = message == kWmKeyUp ? key_ : focus_;
    if (!control)
        return false;
    // Any message that is neither key-down nor key-up, which here means WM_CHAR, becomes kChar.
    EventKind kind = EventKind::kChar;
    if (message == kWmKeyDown) {
        key_ = control;
        kind = EventKind::kKeyDown;
    } else if (message == kWmKeyUp) {
        kind = EventKind::kKeyUp;
    }
    TEventUI event = MakeEvent(kind, control, wparam, lparam);
    event.key = static_cast<wchar_t>(wparam);
    control->DispatchEvent(event);
    if (message == kWmKeyUp)
        key_ = nullptr;
    // Key messages are always reported unhandled.
    return false;
}

bool CWindowManagerUI::HandleTimerMessage(uintptr_t native_id) {
    for (TimerEntry& timer : timers_) {
        // Only an entry that is running, belongs to this window and has this native id fires.
        // Stopped entries are skipped.
        if (timer.window == window_ && timer.native_id == native_id && !timer.stopped) {
            TEventUI event = MakeEvent(EventKind::kTimer, timer.control, timer.key, 0);
            // The entry may go while the control handles the event.
            CControlUI* control = timer.control;
            control->DispatchEvent(event);
            // Returning right after dispatch means the loop never continues over a timers_ list
            // the handler may have changed.
            return true;
        }
    }
    return false;
}

bool CWindowManagerUI::HandleOtherMessage(uint32_t message, uintptr_t wparam, intptr_t lparam,
                                          intptr_t* result) {
    switch (message) {
        case kWmManagerPrivate:
            // The private message is what destroys the controls queued by DeleteLater and by
            // AttachRoot.
            DeleteQueuedControls();
            return true;
        case kWmClose:
            HandleClose();
            return false;
        case kWmUpdateUiState:
            // The high word carries the flags and the low word the action. Clearing the hide-focus
            // flag shows the cues, and setting it hides them.
            if (((wparam >> 16) & kUisfHideFocus) != 0) {
                if ((wparam & 0xFFFF) == kUisClear)
                    ShowKeyboardCues(true);
                else if ((wparam & 0xFFFF) == kUisSet)
                    ShowKeyboardCues(false);
            }
            return false;
        case kWmNotify:
        case kWmCommand:
            // Notify and command messages with a child window in lparam are passed to that child.
            return window_ && lparam && window_->ReflectToChild(message, wparam, lparam, result);
        default:
            return false;
    }
}

void CWindowManagerUI::HandleClose() {
    // Hot, pressed and focused controls are all released before focus returns to the owner window.
    // The close is still reported as unhandled.
    if (CControlUI* hot = hot_) {
        hot_ = nullptr;
        Dispatch(hot, EventKind::kMouseLeave);
    }
    if (CControlUI* click = click_) {
        // The release is delivered away from every control: closing ends a press without
        // completing it, so no button clicks while its window closes.
        click_ = nullptr;
        TEventUI event = MakeEvent(EventKind::kButtonUp, click);
        event.mouse = Point{-1, -1};
        click->DispatchEvent(event);
    }
    SetFocusControl(nullptr);
    if (window_)
        window_->FocusOwner();
}

bool CWindowManagerUI::HandleWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam,
                                           intptr_t* result) {
    intptr_t ignored = 0;
    // Handlers may always write *result, because a null result is replaced by a local.
    if (!result)
        result = &ignored;
    *result = 0;
    // Queued asynchronous notifications go out both before and after the message. A notification
    // queued while handling is therefore delivered before this call returns, unless a filter
    // consumed the message.
    DeliverQueuedNotifications();
    // A message filter that handles the message skips both the manager and the trailing delivery.
    if (Filtered(message_filters_, message, wparam, lparam, result))
        return true;
    bool handled = false;
    switch (message) {
        case kWmPaint:
        case kWmSize:
        case kWmGetMinMaxInfo:
            handled = HandlePaintOrSizeMessage(message, wparam, lparam);
            break;
        case kWmMouseMove:
        case kWmLButtonDown:
        case kWmRButtonDown:
        case kWmLButtonDblClk:
        case kWmLButtonUp:
        case kWmRButtonUp:
        case kWmMouseHover:
        case kWmMouseLeave:
        case kWmMouseWheel:
        case kWmSetCursor:
        case kWmContextMenu:
            handled = HandleMouseMessage(message, wparam, lparam, result);
            break;
        case kWmKeyDown:
        case kWmKeyUp:
        case kWmChar:
            handled = HandleKeyMessage(message, wparam, lparam);
            break;
        case kWmTimer:
            handled = HandleTimerMessage(wparam);
            break;
        default:
            handled = HandleOtherMessage(message, wparam, lparam, result);
            break;
    }
    DeliverQueuedNotifications();
    return handled;
}

bool CWindowManagerUI::PreTranslate(const NativeMessage& message) {
    // Keyboard use is noted before any filter runs, so the cues turn on even when a filter
    // consumes the key.
    NoteKeyboardUse(message);
    std::vector<IMessageFilterUI*> filters = pre_filters_;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        // A pre-filter's result is discarded; only its `handled` flag counts.
        filter->FilterMessage(message.message, message.wparam, message.lparam, &handled);
        if (handled)
            return true;
    }
    switch (message.message) {
        case kWmKeyDown:
            if (message.wparam != kVkTab)
                return false;
            // A visible, enabled focused control that wants Tab keeps the key. Otherwise Tab moves
            // focus, and Shift reverses the direction.
            if (focus_ && focus_->IsVisible() && focus_->IsEnabled() && focus_->WantsTab())
                return false;
            MoveFocus(!(window_ && window_->IsKeyDown(kVkShift)));
            return true;
        case kWmSysKeyDown:
            if (CControlUI* focused = focus_) {
                TEventUI event =
                    MakeEvent(EventKind::kSysKey, focused, message.wparam, message.lparam);
                event.key = static_cast<wchar_t>(message.wparam);
                focused->DispatchEvent(event);
            }
            // System keys are passed to the focused control and never consumed.
            return false;
        case kWmSysChar: {
            if (!root_)
                return false;
            // The key is uppercased once here, to match HasShortcut.
            const wchar_t key = static_cast<wchar_t>(
                std::towupper(static_cast<wint_t>(static_cast<wchar_t>(message.wparam))));
            // The first visible, enabled control in tree order with that shortcut takes focus and
            // is triggered, and the key is consumed.
            CControlUI* control = root_->FindControl(
                [key](CControlUI& candidate) { return HasShortcut(candidate, key); },
                TreeSearch{kFindVisible | kFindEnabled | kFindMeFirst, Point{}});
            if (!control)
                return false;
            control->TakeFocus();
            control->Trigger();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ui
