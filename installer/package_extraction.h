#pragma once

// Helpers of the package extraction that stand on their own.

#include <string>

namespace installer {

// True when a member name, put behind the target folder, stays inside it: not empty, not
// absolute, no drive or stream colon, no ".." component ('/' and '\' both separate).
bool IsContainedMemberName(const std::wstring& name);

}  // namespace installer
