// The reader over real files of the host, as the native tools and the benchmark use it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/host_platform.h"

namespace {

using namespace archive_test;

class HostExtractTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/host_extract_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        previous_ = platform::SetCurrent(&host_);
    }
    void TearDown() override {
        platform::SetCurrent(previous_);
        std::system(("chmod -R u+w '" + root_ + "' && rm -rf '" + root_ + "'").c_str());
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    archive::ZipResult Extract(archive::ZipArchive* archive, int index, const std::string& path) {
        std::wstring destination = platform::FromUtf8(path);
        return archive::ReadZipMember(archive, index, &destination[0], 0, archive::kZipFile);
    }

    platform::HostPlatform host_;
    platform::Platform* previous_ = nullptr;
    std::string root_;
};

TEST_F(HostExtractTest, ExtractsIntoRealFilesWithModesAndTimes) {
    zippack::Entry unix_made = File("Linux/run.sh", "#!/bin/sh\n");
    unix_made.made_by_system = 3;
    unix_made.external_attributes = 0100755u << 16;
    zippack::Entry stamped = File("stamped.txt", "t", false);
    stamped.local_extra = std::string("UT\x05\x00\x01", 5) + std::string("\x00\x00\x00\x60", 4);
    std::string bytes =
        zippack::WriteZip({Folder("Linux/"), unix_made, File("caf\xE9.inf", Text(50000)), stamped});
    std::string archive_path = root_ + "/package.zip";
    std::ofstream(archive_path, std::ios::binary) << bytes;

    std::wstring wide_path = platform::FromUtf8(archive_path);
    UniqueArchive archive(
        archive::OpenZipArchive(platform::Current(), wide_path.c_str(), 0, archive::kZipFile));
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo count;
    ASSERT_EQ(archive::GetZipMember(archive.get(), -1, &count), archive::kZipOk);
    std::string target = root_ + "/target/";
    ASSERT_EQ(host_.CreateDirectoryTree(platform::FromUtf8(target)), 0);
    for (int i = 0; i < count.index; ++i) {
        archive::ZipMemberInfo info;
        ASSERT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipOk);
        std::string path = target + platform::ToUtf8(info.name);
        if (path.back() == '/') {
            host_.CreateDirectoryTree(platform::FromUtf8(path));
        } else {
            EXPECT_EQ(Extract(archive.get(), i, path), archive::kZipOk) << path;
        }
    }

    // The name's byte 0xE9 is é in Windows-1252; the host stores it as UTF-8.
    EXPECT_EQ(Read(target + "caf\xC3\xA9.inf"), Text(50000));
    EXPECT_EQ(Read(target + "Linux/run.sh"), "#!/bin/sh\n");
    struct stat info {};
    ASSERT_EQ(stat((target + "caf\xC3\xA9.inf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);  // made on Windows: read-only
    EXPECT_EQ(info.st_mtime, 1438646400);   // the DOS time, read as it stands
    ASSERT_EQ(stat((target + "Linux/run.sh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0200u);
    ASSERT_EQ(stat((target + "stamped.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 0x60000000);
    EXPECT_EQ(info.st_atime, 1438646400);

    // As on Windows, a read-only file is not replaced.
    EXPECT_EQ(Extract(archive.get(), 2, target + "caf\xC3\xA9.inf"), archive::kZipCannotOpen);
}

TEST_F(HostExtractTest, WindowsPathsAndTheAnsiCodePage) {
    EXPECT_EQ(platform::HostPlatform::HostPath(L"/tmp\\a\\b.txt"), "/tmp/a/b.txt");
    EXPECT_EQ(platform::HostPlatform::HostPath(L"C:\\Windows"), "");
    EXPECT_EQ(host_.AnsiToWide("\x80\x81\x9F\xE9"), L"\u20AC\u0081\u0178\u00E9");
    EXPECT_EQ(host_.WideToAnsi(L"\u20AC\u0178\u00E9\u4E2D"), "\x80\x9F\xE9?");

    ASSERT_TRUE(host_.CreateDirectory(platform::FromUtf8(root_ + "\\sub")));
    std::ofstream(root_ + "/sub/.hidden") << "h";
    std::ofstream(root_ + "/sub/noext") << "n";
    std::vector<platform::FindEntry> found;
    ASSERT_TRUE(host_.FindFiles(platform::FromUtf8(root_ + "\\sub\\*.*"), &found));
    std::vector<std::wstring> names;
    for (const auto& entry : found)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L".hidden", L"noext"}));
}

}  // namespace
