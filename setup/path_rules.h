#pragma once

// Where the elevated programs may write, delete and start: which paths and names stay inside an
// install folder (path_rules.cpp), and what the disk says about a path: links and held folders
// on the way to it, who may change it, whether a folder is empty, one spelling for comparisons
// (path_rules_on_disk.cpp).

#include <memory>
#include <string>

#include "platform/platform.h"

namespace setup {

// `path` without one trailing '\' or '/'; a drive root ("C:\") keeps its own.
std::wstring WithoutTrailingSeparator(std::wstring path);

// True when the path names a file or folder; two independent questions (its attributes, a search
// for it), so that one call that fails cannot make a path that is there look gone.
bool PathExists(platform::Platform& platform, const std::wstring& path);

// Holds the folders on the way to `path`, from the drive root down to the folder that holds it,
// or to `path` itself when it ends in a separator: while the hold lives none of them can be
// renamed or replaced by a link (see Platform::HoldFolders). Null when one of them is not proven
// a plain folder: *link then names it, or is empty when that name is simply not there (and so
// nothing below it is either).
std::unique_ptr<platform::FolderHold> HoldFoldersOn(platform::Platform& platform,
                                                    const std::wstring& path, std::wstring* link);

// True when the item at `path` is itself a link (symbolic link, junction, mount point), or is
// there but its attributes cannot be read, so that it may be one.
bool IsLinkItself(platform::Platform& platform, const std::wstring& path);

// True when `program` may be started: it and its folder are no links and only administrators can
// change them (owned by Administrators or SYSTEM, writable by no one else). Otherwise false,
// with what failed in *why.
bool IsSafeToStart(platform::Platform& platform, const std::wstring& program, std::wstring* why);

// True when `folder` (ending in a backslash) does not exist, or can be listed and holds nothing
// but its own "." and ".." entries. A folder that is there but cannot be listed is not known to be
// empty: deleting it, or installing into it as a new one, could take along what it holds.
bool IsFolderEmpty(platform::Platform& platform, const std::wstring& folder);

// The spelling Windows resolves a path to: '\' as the separator, short (8.3) names of existing
// items spelt long, trailing dots and blanks of each name dropped. A trailing separator stays.
std::wstring CanonicalPath(platform::Platform& platform, const std::wstring& path);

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

// True when a package member's name, put behind the target folder, stays inside it: not empty,
// not absolute, no drive or stream colon, no ".." component ('/' and '\' both separate).
bool IsContainedMemberName(const std::wstring& name);

}  // namespace setup
