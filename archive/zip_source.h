#pragma once

// Where an archive's bytes come from: an open file (from the position it had when the archive was
// opened) or a caller's memory block used in place.

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace archive {

class ZipSource {
public:
    // A file; the archive starts at the file's current position.
    explicit ZipSource(std::unique_ptr<platform::File> file);
    // A memory block of `length` bytes that outlives the source.
    ZipSource(const uint8_t* data, uint32_t length);

    ZipSource(const ZipSource&) = delete;
    ZipSource& operator=(const ZipSource&) = delete;

    // Bytes of the archive; 0 when the file's size cannot be learnt.
    uint64_t size() const { return size_; }
    bool is_file() const { return file_ != nullptr; }

    // Reads exactly `length` bytes at `offset` from the archive's start. False on a short read,
    // a read outside the archive, or a file that cannot be positioned.
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length);

private:
    std::unique_ptr<platform::File> file_;
    bool disk_ = false;
    uint64_t base_ = 0;      // file offset of the archive's first byte
    uint64_t position_ = 0;  // where the file pointer stands, relative to base_
    bool position_known_ = false;
    const uint8_t* memory_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace archive
