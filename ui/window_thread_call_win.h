#pragma once

// Carrying a request of a worker thread over to the thread that owns a window: the control tree
// is not built for concurrent use, so whatever touches it runs where the window's messages run.

#include <functional>

#include "platform/win32_api.h"
#include "ui/messages.h"

namespace ui {

// The private message by which a window runs an action for another thread; its second parameter
// points to the action. A window that takes requests answers it with RunWindowThreadRequest.
constexpr UINT kWmRunOnWindowThread = kWmFirstDialogMessage;

// Runs `action` on the thread that owns `window` and returns when it has run there (directly when
// the caller is that thread). False, with nothing run, when the window is gone or goes before its
// thread reached the request. The owning thread must not wait for the caller while the window
// exists: the call waits for the window's thread to take the message.
inline bool RunOnWindowThread(HWND window, const std::function<void()>& action) {
    if (window == nullptr || !::IsWindow(window))
        return false;
    return ::SendMessageW(window, kWmRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&action)) == 1;
}

// The handling of kWmRunOnWindowThread: runs the action; the result tells the sender it ran.
inline LRESULT RunWindowThreadRequest(LPARAM action) {
    (*reinterpret_cast<const std::function<void()>*>(action))();
    return 1;
}

}  // namespace ui
