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
#include <sddl.h>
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
    // Only Administrators and SYSTEM may open it: an unelevated process can neither hold it to
    // stop every run nor release it. (Making it in the global namespace takes a privilege that
    // unelevated processes lack.)
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;;GA;;;BA)(A;;GA;;;SY)", SDDL_REVISION_1, &descriptor, nullptr)) {
        return StartedByHolder();
    }
    SECURITY_ATTRIBUTES security = {sizeof(security), descriptor, FALSE};
    HANDLE mutex = ::CreateMutexW(&security, FALSE, kSetupLockName);
    ::LocalFree(descriptor);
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

}  // namespace platform
