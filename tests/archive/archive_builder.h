#pragma once

// Archives for the reader's tests: built with the packer's writer, opened from memory, and
// patched at the offsets of their headers to play damaged or lying archives.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/zip_archive.h"
#include "tools/zippack/zip_writer.h"

namespace archive_test {

struct ArchiveCloser {
    void operator()(archive::ZipArchive* archive) const { archive::CloseZipArchive(archive); }
};
using UniqueArchive = std::unique_ptr<archive::ZipArchive, ArchiveCloser>;

inline UniqueArchive OpenMemory(const std::string& bytes) {
    return UniqueArchive(archive::OpenZipArchive(platform::Current(), bytes.data(),
                                                 static_cast<uint32_t>(bytes.size()),
                                                 archive::kZipMemory));
}

inline zippack::Entry File(const std::string& name, const std::string& data, bool deflate = true) {
    zippack::Entry entry;
    entry.name = name;
    entry.data = data;
    entry.deflate = deflate;
    return entry;
}

inline zippack::Entry Folder(const std::string& name) {
    zippack::Entry entry;
    entry.name = name;
    entry.deflate = false;
    return entry;
}

// Text that deflates well, `size` bytes long.
inline std::string Text(size_t size) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += "line " + std::to_string(i) + " of the driver's INF file\r\n";
    }
    text.resize(size);
    return text;
}

inline uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}
inline uint16_t Get16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}
inline void Put32(std::string* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void Put16(std::string* bytes, size_t at, uint16_t value) {
    (*bytes)[at] = static_cast<char>(value & 0xFF);
    (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

// Offset of the end record of an archive without a comment.
inline size_t EndRecordAt(const std::string& bytes) {
    return bytes.size() - 22;
}

// Offset of the central directory entry of member `index` (archive without a comment).
inline size_t CentralEntryAt(const std::string& bytes, int index) {
    size_t at = Get32(bytes, EndRecordAt(bytes) + 16);
    for (int i = 0; i < index; ++i) {
        at += 46 + Get16(bytes, at + 28) + Get16(bytes, at + 30) + Get16(bytes, at + 32);
    }
    return at;
}

inline size_t LocalHeaderAt(const std::string& bytes, int index) {
    return Get32(bytes, CentralEntryAt(bytes, index) + 42);
}

// Offset of member `index`'s data.
inline size_t DataAt(const std::string& bytes, int index) {
    size_t local = LocalHeaderAt(bytes, index);
    return local + 30 + Get16(bytes, local + 26) + Get16(bytes, local + 28);
}

// Sets a 32-bit field in both the local header and the directory entry (CRC at local +14 /
// central +16, compressed size +18 / +20, uncompressed size +22 / +24).
inline void PatchBoth32(std::string* bytes, int index, size_t local_field, uint32_t value) {
    Put32(bytes, LocalHeaderAt(*bytes, index) + local_field, value);
    Put32(bytes, CentralEntryAt(*bytes, index) + local_field + 2, value);
}

inline std::wstring Name(const archive::ZipMemberInfo& info) {
    return info.name;
}

// Reads a member to memory in blocks of `block` bytes until the reader says it is done.
inline archive::ZipResult ReadAll(archive::ZipArchive* archive, int index, uint32_t block,
                                  std::string* data) {
    std::vector<char> buffer(block);
    data->clear();
    for (int calls = 0; calls < 1000000; ++calls) {
        std::memset(buffer.data(), 0, buffer.size());
        archive::ZipResult result =
            archive::ReadZipMember(archive, index, buffer.data(), block, archive::kZipMemory);
        if (result != archive::kZipMoreData)
            return result;
        // A block that the member does not fill keeps zeros beyond the data.
        data->append(buffer.data(), block);
    }
    return archive::kZipMoreData;
}

}  // namespace archive_test
