#pragma once

// The shell's folder chooser for the install folder.

#include <string>

#include "platform/win32_api.h"

namespace installer {

// Runs SHBrowseForFolderW owned by `owner`, opening on `preselected`. Returns the chosen folder
// ending in a backslash, or the empty string when the user cancelled.
std::wstring BrowseForInstallFolder(HWND owner, const std::wstring& preselected);

}  // namespace installer
