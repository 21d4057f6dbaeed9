// The reader over real files of the host, as the native tools and the benchmark use it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "archive/zip_archive.h"
#include "archive_builder.h"
#include "platform/host_platform.h"

namespace {

using namespace archive_test;

// Each test gets a fresh folder under /tmp and runs with the host platform as the current one;
// TearDown restores the previous platform and deletes the folder.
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
        // Write permission is given back to the whole tree before removal, since extraction leaves
        // read-only files behind.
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
        // With kZipFile the buffer argument is the destination path and the size is 0;
        // &destination[0] gives the call a mutable pointer.
        return archive::ReadZipMember(archive, index, &destination[0], 0, archive::kZipFile);
    }

    platform::HostPlatform host_;
    platform::Platform* previous_ = nullptr;
    std::string root_;
};

TEST_F(HostExtractTest, ExtractsIntoRealFilesWithModesAndTimes) {
    zippack::Entry unix_made = File("Linux/run.sh", "#!/bin/sh\n");
    unix_made.made_by_system = 3;
    // Made on Unix as a regular file with mode 0755, so its extracted copy keeps the owner write
    // bit.
    unix_made.external_attributes = 0100755u << 16;
    zippack::Entry stamped = File("stamped.txt", "t", false);
    // Extended timestamp with flag 1 and one modification time, 0x60000000 read little-endian from
    // the bytes 00 00 00 60.
    stamped.local_extra = std::string("UT\x05\x00\x01", 5) + std::string("\x00\x00\x00\x60", 4);
    std::string bytes =
        zippack::WriteZip({Folder("Linux/"), unix_made, File("caf\xE9.inf", Text(50000)), stamped});
    std::string archive_path = root_ + "/package.zip";
    // Written to a real file, then opened by path with kZipFile and size 0.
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
        // Folder members end in '/' and are created as folders rather than extracted.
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
    // HostPath turns backslashes into slashes for a rooted path and gives empty for a drive path.
    EXPECT_EQ(platform::HostPlatform::HostPath(L"/tmp\\a\\b.txt"), "/tmp/a/b.txt");
    EXPECT_EQ(platform::HostPlatform::HostPath(L"C:\\Windows"), "");
    // Bytes 0x80–0x9F map to Windows-1252 characters where that page has one and keep their code
    // point where it has none (0x81); WideToAnsi writes '?' for a character outside the page.
    EXPECT_EQ(host_.AnsiToWide("\x80\x81\x9F\xE9"), L"\u20AC\u0081\u0178\u00E9");
    EXPECT_EQ(host_.WideToAnsi(L"\u20AC\u0178\u00E9\u4E2D"), "\x80\x9F\xE9?");

    // A backslash path is accepted and turned into the host folder root_/sub.
    ASSERT_TRUE(host_.CreateDirectory(platform::FromUtf8(root_ + "\\sub")));
    std::ofstream(root_ + "/sub/.hidden") << "h";
    std::ofstream(root_ + "/sub/noext") << "n";
    std::vector<platform::FindEntry> found;
    // As on Windows, the *.* pattern lists names without a dot, dot files, and "." and "..".
    ASSERT_TRUE(host_.FindFiles(platform::FromUtf8(root_ + "\\sub\\*.*"), &found));
    std::vector<std::wstring> names;
    for (const auto& entry : found)
        names.push_back(entry.name);
    // Sorted so that the check does not depend on the listing order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L".hidden", L"noext"}));
}

// Archives written at test time by the tools people pack drivers with, from a tree with a Chinese
// folder and file: every name reads back as written, and so does the data.
struct PeerTool {
    const char* name;
    std::vector<const char*> programs;  // the first one found on the PATH is used
    const char* arguments;              // after the program; OUT is the archive
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const PeerTool& tool, std::ostream* out) {
    *out << tool.name;
}

// Inherits the temp folder and the host platform from HostExtractTest for each tool.
class PeerToolTest : public HostExtractTest, public ::testing::WithParamInterface<PeerTool> {};

// Returns the first program that the shell's command -v finds, empty when none is found.
std::string FindProgram(const std::vector<const char*>& programs) {
    for (const char* program : programs) {
        if (std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0)
            return program;
    }
    return {};
}

TEST_P(PeerToolTest, NamesReadAsWritten) {
    const PeerTool& tool = GetParam();
    const std::string program = FindProgram(tool.programs);
    // A missing tool skips the test instead of failing it.
    if (program.empty())
        GTEST_SKIP() << tool.name << " is not installed (tools/install-deps.sh installs it)";
    const std::string folder = "\xE8\xAF\xB4\xE6\x98\x8E";              // 说明
    const std::string file = folder + "/\xE9\xA9\xB1\xE5\x8A\xA8.txt";  // 说明/驱动.txt
    const std::map<std::string, std::string> written = {
        {folder + "/", ""}, {file, Text(3000)}, {"readme.txt", "readme"}};
    ASSERT_EQ(mkdir((root_ + "/tree").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "/tree/" + folder).c_str(), 0755), 0);
    std::ofstream(root_ + "/tree/" + file, std::ios::binary) << written.at(file);
    std::ofstream(root_ + "/tree/readme.txt", std::ios::binary) << "readme";

    // Each placeholder's first occurrence becomes its single-quoted value; OUT is absolute, while
    // FOLDER and FILE are relative to the tree the command runs in.
    std::string command = tool.arguments;
    for (auto [key, value] : {std::pair<std::string, std::string>{"OUT", root_ + "/peer.zip"},
                              {"FOLDER", folder},
                              {"FILE", file}}) {
        const size_t at = command.find(key);
        if (at != std::string::npos)
            command.replace(at, key.size(), "'" + value + "'");
    }
    // Runs from inside the tree, so the stored names are the relative ones, under a UTF-8 locale;
    // output is discarded and only the exit status is checked.
    command =
        "cd '" + root_ + "/tree' && LC_ALL=C.UTF-8 " + program + " " + command + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string bytes = Read(root_ + "/peer.zip");
    UniqueArchive archive = OpenMemory(bytes);
    ASSERT_TRUE(archive);
    archive::ZipMemberInfo count;
    ASSERT_EQ(archive::GetZipMember(archive.get(), -1, &count), archive::kZipOk);
    std::map<std::string, std::string> read;
    for (int i = 0; i < count.index; ++i) {
        archive::ZipMemberInfo info;
        ASSERT_EQ(archive::GetZipMember(archive.get(), i, &info), archive::kZipOk);
        std::string data;
        // The block is the member's own size, so no appended block is only partly filled and
        // padded with zeros.
        if (info.uncompressed_size > 0)
            EXPECT_EQ(ReadAll(archive.get(), i, info.uncompressed_size, &data), archive::kZipOk);
        // Keyed by UTF-8 name, to compare with the names written on disk.
        read[platform::ToUtf8(info.name)] = data;
        int found = -1;
        // Looking a member up by its own name must find that same index.
        EXPECT_EQ(archive::FindZipMember(archive.get(), info.name, false, &found, nullptr),
                  archive::kZipOk);
        EXPECT_EQ(found, i);
    }
    EXPECT_EQ(read, written);
}

// The last argument names each instance after its tool, e.g.
// Tools/PeerToolTest.NamesReadAsWritten/InfoZip.
INSTANTIATE_TEST_SUITE_P(
    Tools, PeerToolTest,
    ::testing::Values(PeerTool{"InfoZip", {"zip"}, "-qr OUT FOLDER readme.txt"},
                      PeerTool{
                          "SevenZip", {"7z", "7za", "7zz"}, "a -tzip -bd OUT FOLDER readme.txt"},
                      PeerTool{"Bsdtar", {"bsdtar"}, "--format zip -cf OUT FOLDER readme.txt"},
                      PeerTool{"PythonZipfile",
                               {"python3"},
                               "-c 'import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], \"w\", "
                               "zipfile.ZIP_DEFLATED) as z: [z.write(p) for p in sys.argv[2:]]' "
                               "OUT FOLDER FILE readme.txt"}),
    [](const ::testing::TestParamInfo<PeerTool>& info) { return info.param.name; });

}  // namespace
