// Which paths stay inside an install folder; folders held on the way to a path, links found
// there and programs safe to start, on the host's real file system (its symbolic links stand
// for Windows' links) and in memory; and the one spelling of a path.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/folder_levels.h"
#include "platform/host_platform.h"
#include "platform/memory_platform.h"
#include "setup/path_rules.h"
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
    std::wstring link;
    EXPECT_TRUE(setup::HoldFoldersOn(host, Path("install/Data/ours.inf"), &link));
    EXPECT_TRUE(setup::HoldFoldersOn(host, Path("install/Data/"), &link));
    EXPECT_FALSE(setup::HoldFoldersOn(host, Path("install/missing/x"), &link));
    EXPECT_EQ(link, L"");  // nothing below a missing folder

    EXPECT_FALSE(setup::HoldFoldersOn(host, Path("install/link/secret.txt"), &link));
    EXPECT_EQ(link, Path("install/link"));
    EXPECT_FALSE(setup::HoldFoldersOn(host, Path("install/link/"), &link));
    EXPECT_EQ(link, Path("install/link"));
    EXPECT_TRUE(setup::IsLinkItself(host, Path("install/file_link")));
    EXPECT_FALSE(setup::IsLinkItself(host, Path("install/Data/ours.inf")));

    // A link goes as a link; what it points at stays.
    EXPECT_TRUE(host.RemoveDirectory(Path("install/link")));
    EXPECT_EQ(host.GetFileAttributes(Path("install/link")), platform::kInvalidAttributes);
    EXPECT_NE(host.GetFileAttributes(Path("outside/secret.txt")), platform::kInvalidAttributes);
}

TEST(FolderLevelsTest, FromTheRootDown) {
    using Levels = std::vector<std::wstring>;
    EXPECT_EQ(platform::FolderLevels(L"C:\\a\\b\\"), (Levels{L"C:\\", L"C:\\a", L"C:\\a\\b"}));
    EXPECT_EQ(platform::FolderLevels(L"C:/a//b"), (Levels{L"C:/", L"C:/a", L"C:/a//b"}));
    EXPECT_EQ(platform::FolderLevels(L"\\\\srv\\share\\a"),
              (Levels{L"\\\\srv\\share", L"\\\\srv\\share\\a"}));
    for (const wchar_t* rootless : {L"", L"a\\b", L"\\a", L"\\\\srv", L"\\\\srv\\\\x"})
        EXPECT_EQ(platform::FolderLevels(rootless), Levels{}) << rootless;
}

TEST(LinkTest, EveryFolderFromTheDriveRootIsHeldAndNoneCanBeSwappedWhileHeld) {
    platform::MemoryPlatform machine;
    machine.AddFile(L"D:\\Vendor\\Drivers\\General\\a.inf");
    std::wstring link;
    {
        const auto hold =
            setup::HoldFoldersOn(machine, L"D:\\Vendor\\Drivers\\General/a.inf", &link);
        ASSERT_TRUE(hold);
        for (const wchar_t* level :
             {L"D:\\Vendor", L"D:\\Vendor\\Drivers", L"D:\\Vendor\\Drivers\\General"}) {
            EXPECT_TRUE(machine.IsHeld(level)) << level;
            // The rename that would swap in a link is refused, and so is the removal.
            EXPECT_FALSE(machine.MakeLink(level)) << level;
            EXPECT_FALSE(machine.RemoveDirectory(level)) << level;
        }
    }
    EXPECT_FALSE(machine.IsHeld(L"D:\\Vendor"));
    // A folder above the install folder that is a link carries it elsewhere as a whole.
    EXPECT_TRUE(machine.MakeLink(L"D:\\Vendor"));
    EXPECT_FALSE(setup::HoldFoldersOn(machine, L"D:\\Vendor\\Drivers\\a.inf", &link));
    EXPECT_EQ(link, L"D:\\Vendor");

    // A name that is there but that cannot be opened or read may be a link.
    platform::MemoryPlatform plain;
    plain.AddFile(L"D:\\Drivers\\a.inf");
    platform::FaultPlatform faulty(plain);
    faulty.FailCall(1);
    EXPECT_FALSE(setup::HoldFoldersOn(faulty, L"D:\\Drivers\\a.inf", &link));
    EXPECT_EQ(link, L"D:\\Drivers\\");
    // A missing folder holds nothing, and nothing below it can lead anywhere.
    EXPECT_FALSE(setup::HoldFoldersOn(plain, L"D:\\New\\a.inf", &link));
    EXPECT_EQ(link, L"");
}

TEST(LinkTest, ProgramsStartOnlyWhereOnlyAdministratorsCanChangeThem) {
    platform::MemoryPlatform machine;
    machine.AddFile(L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\dpinst_x86.exe");
    machine.AddFile(L"D:\\Drivers\\Nuvaro_Driver\\dpinst_x86.exe");
    std::wstring why;
    EXPECT_TRUE(setup::IsSafeToStart(
        machine, L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\dpinst_x86.exe", &why));
    // A folder users may change, and what it holds, down to a protected folder made inside.
    machine.MakeOpenToUsers(L"D:\\Drivers");
    EXPECT_FALSE(
        setup::IsSafeToStart(machine, L"D:\\Drivers\\Nuvaro_Driver\\dpinst_x86.exe", &why));
    EXPECT_EQ(why, L"D:\\Drivers\\Nuvaro_Driver");
    ASSERT_TRUE(machine.CreateProtectedFolder(L"D:\\Drivers\\Own"));
    machine.AddFile(L"D:\\Drivers\\Own\\dpinst_x86.exe");
    EXPECT_TRUE(setup::IsSafeToStart(machine, L"D:\\Drivers\\Own\\dpinst_x86.exe", &why));
    // A program replaced by a user, or one that is not there.
    machine.MakeOpenToUsers(L"D:\\Drivers\\Own\\dpinst_x86.exe");
    EXPECT_FALSE(setup::IsSafeToStart(machine, L"D:\\Drivers\\Own\\dpinst_x86.exe", &why));
    EXPECT_EQ(why, L"D:\\Drivers\\Own\\dpinst_x86.exe");
    EXPECT_FALSE(setup::IsSafeToStart(machine, L"D:\\Drivers\\Own\\missing.exe", &why));
}

TEST(InstallFolderTest, OnlyAbsoluteFoldersWithPlainNamesAreUsable) {
    EXPECT_TRUE(setup::IsUsableInstallFolder(L"C:\\Program Files\\Nuvaro\\"));
    EXPECT_TRUE(setup::IsUsableInstallFolder(L"D:\\"));
    EXPECT_TRUE(setup::IsUsableInstallFolder(L"\\\\server\\share\\Nuvaro\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"Nuvaro\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"\\Nuvaro\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"C:\\Nuvaro"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"C:\\Nuvaro\\..\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"C:\\a\\...\\"));
    // Network paths need both a server and a share name.
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"\\\\server\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"\\\\\\share\\Nuvaro\\"));
    EXPECT_FALSE(setup::IsUsableInstallFolder(L"\\\\server\\\\Nuvaro\\"));
    EXPECT_TRUE(setup::IsRootFolder(L"\\\\server\\share\\"));
    EXPECT_FALSE(setup::IsRootFolder(L"\\\\server\\share\\x\\"));
}

TEST(MemberNameTest, OnlyNamesThatStayBelowTheFolderAreContained) {
    for (const wchar_t* name : {L"a.exe", L"General/amd64/", L"General/amd64/Kv_ADB.inf", L"..a",
                                L"a..", L"a/..b/c", L"./a", L"Path\\umdf.exe"}) {
        EXPECT_TRUE(setup::IsContainedMemberName(name)) << platform::ToUtf8(name);
    }
    for (const wchar_t* name : {L"", L"..", L"../", L"a/..", L"a/../b", L"a\\..\\..\\b", L"/a",
                                L"\\a", L"\\\\server\\share\\a", L"C:\\a", L"c:a", L"a:b"}) {
        EXPECT_FALSE(setup::IsContainedMemberName(name)) << platform::ToUtf8(name);
    }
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
