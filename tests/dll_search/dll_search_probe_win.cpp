// dll_search_probe WAY NAME...: loads each DLL of the system folder by its bare name one WAY and
// prints "NAME=<path of the loaded module>". Each way needs a process of its own: a module that
// is loaded answers later loads of the same bare name.
//   plain:    LoadLibraryW with Windows' default search, the program's folder first;
//   hardened: LoadLibraryW after HardenDllSearch;
//   system:   LoadSystemDll;
//   shadowed: LoadLibraryW, then LoadSystemDll, which must not take what the first one loaded.
// Exits with 1 when a module of the last load of each DLL is not from the system folder (plain:
// never).
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/dll_search_win.h"

namespace {

std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = module ? ::GetModuleFileNameW(module, path, MAX_PATH) : 0;
    return length && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

bool InSystemFolder(const std::wstring& path) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || path.size() <= length || path[length] != L'\\')
        return false;
    return _wcsnicmp(path.c_str(), folder, length) == 0 &&
           path.find(L'\\', length + 1) == std::wstring::npos;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring way = argc > 1 ? argv[1] : L"";
    if (argc < 3 ||
        (way != L"plain" && way != L"hardened" && way != L"system" && way != L"shadowed"))
        return 2;
    if (way == L"hardened")
        platform::HardenDllSearch();
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        HMODULE module = nullptr;
        if (way != L"system") {
            module = ::LoadLibraryW(argv[i]);
            std::wprintf(L"LoadLibraryW %ls=%ls\n", argv[i], ModulePath(module).c_str());
        }
        if (way == L"system" || way == L"shadowed") {
            module = platform::LoadSystemDll(argv[i]);
            std::wprintf(L"LoadSystemDll %ls=%ls\n", argv[i], ModulePath(module).c_str());
        }
        ok = ok && (way == L"plain" || InSystemFolder(ModulePath(module)));
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
