#pragma once

// Stands in for the archive reader while it is not part of the build: an "archive" is a token
// whose members were registered in this process.

#include <string>
#include <utility>
#include <vector>

namespace fake_zip {

// The bytes of an archive with these (name, data) members.
std::string Register(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace fake_zip
