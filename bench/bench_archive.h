#pragma once

// The benchmark's stand-in for the driver package: about 22 MB of packed members of the kinds the
// real package carries (INF-like text, SYS/DLL-like binaries, stored incompressible files).

#include <cstdint>
#include <string>

namespace bench {

struct GeneratedArchive {
    std::string bytes;
    uint64_t uncompressed = 0;  // bytes the members extract to
    int members = 0;
};

GeneratedArchive MakePackageLikeArchive();

}  // namespace bench
