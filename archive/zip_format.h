#pragma once

// The byte layout of a ZIP archive and the pure conversions the reader applies to it: little-endian
// fields, DOS and Unix times to FILETIME, external attributes to Windows attribute bits, and the
// walk over a local extra field.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace zipformat {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;    // "PK" 3 4
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;  // "PK" 1 2
constexpr uint32_t kEndRecordSignature = 0x06054b50;      // "PK" 5 6
constexpr uint32_t kZip64EndSignature = 0x06064b50;       // "PK" 6 6
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;   // "PK" 6 7

constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kZip64EndSize = 56;  // without its extensible data
constexpr uint32_t kZip64LocatorSize = 20;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8Name = 0x0800;  // the stored name is UTF-8, not the ANSI code page

constexpr uint16_t kExtendedTimestampTag = 0x5455;  // "UT"
constexpr uint16_t kZip64Tag = 0x0001;
constexpr uint16_t kUnicodePathTag = 0x7075;  // "up": a UTF-8 name beside the stored one

// High byte of "version made by": the systems whose tools store names in UTF-8 unflagged.
constexpr uint8_t kMadeOnUnix = 3;
constexpr uint8_t kMadeOnMac = 19;

// A classic field that says "see the Zip64 record".
constexpr uint16_t kSaturated16 = 0xFFFF;
constexpr uint32_t kSaturated32 = 0xFFFFFFFF;

inline uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Read64(const uint8_t* p) {
    return Read32(p) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
}

// The Zip64 end record (kZip64EndSize bytes from its signature on).
struct Zip64End {
    uint32_t signature = 0;
    uint32_t disk_number = 0;
    uint32_t directory_disk = 0;
    uint64_t entries_on_disk = 0;
    uint64_t entries_total = 0;
    uint64_t directory_size = 0;
    uint64_t directory_offset = 0;
};
Zip64End ParseZip64End(const uint8_t* p);

// The values of a Zip64 block in the format's order: uncompressed size, compressed size, local
// header offset. Only those marked in `wanted` are present, one after the other; they replace
// the matching values. False when the extra field has no whole Zip64 block, or one too short
// for what is wanted.
bool ReadZip64Values(const uint8_t* extra, size_t length, const bool wanted[3], uint64_t values[3]);

// The UTF-8 name of a Unicode Path block (version 1) whose CRC-32 is that of `stored`; false
// when there is none, or it belongs to another name.
bool UnicodePathName(const uint8_t* extra, size_t length, const std::string& stored,
                     std::string* utf8);

// The end-of-central-directory record.
struct EndRecord {
    uint16_t disk_number = 0;
    uint16_t directory_disk = 0;
    uint16_t entries_on_disk = 0;
    uint16_t entries_total = 0;
    uint32_t directory_size = 0;
    uint32_t directory_offset = 0;
    uint16_t comment_length = 0;
};
EndRecord ParseEndRecord(const uint8_t* p);  // kEndRecordSize bytes from the signature on

// A central directory entry's fixed part.
struct CentralHeader {
    uint32_t signature = 0;
    uint16_t version_made_by = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t dos_time = 0;
    uint16_t dos_date = 0;
    uint32_t crc = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint16_t name_length = 0;
    uint16_t extra_length = 0;
    uint16_t comment_length = 0;
    uint32_t external_attributes = 0;
    uint32_t local_header_offset = 0;

    // Bytes of the whole entry: fixed part, name, extra field and comment.
    uint32_t EntrySize() const {
        return kCentralHeaderSize + name_length + extra_length + comment_length;
    }
};
CentralHeader ParseCentralHeader(const uint8_t* p);  // kCentralHeaderSize bytes

// A local header's fixed part.
struct LocalHeader {
    uint32_t signature = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint16_t name_length = 0;
    uint16_t extra_length = 0;
};
LocalHeader ParseLocalHeader(const uint8_t* p);  // kLocalHeaderSize bytes

// What a directory entry says of its member once its Zip64 block is read: the values that the
// fixed fields saturate come from the block.
struct MemberPlace {
    uint64_t uncompressed_size = 0;
    uint64_t compressed_size = 0;
    uint64_t local_header_offset = 0;
};
// False when a saturated value is missing from the entry's extra field.
bool ResolveMemberPlace(const CentralHeader& central, const uint8_t* extra, size_t extra_length,
                        MemberPlace* place);

// True when the local header agrees with its directory entry: its signature, the same method,
// the same name length, and the same CRC and sizes (`place`) unless a data descriptor defers
// them. Sizes that a local header saturates are taken from the Zip64 block of its `extra` field.
bool LocalHeaderMatches(const LocalHeader& local, const CentralHeader& central,
                        const MemberPlace& place, const uint8_t* extra = nullptr,
                        size_t extra_length = 0);

// DosDateTimeToFileTime without a time-zone: the DOS fields read as a calendar time. False (and
// *time untouched) when the fields name no valid date and time.
bool DosDateTimeToFileTime(uint16_t dos_date, uint16_t dos_time, platform::FileTime* time);

// Seconds since 1970-01-01 UTC as a FILETIME.
platform::FileTime UnixTimeToFileTime(int32_t seconds);

// Windows attribute bits for a member's external attributes (Unix mode in the high 16 bits, DOS
// attributes in the low byte).
uint32_t AttributesFromExternal(uint32_t external);

// The times a member carries: the DOS time for all three, each replaced by the matching time of
// the first "UT" block of the local extra field when that block holds it.
platform::FileTimes MemberTimes(uint16_t dos_date, uint16_t dos_time, const uint8_t* local_extra,
                                size_t extra_length);

}  // namespace zipformat
