// The window manager's hold on the control tree: attaching a root, the name index, lookups,
// forgetting controls, deferred deletion, notifications, timers and option groups.

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/control.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace ui {
namespace {

// Every manager bound to a window, for TranslateForAll.
std::vector<CWindowManagerUI*>& Managers() {
    static std::vector<CWindowManagerUI*> managers;
    return managers;
}

template <typename T>
bool AddOnce(std::vector<T*>& list, T* item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

template <typename T>
bool RemoveFrom(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Every control of the tree under `root`, parents before their children.
std::vector<CControlUI*> AllControls(CControlUI* root) {
    std::vector<CControlUI*> controls;
    if (root)
        root->ForEachControl([&controls](CControlUI& control) { controls.push_back(&control); },
                             kFindMeFirst);
    return controls;
}

}  // namespace

// The controls are destroyed before the native timers are killed or the manager leaves Managers(),
// so anything they call back during destruction still finds the manager bound to its window.
CWindowManagerUI::~CWindowManagerUI() {
    // The controls forget themselves while the manager is still whole.
    delayed_deletes_.clear();
    root_.reset();
    // Only entries not marked stopped still hold a native timer, because StopTimer killed the rest
    // already.
    for (const TimerEntry& timer : timers_) {
        if (window_ && !timer.stopped)
            window_->KillTimer(timer.native_id);
    }
    if (window_)
        window_->HideTooltip();
    RemoveFrom(Managers(), this);
}

// A non-null window registers the manager for TranslateForAll, and null unregisters it; AddOnce
// keeps a rebind to another window from listing the manager twice.
void CWindowManagerUI::BindWindow(NativeWindow* window) {
    window_ = window;
    if (window) {
        AddOnce(Managers(), this);
    } else {
        RemoveFrom(Managers(), this);
    }
}

// A null root is refused and changes nothing; otherwise the focus, hot, click, key and capture
// pointers are cleared first so none can outlive the old tree.
bool CWindowManagerUI::AttachRoot(std::unique_ptr<CControlUI> root) {
    if (!root)
        return false;
    focus_ = nullptr;
    hot_ = nullptr;
    click_ = nullptr;
    key_ = nullptr;
    capture_ = nullptr;
    if (root_) {
        // The old tree is scrubbed from the manager's records, then handed to DeleteLater rather
        // than destroyed here, so a control of it that is still running on the stack is not freed
        // under itself.
        ForgetTree(root_.get());
        DeleteLater(std::move(root_));
    }
    root_ = std::move(root);
    first_layout_ = true;
    update_needed_ = true;
    focus_needed_ = true;
    focus_forward_ = true;
    root_->AttachManager(this, nullptr, true);
    IndexTree(root_.get());
    // The whole client area is repainted because every control changed.
    if (window_)
        window_->Invalidate(window_->ClientRect());
    return true;
}

// Unnamed controls are skipped; with a duplicate name the later control in parent-first order
// wins, so a parent and its child both named L leave L mapped to the child.
void CWindowManagerUI::IndexTree(CControlUI* root) {
    for (CControlUI* control : AllControls(root)) {
        if (!control->ControlName().empty())
            names_[control->ControlName()] = control;
    }
}

void CWindowManagerUI::ForgetTree(CControlUI* root) {
    for (CControlUI* control : AllControls(root))
        ForgetControl(control);
}

// Null when no control has that name, including after ForgetControl dropped its entry.
CControlUI* CWindowManagerUI::FindControlByName(const std::wstring& name) const {
    auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

CControlUI* CWindowManagerUI::FindControlAt(const Point& point) const {
    if (!root_)
        return nullptr;
    // The predicate accepts every control, so the result is decided by the TreeSearch flags and
    // the point alone; without a root the answer is null.
    return root_->FindControl([](CControlUI&) { return true; },
                              TreeSearch{kFindVisible | kFindHitTest | kFindTopFirst, point});
}

CControlUI* CWindowManagerUI::Owned(CControlUI* control) const {
    // Null input and controls bound to another manager both give null.
    return control && control->Manager() == this ? control : nullptr;
}

// Scrubs one control from every pointer record kept here (interaction pointers, timers, name
// index, post-paint list, queued notifications, option groups) so the control can be destroyed
// afterwards.
void CWindowManagerUI::ForgetControl(CControlUI* control) {
    if (!control)
        return;
    if (focus_ == control)
        focus_ = nullptr;
    if (hot_ == control)
        hot_ = nullptr;
    if (click_ == control)
        click_ = nullptr;
    if (key_ == control)
        key_ = nullptr;
    if (capture_ == control)
        capture_ = nullptr;
    StopTimers(control);
    auto named = names_.find(control->ControlName());
    // Erased only while the entry still points at this control, so another control that took over
    // the same name keeps its entry.
    if (named != names_.end() && named->second == control)
        names_.erase(named);
    RemoveFrom(post_paint_, control);
    // Queued notifications stay queued but lose their sender, so DeliverNotification skips the
    // sender's delegates for them.
    for (TNotificationUI& queued : async_notifications_) {
        if (queued.sender == control)
            queued.sender = nullptr;
    }
    // A group this leaves empty stays in the map, whereas LeaveOptionGroup erases an emptied
    // group.
    for (auto& group : option_groups_) {
        auto& options = group.second;
        options.erase(std::remove_if(options.begin(), options.end(),
                                     [control](COptionUI* option) {
                                         return static_cast<CControlUI*>(option) == control;
                                     }),
                      options.end());
    }
}

// Takes ownership and posts a manager-private message to the window; without a window the control
// waits in the queue until DeleteQueuedControls runs or the manager is destroyed.
void CWindowManagerUI::DeleteLater(std::unique_ptr<CControlUI> control) {
    if (!control)
        return;
    delayed_deletes_.push_back(std::move(control));
    if (window_)
        window_->PostToSelf(kWmManagerPrivate, 0, 0);
}

void CWindowManagerUI::DeleteQueuedControls() {
    std::vector<std::unique_ptr<CControlUI>> doomed;
    // The swap empties the queue before any destructor runs, so a destructor that calls
    // DeleteLater appends to the fresh queue instead of the one being destroyed.
    doomed.swap(delayed_deletes_);
    // Destroyed here, once nothing above on the stack can still be using them.
}

void CWindowManagerUI::AddPostPaint(CControlUI* control) {
    AddOnce(post_paint_, control);
}

void CWindowManagerUI::RemovePostPaint(CControlUI* control) {
    RemoveFrom(post_paint_, control);
}

void CWindowManagerUI::Invalidate(const Rect& rect) {
    if (window_ && !rect.IsEmpty())
        window_->Invalidate(rect);
}

void CWindowManagerUI::SetCursor(CursorShape shape) {
    if (window_)
        window_->SetCursor(shape);
}

int CWindowManagerUI::FontHeight(const FontInfo& font) const {
    if (window_)
        return window_->FontHeight(font);
    return FallbackFontHeight(font);
}

// Notifications.

void CWindowManagerUI::SendNotification(TNotificationUI& notification, bool async) {
    // The mouse position and tick count are stamped at send time, so an async notification carries
    // the state from when it was queued; without a window the timestamp is 0.
    notification.mouse = mouse_;
    notification.timestamp = window_ ? window_->TickCount() : 0;
    if (notification.sender && notification.virtual_window.empty())
        notification.virtual_window = notification.sender->VirtualWindow();
    if (async) {
        // Stored by value, so the caller's object may go away before DeliverQueuedNotifications
        // runs.
        async_notifications_.push_back(notification);
        return;
    }
    DeliverNotification(notification);
}

void CWindowManagerUI::DeliverNotification(TNotificationUI& notification) {
    if (CControlUI* sender = notification.sender) {
        for (auto& delegate : sender->notify_delegates) {
            // The first delegate returning false stops the remaining delegates, but the listeners
            // below still receive the notification.
            if (!delegate(notification))
                break;
        }
    }
    // A copy: a listener may add or remove listeners.
    std::vector<INotifyUI*> listeners = listeners_;
    for (INotifyUI* listener : listeners) {
        // A listener removed by an earlier one in this pass is skipped, and one added during the
        // pass is not called until the next notification.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->Deliver(notification);
    }
}

void CWindowManagerUI::DeliverQueuedNotifications() {
    // Repeats because delivering may queue further async notifications; each round swaps them out,
    // so new ones land in a fresh list.
    while (!async_notifications_.empty()) {
        std::vector<TNotificationUI> queued;
        queued.swap(async_notifications_);
        for (TNotificationUI& notification : queued)
            DeliverNotification(notification);
    }
}

bool CWindowManagerUI::AddListener(INotifyUI* listener) {
    return AddOnce(listeners_, listener);
}

bool CWindowManagerUI::RemoveListener(INotifyUI* listener) {
    return RemoveFrom(listeners_, listener);
}

bool CWindowManagerUI::AddPreFilter(IMessageFilterUI* filter) {
    return AddOnce(pre_filters_, filter);
}

bool CWindowManagerUI::RemovePreFilter(IMessageFilterUI* filter) {
    return RemoveFrom(pre_filters_, filter);
}

bool CWindowManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
    return AddOnce(message_filters_, filter);
}

bool CWindowManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
    return RemoveFrom(message_filters_, filter);
}

// Timers.

bool CWindowManagerUI::StartTimer(CControlUI* control, uint32_t key, uint32_t interval_ms) {
    if (!control || !window_)
        return false;
    for (TimerEntry& timer : timers_) {
        // A timer is keyed by control, key and current window; a running match refuses the start,
        // while a stopped one restarts under its old native id.
        if (timer.control == control && timer.window == window_ && timer.key == key) {
            if (!timer.stopped)
                return false;
            if (!window_->SetTimer(timer.native_id, interval_ms))
                return false;
            timer.stopped = false;
            return true;
        }
    }
    // Identifiers count on from the last one modulo 255 (the first is 17). Those a timer of
    // this manager still holds, and 0 and 1 (1 is the dialogs' own progress timer), are skipped
    // so that a wrapped count never takes over another timer.
    uint32_t id = last_timer_id_;
    for (int tries = 0; tries < 255; ++tries) {
        // For example, after id 254 the count gives 0 and 1, both refused, so the timer gets 2.
        id = (id + 1) % 255;
        bool taken = id < 2;
        for (const TimerEntry& timer : timers_)
            taken = taken || timer.native_id == id;
        if (!taken)
            break;
    }
    if (!window_->SetTimer(id, interval_ms))
        return false;
    // last_timer_id_ advances only when the native timer was created.
    last_timer_id_ = id;
    timers_.push_back(TimerEntry{control, key, window_, id, false});
    return true;
}

bool CWindowManagerUI::StopTimer(CControlUI* control, uint32_t key) {
    for (TimerEntry& timer : timers_) {
        // The entry stays, marked stopped, so StartTimer can restart it under the same id; true
        // whenever an entry matched, even one already stopped.
        if (timer.control == control && timer.window == window_ && timer.key == key) {
            if (!timer.stopped && window_)
                window_->KillTimer(timer.native_id);
            timer.stopped = true;
            return true;
        }
    }
    return false;
}

void CWindowManagerUI::StopTimers(CControlUI* control) {
    auto doomed = [&](const TimerEntry& timer) {
        return timer.control == control && timer.window == window_;
    };
    for (const TimerEntry& timer : timers_) {
        if (doomed(timer) && !timer.stopped && window_)
            window_->KillTimer(timer.native_id);
    }
    // Unlike StopTimer, this drops the control's entries outright, but only those made under the
    // current window.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), doomed), timers_.end());
}

// Option groups.

bool CWindowManagerUI::JoinOptionGroup(const std::wstring& group, COptionUI* option) {
    if (group.empty() || !option)
        return false;
    // An empty group name or a null option is refused; indexing the map creates the group on first
    // join.
    return AddOnce(option_groups_[group], option);
}

const std::vector<COptionUI*>* CWindowManagerUI::OptionGroup(const std::wstring& group) const {
    auto found = option_groups_.find(group);
    return found == option_groups_.end() ? nullptr : &found->second;
}

void CWindowManagerUI::LeaveOptionGroup(const std::wstring& group, COptionUI* option) {
    auto found = option_groups_.find(group);
    if (found == option_groups_.end())
        return;
    RemoveFrom(found->second, option);
    // An emptied group is erased, so OptionGroup then returns null for it.
    if (found->second.empty())
        option_groups_.erase(found);
}

bool CWindowManagerUI::TranslateForAll(const NativeMessage& message) {
    const std::vector<CWindowManagerUI*>& managers = Managers();
    if (managers.empty())
        return false;
    const NativeWindow* any = managers.front()->window_;
    // Walks from the message's window up its native parents; the first window in that chain bound
    // to a manager decides the result through that manager's PreTranslate, and the first manager's
    // window only serves to ask for parents.
    for (const void* handle = message.window; handle; handle = any->NativeParentOf(handle)) {
        for (CWindowManagerUI* manager : managers) {
            if (manager->window_ && manager->window_->NativeHandle() == handle)
                return manager->PreTranslate(message);
        }
    }
    return false;
}

}  // namespace ui
