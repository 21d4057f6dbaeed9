#pragma once

// Streams one member's data out of the archive: stored data copied, deflate data inflated, both
// read in pieces of at most 16 KiB. The CRC and the declared size are checked as the data
// passes, so a damaged or overlong member is reported instead of handed on.

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "archive/zip_source.h"

namespace archive {

// Where a member's data lies and what it must come out as.
struct MemberData {
    uint64_t offset = 0;  // first byte of the data in the archive
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
};

class MemberReader {
public:
    static constexpr uint32_t kPieceSize = 16384;

    enum class Status {
        kMore,   // data produced, the member goes on
        kEnd,    // the member is complete and its CRC and size match
        kError,  // the data cannot be read or decompressed, or is not what the directory says
    };

    MemberReader();
    ~MemberReader();
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    // Starts reading a member from `source`, which must outlive the reading.
    void Open(ZipSource* source, const MemberData& member);
    void Close();
    bool is_open() const { return source_ != nullptr; }

    // Produces up to `capacity` bytes into `out` (*produced says how many). kEnd may come with
    // the last bytes, as soon as the data is known to be complete.
    Status Produce(uint8_t* out, uint32_t capacity, uint32_t* produced);

private:
    Status ProduceStored(uint8_t* out, uint32_t capacity, uint32_t* produced);
    Status ProduceInflated(uint8_t* out, uint32_t capacity, uint32_t* produced);
    Status Finish();
    Status Fail();

    ZipSource* source_ = nullptr;
    MemberData member_;
    uint64_t next_offset_ = 0;     // next compressed byte to read
    uint32_t unread_ = 0;          // compressed bytes not yet read
    uint32_t produced_total_ = 0;  // uncompressed bytes handed out
    uint32_t crc_ = 0;
    Status state_ = Status::kMore;
    z_stream stream_{};
    bool stream_ready_ = false;
    std::vector<uint8_t> input_;  // the 16 KiB read buffer for compressed data
};

}  // namespace archive
