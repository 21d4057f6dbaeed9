// Damaged, truncated and lying archives: each gives its code, never a crash or a wrong success.

#include <gtest/gtest.h>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/memory_platform.h"

namespace {

using namespace archive_test;

// Byte offsets of the CRC-32, compressed size and uncompressed size inside a local file header,
// counted from its signature as the ZIP format lays the header out; the tests hand them to Put32
// and PatchBoth32.
constexpr size_t kLocalCrc = 14, kLocalCompressed = 18, kLocalUncompressed = 22;

// Keeps an in-memory platform alive for each test; SetUp makes C:\Out so ToFile has a folder to
// write into, and the tests inspect results through windows_.machine.
class ZipDamageTest : public ::testing::Test {
protected:
    // A folder, a deflated member and a stored one.
    std::string Good() {
        // Member order matters to every test: index 0 is the folder, 1 the deflated 40000-byte
        // file, 2 the stored 3000-byte file.
        return zippack::WriteZip({Folder("General/"), File("General/a.inf", Text(40000)),
                                  File("b.txt", Text(3000), false)});
    }
    // Each extraction gets a file of its own: extracted files come out read-only.
    archive::ZipResult ToFile(archive::ZipArchive* archive, int index) {
        // The counter yields member1, member2 and so on, so a read-only file left by an earlier
        // extraction never blocks a later one; last_output_ keeps the path so the test can check
        // afterwards whether anything was left.
        last_output_ = L"C:\\Out\\member" + std::to_wstring(++outputs_);
        // In kZipFile mode the buffer argument carries the destination path and the size is passed
        // as 0.
        return archive::ReadZipMember(archive, index, &last_output_[0], 0, archive::kZipFile);
    }
    // The default size of 40000 matches member 1 exactly; reads of the stored member pass 3000
    // where the test needs an exact fit.
    archive::ZipResult ToMemory(archive::ZipArchive* archive, int index, uint32_t size = 40000) {
        std::string block(size, '\0');
        return archive::ReadZipMember(archive, index, &block[0], size, archive::kZipMemory);
    }
    void SetUp() override { windows_.machine.AddFolder(L"C:\\Out"); }

    platform::ScopedMemoryPlatform windows_;
    std::wstring last_output_;
    int outputs_ = 0;
};

// The step is 97 through most of the archive and 1 for its last 300 bytes, where the central
// directory and end record lie, so every cut into them is tried; the full length is never reached,
// so the intact archive is not opened here.
TEST_F(ZipDamageTest, TruncatedArchivesDoNotOpen) {
    std::string good = Good();
    for (size_t length = 0; length < good.size(); length += length < good.size() - 300 ? 97 : 1) {
        EXPECT_FALSE(OpenMemory(good.substr(0, length))) << "length " << length;
    }
    // Twenty-one bytes is one short of the 22-byte fixed part of an end record.
    EXPECT_FALSE(OpenMemory(std::string(21, '\0')));
    EXPECT_FALSE(OpenMemory(""));
}

// Whatever single byte is damaged, a member either reads back exactly as packed or fails.
TEST_F(ZipDamageTest, NoDamagedByteYieldsWrongData) {
    // Indexed like the members, so originals[i] is what member i was packed with; the folder's
    // content is empty.
    std::vector<std::string> originals = {"", Text(8000), Text(1000)};
    std::string good = zippack::WriteZip({Folder("General/"), File("General/a.inf", originals[1]),
                                          File("b.txt", originals[2], false)});
    // XOR with 0x41 always changes the byte. An archive that no longer opens, or a member that
    // reports any error, counts as a correct outcome; only a successful read is checked.
    for (size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x41);
        UniqueArchive archive = OpenMemory(damaged);
        if (!archive)
            continue;
        for (int i = 0; i < 3; ++i) {
            std::string data;
            if (ReadAll(archive.get(), i, 8000, &data) != archive::kZipOk)
                continue;
            // Bytes read beyond the packed length are cut off before the comparison, but a short
            // or differing read still fails it.
            data.resize(std::min(data.size(), originals[i].size()));
            EXPECT_EQ(data, originals[i]) << "damaged byte " << at << ", member " << i;
        }
    }
}

TEST_F(ZipDamageTest, LocalHeadersThatDisagreeWithTheDirectoryGive0x700) {
    std::string good = Good();
    archive::ZipMemberInfo info;

    // Each of the four copies alters one local-header field of member 1: the signature, the CRC,
    // the name length (offset 26) and the method (offset 8), so that it contradicts the central
    // directory.
    std::string signature = good;
    signature[LocalHeaderAt(signature, 1)] = 'Q';
    std::string crc = good;
    Put32(&crc, LocalHeaderAt(crc, 1) + kLocalCrc, 0x12345678);
    std::string name_length = good;
    // The real name, General/a.inf, has 13 characters, so 12 disagrees with the directory.
    Put16(&name_length, LocalHeaderAt(name_length, 1) + 26, 12);
    std::string method = good;
    Put16(&method, LocalHeaderAt(method, 1) + 8, 0);

    // Each copy is opened on its own; member 2 staying readable shows the failure is confined to
    // the damaged member.
    for (const std::string* bytes : {&signature, &crc, &name_length, &method}) {
        UniqueArchive archive = OpenMemory(*bytes);
        ASSERT_TRUE(archive);
        EXPECT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipBadMember);
        EXPECT_EQ(ToMemory(archive.get(), 1), archive::kZipBadMember);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipBadMember);
        EXPECT_FALSE(windows_.machine.Exists(last_output_));
        // The other members stay readable.
        EXPECT_EQ(archive::GetZipMember(archive.get(), 2, &info), archive::kZipOk);
    }

    // Deflate64, BZip2 and LZMA are described and refused as such, not as damage.
    for (uint16_t unsupported : {9, 12, 14}) {
        // The local method (offset 8) and the central method (offset 10) are changed together, so
        // the headers agree and only the method itself can be refused.
        std::string other = good;
        Put16(&other, LocalHeaderAt(other, 1) + 8, unsupported);
        Put16(&other, CentralEntryAt(other, 1) + 10, unsupported);
        UniqueArchive archive = OpenMemory(other);
        ASSERT_TRUE(archive);
        EXPECT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipUnsupportedMethod);
        // Even with an error code, the member's info, including its name, is still filled in.
        EXPECT_EQ(Name(info), L"General/a.inf");
        int index = -1;
        // With true, a name in another case still finds member 1, and the index is written despite
        // the error.
        EXPECT_EQ(archive::FindZipMember(archive.get(), L"general/A.INF", true, &index, &info),
                  archive::kZipUnsupportedMethod);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(ToMemory(archive.get(), 1), archive::kZipUnsupportedMethod);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipUnsupportedMethod);
        EXPECT_FALSE(windows_.machine.Exists(last_output_));
    }

    // With a data descriptor announced, the local CRC and sizes are not compared.
    std::string deferred = crc;
    // Bit 3 of the general-purpose flags at offset 6 announces a data descriptor; this copy starts
    // from the wrong-CRC one, so the local CRC mismatch is not held against it.
    Put16(&deferred, LocalHeaderAt(deferred, 1) + 6, 0x0008);
    UniqueArchive archive = OpenMemory(deferred);
    EXPECT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipOk);
}

TEST_F(ZipDamageTest, DamagedDataIsAFailureNotASilentSuccess) {
    std::string good = Good();
    std::string wrong_crc = good;
    // The CRC is patched for both members, one deflated and one stored, so the headers agree with
    // each other while the data no longer matches.
    PatchBoth32(&wrong_crc, 1, kLocalCrc, 0xDEADBEEF);
    PatchBoth32(&wrong_crc, 2, kLocalCrc, 0xDEADBEEF);
    std::string garbled = good;
    // Flips 64 bytes starting 100 bytes into member 1's compressed data.
    for (size_t i = 0; i < 64; ++i)
        garbled[DataAt(garbled, 1) + 100 + i] ^= 0x5A;
    std::string encrypted = good;
    // Bit 0 of the flags marks encryption; it is set in the local header (offset 6) and in the
    // central entry (offset 8).
    Put16(&encrypted, LocalHeaderAt(encrypted, 1) + 6, 0x0001);
    Put16(&encrypted, CentralEntryAt(encrypted, 1) + 8, 0x0001);

    for (const std::string* bytes : {&wrong_crc, &garbled}) {
        UniqueArchive archive = OpenMemory(*bytes);
        ASSERT_TRUE(archive);
        // The same damage is reported differently by destination: kZipInflateError for memory,
        // kZipDataError for a file.
        EXPECT_EQ(ToMemory(archive.get(), 1), archive::kZipInflateError);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipDataError);
        // Nothing of the failed extraction is left, not even an empty file.
        EXPECT_FALSE(windows_.machine.Exists(last_output_));
    }
    // An encrypted member is refused as soon as it is looked up, by its own code.
    {
        UniqueArchive archive = OpenMemory(encrypted);
        ASSERT_TRUE(archive);
        archive::ZipMemberInfo info;
        EXPECT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipEncrypted);
        EXPECT_EQ(info.index, 1);
        int index = -1;
        EXPECT_EQ(archive::FindZipMember(archive.get(), info.name, false, &index, nullptr),
                  archive::kZipEncrypted);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(ToMemory(archive.get(), 1), archive::kZipEncrypted);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipEncrypted);
        // The folder at index 0 still reads from the same archive.
        EXPECT_EQ(ToMemory(archive.get(), 0), archive::kZipOk);
    }
    UniqueArchive archive = OpenMemory(wrong_crc);
    // The stored member reports the same two codes as the deflated one, so the code does not
    // depend on the method.
    EXPECT_EQ(ToMemory(archive.get(), 2, 3000), archive::kZipInflateError);
    EXPECT_EQ(ToFile(archive.get(), 2), archive::kZipDataError);
}

TEST_F(ZipDamageTest, SizesThatLieStopAtTheDeclaredSize) {
    std::string good = Good();
    std::string smaller = good;
    // Member 1 unpacks to 40000 bytes but now declares 100; the file written for it may hold at
    // most those 100 bytes.
    PatchBoth32(&smaller, 1, kLocalUncompressed, 100);
    std::string larger = good;
    PatchBoth32(&larger, 1, kLocalUncompressed, 50000);
    std::string stored_mismatch = good;
    // The stored member keeps a compressed size of 3000 while its uncompressed size now says 2000.
    PatchBoth32(&stored_mismatch, 2, kLocalUncompressed, 2000);

    {
        UniqueArchive archive = OpenMemory(smaller);
        EXPECT_EQ(ToMemory(archive.get(), 1, 100), archive::kZipInflateError);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipDataError);
        EXPECT_LE(windows_.machine.FileBytes(last_output_).size(), 100u);
    }
    {
        UniqueArchive archive = OpenMemory(larger);
        EXPECT_EQ(ToMemory(archive.get(), 1, 50000), archive::kZipInflateError);
        EXPECT_EQ(ToFile(archive.get(), 1), archive::kZipDataError);
    }
    {
        UniqueArchive archive = OpenMemory(stored_mismatch);
        EXPECT_EQ(ToMemory(archive.get(), 2, 3000), archive::kZipInflateError);
        EXPECT_EQ(ToFile(archive.get(), 2), archive::kZipDataError);
    }
}

TEST_F(ZipDamageTest, OffsetsAndLengthsOutsideTheArchiveAreRefused) {
    std::string good = Good();
    archive::ZipMemberInfo info;

    std::string compressed_past_end = good;
    // A compressed size of 0x7FFFFFFF is refused as a bad member, not as a read failure.
    PatchBoth32(&compressed_past_end, 1, kLocalCompressed, 0x7FFFFFFF);
    std::string local_past_end = good;
    // Offset 42 of a central entry holds the local header offset; 0xFFFFFF00 points far past the
    // archive.
    Put32(&local_past_end, CentralEntryAt(local_past_end, 1) + 42, 0xFFFFFF00);
    std::string extra_past_end = good;
    // Offset 28 of the local header is the extra-field length; 0xFFFF runs the header past the
    // member's data.
    Put16(&extra_past_end, LocalHeaderAt(extra_past_end, 1) + 28, 0xFFFF);
    std::string central_signature = good;
    // Damaging entry 1's signature makes entries 1 and 2 unreachable, while entry 0 before it
    // still reads.
    central_signature[CentralEntryAt(central_signature, 1)] = 'Q';
    std::string name_past_directory = good;
    // Offset 28 of a central entry is its name length; 0xFFFF runs the name past the directory.
    Put16(&name_past_directory, CentralEntryAt(name_past_directory, 2) + 28, 0xFFFF);

    UniqueArchive a = OpenMemory(compressed_past_end);
    EXPECT_EQ(archive::GetZipMember(a.get(), 1, &info), archive::kZipBadMember);
    UniqueArchive b = OpenMemory(local_past_end);
    EXPECT_EQ(archive::GetZipMember(b.get(), 1, &info), archive::kZipReadError);
    EXPECT_EQ(ToFile(b.get(), 1), archive::kZipReadError);
    UniqueArchive c = OpenMemory(extra_past_end);
    EXPECT_EQ(archive::GetZipMember(c.get(), 1, &info), archive::kZipReadError);
    UniqueArchive d = OpenMemory(central_signature);
    EXPECT_EQ(archive::GetZipMember(d.get(), 0, &info), archive::kZipOk);
    EXPECT_EQ(archive::GetZipMember(d.get(), 1, &info), archive::kZipBadMember);
    EXPECT_EQ(archive::GetZipMember(d.get(), 2, &info), archive::kZipBadMember);
    // The index starts at 0, so -1 afterwards proves the failed search writes it.
    int index = 0;
    EXPECT_EQ(archive::FindZipMember(d.get(), L"b.txt", false, &index, &info),
              archive::kZipBadMember);
    EXPECT_EQ(index, -1);
    UniqueArchive e = OpenMemory(name_past_directory);
    EXPECT_EQ(archive::GetZipMember(e.get(), 2, &info), archive::kZipReadError);
}

TEST_F(ZipDamageTest, EndRecordsThatCannotBeTrustedFailTheOpen) {
    std::string good = Good();
    size_t end = EndRecordAt(good);
    std::string spanned = good;
    // Offset 4 of the end record is the disk number; 1 marks a spanned archive.
    Put16(&spanned, end + 4, 1);
    std::string split_count = good;
    // Offset 8 is the entry count on this disk; 2 disagrees with the unchanged total at offset 10.
    Put16(&split_count, end + 8, 2);
    std::string directory_past_end = good;
    // Offset 16 is the directory offset; pointing it at the end record itself makes the directory,
    // at its recorded size, run past the archive's end.
    Put32(&directory_past_end, end + 16, static_cast<uint32_t>(end));
    EXPECT_FALSE(OpenMemory(spanned));
    EXPECT_FALSE(OpenMemory(split_count));
    EXPECT_FALSE(OpenMemory(directory_past_end));

    // More members announced than the directory holds: the missing ones fail, the rest read.
    std::string overcounted = good;
    // Both counts now say 5 while the directory holds 3 entries.
    Put16(&overcounted, end + 8, 5);
    Put16(&overcounted, end + 10, 5);
    UniqueArchive archive = OpenMemory(overcounted);
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo info;
    EXPECT_EQ(archive::GetZipMember(archive.get(), 2, &info), archive::kZipOk);
    EXPECT_NE(archive::GetZipMember(archive.get(), 3, &info), archive::kZipOk);
    EXPECT_NE(archive::GetZipMember(archive.get(), 4, &info), archive::kZipOk);
    // A search for an absent name walks into the announced but missing entries and ends with
    // kZipReadError, not "not found"; the index pointer may be null.
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"missing", false, nullptr, &info),
              archive::kZipReadError);
}

}  // namespace
