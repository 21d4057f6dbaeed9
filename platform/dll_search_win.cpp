#include "platform/dll_search_win.h"

#include <string>

namespace platform {
namespace {

// Looked up at run time: Windows before 8 has them only with update KB2533623, XP SP0 lacks
// SetDllDirectoryW too.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryWFn = BOOL(WINAPI*)(LPCWSTR);

FARPROC Kernel32Function(const char* name) {
    HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? ::GetProcAddress(kernel32, name) : nullptr;
}

}  // namespace

void HardenDllSearch() {
    auto set_default = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(Kernel32Function("SetDefaultDllDirectories")));
    if (set_default)
        set_default(LOAD_LIBRARY_SEARCH_SYSTEM32);
    auto set_dll_directory = reinterpret_cast<SetDllDirectoryWFn>(
        reinterpret_cast<void*>(Kernel32Function("SetDllDirectoryW")));
    if (set_dll_directory)
        set_dll_directory(L"");
}

HMODULE LoadSystemDll(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    // Where SetDefaultDllDirectories exists, LoadLibraryExW takes the search flags; before, the
    // altered search order looks for the DLL's imports beside it instead of beside the program.
    const DWORD flags = Kernel32Function("SetDefaultDllDirectories")
                            ? LOAD_LIBRARY_SEARCH_SYSTEM32
                            : LOAD_WITH_ALTERED_SEARCH_PATH;
    return ::LoadLibraryExW(path.c_str(), nullptr, flags);
}

}  // namespace platform
