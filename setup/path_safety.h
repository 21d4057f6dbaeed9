#pragma once

// What keeps the elevated programs' file work inside their install folder: links found on the
// way to a path, and one spelling of a path for comparisons.

#include <string>

#include "platform/platform.h"

namespace setup {

// True when `path` (at or below `folder`, which ends in a backslash) leads through a reparse
// point (symbolic link, junction, mount point): a folder above `folder` up from the drive root,
// the folder itself, a folder between it and the item, or the item itself; also through a name
// that exists but whose attributes cannot be read. The first such name, without a trailing
// separator, in *link. A name that does not exist ends the walk.
bool PassesThroughLink(platform::Platform& platform, const std::wstring& folder,
                       const std::wstring& path, std::wstring* link);

// True when `folder` (ending in a backslash) does not exist, or can be listed and holds nothing
// but its own "." and ".." entries. A folder that is there but cannot be listed is not known to be
// empty: deleting it, or installing into it as a new one, could take along what it holds.
bool IsFolderEmpty(platform::Platform& platform, const std::wstring& folder);

// The spelling Windows resolves a path to: '\' as the separator, short (8.3) names of existing
// items spelt long, trailing dots and blanks of each name dropped. A trailing separator stays.
std::wstring CanonicalPath(platform::Platform& platform, const std::wstring& path);

}  // namespace setup
