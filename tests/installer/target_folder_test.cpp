// The install folder: its default, the rules for a chosen folder and the take-over at install
// start.

#include <gtest/gtest.h>

#include "installer/target_folder.h"
#include "tests/installer/install_fixture.h"

namespace installer_test {
namespace {

using TargetFolderTest = InstallTest;

TEST_F(TargetFolderTest, DefaultIsBelowProgramFiles) {
    EXPECT_EQ(steps.SetDefaultTargetFolder(), kDefaultTarget);

    machine.SetSpecialFolder(platform::SpecialFolder::kProgramFiles, L"C:\\Program Files (x86)");
    EXPECT_EQ(steps.SetDefaultTargetFolder(), L"C:\\Program Files (x86)\\Nuvaro\\Nuvaro_Driver\\");

    // Without a Program Files folder there is no default; the installation then stops at its
    // path check instead of installing below the root of the current drive.
    machine.SetSpecialFolder(platform::SpecialFolder::kProgramFiles, L"");
    EXPECT_EQ(steps.SetDefaultTargetFolder(), L"");
}

TEST_F(TargetFolderTest, ChosenFolderIsUsedWhenEmptyAndGetsItsOwnSubfolderOtherwise) {
    steps.SetDefaultTargetFolder();
    machine.AddFolder(L"D:\\Empty");
    machine.MakeAdminOnly(L"D:\\Empty");
    machine.AddFile(L"D:\\DotsOnly\\.hidden");
    machine.AddFolder(L"D:\\DotsOnly\\.git");
    machine.AddFile(L"D:\\Busy\\readme.txt");
    machine.AddFolder(L"D:\\BusyWithFolder\\sub");

    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\Empty"));
    EXPECT_EQ(steps.target_folder(), L"D:\\Empty\\");
    // Names that begin with a dot are content too.
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\DotsOnly\\"));
    EXPECT_EQ(steps.target_folder(), L"D:\\DotsOnly\\Nuvaro_Driver\\");
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\Busy"));
    EXPECT_EQ(steps.target_folder(), L"D:\\Busy\\Nuvaro_Driver\\");
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\BusyWithFolder"));
    EXPECT_EQ(steps.target_folder(), L"D:\\BusyWithFolder\\Nuvaro_Driver\\");
    // An empty folder that users may change: what they put there could be started elevated.
    machine.AddFolder(L"D:\\Shared");
    machine.MakeOpenToUsers(L"D:\\Shared");
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\Shared"));
    EXPECT_EQ(steps.target_folder(), L"D:\\Shared\\Nuvaro_Driver\\");
    // One only administrators may change, which hands users change rights to what is made in it.
    machine.AddFolder(L"D:\\HandsDown");
    machine.MakeAdminOnly(L"D:\\HandsDown");
    machine.HandDownToUsers(L"D:\\HandsDown");
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\HandsDown"));
    EXPECT_EQ(steps.target_folder(), L"D:\\HandsDown\\Nuvaro_Driver\\");
    // A folder that does not exist yet cannot be searched and counts as empty.
    EXPECT_TRUE(steps.ApplyChosenFolder(L"D:\\New"));
    EXPECT_EQ(steps.target_folder(), L"D:\\New\\");
}

TEST_F(TargetFolderTest, CancelOrTheCurrentFolderChangesNothing) {
    machine.AddFile(L"D:\\Busy\\readme.txt");
    steps.set_target_folder(L"D:\\Busy\\");

    EXPECT_FALSE(steps.ApplyChosenFolder(L""));
    EXPECT_FALSE(steps.ApplyChosenFolder(L"D:\\Busy"));
    EXPECT_EQ(steps.target_folder(), L"D:\\Busy\\");
    // The comparison is exact: another spelling of the same folder is a new choice.
    EXPECT_TRUE(steps.ApplyChosenFolder(L"d:\\busy"));
    EXPECT_EQ(steps.target_folder(), L"d:\\busy\\Nuvaro_Driver\\");
}

TEST_F(TargetFolderTest, TakeOverUsesTheFolderBoxWhenTheLayoutHasOne) {
    steps.SetDefaultTargetFolder();
    steps.TakeOverTargetFolder();  // no folder box: the default stays
    EXPECT_EQ(steps.target_folder(), kDefaultTarget);

    setup::RecordingProgressView typed(L"E:\\Typed");
    installer::InstallSteps with_box(machine, typed);
    with_box.SetDefaultTargetFolder();
    with_box.TakeOverTargetFolder();
    EXPECT_EQ(with_box.target_folder(), L"E:\\Typed\\");

    setup::RecordingProgressView cleared(L"");
    installer::InstallSteps with_empty_box(machine, cleared);
    with_empty_box.SetDefaultTargetFolder();
    with_empty_box.TakeOverTargetFolder();
    EXPECT_EQ(with_empty_box.target_folder(), L"");
}

}  // namespace
}  // namespace installer_test
