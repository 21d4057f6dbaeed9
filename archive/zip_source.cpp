/*
 * Serves the reader's positioned reads from either a file or a caller's memory block. For a file,
 * it remembers where the archive starts and tracks the file pointer, so consecutive reads skip the
 * seek. A file that is not a disk file cannot seek and is only read onward from where it stands.
 */
#include "archive/zip_source.h"

#include <cstring>

namespace archive {

ZipSource::ZipSource(std::unique_ptr<platform::File> file) : file_(std::move(file)) {
    disk_ = file_->IsDisk();
    base_ = file_->Position();
    uint64_t file_size = 0;
    if (file_->Size(&file_size) && file_size >= base_)
        size_ = file_size - base_;
    position_ = 0;
    position_known_ = true;
}

ZipSource::ZipSource(const uint8_t* data, uint32_t length) : memory_(data), size_(length) {}

bool ZipSource::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
    // Subtracting instead of adding keeps offset + length from overflowing. With a size of 0, only
    // zero-length reads at offset 0 pass.
    if (offset > size_ || length > size_ - offset)
        return false;
    if (!file_) {
        if (length)
            std::memcpy(buffer, memory_ + offset, length);
        return true;
    }
    if (!position_known_ || position_ != offset) {
        if (!disk_ || !file_->Seek(base_ + offset)) {
            position_known_ = false;
            return false;
        }
        position_ = offset;
        position_known_ = true;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        uint32_t got = 0;
        // A read that returns no bytes counts as failure, so the loop cannot spin at end of file.
        // The position is then marked unknown.
        if (!file_->Read(out, length, &got) || got == 0) {
            position_known_ = false;
            return false;
        }
        out += got;
        length -= got;
        position_ += got;
    }
    return true;
}

}  // namespace archive
