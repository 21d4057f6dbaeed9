// Archives at the edges of the format, as other tools write them: more members than the classic
// end record counts, sizes that only a Zip64 block gives, and an archive behind a prefix that its
// offsets do not count.

#include <gtest/gtest.h>
#include <zlib.h>

#include <utility>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/memory_platform.h"

namespace {

using namespace archive_test;

void Put16(std::string* out, uint64_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string* out, uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}
void Put64(std::string* out, uint64_t value) {
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}

// `count` stored members "m<i>" holding "<i>", with a Zip64 end record and locator; the classic
// end record gives `classic_count` members.
std::string ManyMembers(uint32_t count, uint32_t classic_count) {
    std::string archive, directory;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = "m" + std::to_string(i), data = std::to_string(i);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const uint64_t offset = archive.size();
        Put32(&archive, 0x04034b50);
        Put16(&archive, 20);
        Put16(&archive, 0);  // flags
        Put16(&archive, 0);  // stored
        Put32(&archive, 0);  // time, date
        Put32(&archive, crc);
        Put32(&archive, data.size());
        Put32(&archive, data.size());
        Put16(&archive, name.size());
        Put16(&archive, 0);
        archive += name + data;
        Put32(&directory, 0x02014b50);
        Put16(&directory, 20);
        Put16(&directory, 20);
        Put16(&directory, 0);
        Put16(&directory, 0);
        Put32(&directory, 0);
        Put32(&directory, crc);
        Put32(&directory, data.size());
        Put32(&directory, data.size());
        Put16(&directory, name.size());
        Put32(&directory, 0);  // extra and comment lengths
        Put32(&directory, 0);  // disk, internal attributes
        Put32(&directory, 0x20);
        Put32(&directory, offset);
        directory += name;
    }
    const uint64_t directory_at = archive.size();
    archive += directory;
    const uint64_t zip64_at = archive.size();
    Put32(&archive, 0x06064b50);
    Put64(&archive, 44);
    Put16(&archive, 45);
    Put16(&archive, 45);
    Put64(&archive, 0);  // disks
    Put64(&archive, count);
    Put64(&archive, count);
    Put64(&archive, directory.size());
    Put64(&archive, directory_at);
    Put32(&archive, 0x07064b50);
    Put32(&archive, 0);
    Put64(&archive, zip64_at);
    Put32(&archive, 1);
    Put32(&archive, 0x06054b50);
    Put32(&archive, 0);
    Put16(&archive, classic_count);
    Put16(&archive, classic_count);
    Put32(&archive, directory.size());
    Put32(&archive, directory_at);
    Put16(&archive, 0);
    return archive;
}

// Names go through the ANSI code page of the platform in use.
class ZipEdgesTest : public ::testing::Test {
    platform::ScopedMemoryPlatform windows_;
};

TEST_F(ZipEdgesTest, MembersBeyondTheClassicCountAreAllThereOrTheArchiveIsRefused) {
    constexpr uint32_t kCount = 70000;
    const std::string bytes = ManyMembers(kCount, 0xFFFF);
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo info;
    ASSERT_EQ(archive::GetZipMember(archive.get(), -1, &info), archive::kZipOk);
    EXPECT_EQ(info.index, static_cast<int32_t>(kCount));
    for (uint32_t i = 0; i < kCount; i += 9999) {
        ASSERT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipOk) << i;
        char data[16] = {};
        EXPECT_EQ(archive::ReadZipMember(archive.get(), i, data, sizeof data, archive::kZipMemory),
                  archive::kZipMoreData);
        EXPECT_EQ(std::string(data), std::to_string(i));
    }
    int index = -1;
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"m69999", false, &index, nullptr),
              archive::kZipOk);
    EXPECT_EQ(index, 69999);

    // A classic count that is no "see Zip64" and disagrees with it: a format error, never a
    // subset.
    const std::string inconsistent = ManyMembers(kCount, kCount & 0xFFFF);
    archive::ZipResult result = archive::kZipOk;
    EXPECT_EQ(archive::OpenZipArchive(platform::Current(), inconsistent.data(),
                                      static_cast<uint32_t>(inconsistent.size()),
                                      archive::kZipMemory, &result),
              nullptr);
    EXPECT_EQ(result, archive::kZipBadMember);
}

TEST_F(ZipEdgesTest, SizesOnlyInTheLocalZip64BlockAndAPrefixTheOffsetsDoNotCount) {
    // What a pipe into zip writes: the local header's sizes saturated, the real ones in its
    // Zip64 block; the directory has them as usual.
    zippack::Entry piped = File("piped.txt", "from a pipe", false);
    std::string zip64;
    Put16(&zip64, 0x0001);
    Put16(&zip64, 16);
    Put64(&zip64, piped.data.size());
    Put64(&zip64, piped.data.size());
    piped.local_extra = zip64;
    std::string bytes = zippack::WriteZip({piped, File("second.txt", "second")});
    bytes.replace(18, 8, std::string(8, '\xFF'));  // compressed and uncompressed size
    // A stub in front, as a self-extractor has, with the offsets left as they were.
    const std::string prefixed = std::string(1000, 'S') + bytes;
    for (const std::string* archive_bytes : {&std::as_const(bytes), &prefixed}) {
        UniqueArchive archive = OpenMemory(*archive_bytes);
        ASSERT_TRUE(archive);
        for (int i = 0; i < 2; ++i) {
            std::string data(64, '\0');
            EXPECT_EQ(archive::ReadZipMember(archive.get(), i, &data[0], 64, archive::kZipMemory),
                      archive::kZipMoreData)
                << i;
            EXPECT_EQ(data.c_str(), std::string(i == 0 ? "from a pipe" : "second"));
        }
    }
}

// The directory saturates some of a member's uncompressed size, compressed size and local header
// offset and gives them in its Zip64 block, in that order; the local header keeps real sizes.
TEST_F(ZipEdgesTest, DirectoryValuesFromTheZip64BlockInTheFormatsOrder) {
    constexpr int kU = 1, kC = 2, kO = 4;  // saturated fields
    constexpr uint64_t kHuge = 5ULL << 30;
    struct Case {
        int saturated;
        std::vector<int> block;  // indexes into {uncompressed, compressed, offset, kHuge}
        int claimed;             // the block's length field; -1: what it holds
        archive::ZipResult expected;
    } cases[] = {
        {kU, {0}, -1, archive::kZipOk},
        {kC, {1}, -1, archive::kZipOk},
        {kO, {2}, -1, archive::kZipOk},
        {kU | kC | kO, {0, 1, 2}, -1, archive::kZipOk},
        {kC | kO, {1, 2}, -1, archive::kZipOk},
        {kU | kC, {1, 0}, -1, archive::kZipBadMember},  // out of order: not the local sizes
        {kU, {3}, -1, archive::kZipTooLarge},
        {kC | kO, {3, 2}, -1, archive::kZipTooLarge},
        {kU | kC | kO, {0, 1}, -1, archive::kZipBadMember},  // short
        {kU, {}, -1, archive::kZipBadMember},                // no block at all
        {kU, {0}, 16, archive::kZipBadMember},               // claims more than the field
        {kO, {1}, -1, archive::kZipBadMember},               // an offset to no local header
    };
    const std::string data = Text(5000);
    const std::vector<zippack::Entry> plain = {File("first.txt", "first"), File("data.txt", data)};
    const std::string base = zippack::WriteZip(plain);
    const size_t entry = CentralEntryAt(base, 1);
    const uint64_t real[4] = {Get32(base, entry + 24), Get32(base, entry + 20),
                              Get32(base, entry + 42), kHuge};
    for (const Case& c : cases) {
        std::string block;
        for (int value : c.block)
            Put64(&block, real[value]);
        std::vector<zippack::Entry> entries = plain;
        if (!c.block.empty() || c.claimed >= 0) {
            std::string extra;
            Put16(&extra, 0x0001);
            Put16(&extra, c.claimed >= 0 ? c.claimed : block.size());
            entries[1].central_extra = extra + block;
        }
        std::string bytes = zippack::WriteZip(entries);
        const size_t at = CentralEntryAt(bytes, 1);
        for (auto [flag, field] : {std::pair{kU, 24}, {kC, 20}, {kO, 42}}) {
            if (c.saturated & flag)
                archive_test::Put32(&bytes, at + field, 0xFFFFFFFF);
        }
        UniqueArchive archive = OpenMemory(bytes);
        ASSERT_TRUE(archive);
        archive::ZipMemberInfo info;
        const std::string what = "case " + std::to_string(&c - cases);
        ASSERT_EQ(archive::GetZipMember(archive.get(), 1, &info), c.expected) << what;
        std::string read;
        EXPECT_EQ(ReadAll(archive.get(), 1, 5000, &read),
                  c.expected == archive::kZipOk ? archive::kZipOk : c.expected)
            << what;
        if (c.expected == archive::kZipOk) {
            EXPECT_EQ(info.uncompressed_size, 5000u) << what;
            EXPECT_EQ(info.compressed_size, real[1]) << what;
            EXPECT_EQ(read, data) << what;
        }
        EXPECT_EQ(archive::GetZipMember(archive.get(), 0, &info), archive::kZipOk) << what;
    }
}

}  // namespace
