#pragma once

// The ZIP reader that extracts the driver package and reads the skin archives. Platform-neutral:
// files go through the platform an archive is opened with, member names through its ANSI code
// page unless the entry says otherwise (see DecodeMemberName).

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace archive {

// Result codes of the reader.
using ZipResult = uint32_t;
constexpr ZipResult kZipOk = 0;
constexpr ZipResult kZipCannotOpen = 0x200;         // archive or output file cannot be opened
constexpr ZipResult kZipDataError = 0x400;          // member data cannot be read/inflated/written
constexpr ZipResult kZipNotFound = 0x500;           // no member has the name
constexpr ZipResult kZipMoreData = 0x600;           // memory extraction produced data, member open
constexpr ZipResult kZipBadMember = 0x700;          // damaged entry: header mismatch, bad name
constexpr ZipResult kZipReadError = 0x800;          // reading the archive failed
constexpr ZipResult kZipEncrypted = 0x900;          // the member is encrypted: never read
constexpr ZipResult kZipUnsupportedMethod = 0xA00;  // compressed neither stored nor deflate
constexpr ZipResult kZipTooLarge = 0xB00;           // sizes past what 32 bits hold
constexpr ZipResult kZipBadArgument = 0x10000;      // no handle, index out of range, bad kind
constexpr ZipResult kZipInflateError = 0x5000000;   // decompression failed (memory extraction)

// Source and destination kinds.
constexpr int kZipFile = 2;    // a file name
constexpr int kZipMemory = 3;  // a memory block and its length

constexpr int kZipMaxName = 260;

// One member as the directory and its local header describe it.
struct ZipMemberInfo {
    int32_t index = 0;               // position in the directory; member count for index -1
    wchar_t name[kZipMaxName] = {};  // stored name as text (UTF-8 or the ANSI code page)
    uint32_t attributes = 0;         // Windows file-attribute bits
    platform::FileTime access_time = 0;
    platform::FileTime creation_time = 0;
    platform::FileTime modification_time = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
};

struct ZipArchive;  // opaque handle

// Opens an archive: kind kZipFile with `source` a NUL-terminated wchar_t path (length ignored),
// kind kZipMemory with `source` a block of `length` bytes used in place. Null when it fails;
// *result (when given) then says why (kZipCannotOpen, kZipReadError when no end record is found
// within 64 KiB of the end, kZipBadMember for a spanned archive or a directory outside it). The
// current folder at this moment becomes the root folder of relative extractions. Files, folders
// and the ANSI code page of member names are those of `platform`, which must outlive the archive.
ZipArchive* OpenZipArchive(platform::Platform& platform, const void* source, uint32_t length,
                           int kind, ZipResult* result = nullptr);
// Index -1 puts the member count into info->index; 0..count-1 describes that member. A member
// that is encrypted (kZipEncrypted) or compressed with another method than stored or deflate
// (kZipUnsupportedMethod) is described all the same and never read; one whose sizes need more
// than 32 bits is refused (kZipTooLarge).
ZipResult GetZipMember(ZipArchive* archive, int index, ZipMemberInfo* info);
// Looks a member up by name ('\' matches '/'); *index is -1 when not found.
ZipResult FindZipMember(ZipArchive* archive, const wchar_t* name, bool ignore_case, int* index,
                        ZipMemberInfo* info);
// Extracts a member. Kind kZipFile: into the file named by `destination` (a wchar_t path; a
// relative one, and the folders it names, lie under the root folder), created as a new file with
// the member's attributes and given its times (anything already at that name, a link too, fails
// it with kZipCannotOpen and stays as it is); a folder member instead creates its own folders under
// the root. Kind kZipMemory: the next at most `length` bytes into the block, kZipMoreData while a
// call produced data, kZipOk from the call that finds nothing left. Data whose CRC or size differs
// from the directory's fails (kZipDataError to a file, kZipInflateError to memory), and no more
// than the declared size is ever produced.
ZipResult ReadZipMember(ZipArchive* archive, int index, void* destination, uint32_t length,
                        int kind);
ZipResult CloseZipArchive(ZipArchive* archive);

// Closes an archive when it goes out of scope.
struct ZipArchiveCloser {
    void operator()(ZipArchive* archive) const { CloseZipArchive(archive); }
};
using UniqueZipArchive = std::unique_ptr<ZipArchive, ZipArchiveCloser>;

}  // namespace archive
