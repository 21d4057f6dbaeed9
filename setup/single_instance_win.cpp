/*
 * Implements the single-instance host with Win32 calls: the semaphore handle kept in semaphore_
 * marks the running instance until Release closes it, and window values are HWNDs cast to and from
 * uintptr_t.
 */
#include "setup/single_instance_win.h"

#include "platform/win32_api.h"

namespace setup {

namespace {

HWND ToWindow(uintptr_t window) {
    return reinterpret_cast<HWND>(window);
}

}  // namespace

bool CWin32SingleInstanceHost::SemaphoreAlreadyExists(const std::wstring& name) {
    HANDLE semaphore = ::CreateSemaphoreW(nullptr, 1, 1, name.c_str());
    // Read at once, before another call can change the last error; CreateSemaphoreW hands back the
    // existing semaphore's handle together with ERROR_ALREADY_EXISTS.
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
        // Held until the process ends or Release: it is what marks this instance as the running
        // one. A creation that failed otherwise counts as the first instance too.
        semaphore_ = semaphore;
        return false;
    }
    if (semaphore)
        ::CloseHandle(semaphore);
    return true;
}

void CWin32SingleInstanceHost::Release() {
    if (semaphore_)
        ::CloseHandle(static_cast<HANDLE>(semaphore_));
    semaphore_ = nullptr;
}

uintptr_t CWin32SingleInstanceHost::FindWindowWithProperty(const std::wstring& name) {
    // Walks the top-level windows from the desktop's first child; the IsWindow test ends the walk
    // at a window destroyed meanwhile.
    for (HWND window = ::GetWindow(::GetDesktopWindow(), GW_CHILD); window && ::IsWindow(window);
         window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::GetPropW(window, name.c_str()))
            return reinterpret_cast<uintptr_t>(window);
    }
    return 0;
}

bool CWin32SingleInstanceHost::IsMinimized(uintptr_t window) {
    return ::IsIconic(ToWindow(window)) != FALSE;
}

void CWin32SingleInstanceHost::Restore(uintptr_t window) {
    ::ShowWindow(ToWindow(window), SW_RESTORE);
}

void CWin32SingleInstanceHost::SetForeground(uintptr_t window) {
    ::SetForegroundWindow(ToWindow(window));
}

uintptr_t CWin32SingleInstanceHost::LastActivePopup(uintptr_t window) {
    return reinterpret_cast<uintptr_t>(::GetLastActivePopup(ToWindow(window)));
}

}  // namespace setup
