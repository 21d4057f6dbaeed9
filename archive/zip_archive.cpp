/*
 * Reads a ZIP archive held in a file or in memory and extracts its members to files or to caller
 * buffers. OpenZipArchive locates the end record, and a Zip64 end record when one is named, to
 * learn the directory's place, its entry count and any prefix before the archive. Entries are
 * reached by walking a cursor through the directory, since each entry has its own length.
 * LoadMember checks the local header of the entry under the cursor, turns it into a MemberEntry
 * and caches the last one. Extraction feeds that entry to the archive's single MemberReader.
 */
#include "archive/zip_archive.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archive/member_name.h"
#include "archive/member_reader.h"
#include "archive/zip_format.h"
#include "archive/zip_source.h"

namespace archive {

namespace {

// Each block read is 1028 bytes and consecutive blocks start 1024 bytes apart, so the 4 bytes they
// share catch a signature that straddles two blocks.
constexpr uint32_t kSearchBlock = 1028;
// The backward search never looks further than this many bytes from the end.
constexpr uint64_t kSearchLimit = 65535;
constexpr size_t kMaxFindName = 256;  // names this long or longer are never found

// One member as far as the reader knows it: the public record and where its data lies.
struct MemberEntry {
    ZipMemberInfo info;
    // The name bytes exactly as the directory holds them, before any decoding.
    std::string stored_name;
    MemberData data;
};

}  // namespace

// All state behind one open-archive handle; it owns its source, and CloseZipArchive deletes it.
struct ZipArchive {
    ZipArchive(platform::Platform& p, std::unique_ptr<ZipSource> s)
        : platform(p), source(std::move(s)) {}

    platform::Platform& platform;  // files, folders and the ANSI code page
    std::unique_ptr<ZipSource> source;
    std::wstring root;  // current folder at open time, ending in a backslash
    int32_t count = 0;
    uint64_t directory_offset = 0;
    uint64_t directory_end = 0;  // where the end record (or the Zip64 end record) starts
    // Bytes before the archive (a self-extractor's stub) that its offsets do not count.
    uint64_t prefix = 0;
    // The directory position: the entry the walk stands on and its offset.
    int32_t cursor_index = 0;
    uint64_t cursor_offset = 0;
    // The member open for reading to memory, or -1.
    int32_t open_index = -1;
    MemberEntry open_entry;
    // One reader serves both extraction paths; file extraction first closes any member open for
    // memory reads.
    MemberReader reader;
    // The last record produced, or -1.
    int32_t cached_index = -1;
    // A copy of the last entry LoadMember built, kept even when that member is refused, so a
    // lookup followed by a read of the same index skips the walk.
    MemberEntry cached;
    std::vector<uint8_t> output;  // pieces on their way into an output file
};

namespace {

// Finds the end record backwards from the end, in overlapping blocks, at most 64 KiB back.
bool FindEndRecord(ZipSource& source, uint64_t* position) {
    // Scans each block from its last possible signature position down to 0, so the signature
    // nearest the end wins. With size 3000, the first block covers 1972..2999, the next 948..1975,
    // and the last 0..1027 once back reaches 3000.
    uint64_t size = source.size();
    uint64_t max_back = std::min(kSearchLimit, size);
    uint8_t block[kSearchBlock];
    uint64_t back = 4;
    while (back < max_back) {
        back = std::min<uint64_t>(back + kSearchBlock - 4, max_back);
        uint64_t start = size - back;
        uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(kSearchBlock, size - start));
        if (!source.ReadAt(start, block, length))
            return false;
        for (uint32_t i = length - 3; i-- > 0;) {
            if (zipformat::Read32(block + i) != zipformat::kEndRecordSignature)
                continue;
            uint64_t found = start + i;
            // A signature too close to the end to be followed by a full fixed record is skipped,
            // and the search goes on toward the start.
            if (size - found >= zipformat::kEndRecordSize) {
                *position = found;
                return true;
            }
        }
    }
    // Reached when no usable signature lies within the limit; sources of 4 bytes or fewer are
    // never searched.
    return false;
}

bool HasSignatureAt(ZipSource& source, uint64_t at, uint32_t signature) {
    uint8_t bytes[4];
    return source.ReadAt(at, bytes, sizeof bytes) && zipformat::Read32(bytes) == signature;
}

// The directory as the end records describe it: its entry count, size and offset, and where it
// ends.
struct DirectoryPlace {
    uint64_t entries = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Where the directory must end: the start of the Zip64 end record when one is used, else the
    // start of the classic end record.
    uint64_t end = 0;
    // Bytes before the archive's own offset 0, found by ReadZip64End or ReadEndRecord.
    uint64_t prefix = 0;
};

// The Zip64 end record that the locator before the end record at `position` names, when there
// is one; the classic record's fields must agree with it where they are not saturated.
ZipResult ReadZip64End(ZipSource& source, uint64_t position, const zipformat::EndRecord& end,
                       DirectoryPlace* place) {
    // Without room for a locator and a Zip64 record before the end record, or without a locator
    // signature, the classic values stand and `place` is left unchanged.
    if (position < zipformat::kZip64LocatorSize + zipformat::kZip64EndSize)
        return kZipOk;
    const uint64_t locator_at = position - zipformat::kZip64LocatorSize;
    uint8_t locator[zipformat::kZip64LocatorSize];
    if (!source.ReadAt(locator_at, locator, sizeof locator) ||
        zipformat::Read32(locator) != zipformat::kZip64LocatorSignature) {
        return kZipOk;
    }
    // Where the locator says, or right before it when a prefix shifted everything.
    uint64_t record_at = zipformat::Read64(locator + 8);
    const uint64_t adjacent = locator_at - zipformat::kZip64EndSize;
    if (!HasSignatureAt(source, record_at, zipformat::kZip64EndSignature)) {
        if (!HasSignatureAt(source, adjacent, zipformat::kZip64EndSignature))
            return kZipBadMember;
        // If the locator names 1000 but the record sits at 1200, right before the locator,
        // everything is shifted by a 200-byte prefix.
        place->prefix = adjacent - record_at;
        record_at = adjacent;
    }
    uint8_t bytes[zipformat::kZip64EndSize];
    // The record's fixed part must end at or before the locator.
    if (record_at + sizeof bytes > locator_at || !source.ReadAt(record_at, bytes, sizeof bytes))
        return kZipBadMember;
    const zipformat::Zip64End zip64 = zipformat::ParseZip64End(bytes);
    if (zip64.disk_number != 0 || zip64.directory_disk != 0 ||
        zip64.entries_on_disk != zip64.entries_total) {
        return kZipBadMember;
    }
    // A classic field matches when it holds the saturated value, meaning the real one is only in
    // the Zip64 record, or when it equals the Zip64 value.
    auto agrees = [](uint64_t classic, uint64_t saturated, uint64_t value) {
        return classic == saturated || classic == value;
    };
    if (!agrees(end.entries_total, zipformat::kSaturated16, zip64.entries_total) ||
        !agrees(end.directory_size, zipformat::kSaturated32, zip64.directory_size) ||
        !agrees(end.directory_offset, zipformat::kSaturated32, zip64.directory_offset)) {
        return kZipBadMember;  // never a subset of what the archive holds
    }
    // From here on, the Zip64 values replace the classic ones.
    place->entries = zip64.entries_total;
    place->size = zip64.directory_size;
    place->offset = zip64.directory_offset;
    place->end = record_at;
    return kZipOk;
}

ZipResult ReadEndRecord(ZipArchive* archive) {
    ZipSource& source = *archive->source;
    uint64_t position = 0;
    if (!FindEndRecord(source, &position))
        return kZipReadError;
    uint8_t bytes[zipformat::kEndRecordSize];
    if (!source.ReadAt(position, bytes, sizeof bytes))
        return kZipReadError;
    zipformat::EndRecord end = zipformat::ParseEndRecord(bytes);
    if (end.disk_number != 0 || end.directory_disk != 0 ||
        end.entries_on_disk != end.entries_total) {
        return kZipBadMember;  // spanned and split archives are not read
    }
    // Starts from the classic record's values with no prefix; ReadZip64End may replace them.
    DirectoryPlace place{end.entries_total, end.directory_size, end.directory_offset, position, 0};
    ZipResult result = ReadZip64End(source, position, end, &place);
    if (result != kZipOk)
        return result;
    // The count must fit the int32_t index type, and the directory cannot be larger than
    // everything before the end records.
    if (place.entries > static_cast<uint64_t>(INT32_MAX) || place.size > place.end)
        return kZipBadMember;
    // Offsets that do not count a prefix before the archive: the directory ends where the end
    // records begin, so it starts `size` bytes before.
    const uint64_t expected = place.end - place.size;
    // A prefix is inferred only when there are entries, no directory header lies where the offset
    // points, one does lie at the expected place, and that place is further on. For example, with
    // offset 5000, size 300 and end 5800, expected is 5500, so a header at 5500 gives a prefix of
    // 500.
    if (place.offset + place.prefix != expected && place.entries > 0 &&
        !HasSignatureAt(source, place.offset + place.prefix, zipformat::kCentralHeaderSignature) &&
        HasSignatureAt(source, expected, zipformat::kCentralHeaderSignature) &&
        expected > place.offset) {
        place.prefix = expected - place.offset;
    }
    // With the prefix applied, the directory must still fit before the end records.
    if (place.offset + place.prefix + place.size > place.end)
        return kZipBadMember;
    archive->count = static_cast<int32_t>(place.entries);
    archive->prefix = place.prefix;
    archive->directory_offset = place.offset + place.prefix;
    archive->directory_end = place.end;
    archive->cursor_index = 0;
    archive->cursor_offset = archive->directory_offset;
    return kZipOk;
}

// Reads the directory entry at the cursor: its fixed part and, when asked, its stored name and
// extra field.
ZipResult ReadCursorEntry(ZipArchive* archive, zipformat::CentralHeader* header, std::string* name,
                          std::vector<uint8_t>* extra = nullptr) {
    uint8_t bytes[zipformat::kCentralHeaderSize];
    uint64_t at = archive->cursor_offset;
    // The offset is clamped to the directory end so the subtraction cannot wrap; fewer bytes left
    // than a fixed header is a read error.
    if (archive->directory_end - std::min(at, archive->directory_end) < sizeof bytes ||
        !archive->source->ReadAt(at, bytes, sizeof bytes)) {
        return kZipReadError;
    }
    *header = zipformat::ParseCentralHeader(bytes);
    if (header->signature != zipformat::kCentralHeaderSignature)
        return kZipBadMember;
    // The whole entry, as EntrySize counts it, must end inside the directory before its name or
    // extra field is read.
    if (at + header->EntrySize() > archive->directory_end)
        return kZipReadError;
    at += sizeof bytes;
    if (name) {
        name->resize(header->name_length);
        if (!archive->source->ReadAt(at, &(*name)[0], header->name_length))
            return kZipReadError;
    }
    if (extra) {
        extra->resize(header->extra_length);
        if (!archive->source->ReadAt(at + header->name_length, extra->data(),
                                     header->extra_length)) {
            return kZipReadError;
        }
    }
    return kZipOk;
}

// Moves the cursor onto entry `index`, from the first entry when it lies behind.
ZipResult WalkTo(ZipArchive* archive, int32_t index) {
    // Entries differ in length, so the cursor moves forward only. A lower index restarts the walk
    // at the first entry, and each step reads just the fixed header.
    if (index < archive->cursor_index) {
        archive->cursor_index = 0;
        archive->cursor_offset = archive->directory_offset;
    }
    while (archive->cursor_index < index) {
        zipformat::CentralHeader header;
        ZipResult result = ReadCursorEntry(archive, &header, nullptr);
        if (result != kZipOk)
            return result;
        archive->cursor_offset += header.EntrySize();
        ++archive->cursor_index;
    }
    return kZipOk;
}

bool EndsInSeparator(const std::string& name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// Whether a member is refused: what is encrypted, or compressed with a method the reader does not
// have, is never read.
ZipResult Readability(const MemberData& data) {
    // Encryption is tested first, so an encrypted member with an unknown method reports
    // kZipEncrypted.
    if (data.flags & zipformat::kFlagEncrypted)
        return kZipEncrypted;
    if (data.method != zipformat::kMethodStored && data.method != zipformat::kMethodDeflate)
        return kZipUnsupportedMethod;
    return kZipOk;
}

void FillName(const std::wstring& name, ZipMemberInfo* info) {
    // Longer names are cut to kZipMaxName - 1 characters so the terminator always fits.
    size_t length = std::min<size_t>(name.size(), kZipMaxName - 1);
    std::copy(name.begin(), name.begin() + length, info->name);
    info->name[length] = L'\0';
}

// Reads entry `index` from the directory, checks its local header and builds its record.
ZipResult LoadMember(ZipArchive* archive, int32_t index, MemberEntry* entry) {
    // A cache hit hands back a copy and recomputes only the refusal code.
    if (index == archive->cached_index) {
        *entry = archive->cached;
        return Readability(entry->data);
    }
    ZipResult result = WalkTo(archive, index);
    if (result != kZipOk)
        return result;
    zipformat::CentralHeader central;
    MemberEntry loaded;
    std::vector<uint8_t> central_extra;
    result = ReadCursorEntry(archive, &central, &loaded.stored_name, &central_extra);
    if (result != kZipOk)
        return result;
    std::wstring name;
    // A name that cannot be decoded makes the whole member unreadable.
    if (!DecodeMemberName(archive->platform, central, loaded.stored_name, central_extra.data(),
                          central_extra.size(), &name)) {
        return kZipBadMember;
    }
    zipformat::MemberPlace place;
    if (!zipformat::ResolveMemberPlace(central, central_extra.data(), central_extra.size(),
                                       &place)) {
        return kZipBadMember;
    }
    // Neither the record nor the 32-bit programs hold more; a member is never cut short.
    if (place.uncompressed_size > UINT32_MAX || place.compressed_size > UINT32_MAX)
        return kZipTooLarge;
    const uint64_t size = archive->source->size();
    // Checks that the local header offset plus the prefix stays within the source, without
    // computing a sum that could overflow.
    if (place.local_header_offset > size || archive->prefix > size - place.local_header_offset)
        return kZipReadError;

    uint8_t local_bytes[zipformat::kLocalHeaderSize];
    // Local header offsets do not count the prefix, so it is added here.
    uint64_t local_at = place.local_header_offset + archive->prefix;
    if (!archive->source->ReadAt(local_at, local_bytes, sizeof local_bytes))
        return kZipReadError;
    zipformat::LocalHeader local = zipformat::ParseLocalHeader(local_bytes);
    if (local.signature != zipformat::kLocalHeaderSignature)
        return kZipBadMember;

    uint64_t extra_at = local_at + zipformat::kLocalHeaderSize + local.name_length;
    std::vector<uint8_t> extra;
    // The extra field is sized only when it fits in the source; otherwise the size check below
    // fails it as a read error, while an empty extra field passes.
    if (extra_at + local.extra_length <= size)
        extra.resize(local.extra_length);
    if (extra.size() != local.extra_length ||
        !archive->source->ReadAt(extra_at, extra.data(), local.extra_length)) {
        return kZipReadError;
    }
    // The local header must agree with the directory entry, as LocalHeaderMatches judges it,
    // before its data position is used.
    if (!zipformat::LocalHeaderMatches(local, central, place, extra.data(), extra.size()))
        return kZipBadMember;
    uint64_t data_at = extra_at + local.extra_length;
    if (data_at + place.compressed_size > size)
        return kZipBadMember;
    const auto compressed = static_cast<uint32_t>(place.compressed_size);
    const auto uncompressed = static_cast<uint32_t>(place.uncompressed_size);

    ZipMemberInfo& info = loaded.info;
    info.index = index;
    FillName(name, &info);
    info.attributes = zipformat::AttributesFromExternal(central.external_attributes);
    // A name that ends in a separator is a folder, whatever attributes the tool stored.
    if (EndsInSeparator(loaded.stored_name))
        info.attributes |= platform::kAttrDirectory;
    // Times come from the DOS date and time and from the local header's extra field, not the
    // directory's.
    platform::FileTimes times =
        zipformat::MemberTimes(central.dos_date, central.dos_time, extra.data(), extra.size());
    info.access_time = times.access;
    info.creation_time = times.creation;
    info.modification_time = times.write;
    info.compressed_size = compressed;
    info.uncompressed_size = uncompressed;
    // data_at is an absolute source offset, so the reader needs no prefix.
    loaded.data =
        MemberData{data_at, central.method, central.flags, central.crc, compressed, uncompressed};

    // Cached before the refusal check, so refused members are cached too.
    archive->cached_index = index;
    archive->cached = loaded;
    *entry = std::move(loaded);
    return Readability(entry->data);
}

// Detaches the reader and forgets the index, so the next memory read of any member starts from its
// first byte.
void CloseOpenMember(ZipArchive* archive) {
    archive->reader.Close();
    archive->open_index = -1;
}

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// Creates every folder level of `relative` (each prefix ending before a separator) under the
// root folder. Levels named ".." end the creation: nothing is made outside the root.
void CreateLevelsUnderRoot(platform::Platform& system, const std::wstring& root,
                           const std::wstring& relative) {
    size_t level_start = 0;
    for (size_t i = 0; i < relative.size(); ++i) {
        if (!IsSeparator(relative[i]))
            continue;
        if (relative.compare(level_start, i - level_start, L"..") == 0)
            return;
        if (i > level_start)
            system.CreateDirectory(root + relative.substr(0, i));
        level_start = i + 1;
    }
}

bool IsAbsolute(const std::wstring& path) {
    return (!path.empty() && IsSeparator(path[0])) || (path.size() > 1 && path[1] == L':');
}

ZipResult ExtractToFile(ZipArchive* archive, int index, const wchar_t* destination) {
    if (!destination)
        return kZipBadArgument;
    // Any member open for memory reads is closed first, even when the arguments then fail.
    CloseOpenMember(archive);
    if (index < 0 || index >= archive->count)
        return kZipBadArgument;
    MemberEntry entry;
    ZipResult result = LoadMember(archive, index, &entry);
    if (result != kZipOk)
        return result;

    // A folder member creates folders under the root from its decoded name and never writes a file
    // or uses `destination`.
    if (entry.info.attributes & platform::kAttrDirectory) {
        // The last level counts too when the name does not end in a separator.
        CreateLevelsUnderRoot(archive->platform, archive->root,
                              std::wstring(entry.info.name) + L'/');
        return kZipOk;
    }

    std::wstring path = destination;
    size_t last_separator = path.find_last_of(L"/\\");
    // The destination's folders are created under the root only for relative paths with no ..
    // level; a separator at position 0 alone names no folder.
    if (last_separator != std::wstring::npos && last_separator > 0) {
        std::wstring folder = path.substr(0, last_separator + 1);
        bool climbs =
            folder.find(L"../") != std::wstring::npos || folder.find(L"..\\") != std::wstring::npos;
        if (!IsAbsolute(folder) && !climbs)
            CreateLevelsUnderRoot(archive->platform, archive->root, folder);
    }
    // Relative destinations resolve against the folder that was current at open time, not the
    // current one now.
    if (!IsAbsolute(path))
        path = archive->root + path;

    platform::Platform& system = archive->platform;
    MemberReader& reader = archive->reader;
    // The reader is opened before the file; if Open refused the member, the first Produce returns
    // kError and the new file is removed.
    reader.Open(archive->source.get(), entry.data);
    std::unique_ptr<platform::File> file =
        system.OpenFile(path, platform::FileAccess::kWrite, 0,
                        platform::FileDisposition::kCreateNew, entry.info.attributes);
    if (!file) {
        reader.Close();
        return kZipCannotOpen;
    }

    archive->output.resize(MemberReader::kPieceSize);
    MemberReader::Status status = MemberReader::Status::kMore;
    while (status == MemberReader::Status::kMore) {
        uint32_t produced = 0;
        status = reader.Produce(archive->output.data(), MemberReader::kPieceSize, &produced);
        uint32_t written = 0;
        // Bytes that come with kEnd are written too; a failed or short write ends the loop as an
        // error.
        if (produced > 0 &&
            (!file->Write(archive->output.data(), produced, &written) || written != produced)) {
            status = MemberReader::Status::kError;
        }
    }
    reader.Close();
    if (status != MemberReader::Status::kEnd) {
        // Nothing half written stays behind, nor an empty file.
        file.reset();
        // The file was created with the member's attributes, which are set back to normal before
        // the delete.
        system.SetFileAttributes(path, platform::kAttrNormal);
        system.DeleteFile(path);
        return kZipDataError;
    }
    if (file->IsDisk()) {
        file->SetTimes(platform::FileTimes{entry.info.creation_time, entry.info.access_time,
                                           entry.info.modification_time});
    }
    return kZipOk;
}

ZipResult ExtractToMemory(ZipArchive* archive, int index, void* destination, uint32_t length) {
    // A null buffer is accepted only with a zero length.
    if (!destination && length > 0)
        return kZipBadArgument;
    MemberReader& reader = archive->reader;
    // Further calls for the same index continue the open member; another index, or an ended
    // member, restarts from the entry lookup.
    if (index != archive->open_index || !reader.is_open()) {
        CloseOpenMember(archive);
        if (index < 0 || index >= archive->count)
            return kZipBadArgument;
        ZipResult result = LoadMember(archive, index, &archive->open_entry);
        if (result != kZipOk)
            return result;
        reader.Open(archive->source.get(), archive->open_entry.data);
        archive->open_index = index;
    }
    uint32_t produced = 0;
    MemberReader::Status status =
        reader.Produce(static_cast<uint8_t*>(destination), length, &produced);
    if (status == MemberReader::Status::kError) {
        CloseOpenMember(archive);
        return kZipInflateError;
    }
    // Any produced bytes give kZipMoreData even when the member ended, so the end is reported by a
    // later call that produces nothing. A 10-byte member read into a 16-byte buffer returns 10
    // bytes with kZipMoreData, then 0 bytes with kZipOk.
    if (produced > 0 || status == MemberReader::Status::kMore)
        return kZipMoreData;
    CloseOpenMember(archive);
    return kZipOk;
}

}  // namespace

ZipArchive* OpenZipArchive(platform::Platform& system, const void* source, uint32_t length,
                           int kind, ZipResult* result) {
    ZipResult ignored = kZipOk;
    // Results are written through `outcome`, so a null `result` just goes unreported.
    ZipResult& outcome = result ? *result : ignored;
    std::unique_ptr<ZipSource> zip_source;
    if (kind == kZipFile) {
        if (!source) {
            outcome = kZipBadArgument;
            return nullptr;
        }
        // For files, `source` is a wide path opened for reading with read sharing.
        std::unique_ptr<platform::File> file = system.OpenFile(
            static_cast<const wchar_t*>(source), platform::FileAccess::kRead, platform::kShareRead,
            platform::FileDisposition::kOpenExisting, platform::kAttrNormal);
        if (!file) {
            outcome = kZipCannotOpen;
            return nullptr;
        }
        zip_source = std::make_unique<ZipSource>(std::move(file));
    } else if (kind == kZipMemory && (source || length == 0)) {
        // For memory, a null pointer is accepted only with zero length.
        zip_source = std::make_unique<ZipSource>(static_cast<const uint8_t*>(source), length);
    } else {
        outcome = kZipBadArgument;
        return nullptr;
    }

    auto archive = std::make_unique<ZipArchive>(system, std::move(zip_source));
    // Only the end records are read now; entries are read when asked for. On failure, unique_ptr
    // frees the half-built archive.
    ZipResult read = ReadEndRecord(archive.get());
    if (read != kZipOk) {
        outcome = read;
        return nullptr;
    }
    // The root is captured once and made to end in a backslash; extraction resolves relative paths
    // against it.
    archive->root = system.CurrentDirectory();
    if (archive->root.empty() || !IsSeparator(archive->root.back()))
        archive->root += L'\\';
    outcome = kZipOk;
    return archive.release();
}

ZipResult GetZipMember(ZipArchive* archive, int index, ZipMemberInfo* info) {
    if (!archive || !info || index < -1 || index >= archive->count) {
        return kZipBadArgument;
    }
    // Index -1 asks for the count: a blank record whose index holds it.
    if (index == -1) {
        *info = ZipMemberInfo{};
        info->index = archive->count;
        return kZipOk;
    }
    MemberEntry entry;
    ZipResult result = LoadMember(archive, index, &entry);
    // Refused members still fill `info`, so a caller sees what it cannot read, along with the
    // refusal code.
    if (result == kZipOk || result == kZipEncrypted || result == kZipUnsupportedMethod)
        *info = entry.info;
    return result;
}

ZipResult FindZipMember(ZipArchive* archive, const wchar_t* name, bool ignore_case, int* index,
                        ZipMemberInfo* info) {
    // Clears both outputs, with -1 as the index, and passes the result through.
    auto not_found = [&](ZipResult result) {
        if (index)
            *index = -1;
        if (info) {
            *info = ZipMemberInfo{};
            info->index = -1;
        }
        return result;
    };
    if (!archive || !name)
        return not_found(kZipBadArgument);
    std::wstring wanted = name;
    if (wanted.size() >= kMaxFindName)
        return not_found(kZipNotFound);
    // Names are compared as text, each stored name decoded as GetZipMember decodes it.
    std::replace(wanted.begin(), wanted.end(), L'\\', L'/');

    // Only ASCII letters are folded when case is ignored.
    auto fold = [ignore_case](wchar_t c) {
        return ignore_case && c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    };
    // Stored names may use either separator (some tools write '\\').
    auto separator = [](wchar_t c) { return c == L'\\' ? L'/' : c; };
    auto same = [&](const std::wstring& stored) {
        return stored.size() == wanted.size() &&
               std::equal(stored.begin(), stored.end(), wanted.begin(), [&](wchar_t a, wchar_t b) {
                   return fold(separator(a)) == fold(separator(b));
               });
    };

    // The scan moves the cursor itself, so each entry is read once. On a match, the cursor already
    // stands on entry i, and LoadMember reads it without walking.
    int32_t saved_index = archive->cursor_index;
    uint64_t saved_offset = archive->cursor_offset;
    archive->cursor_index = 0;
    archive->cursor_offset = archive->directory_offset;
    for (int32_t i = 0; i < archive->count; ++i) {
        zipformat::CentralHeader header;
        std::string stored;
        std::vector<uint8_t> extra;
        ZipResult result = ReadCursorEntry(archive, &header, &stored, &extra);
        if (result != kZipOk) {
            archive->cursor_index = saved_index;
            archive->cursor_offset = saved_offset;
            return not_found(result);
        }
        // A name that cannot be read as text matches nothing.
        std::wstring text;
        if (DecodeMemberName(archive->platform, header, stored, extra.data(), extra.size(),
                             &text) &&
            same(text)) {
            // The first match in directory order is returned; later entries with the same name are
            // never looked at.
            MemberEntry entry;
            result = LoadMember(archive, i, &entry);
            // A member that is never read is found, and refused by its code.
            if (result != kZipOk && result != kZipEncrypted && result != kZipUnsupportedMethod)
                return not_found(result);
            if (index)
                *index = i;
            if (info)
                *info = entry.info;
            return result;
        }
        archive->cursor_offset += header.EntrySize();
        ++archive->cursor_index;
    }
    // With no match, the cursor returns to where it was; after a match it stays on the found
    // entry.
    archive->cursor_index = saved_index;
    archive->cursor_offset = saved_offset;
    return not_found(kZipNotFound);
}

ZipResult ReadZipMember(ZipArchive* archive, int index, void* destination, uint32_t length,
                        int kind) {
    if (!archive)
        return kZipBadArgument;
    // `kind` says what `destination` is: a wide path for kZipFile, or a buffer of `length` bytes
    // for kZipMemory.
    if (kind == kZipFile) {
        return ExtractToFile(archive, index, static_cast<const wchar_t*>(destination));
    }
    if (kind == kZipMemory)
        return ExtractToMemory(archive, index, destination, length);
    return kZipBadArgument;
}

ZipResult CloseZipArchive(ZipArchive* archive) {
    if (!archive)
        return kZipBadArgument;
    CloseOpenMember(archive);
    // Deleting the archive releases its source and, through the reader's destructor, its inflate
    // state.
    delete archive;
    return kZipOk;
}

}  // namespace archive
