#pragma once

// Carrying a request of a worker thread over to the thread that owns a window: the control tree
// is not built for concurrent use, so whatever touches it runs where the window's messages run.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/win32_api.h"
#include "ui/window/messages.h"

namespace ui {

// The private message by which a window runs an action for another thread; its second parameter
// points to the action. A window that takes requests answers it with RunWindowThreadRequest.
constexpr UINT kWmRunOnWindowThread = kWmFirstDialogMessage;

namespace detail {

// The actions whose callers wait in RunOnWindowThread. Anyone may send a window this message
// number; only an address listed here is ever called.
struct PendingActions {
    // A critical section rather than a slim reader/writer lock, which Windows XP lacks.
    CRITICAL_SECTION lock;
    std::vector<const void*> actions;

    PendingActions() { ::InitializeCriticalSection(&lock); }
    PendingActions(const PendingActions&) = delete;
    PendingActions& operator=(const PendingActions&) = delete;

    void Add(const void* action) {
        ::EnterCriticalSection(&lock);
        actions.push_back(action);
        ::LeaveCriticalSection(&lock);
    }
    void Remove(const void* action) {
        ::EnterCriticalSection(&lock);
        actions.erase(std::find(actions.begin(), actions.end(), action));
        ::LeaveCriticalSection(&lock);
    }
    bool Contains(const void* action) {
        ::EnterCriticalSection(&lock);
        const bool found = std::find(actions.begin(), actions.end(), action) != actions.end();
        ::LeaveCriticalSection(&lock);
        return found;
    }
};

inline PendingActions& Pending() {
    // Never destroyed: a worker may still ask while the process ends.
    static PendingActions* pending = new PendingActions;
    return *pending;
}

}  // namespace detail

// Runs `action` on the thread that owns `window` and returns when it has run there (directly when
// the caller is that thread). False, with nothing run, when the window is gone or goes before its
// thread reached the request. The owning thread must not wait for the caller while the window
// exists: the call waits for the window's thread to take the message.
inline bool RunOnWindowThread(HWND window, const std::function<void()>& action) {
    if (window == nullptr || !::IsWindow(window))
        return false;
    detail::Pending().Add(&action);
    const LRESULT ran =
        ::SendMessageW(window, kWmRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&action));
    detail::Pending().Remove(&action);
    return ran == 1;
}

// The handling of kWmRunOnWindowThread: runs the action when a caller of RunOnWindowThread waits
// for it; 1 tells that caller it ran, 0 answers a message that came from elsewhere.
inline LRESULT RunWindowThreadRequest(LPARAM action) {
    const auto* request = reinterpret_cast<const std::function<void()>*>(action);
    if (!detail::Pending().Contains(request))
        return 0;
    (*request)();
    return 1;
}

}  // namespace ui
