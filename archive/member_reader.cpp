/*
 * Decodes one member at a time into caller buffers. Open records where the data lies and resets
 * the running CRC and counts. Each Produce call then copies or inflates pieces read through the
 * ZipSource, feeding every output byte to the CRC and the count. Each path ends in Finish, which
 * compares these with the directory values, or in Fail. The resulting state is sticky: Produce
 * keeps returning it until the next Open.
 */
#include "archive/member_reader.h"

#include <algorithm>

#include "archive/zip_format.h"

namespace archive {

MemberReader::MemberReader() : input_(kPieceSize) {}

MemberReader::~MemberReader() {
    if (stream_ready_)
        inflateEnd(&stream_);
}

void MemberReader::Open(ZipSource* source, const MemberData& member) {
    source_ = source;
    member_ = member;
    next_offset_ = member.offset;
    unread_ = member.compressed_size;
    produced_total_ = 0;
    crc_ = crc32(0L, Z_NULL, 0);
    state_ = Status::kMore;

    bool supported =
        !(member.flags & zipformat::kFlagEncrypted) &&
        (member.method == zipformat::kMethodStored || member.method == zipformat::kMethodDeflate);
    // Stored data is copied as is, so its two sizes must be equal; otherwise the member is refused
    // before any read.
    if (member.method == zipformat::kMethodStored &&
        member.compressed_size != member.uncompressed_size) {
        supported = false;
    }
    if (!supported) {
        state_ = Status::kError;
        return;
    }
    if (member.method == zipformat::kMethodDeflate) {
        // One inflate state serves every member of the archive; it is only reset between them.
        if (!stream_ready_) {
            stream_ = z_stream{};
            // Negative window bits select raw deflate, with no zlib header or trailer, which is
            // the form ZIP members use.
            stream_ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
        } else if (inflateReset(&stream_) != Z_OK) {
            inflateEnd(&stream_);
            stream_ready_ = false;
        }
        if (!stream_ready_) {
            state_ = Status::kError;
            return;
        }
        // With no input pending, the first ProduceInflated call reads the first piece.
        stream_.next_in = input_.data();
        stream_.avail_in = 0;
    }
}

void MemberReader::Close() {
    // Only the source is dropped; the inflate state stays for the next member.
    source_ = nullptr;
}

MemberReader::Status MemberReader::Produce(uint8_t* out, uint32_t capacity, uint32_t* produced) {
    *produced = 0;
    // After Close, or before any Open, every call fails.
    if (!source_)
        return Status::kError;
    if (state_ != Status::kMore)
        return state_;
    return member_.method == zipformat::kMethodStored ? ProduceStored(out, capacity, produced)
                                                      : ProduceInflated(out, capacity, produced);
}

MemberReader::Status MemberReader::Finish() {
    // Both the byte count and the CRC must match the directory, so a short or corrupted member
    // ends as kError.
    bool complete = produced_total_ == member_.uncompressed_size && crc_ == member_.crc;
    state_ = complete ? Status::kEnd : Status::kError;
    return state_;
}

MemberReader::Status MemberReader::Fail() {
    state_ = Status::kError;
    return state_;
}

MemberReader::Status MemberReader::ProduceStored(uint8_t* out, uint32_t capacity,
                                                 uint32_t* produced) {
    uint32_t n = 0;
    for (;;) {
        // A member with nothing left ends here, so an empty stored member reaches kEnd on its
        // first call, even with no capacity.
        if (unread_ == 0) {
            *produced = n;
            return Finish();
        }
        // Capped by the room left in `out`, the compressed bytes left and one piece. When `out` is
        // full this is 0, and the call returns kMore with what it has.
        uint32_t piece = std::min({capacity - n, unread_, kPieceSize});
        if (piece == 0)
            break;
        if (!source_->ReadAt(next_offset_, out + n, piece)) {
            *produced = n;
            return Fail();
        }
        crc_ = crc32(crc_, out + n, piece);
        n += piece;
        next_offset_ += piece;
        unread_ -= piece;
        produced_total_ += piece;
    }
    *produced = n;
    return Status::kMore;
}

MemberReader::Status MemberReader::ProduceInflated(uint8_t* out, uint32_t capacity,
                                                   uint32_t* produced) {
    uint32_t n = 0;
    for (;;) {
        // Output is offered only up to the declared size, so inflate never hands the caller more
        // than the directory says.
        uint32_t room = std::min(capacity - n, member_.uncompressed_size - produced_total_);
        // Every declared byte is out: the stream must end now, without a byte more.
        bool probing = produced_total_ == member_.uncompressed_size;
        if (room == 0 && !probing)
            break;

        // Input is refilled only after inflate has consumed the previous piece.
        if (stream_.avail_in == 0 && unread_ > 0) {
            uint32_t piece = std::min(unread_, kPieceSize);
            if (!source_->ReadAt(next_offset_, input_.data(), piece)) {
                *produced = n;
                return Fail();
            }
            next_offset_ += piece;
            unread_ -= piece;
            stream_.next_in = input_.data();
            stream_.avail_in = piece;
        }

        uint8_t spare = 0;
        // Once every declared byte is out, inflate gets a one-byte scratch buffer; if it writes
        // into it, the stream is longer than declared. For example, a 10-byte member with all 10
        // bytes produced probes with offered 1.
        uint32_t offered = probing ? 1 : room;
        stream_.next_out = probing ? &spare : out + n;
        stream_.avail_out = offered;
        int rc = inflate(&stream_, Z_NO_FLUSH);
        uint32_t got = offered - stream_.avail_out;
        if (probing && got > 0) {
            *produced = n;
            return Fail();  // more data than the directory declares
        }
        if (got > 0) {
            crc_ = crc32(crc_, out + n, got);
            n += got;
            produced_total_ += got;
        }
        if (rc == Z_STREAM_END) {
            *produced = n;
            return Finish();
        }
        // Any other Z_BUF_ERROR only means no progress with the current buffers, and the loop
        // refills input or stops when the output room is gone.
        if (rc == Z_BUF_ERROR && stream_.avail_in == 0 && unread_ == 0) {
            *produced = n;
            return Fail();  // the compressed data ends before the stream does
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            *produced = n;
            return Fail();
        }
    }
    *produced = n;
    return Status::kMore;
}

}  // namespace archive
