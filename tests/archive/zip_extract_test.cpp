// Extraction into files: bytes, attributes, times and the folder rules.

#include <gtest/gtest.h>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/memory_platform.h"

namespace {

using namespace archive_test;

// A FILETIME: seconds since 1970, plus the 11644473600 seconds from 1601 to 1970, times 10^7 ticks
// of 100 ns. It is the time the tests expect for a member that has no extended-time block.
constexpr platform::FileTime kFixedTime = (1438646400ULL + 11644473600ULL) * 10000000ULL;
const std::wstring kTarget = L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\";

// machine_ is declared after windows_ and so binds to the machine only once windows_ has been
// built.
class ZipExtractTest : public ::testing::Test {
protected:
    // ReadZipMember takes a mutable buffer; in kZipFile mode that buffer carries the destination
    // path, so the const is cast away.
    archive::ZipResult Extract(archive::ZipArchive* archive, int index,
                               const std::wstring& destination) {
        return archive::ReadZipMember(archive, index, const_cast<wchar_t*>(destination.c_str()), 0,
                                      archive::kZipFile);
    }

    platform::ScopedMemoryPlatform windows_;
    platform::MemoryPlatform& machine_ = windows_.machine;
};

TEST_F(ZipExtractTest, ExtractsAPackageMemberByMember) {
    std::string inf = Text(70000), cat = Text(20000);
    std::string bytes = zippack::WriteZip(
        {Folder("General/"), Folder("General/amd64/"), File("General/amd64/Kv_ADB.inf", inf),
         File("General/Kv.cat", cat, false), File("General/empty.sys", "")});
    machine_.AddFile(L"C:\\Temp\\Orbel_Download.zip", bytes);
    machine_.AddFolder(kTarget);
    UniqueArchive archive(archive::OpenZipArchive(
        platform::Current(), L"C:\\Temp\\Orbel_Download.zip", 0, archive::kZipFile));
    ASSERT_TRUE(archive);

    archive::ZipMemberInfo count;
    // Index -1 asks for the member count, which comes back in info.index.
    ASSERT_EQ(archive::GetZipMember(archive.get(), -1, &count), archive::kZipOk);
    for (int i = 0; i < count.index; ++i) {
        archive::ZipMemberInfo info;
        ASSERT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipOk);
        std::wstring path = kTarget + info.name;
        // Folder members end in '/'; the test builds their trees itself and extracts only files.
        // Names keep their forward slashes, and later lookups by backslash paths show the platform
        // accepts both separators.
        if (path.back() == L'/') {
            machine_.CreateDirectoryTree(path);
        } else {
            EXPECT_EQ(Extract(archive.get(), i, path), archive::kZipOk) << i;
        }
    }

    EXPECT_EQ(machine_.FileBytes(kTarget + L"General\\amd64\\Kv_ADB.inf"), inf);
    EXPECT_EQ(machine_.FileBytes(kTarget + L"General\\Kv.cat"), cat);
    EXPECT_TRUE(machine_.Exists(kTarget + L"General\\empty.sys"));
    // Kv.cat carries the builder's default attributes; with no Unix mode bits it comes out
    // read-only.
    EXPECT_EQ(machine_.GetFileAttributes(kTarget + L"General\\Kv.cat"),
              platform::kAttrNormal | platform::kAttrArchive | platform::kAttrReadOnly);
    platform::FileTimes times = machine_.Times(kTarget + L"General\\amd64\\Kv_ADB.inf");
    EXPECT_EQ(times.creation, kFixedTime);
    EXPECT_EQ(times.access, kFixedTime);
    EXPECT_EQ(times.write, kFixedTime);

    // Extracting again over the read-only files fails to create them.
    EXPECT_EQ(Extract(archive.get(), 3, kTarget + L"General/Kv.cat"), archive::kZipCannotOpen);
}

// The file member comes before its folder member, and an absolute destination gets no folders made
// for it, so Path is missing when the file is opened.
TEST_F(ZipExtractTest, AFileBeforeItsFolderCannotBeCreated) {
    std::string bytes = zippack::WriteZip({File("Path/dotnet.exe", "MZ"), Folder("Path/")});
    machine_.AddFile(L"C:\\Temp\\p.zip", bytes);
    machine_.AddFolder(kTarget);
    UniqueArchive archive(
        archive::OpenZipArchive(platform::Current(), L"C:\\Temp\\p.zip", 0, archive::kZipFile));
    EXPECT_EQ(Extract(archive.get(), 0, kTarget + L"Path/dotnet.exe"), archive::kZipCannotOpen);
    EXPECT_FALSE(machine_.Exists(kTarget + L"Path"));

    // Writes under C:\Locked are refused, so even an existing folder cannot take the file.
    machine_.DenyWrites(L"C:\\Locked");
    machine_.AddFolder(L"C:\\Locked");
    EXPECT_EQ(Extract(archive.get(), 0, L"C:\\Locked\\dotnet.exe"), archive::kZipCannotOpen);
}

TEST_F(ZipExtractTest, RelativeDestinationsGrowUnderTheFolderCurrentAtOpen) {
    zippack::Entry stamped = File("a.txt", "abc");
    // An extra block with tag 0x5455 that sets only a write time of 0x10 seconds; the access time
    // stays the DOS one.
    stamped.local_extra = std::string("UT\x05\x00\x01", 5) + std::string("\x10\x00\x00\x00", 4);
    zippack::Entry bare_folder = File("Bare", "", false);
    // A stored, empty member with no trailing slash but with the DOS directory attribute.
    bare_folder.external_attributes = zippack::kDosDirectory;
    std::string bytes =
        zippack::WriteZip({stamped, Folder("General/amd64/"), Folder("../up/"), bare_folder});
    machine_.AddFolder(L"C:\\Work");
    // The current folder is C:\Work at open and changed afterwards; the results below all land
    // under C:\Work, so the root is captured when the archive opens.
    ASSERT_TRUE(machine_.SetCurrentDirectory(L"C:\\Work"));
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(machine_.SetCurrentDirectory(L"C:\\Setup"));

    // Missing sub and dir are created under the root, with both separators accepted in one path.
    EXPECT_EQ(Extract(archive.get(), 0, L"sub/dir\\a.txt"), archive::kZipOk);
    EXPECT_EQ(machine_.FileBytes(L"C:\\Work\\sub\\dir\\a.txt"), "abc");
    EXPECT_EQ(machine_.Times(L"C:\\Work\\sub\\dir\\a.txt").write,
              (0x10ULL + 11644473600ULL) * 10000000ULL);
    EXPECT_EQ(machine_.Times(L"C:\\Work\\sub\\dir\\a.txt").access, kFixedTime);

    // A destination that climbs gets no folders made for it.
    EXPECT_EQ(Extract(archive.get(), 0, L"x/../y/a.txt"), archive::kZipCannotOpen);
    EXPECT_EQ(Extract(archive.get(), 0, L"x\\..\\y\\a.txt"), archive::kZipCannotOpen);
    EXPECT_FALSE(machine_.Exists(L"C:\\Work\\x"));
    // An absolute destination gets none either.
    EXPECT_EQ(Extract(archive.get(), 0, L"C:\\Elsewhere\\a.txt"), archive::kZipCannotOpen);
    EXPECT_FALSE(machine_.Exists(L"C:\\Elsewhere"));

    // A folder member is made from its own name under the root, whatever the destination.
    EXPECT_EQ(Extract(archive.get(), 1, L"C:\\Elsewhere\\x"), archive::kZipOk);
    EXPECT_TRUE(machine_.IsFolder(L"C:\\Work\\General\\amd64"));
    EXPECT_FALSE(machine_.Exists(L"C:\\Elsewhere"));
    // ... but never above the root.
    EXPECT_EQ(Extract(archive.get(), 2, L"ignored"), archive::kZipOk);
    EXPECT_FALSE(machine_.Exists(L"C:\\up"));
    // A folder attribute on a name without the closing slash names a folder too.
    EXPECT_EQ(Extract(archive.get(), 3, L"ignored"), archive::kZipOk);
    EXPECT_TRUE(machine_.IsFolder(L"C:\\Work\\Bare"));
}

}  // namespace
