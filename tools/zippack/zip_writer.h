#pragma once

// Writes ZIP archives byte for byte the same on every run: the build's packer for the skins and
// the driver package, and the tests' source of archives with exactly the features they need.

#include <cstdint>
#include <string>
#include <vector>

namespace zippack {

constexpr uint32_t kDosDirectory = 0x10;
constexpr uint32_t kDosArchive = 0x20;

// 2015-08-04 00:00:00, the package's fixed time stamp, as DOS date and time.
constexpr uint16_t kFixedDosDate = ((2015 - 1980) << 9) | (8 << 5) | 4;
constexpr uint16_t kFixedDosTime = 0;

struct Entry {
    std::string name;     // stored bytes of the name; '/' separates, folders end in '/'
    std::string data;     // file contents; empty for folders
    bool deflate = true;  // deflate (method 8) or store (method 0); folders are stored
    uint16_t dos_date = kFixedDosDate;
    uint16_t dos_time = kFixedDosTime;
    // "Version made by" high byte: 0 = MS-DOS/FAT (as archives made on Windows), 3 = Unix.
    uint8_t made_by_system = 0;
    // External attributes as stored (DOS bits in the low byte, Unix mode in the high 16 bits).
    // Default: kDosDirectory for folders, kDosArchive for files.
    uint32_t external_attributes = 0xFFFFFFFF;
    std::string local_extra;    // extra field of the local header (e.g. "UT" or NTFS blocks)
    std::string central_extra;  // extra field of the central directory entry
    uint16_t flags = 0;         // general-purpose bits; bit 3 writes a data descriptor
};

// The whole archive: local headers and data in entry order, the central directory, the end
// record with `comment`.
std::string WriteZip(const std::vector<Entry>& entries, const std::string& comment = {});

// Entries for every folder and file below `root` (relative names with '/', `prefix` put in
// front), each folder before its contents, siblings in byte order of their names. A name that is
// not ASCII is stored in UTF-8 with the UTF-8 flag (bit 11); one that is not UTF-8 is refused.
// Entries for the folder levels of `prefix` (when it names folders, e.g. "Orbel/") come first.
std::vector<Entry> EntriesFromFolder(const std::string& root, const std::string& prefix = {});

// Adds a file entry named `name` with `data` in its sorted place, with folder entries for any of
// its folders not yet present; an entry of the same name is replaced.
void AddFileEntry(std::vector<Entry>* entries, const std::string& name, const std::string& data);

// True when `a` comes before `b` in a packed archive: names compared folder level by folder level
// in byte order, a folder before everything inside it.
bool PackedBefore(const std::string& a, const std::string& b);

}  // namespace zippack
