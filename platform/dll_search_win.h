#pragma once

// Where this process takes DLLs from. Windows looks for a DLL that is not a known DLL in the
// program's own folder first, and in the current folder; both may be writable by a user without
// administrator rights (Downloads, the temp folder), and whatever is loaded from there runs with
// the program's rights.

#include <windows.h>

namespace platform {

// Limits the search for DLLs loaded by bare name to the system folder, where the system supports
// it, and takes the current folder out of the search. Call it before anything else in the
// entry; it cannot help against the program's own imports, which must all be known DLLs.
void HardenDllSearch();

// A DLL of the system folder (bare file name), loaded by its full path there, its own imports
// looked for in the system folder too; nullptr when it cannot be loaded. A module of the same
// name loaded from elsewhere does not answer it, and a manifest's side-by-side assemblies are
// not consulted. The reference is never released, so the module and functions taken from it
// stay valid for the life of the process.
HMODULE LoadSystemDll(const wchar_t* name);

// A function of a DLL of the system folder, as a pointer of type F; nullptr when the DLL or the
// function is missing. Keep the result (e.g. in a static): each call loads the DLL again.
template <typename F>
F SystemDllFunction(const wchar_t* dll, const char* function) {
    HMODULE module = LoadSystemDll(dll);
    FARPROC found = module ? ::GetProcAddress(module, function) : nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(found));
}

}  // namespace platform
