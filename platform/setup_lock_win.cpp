// The machine-wide lock of installs and uninstalls. A mutex in the global namespace is seen from
// every session (a deployment agent in session 0, a user in session 1); it is held until the
// process ends, and a run that was killed leaves it abandoned, which the next run takes over.
// A program that a holder starts (the installer's quiet start of an earlier installation's
// uninstaller) runs under its starter's hold: the holder names itself in an environment variable
// that its children inherit, and the child checks that the name is its own parent's.

#include "platform/number_text.h"
#include "platform/win32_handle.h"
#include "platform/win32_platform.h"

// After <windows.h>, which win32_platform.h brings.
#include <tlhelp32.h>

namespace platform {

namespace {

constexpr wchar_t kSetupLockName[] = L"Global\\Nuvaro_Driver_Setup";
constexpr wchar_t kHolderVariable[] = L"NUVARO_SETUP_LOCK_HOLDER";

DWORD ParentProcessId() {
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    const DWORD self = ::GetCurrentProcessId();
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self)
            return entry.th32ParentProcessID;
    }
    return 0;
}

bool StartedByHolder() {
    wchar_t text[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(kHolderVariable, text, 16);
    if (length == 0 || length >= 16)
        return false;
    const DWORD parent = ParentProcessId();
    return parent != 0 && DecimalText(parent) == text;
}

}  // namespace

bool Win32Platform::AcquireSetupLock() {
    static HANDLE held = nullptr;  // closed when the process ends
    if (held)
        return true;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kSetupLockName);
    if (!mutex)
        return StartedByHolder();
    const DWORD wait = ::WaitForSingleObject(mutex, 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        held = mutex;
        ::SetEnvironmentVariableW(kHolderVariable, DecimalText(::GetCurrentProcessId()).c_str());
        return true;
    }
    ::CloseHandle(mutex);
    return StartedByHolder();
}

bool Win32Platform::MoveFile(const std::wstring& from, const std::wstring& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace platform
