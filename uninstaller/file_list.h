#pragma once

// Reading the installer's file list and deciding which of its paths the uninstaller may delete.

#include <cstdint>
#include <string>
#include <vector>

namespace uninstaller {

// The entries of a file list: consecutive UTF-16LE strings, each ended by a 16-bit zero, up to the
// first empty one or the end of the data. An odd final byte and a last string whose terminator is
// missing (a cut-off file) are left out.
std::vector<std::wstring> ParseFileList(const std::vector<uint8_t>& bytes);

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
