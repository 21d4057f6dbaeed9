/*
 * Turns the raw bytes of ZIP records into structs and converts their fields, without reading any
 * file itself. Headers are read at fixed little-endian offsets. The Zip64, Unicode Path and "UT"
 * blocks are found in extra fields by one shared walk. DOS and Unix times become FILETIME ticks
 * counted from 1601, with no time-zone shift. ResolveMemberPlace settles a directory entry's sizes
 * and offset, and LocalHeaderMatches then checks a local header against those settled values.
 */
#include "archive/zip_format.h"

#include <zlib.h>

#include <algorithm>

namespace zipformat {
namespace {

// A FILETIME counts 100-nanosecond ticks, so one second is ten million of them.
constexpr uint64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 11644473600LL;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1601-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysSince1601(int year, int month, int day) {
    int64_t y = year - 1601;
    // Leap days are counted over the years 1601..year-1. For 1970-01-01, y = 369 gives 134685 + 92
    // - 3 + 0 = 134774 days, which is exactly kUnixEpochSeconds / 86400.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    // Each month before the given one is added using the given year's leap status, so February
    // counts 29 days in a leap year.
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

// The block `tag` of an extra field: its data, and its size cut to what the field holds (*whole
// false when the block claims more). False when there is none before the blocks run out, or
// before one that claims more than the field holds.
bool FindExtraBlock(const uint8_t* extra, size_t length, uint16_t tag, const uint8_t** data,
                    size_t* size, bool* whole) {
    size_t at = 0;
    // `at` only advances past a block whose claimed size fits, so it never passes `length` and
    // `length - at` cannot wrap. A null field finds nothing.
    while (extra && length - at >= 4) {
        const uint16_t block_tag = Read16(extra + at);
        const size_t claimed = Read16(extra + at + 2);
        at += 4;
        const size_t available = length - at;
        if (block_tag == tag) {
            *data = extra + at;
            *size = claimed < available ? claimed : available;
            *whole = claimed <= available;
            return true;
        }
        // The walk stops at a block that overruns the field, because no next tag position can be
        // trusted after it.
        if (claimed > available)
            return false;
        at += claimed;
    }
    return false;
}

}  // namespace

EndRecord ParseEndRecord(const uint8_t* p) {
    EndRecord r;
    r.disk_number = Read16(p + 4);
    r.directory_disk = Read16(p + 6);
    r.entries_on_disk = Read16(p + 8);
    r.entries_total = Read16(p + 10);
    r.directory_size = Read32(p + 12);
    r.directory_offset = Read32(p + 16);
    r.comment_length = Read16(p + 20);
    return r;
}

Zip64End ParseZip64End(const uint8_t* p) {
    Zip64End r;
    // Offsets 4..15 hold the record's own size and version fields, which are not kept.
    r.signature = Read32(p);
    r.disk_number = Read32(p + 16);
    r.directory_disk = Read32(p + 20);
    r.entries_on_disk = Read64(p + 24);
    r.entries_total = Read64(p + 32);
    r.directory_size = Read64(p + 40);
    r.directory_offset = Read64(p + 48);
    return r;
}

bool ReadZip64Values(const uint8_t* extra, size_t length, const bool wanted[3],
                     uint64_t values[3]) {
    const uint8_t* block = nullptr;
    size_t size = 0;
    bool whole = false;
    if (!FindExtraBlock(extra, length, kZip64Tag, &block, &size, &whole) || !whole)
        return false;
    // The values are gathered in a copy, so a failed read leaves `values` untouched.
    // LocalHeaderMatches relies on this for its second attempt.
    uint64_t found[3] = {values[0], values[1], values[2]};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i])
            continue;
        // Wanted values are packed in order. With wanted {false, true, true}, the compressed size
        // comes from bytes 0..7 and the offset from bytes 8..15, so 16 bytes are needed.
        if (size - at < 8)
            return false;
        found[i] = Read64(block + at);
        at += 8;
    }
    std::copy(found, found + 3, values);
    return true;
}

bool UnicodePathName(const uint8_t* extra, size_t length, const std::string& stored,
                     std::string* utf8) {
    constexpr uint8_t kVersion = 1;
    const uint8_t* block = nullptr;
    size_t size = 0;
    bool whole = false;
    if (!FindExtraBlock(extra, length, kUnicodePathTag, &block, &size, &whole) || !whole ||
        size <= 5 || block[0] != kVersion) {
        return false;
    }
    const uint32_t stored_crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
    if (Read32(block + 1) != stored_crc)
        return false;  // written for a name that a later tool changed
    utf8->assign(reinterpret_cast<const char*>(block + 5), size - 5);
    return true;
}

CentralHeader ParseCentralHeader(const uint8_t* p) {
    CentralHeader h;
    h.signature = Read32(p);
    h.version_made_by = Read16(p + 4);
    h.flags = Read16(p + 8);
    h.method = Read16(p + 10);
    h.dos_time = Read16(p + 12);
    h.dos_date = Read16(p + 14);
    h.crc = Read32(p + 16);
    h.compressed_size = Read32(p + 20);
    h.uncompressed_size = Read32(p + 24);
    h.name_length = Read16(p + 28);
    h.extra_length = Read16(p + 30);
    h.comment_length = Read16(p + 32);
    h.external_attributes = Read32(p + 38);
    h.local_header_offset = Read32(p + 42);
    return h;
}

LocalHeader ParseLocalHeader(const uint8_t* p) {
    LocalHeader h;
    h.signature = Read32(p);
    h.flags = Read16(p + 6);
    h.method = Read16(p + 8);
    h.crc = Read32(p + 14);
    h.compressed_size = Read32(p + 18);
    h.uncompressed_size = Read32(p + 22);
    h.name_length = Read16(p + 26);
    h.extra_length = Read16(p + 28);
    return h;
}

bool ResolveMemberPlace(const CentralHeader& central, const uint8_t* extra, size_t extra_length,
                        MemberPlace* place) {
    uint64_t values[3] = {central.uncompressed_size, central.compressed_size,
                          central.local_header_offset};
    // Only saturated fields are looked up. If only the offset is 0xFFFFFFFF, the block's first 8
    // bytes are the offset, and both sizes keep their 32-bit values.
    const bool wanted[3] = {central.uncompressed_size == kSaturated32,
                            central.compressed_size == kSaturated32,
                            central.local_header_offset == kSaturated32};
    if ((wanted[0] || wanted[1] || wanted[2]) &&
        !ReadZip64Values(extra, extra_length, wanted, values)) {
        return false;
    }
    *place = MemberPlace{values[0], values[1], values[2]};
    return true;
}

bool LocalHeaderMatches(const LocalHeader& local, const CentralHeader& central,
                        const MemberPlace& place, const uint8_t* extra, size_t extra_length) {
    if (local.signature != kLocalHeaderSignature)
        return false;
    if (local.method != central.method)
        return false;
    if (local.name_length != central.name_length)
        return false;
    // A data descriptor flag on either header skips the CRC and size comparison, since the local
    // header then need not carry those values.
    bool deferred = ((local.flags | central.flags) & kFlagDataDescriptor) != 0;
    if (deferred)
        return true;
    // A tool that wrote the header before it knew the sizes (a pipe) saturates them and gives
    // them in the Zip64 block, which in a local header holds both sizes; a block of one value
    // holds the one that is saturated.
    uint64_t values[3] = {local.uncompressed_size, local.compressed_size, 0};
    bool wanted[3] = {local.uncompressed_size == kSaturated32,
                      local.compressed_size == kSaturated32, false};
    if (wanted[0] || wanted[1]) {
        const bool both[3] = {true, true, false};
        // Both sizes are tried first, then only the saturated ones. For example, if only the
        // compressed size is saturated and the block holds 8 bytes, the first try fails and leaves
        // the values as they were, and the second reads the compressed size from bytes 0..7.
        if (!ReadZip64Values(extra, extra_length, both, values) &&
            !ReadZip64Values(extra, extra_length, wanted, values)) {
            return false;
        }
    }
    return local.crc == central.crc && values[0] == place.uncompressed_size &&
           values[1] == place.compressed_size;
}

bool DosDateTimeToFileTime(uint16_t dos_date, uint16_t dos_time, platform::FileTime* time) {
    // Example: date 0x5021 gives day 1, month 1 and year 1980 + 40 = 2020, and time 0x6000 gives
    // hour 12, so the result is 2020-01-01 12:00:00.
    int day = dos_date & 0x1F;
    int month = (dos_date >> 5) & 0x0F;
    int year = 1980 + (dos_date >> 9);
    // DOS stores seconds halved; the largest field value, 0x1F, gives 62 and is rejected below.
    int second = (dos_time & 0x1F) * 2;
    int minute = (dos_time >> 5) & 0x3F;
    int hour = dos_time >> 11;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    int64_t seconds = DaysSince1601(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    *time = static_cast<platform::FileTime>(seconds) * kTicksPerSecond;
    return true;
}

platform::FileTime UnixTimeToFileTime(int32_t seconds) {
    // Shifting by the epoch offset makes Unix second 0 land 11644473600 seconds after 1601.
    return static_cast<platform::FileTime>(seconds + kUnixEpochSeconds) * kTicksPerSecond;
}

uint32_t AttributesFromExternal(uint32_t external) {
    constexpr uint32_t kUnixDirectory = 0x40000000;
    constexpr uint32_t kUnixOwnerWrite = 0x00800000;
    constexpr uint32_t kDosReadOnly = 0x01, kDosHidden = 0x02, kDosSystem = 0x04;
    constexpr uint32_t kDosDirectory = 0x10, kDosArchive = 0x20;

    uint32_t attributes = platform::kAttrNormal;
    // Either the Unix directory type or the DOS directory bit marks a folder.
    if (external & (kUnixDirectory | kDosDirectory))
        attributes |= platform::kAttrDirectory;
    if (external & kDosArchive)
        attributes |= platform::kAttrArchive;
    if (external & kDosHidden)
        attributes |= platform::kAttrHidden;
    if (external & kDosSystem)
        attributes |= platform::kAttrSystem;
    if (!(external & kUnixOwnerWrite) || (external & kDosReadOnly)) {
        attributes |= platform::kAttrReadOnly;
    }
    return attributes;
}

platform::FileTimes MemberTimes(uint16_t dos_date, uint16_t dos_time, const uint8_t* local_extra,
                                size_t extra_length) {
    platform::FileTime dos = 0;
    // The result is ignored, so an invalid DOS date leaves all three times at 0 unless the "UT"
    // block replaces them.
    DosDateTimeToFileTime(dos_date, dos_time, &dos);
    platform::FileTimes times{dos, dos, dos};

    const uint8_t* block = nullptr;
    size_t size = 0;
    bool whole = false;
    // A truncated "UT" block is still used; only the times that fit are read.
    if (!FindExtraBlock(local_extra, extra_length, kExtendedTimestampTag, &block, &size, &whole) ||
        size == 0) {
        return times;
    }
    // The flag byte, then the times it announces, each only when the block holds it.
    const uint8_t present = block[0];
    size_t at = 1;
    // Flag bit 0 announces the modification time, bit 1 the access time and bit 2 the creation
    // time, stored in that order.
    platform::FileTime* targets[3] = {&times.write, &times.access, &times.creation};
    for (int bit = 0; bit < 3; ++bit) {
        if (!(present & (1 << bit)))
            continue;
        // Example: with flags 0x07 and a 9-byte block, the write and access times are read and the
        // creation time keeps the DOS value.
        if (size - at < 4)
            break;
        *targets[bit] = UnixTimeToFileTime(static_cast<int32_t>(Read32(block + at)));
        at += 4;
    }
    return times;
}

}  // namespace zipformat
