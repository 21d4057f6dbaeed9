// Links on the way to a path, on the host's real file system (its symbolic links stand for
// Windows' links) and in memory, and the one spelling of a path.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/host_platform.h"
#include "platform/memory_platform.h"
#include "setup/path_safety.h"
#include "tests/platform/fault_platform.h"

namespace {

class HostLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrix-links-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        Run("mkdir -p " + root_ + "/install/Data " + root_ + "/outside");
        std::ofstream(root_ + "/outside/secret.txt") << "secret";
        std::ofstream(root_ + "/install/Data/ours.inf") << "ours";
        ASSERT_EQ(symlink((root_ + "/outside").c_str(), (root_ + "/install/link").c_str()), 0);
        ASSERT_EQ(symlink((root_ + "/outside/secret.txt").c_str(),
                          (root_ + "/install/file_link").c_str()),
                  0);
    }
    void TearDown() override { Run("rm -rf " + root_); }
    static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0); }
    std::wstring Path(const std::string& relative) const {
        return platform::FromUtf8(root_ + "/" + relative);
    }

    std::string root_;
    platform::HostPlatform host;
};

TEST_F(HostLinkTest, LinksOnTheWayAreFoundAndPlainPathsPass) {
    const std::wstring folder = Path("install/");
    std::wstring link;
    EXPECT_FALSE(setup::PassesThroughLink(host, folder, Path("install/Data/ours.inf"), &link));
    EXPECT_FALSE(setup::PassesThroughLink(host, folder, Path("install/Data/"), &link));
    EXPECT_FALSE(setup::PassesThroughLink(host, folder, Path("install/missing/x"), &link));

    EXPECT_TRUE(setup::PassesThroughLink(host, folder, Path("install/link/secret.txt"), &link));
    EXPECT_EQ(link, Path("install/link"));
    EXPECT_TRUE(setup::PassesThroughLink(host, folder, Path("install/link/"), &link));
    EXPECT_EQ(link, Path("install/link"));
    EXPECT_TRUE(setup::PassesThroughLink(host, folder, Path("install/file_link"), &link));
    EXPECT_EQ(link, Path("install/file_link"));

    // The folder itself may be a link.
    EXPECT_TRUE(
        setup::PassesThroughLink(host, Path("install/link/"), Path("install/link/x"), &link));

    // A link goes as a link; what it points at stays.
    EXPECT_TRUE(host.RemoveDirectory(Path("install/link")));
    EXPECT_EQ(host.GetFileAttributes(Path("install/link")), platform::kInvalidAttributes);
    EXPECT_NE(host.GetFileAttributes(Path("outside/secret.txt")), platform::kInvalidAttributes);
}

TEST(LinkTest, LinksInMemoryAreFoundWithEitherSeparator) {
    platform::MemoryPlatform machine;
    const std::wstring folder = L"D:\\Drivers\\";
    machine.AddFile(folder + L"General\\amd64\\a.inf");
    std::wstring link;
    EXPECT_FALSE(setup::PassesThroughLink(machine, folder, folder + L"General/amd64/a.inf", &link));
    machine.MakeLink(folder + L"General\\amd64");
    EXPECT_TRUE(setup::PassesThroughLink(machine, folder, folder + L"General/amd64/a.inf", &link));
    EXPECT_EQ(link, folder + L"General/amd64");
    // A drive root is no link, and is not looked at.
    EXPECT_FALSE(setup::PassesThroughLink(machine, L"D:\\", L"D:\\Drivers\\General\\", &link));
}

TEST(LinkTest, LinksAboveTheFolderAndNamesThatCannotBeReadCount) {
    platform::MemoryPlatform machine;
    machine.AddFile(L"D:\\Vendor\\Drivers\\a.inf");
    std::wstring link;
    // A folder above the install folder that is a link carries it elsewhere as a whole.
    machine.MakeLink(L"D:\\Vendor");
    EXPECT_TRUE(setup::PassesThroughLink(machine, L"D:\\Vendor\\Drivers\\",
                                         L"D:\\Vendor\\Drivers\\a.inf", &link));
    EXPECT_EQ(link, L"D:\\Vendor");

    // A name that is there but whose attributes cannot be read may be a link.
    platform::MemoryPlatform plain;
    plain.AddFile(L"D:\\Drivers\\a.inf");
    platform::FaultPlatform faulty(plain);
    faulty.FailCall(1);  // the attributes of "D:\\Drivers"
    EXPECT_TRUE(setup::PassesThroughLink(faulty, L"D:\\Drivers\\", L"D:\\Drivers\\a.inf", &link));
    EXPECT_EQ(link, L"D:\\Drivers");
    // A missing name ends the walk: nothing below it can lead anywhere.
    EXPECT_FALSE(setup::PassesThroughLink(plain, L"D:\\New\\", L"D:\\New\\a.inf", &link));
}

TEST(CanonicalPathTest, ShortNamesTrailingDotsAndSlashesResolve) {
    platform::MemoryPlatform machine;
    machine.AddFile(L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\a.inf");
    machine.SetShortName(L"C:\\PROGRA~1", L"C:\\Program Files");
    EXPECT_EQ(setup::CanonicalPath(machine, L"C:\\PROGRA~1\\Nuvaro\\Nuvaro_Driver\\"),
              L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\");
    EXPECT_EQ(setup::CanonicalPath(machine, L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver/a.inf"),
              L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\a.inf");
    // Items that do not exist keep their spelling, less what Windows ignores.
    EXPECT_EQ(setup::CanonicalPath(machine, L"C:\\New Folder. .\\x.\\"), L"C:\\New Folder\\x\\");
    EXPECT_EQ(setup::CanonicalPath(machine, L"C:\\a\\..\\b"), L"C:\\a\\..\\b");
}

}  // namespace
