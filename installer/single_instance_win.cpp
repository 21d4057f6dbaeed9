/*
 * Allows one installer per logon through a named semaphore that is held open for the process's
 * lifetime; a later process instead brings forward the first one's window, found by a window
 * property under the same name.
 */
#include "installer/single_instance_win.h"

#include "platform/win32_api.h"

namespace installer {

namespace {
constexpr wchar_t kInstanceMarker[] = L"OrbelInstallDlg";
}

bool CheckSingleInstance() {
    HANDLE semaphore = ::CreateSemaphoreW(nullptr, 1, 1, kInstanceMarker);
    // A semaphore that could not be created at all also counts as first, so the installer still
    // runs.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
        return true;  // kept open: the marker lives as long as this process
    }
    if (semaphore) {
        ::CloseHandle(semaphore);
    }

    for (HWND window = ::GetWindow(::GetDesktopWindow(), GW_CHILD); ::IsWindow(window);
         window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (!::GetPropW(window, kInstanceMarker)) {
            continue;
        }
        if (::IsIconic(window)) {
            ::ShowWindow(window, SW_RESTORE);
        }
        ::SetForegroundWindow(window);
        ::SetForegroundWindow(::GetLastActivePopup(window));
        break;
    }
    return false;
}

}  // namespace installer
