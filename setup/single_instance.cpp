/*
 * Returns true only when the semaphore is new; otherwise it returns false after the first
 * instance's window, if found, is restored when minimised and brought forward with its last popup.
 */
#include "setup/single_instance.h"

namespace setup {

bool CheckSingleInstance(ISingleInstanceHost& host, const std::wstring& name) {
    if (!host.SemaphoreAlreadyExists(name))
        return true;
    uintptr_t window = host.FindWindowWithProperty(name);
    if (window == 0)
        return false;
    if (host.IsMinimized(window))
        host.Restore(window);
    host.SetForeground(window);
    uintptr_t popup = host.LastActivePopup(window);
    if (popup != 0)
        host.SetForeground(popup);
    return false;
}

}  // namespace setup
