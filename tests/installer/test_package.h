#pragma once

// Driver packages for the installer's tests: archive bytes with exactly the members a test needs,
// and the small package that a complete installation runs from.

#include <cstdint>
#include <string>
#include <vector>

namespace installer_test {

struct Member {
    std::string name;  // stored name; folders end in '/'
    std::string data;
    uint32_t external_attributes = 0xFFFFFFFF;  // as stored; default: DOS folder or archive bit
};

// A ZIP archive of the members in this order, as an archive made on Windows (files come out
// read-only).
std::string PackageBytes(const std::vector<Member>& members);

// A package with everything the installation starts: both DPInst programs, one driver folder
// per group and processor, the prerequisite installers, the .reg file and the uninstaller.
std::vector<Member> SmallPackage();

}  // namespace installer_test
