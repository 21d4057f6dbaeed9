/*
 * Tests the packer's side of the archive code: the order in which folder and file names are
 * placed, how a folder tree on disk plus added files becomes one entry list, that packing is
 * repeatable to the byte, and what the written headers hold. The TempTree fixture makes a fresh
 * temporary directory for each test, fills it through Write and deletes it afterwards. Archives
 * built from it are read back with the reader on an in-memory platform to check names, attributes,
 * times and data against what was packed.
 */
#include "tools/zippack/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdlib>
#include <fstream>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/memory_platform.h"

namespace {

using namespace archive_test;

// Entry names in list order, so a whole packed order can be compared with one assertion.
std::vector<std::string> Names(const std::vector<zippack::Entry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zippack_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    // Deletes the whole temporary tree after each test, including every folder Write created.
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
    void Write(const std::string& relative, const std::string& data) {
        std::string path = root_ + "/" + relative;
        // Creates each folder on the way to the file, starting the search after root_ so the root
        // itself is skipped; a folder that already exists makes mkdir fail and is left as it is.
        for (size_t slash = path.find('/', root_.size() + 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            mkdir(path.substr(0, slash).c_str(), 0755);
        }
        std::ofstream(path, std::ios::binary) << data;
    }
    std::string root_;
};

TEST(PackedOrderTest, FoldersComeBeforeTheirContentsAndSiblingsByByteOrder) {
    EXPECT_TRUE(zippack::PackedBefore("a/", "a/b"));
    EXPECT_FALSE(zippack::PackedBefore("a/b", "a/"));
    // Names compare one component at a time: the top-level "a" is weighed against "a.txt" before
    // anything inside a/, and "a" sorts first because it is a prefix.
    EXPECT_TRUE(zippack::PackedBefore("a/z.txt", "a.txt"));  // 'a' < "a.txt" at the top level
    // Plain byte order, so an uppercase letter sorts before any lowercase one.
    EXPECT_TRUE(zippack::PackedBefore("B/", "a/"));
    // Same rule one level down: the folder component "b" precedes "b.txt", so everything in x/b/
    // comes before x/b.txt.
    EXPECT_TRUE(zippack::PackedBefore("x/b/c", "x/b.txt"));
    EXPECT_FALSE(zippack::PackedBefore("same", "same"));
}

TEST_F(TempTree, PacksAFolderTreeInOrderAndAddsFilesInTheirPlace) {
    Write("General/amd64/Kv_ADB.inf", Text(3000));
    Write("General/Kv.cat", "cat");
    Write("Path/readme.txt", "r");
    Write("setup.reg", "REGEDIT4");
    mkdir((root_ + "/Empty").c_str(), 0755);

    std::vector<zippack::Entry> entries = zippack::EntriesFromFolder(root_);
    // AddFileEntry puts each name at its sorted place, adds a folder entry that is not there yet
    // (x64/), and replaces an entry of the same name, so setup.reg stays one entry with the new
    // data.
    zippack::AddFileEntry(&entries, "UnInstall.exe", "MZ uninstall");
    zippack::AddFileEntry(&entries, "Path/dotnet.exe", "MZ standin");
    zippack::AddFileEntry(&entries, "x64/dpinst_x64.exe", "MZ standin");
    zippack::AddFileEntry(&entries, "setup.reg", "REGEDIT5");
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"Empty/", "General/", "General/Kv.cat", "General/amd64/",
                                        "General/amd64/Kv_ADB.inf", "Path/", "Path/dotnet.exe",
                                        "Path/readme.txt", "UnInstall.exe", "setup.reg", "x64/",
                                        "x64/dpinst_x64.exe"}));
    EXPECT_EQ(entries[9].data, "REGEDIT5");

    // The second argument is put before every name, and the prefix folder gets an entry of its
    // own.
    std::vector<zippack::Entry> prefixed = zippack::EntriesFromFolder(root_ + "/Path", "Orbel/");
    EXPECT_EQ(Names(prefixed), (std::vector<std::string>{"Orbel/", "Orbel/readme.txt"}));

    // The same tree packs to the same bytes, which read back with FAT attributes and the fixed
    // time stamp.
    std::string bytes = zippack::WriteZip(entries);
    // The same files are added in another order, and the bytes must still match, so the output
    // depends only on the final entries.
    std::vector<zippack::Entry> again = zippack::EntriesFromFolder(root_);
    zippack::AddFileEntry(&again, "x64/dpinst_x64.exe", "MZ standin");
    zippack::AddFileEntry(&again, "Path/dotnet.exe", "MZ standin");
    zippack::AddFileEntry(&again, "UnInstall.exe", "MZ uninstall");
    zippack::AddFileEntry(&again, "setup.reg", "REGEDIT5");
    EXPECT_EQ(zippack::WriteZip(again), bytes);

    platform::ScopedMemoryPlatform windows;
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo info;
    ASSERT_EQ(archive::GetZipMember(archive.get(), 4, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), L"General/amd64/Kv_ADB.inf");
    EXPECT_EQ(info.attributes,
              platform::kAttrNormal | platform::kAttrArchive | platform::kAttrReadOnly);
    EXPECT_EQ(info.modification_time, (1438646400ULL + 11644473600ULL) * 10000000ULL);
    std::string data;
    EXPECT_EQ(ReadAll(archive.get(), 4, 3000, &data), archive::kZipOk);
    EXPECT_EQ(data, Text(3000));
    ASSERT_EQ(archive::GetZipMember(archive.get(), 0, &info), archive::kZipOk);
    EXPECT_TRUE(info.attributes & platform::kAttrDirectory);
    // Made by MS-DOS/FAT: the high byte of "version made by" is 0.
    EXPECT_EQ(Get16(bytes, CentralEntryAt(bytes, 0) + 4) >> 8, 0);
    // Offset 38 of a central entry holds the external attributes: the folder carries the DOS
    // directory value and the file the DOS archive value.
    EXPECT_EQ(Get32(bytes, CentralEntryAt(bytes, 0) + 38), zippack::kDosDirectory);
    EXPECT_EQ(Get32(bytes, CentralEntryAt(bytes, 2) + 38), zippack::kDosArchive);
}

TEST_F(TempTree, AsciiNamesPackAsAlwaysAndOtherNamesCarryTheUtf8Flag) {
    std::string inf;
    for (int i = 0; i < 500; ++i)
        inf += "line " + std::to_string(i) + "\r\n";
    Write("General/amd64/Kv_ADB.inf", inf);
    Write("General/Kv.cat", "cat");
    Write("UnInstall.exe", "MZ uninstall");
    Write("setup.reg", "REGEDIT4\r\n");
    mkdir((root_ + "/Empty").c_str(), 0755);
    // The bytes the packer wrote for this tree before it knew of the flag.
    const std::string ascii = zippack::WriteZip(zippack::EntriesFromFolder(root_));
    // Size and CRC fix the exact bytes of an all-ASCII tree, so setting the UTF-8 flag must leave
    // archives that don't need it unchanged.
    EXPECT_EQ(ascii.size(), 1756u);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(ascii.data()), ascii.size()), 0x3eef9d68u);

    const std::string folder = "\xE8\xAF\xB4\xE6\x98\x8E/";            // 说明/
    const std::string file = folder + "\xE9\xA9\xB1\xE5\x8A\xA8.txt";  // 驱动.txt
    Write(file, "readme");
    const std::string bytes = zippack::WriteZip(zippack::EntriesFromFolder(root_));
    platform::ScopedMemoryPlatform windows;
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    for (const std::string& name : {folder, file}) {
        int index = -1;
        archive::ZipMemberInfo info;
        ASSERT_EQ(archive::FindZipMember(archive.get(), platform::FromUtf8(name).c_str(), false,
                                         &index, &info),
                  archive::kZipOk);
        EXPECT_EQ(Name(info), platform::FromUtf8(name));
        // The flags sit at offset 8 of the central entry and offset 6 of the local header; a
        // non-ASCII name must set 0x0800 in both.
        EXPECT_EQ(Get16(bytes, CentralEntryAt(bytes, index) + 8), 0x0800);
        EXPECT_EQ(Get16(bytes, LocalHeaderAt(bytes, index) + 6), 0x0800);
    }
    EXPECT_EQ(Get16(bytes, CentralEntryAt(bytes, 0) + 8), 0);  // Empty/

    std::vector<zippack::Entry> latin;
    // A name that is not valid UTF-8 is refused with an exception, not packed.
    EXPECT_THROW(zippack::AddFileEntry(&latin, "caf\xE9.txt", "latin-1"), std::runtime_error);
}

TEST(ZipWriterTest, RefusesWhatZipCannotHold) {
    // 70000 bytes do not fit a 16-bit length field, so both an over-long name and an over-long
    // archive comment make WriteZip throw.
    EXPECT_THROW(zippack::WriteZip({File(std::string(70000, 'n'), "x")}), std::runtime_error);
    EXPECT_THROW(zippack::WriteZip({}, std::string(70000, 'c')), std::runtime_error);
}

}  // namespace
