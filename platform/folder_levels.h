#pragma once

// The folders a path leads through, from its drive root (or network share) down.

#include <string>
#include <vector>

namespace platform {

// Every folder from the root of `folder` down to `folder` itself, each without a trailing
// separator but the drive root's: "C:\a\b\" gives "C:\", "C:\a", "C:\a\b";
// "\\server\share\a" gives "\\server\share", "\\server\share\a". Empty for a path with no
// drive or share root.
std::vector<std::wstring> FolderLevels(const std::wstring& folder);

}  // namespace platform
