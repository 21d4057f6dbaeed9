#pragma once

// Which of the file list's paths the uninstaller may delete, and in which install folders.

#include <string>

namespace uninstaller {

// True for "X:\..." and "\\server\share\..." paths.
bool IsAbsolutePath(const std::wstring& path);

// True for "X:\" and "\\server\share\": folders that are never deleted.
bool IsRootFolder(const std::wstring& path);

// True for a folder the uninstaller may delete in: absolute, ending in a backslash, without
// "." or ".." components. A drive root qualifies; deleting the root itself is up to the caller.
bool IsUsableInstallFolder(const std::wstring& folder);

// True for an absolute path whose names are all plain (as IsPathInsideFolder requires), with
// an optional trailing separator.
bool IsPlainAbsolutePath(const std::wstring& path);

// True when a listed path names an item strictly inside `folder` (a usable install folder): it
// begins with the folder (letter case aside) and the rest is one or more non-empty components
// separated by '/' or '\', none of them "." or "..", optionally ended by one separator.
bool IsPathInsideFolder(const std::wstring& folder, const std::wstring& path);

}  // namespace uninstaller
