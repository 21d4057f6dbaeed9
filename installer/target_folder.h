#pragma once

// Rules for the install folder, as free functions over the platform.

#include <string>

#include "platform/platform.h"

namespace installer {

// `path` with a backslash appended when it does not already end in one; empty stays empty.
std::wstring WithTrailingBackslash(std::wstring path);

// Program Files + "\Nuvaro\Nuvaro_Driver\"; empty when Program Files cannot be found.
std::wstring DefaultTargetFolder(platform::Platform& platform);

// The target folder after the folder chooser returned `chosen` (empty when cancelled): unchanged
// when nothing or the current folder was chosen; the chosen folder when it is empty (listed,
// nothing but dot names); otherwise the chosen folder + "Nuvaro_Driver\", so the installation never
// mixes with other files.
std::wstring ChooseTargetFolder(platform::Platform& platform, const std::wstring& current,
                                const std::wstring& chosen);

}  // namespace installer
