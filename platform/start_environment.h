#pragma once

// The environment of the programs the elevated programs start (DPInst, prerequisite installers,
// an earlier uninstaller): the starter's own, but with the machine's search path, the Windows
// temp folder and the Windows folder in place of what the user's part of the environment
// (HKCU\Environment) may have set: a user-writable folder on the search path of a program that
// runs as an administrator would load that user's DLLs and programs.

#include <string>

namespace platform {

// `current`: the starter's environment block ("NAME=value" strings, each ended by a NUL, and a
// NUL after the last; null for none), in Windows' order (by name, without regard to case).
// `windows`: the Windows folder, without a trailing backslash. `machine_path`: the Path value of
// the machine's environment as stored (%SystemRoot% and %windir% are filled in; a folder that
// names any other variable is left out; empty: the Windows folder's defaults). The result is a
// block of the same form and order.
std::wstring StartEnvironment(const wchar_t* current, const std::wstring& windows,
                              const std::wstring& machine_path);

}  // namespace platform
