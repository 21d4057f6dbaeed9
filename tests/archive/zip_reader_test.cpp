// Reading member records and member data out of archives held in memory.

#include <gtest/gtest.h>
#include <zlib.h>

#include <iterator>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/memory_platform.h"

namespace {

using namespace archive_test;

// Fixture whose one member installs an in-memory platform for the test's whole lifetime; tests
// reach its machine to switch the code page or add files.
class ZipReaderTest : public ::testing::Test {
protected:
    platform::ScopedMemoryPlatform windows_;
};

std::string PackageLike() {
    zippack::Entry readme = File("readme.txt", Text(5000), false);
    zippack::Entry inf = File("General/amd64/Kv_ADB.inf", Text(40000));
    return zippack::WriteZip({Folder("General/"), Folder("General/amd64/"), inf, readme});
}

TEST_F(ZipReaderTest, DescribesEveryMemberFromTheDirectory) {
    std::string bytes = PackageLike();
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);

    archive::ZipMemberInfo info;
    // Seeded with 99 to show that the -1 query overwrites the size, not just the index.
    info.uncompressed_size = 99;
    // Index -1 returns a summary, not a member: info.index holds the member count, 4 here, with
    // size 0 and an empty name.
    ASSERT_EQ(archive::GetZipMember(archive.get(), -1, &info), archive::kZipOk);
    EXPECT_EQ(info.index, 4);
    EXPECT_EQ(info.uncompressed_size, 0u);
    EXPECT_EQ(Name(info), L"");

    ASSERT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipOk);
    EXPECT_EQ(info.index, 1);
    EXPECT_EQ(Name(info), L"General/amd64/");
    // A folder record reports the directory bit together with normal and read-only.
    EXPECT_EQ(info.attributes,
              platform::kAttrNormal | platform::kAttrDirectory | platform::kAttrReadOnly);

    ASSERT_EQ(archive::GetZipMember(archive.get(), 2, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), L"General/amd64/Kv_ADB.inf");
    EXPECT_EQ(info.uncompressed_size, 40000u);
    EXPECT_LT(info.compressed_size, 40000u);
    EXPECT_EQ(info.attributes,
              platform::kAttrNormal | platform::kAttrArchive | platform::kAttrReadOnly);
    // Expected stamp: the packer's fixed time in seconds plus 11644473600, times 10,000,000. All
    // three times take it here because this member has no extended time block.
    platform::FileTime fixed = (1438646400ULL + 11644473600ULL) * 10000000ULL;
    EXPECT_EQ(info.modification_time, fixed);
    EXPECT_EQ(info.access_time, fixed);
    EXPECT_EQ(info.creation_time, fixed);

    // Backwards in the directory, and the cached record again.
    ASSERT_EQ(archive::GetZipMember(archive.get(), 0, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), L"General/");
    ASSERT_EQ(archive::GetZipMember(archive.get(), 3, &info), archive::kZipOk);
    ASSERT_EQ(archive::GetZipMember(archive.get(), 3, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), L"readme.txt");
    // readme.txt was stored, so its compressed size equals its 5000 bytes.
    EXPECT_EQ(info.compressed_size, 5000u);

    // Valid indices run from -1 to count - 1: 4 equals the count and is refused, as are -2 and a
    // null archive.
    EXPECT_EQ(archive::GetZipMember(archive.get(), 4, &info), archive::kZipBadArgument);
    EXPECT_EQ(archive::GetZipMember(archive.get(), -2, &info), archive::kZipBadArgument);
    EXPECT_EQ(archive::GetZipMember(nullptr, 0, &info), archive::kZipBadArgument);
}

// A Unicode Path block (0x7075, version 1) with the UTF-8 name written for `stored`.
std::string UnicodePath(const std::string& stored, const std::string& utf8) {
    // The CRC covers the name bytes as stored in the header, so a block written for another name,
    // as in the "other" case below, is ignored by the reader.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
    // From byte 0: a two-byte tag, a two-byte data size, the version byte, a four-byte CRC, then
    // the UTF-8 name. The question marks only hold the places that Put16 and Put32 fill.
    std::string block = "up??\x01????" + utf8;
    // The size leaves out the four bytes of tag and size: the 14-byte name used below makes a
    // 23-byte block whose field holds 19.
    Put16(&block, 2, static_cast<uint16_t>(block.size() - 4));
    // The CRC starts at offset 5, right after the version byte.
    Put32(&block, 5, crc);
    return block;
}

TEST_F(ZipReaderTest, NamesAreDecodedAsTheToolThatWroteThemMeantThem) {
    const std::string gbk = "\xCB\xB5\xC3\xF7.txt";  // 说明.txt in code page 936
    const std::string utf8 = "\xE8\xAF\xB4\xE6\x98\x8E/\xE9\xA9\xB1.txt";  // 说明/驱.txt
    const std::wstring utf8_text = L"\u8BF4\u660E/\u9A71.txt";
    // Each case becomes one member at the same index as its place in the array, so GetZipMember(i)
    // is checked against cases[i].
    struct Case {
        std::string stored;
        uint16_t flags;
        uint8_t made_on;
        std::string central_extra;
        std::wstring expected;  // empty: the member is refused
    } cases[] = {
        {"caf\xE9.txt", 0, 0, "", L"caf\u00E9.txt"},  // ANSI, code page 1252
        {"\x80.txt", 0, 0, "", L"\u20AC.txt"},
        {"caf\xC3\xA9.txt", 0x0800, 0, "", L"caf\u00E9.txt"},
        {"caf\xC3\xA9.txt", 0, 0, "", L"caf\u00C3\u00A9.txt"},  // UTF-8 bytes, made on FAT
        {utf8, 0, 3, "", utf8_text},                            // Info-ZIP on Linux
        {utf8, 0, 19, "", utf8_text},                           // the macOS archiver
        {"caf\xE9.txt", 0, 3, "", L"caf\u00E9.txt"},            // not UTF-8: the code page
        {"\xC0\xAE\xC0\xAE.txt", 0, 3, "", L"\u00C0\u00AE\u00C0\u00AE.txt"},  // overlong
        {gbk, 0, 0, UnicodePath(gbk, utf8), utf8_text},                       // Info-ZIP on Windows
        {gbk, 0, 0, UnicodePath("other", utf8), L"\u00CB\u00B5\u00C3\u00F7.txt"},
        {std::string(300, 'n'), 0, 0, "", std::wstring(259, L'n')},
        {"caf\xE9.txt", 0x0800, 0, "", L""},  // flagged, and no UTF-8
        {"\xC0\xAF.txt", 0x0800, 0, "", L""},
        {"\xED\xA0\x80.txt", 0x0800, 0, "", L""},  // a surrogate
    };
    std::vector<zippack::Entry> entries;
    for (const Case& c : cases) {
        // Every member holds the same data; only the name, flags, made-by system and central extra
        // differ from case to case.
        zippack::Entry entry = File(c.stored, "data");
        // 0x0800 marks the name as UTF-8: with it, a name that is invalid, overlong or a surrogate
        // makes the member refused with kZipBadMember, not decoded another way.
        entry.flags = c.flags;
        // With systems 3 and 19, a valid UTF-8 name decodes as UTF-8 without the flag, and invalid
        // bytes fall back to the code page; with 0, even UTF-8 bytes go through the code page.
        entry.made_by_system = c.made_on;
        entry.central_extra = c.central_extra;
        entries.push_back(entry);
    }
    const std::string bytes = zippack::WriteZip(entries);
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        archive::ZipMemberInfo info;
        int index = -1;
        // An empty expected name marks a refused member, which has no name to search for.
        if (cases[i].expected.empty()) {
            EXPECT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipBadMember) << i;
            continue;
        }
        ASSERT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipOk) << i;
        EXPECT_EQ(Name(info), cases[i].expected) << i;
        // The 300-byte case decodes to 259 units and is not searched, because FindZipMember
        // refuses names of 256 units or more.
        if (cases[i].expected.size() < 256) {
            // Several cases decode to the same text (café.txt three times, the UTF-8 path three
            // times). The search returns the first member of that name, which can lie before i.
            EXPECT_EQ(archive::FindZipMember(archive.get(), cases[i].expected.c_str(), false,
                                             &index, &info),
                      archive::kZipOk)
                << i;
            // The first member of that name.
            EXPECT_EQ(cases[index].expected, cases[i].expected) << i;
            EXPECT_LE(index, i);
        }
    }

    // Unflagged, made on FAT: the name is in the system's code page, a double-byte one included.
    windows_.machine.SetWideAnsi(true);
    // Without a Unicode Path block, the same bytes now decode through the double-byte code page;
    // the expected name comes from the machine's own conversion.
    const std::string gbk_bytes = zippack::WriteZip({File(gbk, "readme")});
    UniqueArchive chinese = OpenMemory(gbk_bytes);
    archive::ZipMemberInfo info;
    ASSERT_EQ(archive::GetZipMember(chinese.get(), 0, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), windows_.machine.AnsiToWide(gbk));
}

TEST_F(ZipReaderTest, DataDescriptorsAndExtendedTimesAreHonoured) {
    zippack::Entry deferred = File("deferred.bin", Text(30000));
    // Flag bit 3 (0x0008) puts the CRC and sizes after the data; reading must still give all 30000
    // bytes.
    deferred.flags = 0x0008;
    zippack::Entry stamped = File("stamped.txt", "stamped", false);
    // An NTFS block first, then "UT" with modification and access times.
    auto le = [](uint32_t value, int size) {
        std::string out;
        for (int i = 0; i < size; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    // Trace: tag 0x000A with 4 data bytes "abcd", then "UT" with data size 9, which is one flags
    // byte plus two 4-byte times. Flags 3 set modification and access only, so creation keeps the
    // fixed stamp, as the checks below expect.
    stamped.local_extra =
        le(0x000A, 2) + le(4, 2) + "abcd" + "UT" + le(9, 2) + le(3, 1) + le(0x10, 4) + le(0x20, 4);
    zippack::Entry unix_made = File("script.sh", "#!/bin/sh\n");
    unix_made.made_by_system = 3;
    // The Unix mode goes in the upper 16 bits of the external attributes; the reader maps this
    // member to plain normal, with no read-only or archive bit.
    unix_made.external_attributes = 0100755u << 16;
    std::string bytes = zippack::WriteZip({deferred, stamped, unix_made});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);

    std::string data;
    EXPECT_EQ(ReadAll(archive.get(), 0, 30000, &data), archive::kZipOk);
    EXPECT_EQ(data, Text(30000));

    archive::ZipMemberInfo info;
    ASSERT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipOk);
    // UT times count seconds: 0x10 becomes (16 + 11644473600) * 10,000,000, in the same scale as
    // the fixed stamp.
    EXPECT_EQ(info.modification_time, (0x10ULL + 11644473600ULL) * 10000000ULL);
    EXPECT_EQ(info.access_time, (0x20ULL + 11644473600ULL) * 10000000ULL);
    EXPECT_EQ(info.creation_time, (1438646400ULL + 11644473600ULL) * 10000000ULL);

    ASSERT_EQ(archive::GetZipMember(archive.get(), 2, &info), archive::kZipOk);
    EXPECT_EQ(info.attributes, platform::kAttrNormal);
}

TEST_F(ZipReaderTest, FindsMembersBySlashOrBackslashAndInAnyLetterCase) {
    std::string bytes =
        zippack::WriteZip({Folder("Orbel/"), File("Orbel/OrbelInstallDlg.xml", "<W/>"),
                           File("Orbel/caf\xE9.png", "p")});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);

    // Seeded with -7 so the test sees the index written on success and set to -1 on failure.
    int index = -7;
    archive::ZipMemberInfo info;
    // With false, letter case must match, but a backslash still matches the stored slash.
    ASSERT_EQ(
        archive::FindZipMember(archive.get(), L"Orbel\\OrbelInstallDlg.xml", false, &index, &info),
        archive::kZipOk);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(info.index, 1);
    EXPECT_EQ(info.uncompressed_size, 4u);

    // With true, ASCII letters fold; in the next search é is the same code point on both sides, so
    // it matches.
    EXPECT_EQ(
        archive::FindZipMember(archive.get(), L"orbel\\ORBELINSTALLDLG.XML", true, &index, &info),
        archive::kZipOk);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"ORBEL/CAF\u00E9.PNG", true, &index, &info),
              archive::kZipOk);
    EXPECT_EQ(index, 2);
    // Only ASCII letters fold: é does not match É.
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"ORBEL/CAF\u00C9.PNG", true, &index, &info),
              archive::kZipNotFound);

    // A case-sensitive search that differs only in case fails, and the failure sets index to -1
    // and clears info to index -1, size 0 and an empty name.
    EXPECT_EQ(
        archive::FindZipMember(archive.get(), L"orbel/orbelinstalldlg.xml", false, &index, &info),
        archive::kZipNotFound);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(info.index, -1);
    EXPECT_EQ(info.uncompressed_size, 0u);
    EXPECT_EQ(Name(info), L"");
    // The whole name must match; a prefix of a member's name is not found.
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"Orbel/OrbelInstallDlg", true, &index, &info),
              archive::kZipNotFound);

    // A failed search leaves the directory usable where it was.
    ASSERT_EQ(archive::GetZipMember(archive.get(), 2, &info), archive::kZipOk);
    EXPECT_EQ(Name(info), L"Orbel/caf\u00E9.png");
}

TEST_F(ZipReaderTest, NamesAndFoldersAsOtherToolsStoreThem) {
    // Backslash separators (PowerShell), a folder without the folder attribute (jar, Python),
    // and a UTF-8 name with its flag.
    zippack::Entry backslashed = File("Orbel\\skin.xml", "<W/>");
    // A name ending in a slash with external attributes 0 is still reported as a directory.
    zippack::Entry bare_folder = File("META-INF/", "");
    bare_folder.external_attributes = 0;
    zippack::Entry utf8 = File("caf\xC3\xA9.txt", "y");
    utf8.flags = 0x0800;
    const std::string bytes = zippack::WriteZip({backslashed, bare_folder, utf8});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);

    archive::ZipMemberInfo info;
    ASSERT_EQ(archive::GetZipMember(archive.get(), 0, &info), archive::kZipOk);
    // The stored backslash name, its slash spelling and a mixed-case backslash spelling all find
    // member 0, so separators compare as equal both ways.
    for (const std::wstring& name :
         {Name(info), std::wstring(L"Orbel/skin.xml"), std::wstring(L"orbel\\SKIN.xml")}) {
        int index = -1;
        // info may be null when only the index is wanted.
        EXPECT_EQ(archive::FindZipMember(archive.get(), name.c_str(), true, &index, nullptr),
                  archive::kZipOk)
            << platform::ToUtf8(name);
        EXPECT_EQ(index, 0);
    }
    ASSERT_EQ(archive::GetZipMember(archive.get(), 1, &info), archive::kZipOk);
    EXPECT_TRUE(info.attributes & platform::kAttrDirectory);
    int index = -1;
    // The flagged UTF-8 bytes decode to é, so a case-sensitive wide search finds the member.
    EXPECT_EQ(archive::FindZipMember(archive.get(), L"caf\u00E9.txt", false, &index, nullptr),
              archive::kZipOk);
    EXPECT_EQ(index, 2);
}

TEST_F(ZipReaderTest, RefusesNamesOf256UnitsOrMore) {
    // Names one byte apart on either side of the limit: the 255-unit search finds index 0, and the
    // 256-unit search fails and sets index to -1 even though a 256-byte member exists.
    std::string name255(255, 'a');
    std::string name256(256, 'a');
    std::string bytes = zippack::WriteZip({File(name255, "1"), File(name256, "2")});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    int index = 5;
    archive::ZipMemberInfo info;
    EXPECT_EQ(archive::FindZipMember(archive.get(), std::wstring(255, L'a').c_str(), false, &index,
                                     &info),
              archive::kZipOk);
    EXPECT_EQ(index, 0);
    EXPECT_NE(archive::FindZipMember(archive.get(), std::wstring(256, L'a').c_str(), false, &index,
                                     &info),
              archive::kZipOk);
    EXPECT_EQ(index, -1);
}

TEST_F(ZipReaderTest, MemoryReadsReportMoreDataWhileTheyProduceBytes) {
    std::string text = Text(100000);
    // The same text compressed (member 0) and stored (member 1), so both paths of ReadZipMember
    // are read.
    std::string bytes = zippack::WriteZip({File("a.xml", text), File("b.bin", text, false)});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);

    for (int index : {0, 1}) {
        // A block of exactly the member's size takes it all and still reports more data; the
        // following call produces nothing and closes the member.
        std::string block(text.size(), '\0');
        EXPECT_EQ(
            archive::ReadZipMember(archive.get(), index, &block[0], 100000, archive::kZipMemory),
            archive::kZipMoreData);
        EXPECT_EQ(block, text);
        EXPECT_EQ(
            archive::ReadZipMember(archive.get(), index, &block[0], 100000, archive::kZipMemory),
            archive::kZipOk);

        // Small blocks continue where the previous call stopped.
        std::string data;
        // The test expects 25 * 4096 = 102400 bytes: 24 full blocks make 98304, the 25th carries
        // the last 1696 bytes, and the rest of that block stays zero.
        EXPECT_EQ(ReadAll(archive.get(), index, 4096, &data), archive::kZipOk);
        EXPECT_EQ(data.size(), 25u * 4096);
        EXPECT_EQ(data.substr(0, text.size()), text);
        EXPECT_EQ(data.substr(text.size()), std::string(data.size() - text.size(), '\0'));
    }

    // Switching to another member mid-way starts that member from its beginning.
    char head[10];
    // After 10 bytes of member 0, asking for member 1 drops member 0's position; going back to 0
    // starts again at byte 0.
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 0, head, 10, archive::kZipMemory),
              archive::kZipMoreData);
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 1, head, 10, archive::kZipMemory),
              archive::kZipMoreData);
    EXPECT_EQ(std::string(head, 10), text.substr(0, 10));
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 0, head, 10, archive::kZipMemory),
              archive::kZipMoreData);
    EXPECT_EQ(std::string(head, 10), text.substr(0, 10));
}

TEST_F(ZipReaderTest, EmptyMembersAndBadArguments) {
    std::string bytes = zippack::WriteZip({File("empty.txt", "", false), File("e.dat", "")});
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    // Empty members, stored or compressed, finish in one call with kZipOk instead of kZipMoreData,
    // since nothing is produced.
    char block[4] = {};
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 0, block, 4, archive::kZipMemory),
              archive::kZipOk);
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 1, block, 4, archive::kZipMemory),
              archive::kZipOk);
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 2, block, 4, archive::kZipMemory),
              archive::kZipBadArgument);
    EXPECT_EQ(archive::ReadZipMember(archive.get(), -1, block, 4, archive::kZipMemory),
              archive::kZipBadArgument);
    // Only known source values are accepted; 1 is refused as a read mode here.
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 0, block, 4, 1), archive::kZipBadArgument);
    EXPECT_EQ(archive::ReadZipMember(nullptr, 0, block, 4, archive::kZipMemory),
              archive::kZipBadArgument);
    EXPECT_EQ(archive::ReadZipMember(archive.get(), 0, nullptr, 4, archive::kZipMemory),
              archive::kZipBadArgument);
    EXPECT_EQ(archive::CloseZipArchive(nullptr), archive::kZipBadArgument);
    archive::ZipResult why = archive::kZipOk;
    // The same value 1 passed to OpenZipArchive fails too, and the reason comes back through the
    // optional out-parameter.
    EXPECT_EQ(archive::OpenZipArchive(platform::Current(), bytes.data(), 10, 1, &why), nullptr);
    EXPECT_EQ(why, archive::kZipBadArgument);
}

TEST_F(ZipReaderTest, FindsTheEndRecordBehindALongComment) {
    // 65000 comment bytes stay within the 16-bit comment length, so the end record lies more than
    // 65000 bytes before the end of the archive and must still be found.
    std::string comment(65000, 'c');
    std::string bytes = zippack::WriteZip({File("a.txt", "abc")}, comment);
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo info;
    // The index out-parameter may be null; the search still fills info.
    ASSERT_EQ(archive::FindZipMember(archive.get(), L"A.TXT", true, nullptr, &info),
              archive::kZipOk);
    // An archive with no members still opens, and the -1 summary reports a count of 0.
    std::string empty = zippack::WriteZip({});
    UniqueArchive nothing = OpenMemory(empty);
    ASSERT_TRUE(nothing);
    ASSERT_EQ(archive::GetZipMember(nothing.get(), -1, &info), archive::kZipOk);
    EXPECT_EQ(info.index, 0);
}

TEST_F(ZipReaderTest, OpensArchiveFilesAndReportsMissingOnes) {
    std::string bytes = PackageLike();
    // Registers the archive bytes as a file on the in-memory machine, so kZipFile opens it by
    // path.
    windows_.machine.AddFile(L"C:\\Temp\\Orbel_Download.zip", bytes);
    UniqueArchive archive(archive::OpenZipArchive(
        platform::Current(), L"C:\\Temp\\Orbel_Download.zip", 0, archive::kZipFile));
    ASSERT_TRUE(archive);
    std::string data;
    // Member 2 is the compressed .inf of PackageLike.
    EXPECT_EQ(ReadAll(archive.get(), 2, 40000, &data), archive::kZipOk);
    EXPECT_EQ(data, Text(40000));

    archive::ZipResult why = archive::kZipOk;
    EXPECT_EQ(archive::OpenZipArchive(platform::Current(), L"C:\\Temp\\missing.zip", 0,
                                      archive::kZipFile, &why),
              nullptr);
    // A path the machine does not hold gives null and kZipCannotOpen.
    EXPECT_EQ(why, archive::kZipCannotOpen);
}

}  // namespace
