#pragma once

// Helpers of the package extraction that stand on their own.

#include <cstdint>
#include <string>
#include <vector>

namespace installer {

// True when a member name, put behind the target folder, stays inside it: not empty, not
// absolute, no drive or stream colon, no ".." component ('/' and '\' both separate).
bool IsContainedMemberName(const std::wstring& name);

// One line of "SeupFileList.Data": the path as UTF-16LE followed by a UTF-16 NUL.
std::vector<uint8_t> FileListEntry(const std::wstring& path);

}  // namespace installer
