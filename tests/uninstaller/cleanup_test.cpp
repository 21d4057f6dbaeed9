/*
 * Checks what the uninstaller deletes and what it leaves on the fixture's machine: listed install
 * files, the start-menu shortcut, the emptied folders, and the entries it must refuse (paths
 * outside the install folder, links, malformed list bytes, drive roots). Each test changes the
 * machine or the saved file list, runs RunUnInstallSteps or a single step, then inspects the files
 * left, the shell operations recorded, the trace lines and how many values the install record
 * keeps. A step returns 1 on full success and 0 otherwise, and outcome() names the step that
 * failed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "setup/path_rules.h"
#include "tests/uninstaller/installed_system.h"

namespace uninstaller {
namespace {

using Strings = std::vector<std::wstring>;

class CleanupTest : public InstalledSystem {
protected:
    // Besides collecting the path of each shell operation, this fails the test for any operation
    // that is not a delete with flags 0x0454.
    Strings DeletedPaths() const {
        Strings paths;
        for (const auto& op : machine.ShellOperations()) {
            EXPECT_EQ(op.operation, platform::ShellOperation::kDelete);
            EXPECT_EQ(op.flags, 0x0454u);
            paths.push_back(op.from);
        }
        return paths;
    }
    // Writing raw bytes lets a test feed malformed lists that the list builder would not produce.
    void SetList(const std::string& bytes) { machine.AddFile(kFolder + kFileListName, bytes); }
};

TEST_F(CleanupTest, FolderEntriesTakeTheirContentsAndTheEmptiedFolderGoes) {
    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    Strings deleted = DeletedPaths();
    // The shell deletes listed files one by one, in list order, never a folder (folders go on
    // their own once empty); then the shortcut; then what a repeat needs (DPInst and the
    // uninstaller) and the list, so that a run that stops before keeps them.
    size_t files = 0;
    // Members ending in '/' are folder entries, so they are left out of the file count.
    for (const std::wstring& member : members)
        files += member.back() == L'/' ? 0 : 1;
    // Listed files plus the shortcut and the list itself: with 10 listed files, 12 deletes, where
    // 7 ordinary files come first, the shortcut sits at 7, the files a repeat needs at 8 to 10,
    // and the list at 11.
    ASSERT_EQ(deleted.size(), files + 2);
    // Each folder entry is turned into Windows form, without the marker and with backslashes, and
    // must never have been handed to the shell.
    for (std::wstring member : members) {
        if (member.back() != L'/')
            continue;
        member.pop_back();
        std::replace(member.begin(), member.end(), L'/', L'\\');
        EXPECT_EQ(std::count(deleted.begin(), deleted.end(), kFolder + member), 0)
            << platform::ToUtf8(member);
    }
    EXPECT_EQ(deleted[files - 3], kShortcutFolder + L"UnInstall.lnk");
    EXPECT_EQ(deleted[files - 2], kFolder + L"dpinst_x64.exe");
    EXPECT_EQ(deleted[files], kFolder + L"UnInstall.exe");
    EXPECT_EQ(deleted[files + 1], kFolder + kFileListName);
    // Both the emptied install folder and the emptied start-menu folder above the shortcut are
    // gone.
    EXPECT_FALSE(machine.Exists(kFolder));
    EXPECT_FALSE(machine.Exists(kPrograms + L"\\Nuvaro"));
}

TEST_F(CleanupTest, UnlistedItemsKeepTheirFoldersDotEntriesToo) {
    machine.AddFile(kFolder + L"notes.txt");
    machine.AddFile(kShortcutFolder + L"Readme.lnk");
    machine.AddFile(kPrograms + L"\\Nuvaro\\Other.lnk");
    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    // An unlisted file keeps its folder and the step still counts as success.
    EXPECT_EQ(machine.ListTree(kFolder), (Strings{kFolder + L"notes.txt"}));
    EXPECT_EQ(machine.ListTree(kPrograms + L"\\Nuvaro"),
              (Strings{kPrograms + L"\\Nuvaro\\Nuvaro_Dirver", kShortcutFolder + L"Readme.lnk",
                       kPrograms + L"\\Nuvaro\\Other.lnk"}));

    // A name that begins with a dot is content like any other: it keeps its folder.
    machine.DeleteFile(kFolder + L"notes.txt");
    machine.AddFile(kFolder + L".cache");
    machine.DeleteFile(kShortcutFolder + L"Readme.lnk");
    // Rerunning only the file step removes the start-menu folder that the deleted Readme.lnk had
    // kept, while Other.lnk keeps its parent.
    EXPECT_EQ(uninstaller.DelAppFile(), 1);
    EXPECT_EQ(machine.ListTree(kFolder), (Strings{kFolder + L".cache"}));
    EXPECT_FALSE(machine.Exists(kShortcutFolder));
    EXPECT_TRUE(machine.Exists(kPrograms + L"\\Nuvaro\\Other.lnk"));
}

TEST_F(CleanupTest, ListWalkEndsAtTheEmptyEntryOrTheEndOfWholeStrings) {
    const std::wstring a = kFolder + L"KV_USBFlag.reg", b = kFolder + L"UnInstall.exe";
    // Cutting the last two bytes off this list removes b's final terminator, so b is no longer a
    // whole string.
    const std::string whole_b = FileListBytes({b}, false);
    struct Case {
        const char* name;
        std::string bytes;
        bool b_deleted;
    };
    const Case cases[] = {
        {"empty entry in the middle", FileListBytes({a}) + FileListBytes({b}), false},
        {"no final empty entry", FileListBytes({a, b}, false), true},
        {"last string cut off", FileListBytes({a}, false) + whole_b.substr(0, whole_b.size() - 2),
         false},
        {"odd byte count", FileListBytes({a, b}) + "x", true},
        {"odd byte after a cut-off string", FileListBytes({a, b}, false) + "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp rebuilds a fresh installed machine, so each case starts from the full install
        // rather than from the previous case's leftovers.
        SetUp();
        SetList(c.bytes);
        ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
        EXPECT_FALSE(machine.Exists(a));
        EXPECT_EQ(machine.Exists(b), !c.b_deleted);
        // Whatever the list's shape, the list file itself is deleted.
        EXPECT_FALSE(machine.Exists(kFolder + kFileListName));
    }
}

TEST_F(CleanupTest, WithoutTheListNothingOfTheFolderIsDeletedButTheShortcutIs) {
    // With no list, the listed files cannot be known: UnInstall.exe stays, yet the shortcut folder
    // still goes and the run succeeds.
    machine.DeleteFile(kFolder + kFileListName);
    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_TRUE(machine.Exists(kFolder + L"UnInstall.exe"));
    EXPECT_FALSE(machine.Exists(kPrograms + L"\\Nuvaro"));
}

TEST_F(CleanupTest, NothingOutsideTheInstallFolderIsDeleted) {
    const std::wstring outside = L"C:\\Windows\\system32\\drivers\\usb8023.sys";
    const std::wstring sibling = L"C:\\Program Files\\Nuvaro Driver2\\keep.txt";
    const std::wstring above = L"C:\\Program Files\\keep.txt";
    const std::wstring inside = kFolder + L"KV_USBFlag.reg";
    for (const std::wstring& path : {outside, sibling, above})
        machine.AddFile(path);
    machine.AddFile(kFolder + L"Data\\keep.dat");
    // kFolder padded with 'n' to 260 characters plus the folder marker gives 261, one over the
    // buffer only because of the marker.
    const std::wstring too_long = kFolder + std::wstring(260 - kFolder.size(), L'n') + L"/";
    // Of these entries, only the last (which differs from the real file only in case) is expected
    // to be deleted; the rest name the drive root, the folder itself, paths outside it or escaping
    // it through dots, wildcards, a doubled separator, or an over-long name.
    SetList(FileListBytes({
        outside,
        L"C:\\",
        kFolder,
        kFolder + L"/",
        kFolder.substr(0, kFolder.size() - 1) + L"2\\keep.txt",
        kFolder + L"..\\keep.txt",
        kFolder + L"Data\\..\\..\\keep.txt",
        kFolder + L". .\\keep.txt",
        kFolder + L"*",
        kFolder + L"Data\\*.dat",
        kFolder + L"Data\\\\keep.dat",
        kFolder + std::wstring(300, L'x'),
        L"C:\\PROGRAM FILES\\NUVARO DRIVER\\kv_usbflag.REG",
    }));
    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    for (const std::wstring& path : {outside, sibling, above})
        EXPECT_TRUE(machine.Exists(path));
    EXPECT_TRUE(machine.Exists(kFolder + L"Data\\keep.dat"));
    EXPECT_FALSE(machine.Exists(inside));
    Strings deleted = DeletedPaths();
    EXPECT_EQ(deleted[0], inside);  // as Windows spells it
    // The shortcut in second place shows that only one listed entry reached the shell.
    EXPECT_EQ(deleted[1], kShortcutFolder + L"UnInstall.lnk");
    EXPECT_EQ(deleted.back(), kFolder + kFileListName);

    // A path that fits the shell's buffer only without its folder marker is handed over whole.
    EXPECT_EQ(too_long.size(), 261u);
    // Dropping the trailing marker leaves 260 characters, which are passed on.
    uninstaller.DeletePath(too_long);
    EXPECT_EQ(DeletedPaths().back(), too_long.substr(0, 260));
    // One character more does not fit even without the marker, and an empty path is refused too;
    // neither adds a shell operation.
    EXPECT_EQ(uninstaller.DeletePath(too_long + L"x"), 0);
    EXPECT_EQ(uninstaller.DeletePath(L""), 0);
    EXPECT_EQ(DeletedPaths().back(), too_long.substr(0, 260));
}

TEST_F(CleanupTest, DriveRootIsNoInstallFolderNothingListedIsDeleted) {
    platform::MemoryPlatform os;
    WriteInstallRecord(os);
    os.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                        Utf16z(L"D:\\UnInstall.exe"));
    os.AddFile(L"D:\\dpinst_x86.exe");
    os.AddFile(L"D:\\General\\i386\\Kv_ADB.inf");
    os.AddFile(L"D:\\SeupFileList.Data", FileListBytes({L"D:\\dpinst_x86.exe", L"D:\\General/"}));
    CUnInstaller root(os);
    ASSERT_EQ(root.RunUnInstallSteps(), 0);
    // Users may add to a drive's root: DPInst is not started from there either.
    EXPECT_EQ(root.outcome().failed_step(), setup::FailedStep::kDriverStart);
    EXPECT_TRUE(os.Exists(L"D:\\dpinst_x86.exe"));
    EXPECT_TRUE(os.Exists(L"D:\\General\\i386\\Kv_ADB.inf"));
    for (const auto& op : os.ShellOperations())
        EXPECT_NE(op.from.compare(0, 2, L"D:"), 0) << op.from;
    // All 7 record values remain, so nothing of the install record is removed.
    EXPECT_EQ(os.RegistryValueNames(kRecordKey).size(), 7u);
}

TEST_F(CleanupTest, ListedPathsBelowALinkAreSkippedAndAListedLinkGoesAsALink) {
    // "Data" leads elsewhere: what lies below it is not ours. "Extra/" is listed and a link
    // now: it goes, and what it points at stays.
    machine.AddFile(kFolder + L"Data\\secret.txt");
    machine.MakeLink(kFolder + L"Data");
    machine.AddFile(kFolder + L"Extra\\victim.sys");
    machine.MakeLink(kFolder + L"Extra");
    std::vector<std::wstring> listed = {kFolder + L"Data\\secret.txt", kFolder + L"Extra/",
                                        kFolder + L"KV_USBFlag.reg"};
    SetList(FileListBytes(listed));

    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    for (const std::wstring& path : DeletedPaths()) {
        EXPECT_NE(path.find(L"\\Data\\"), 0u) << path;
        // The listed link is removed as a link, and nothing below it is handed to the shell.
        EXPECT_EQ(path.find(L"Extra"), std::wstring::npos) << path;
    }
    EXPECT_TRUE(machine.Exists(kFolder + L"Data\\secret.txt"));
    EXPECT_FALSE(machine.Exists(kFolder + L"Extra"));
    EXPECT_FALSE(machine.Exists(kFolder + L"KV_USBFlag.reg"));
    const Strings traces = Traces();
    EXPECT_NE(std::find(traces.begin(), traces.end(), L"Skip link: " + kFolder + L"Data"),
              traces.end());
    EXPECT_NE(std::find(traces.begin(), traces.end(), L"Remove link: " + kFolder + L"Extra"),
              traces.end());
}

TEST_F(CleanupTest, InstallFolderThatIsALinkDeletesNothingListed) {
    // The trailing separator is cut so the link is made for the folder itself.
    machine.MakeLink(kFolder.substr(0, kFolder.size() - 1));
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_TRUE(machine.Exists(kFolder + L"KV_USBFlag.reg"));
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey).size(), 7u);
}

TEST_F(CleanupTest, EquivalentSpellingsOfTheFolderNeitherOrphanNorWiden) {
    // The record names the folder by its short name, the list by its long one.
    machine.SetShortName(L"C:\\PROGRA~1\\NUVARO~1", kFolder.substr(0, kFolder.size() - 1));
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             Utf16z(L"C:\\PROGRA~1\\NUVARO~1\\Uninstall.exe"));
    ASSERT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_FALSE(machine.Exists(kFolder));

    // A folder spelt with a trailing dot is the same folder, not a wider one.
    platform::MemoryPlatform os;
    WriteInstallRecord(os);
    os.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                        Utf16z(L"C:\\Program Files\\Nuvaro Driver.\\Uninstall.exe"));
    os.AddFile(kFolder + L"Dpinst_x86.exe");
    os.AddFile(L"C:\\Program Files\\keep.txt");
    os.AddFile(kFolder + kFileListName,
               FileListBytes({kFolder + L"Dpinst_x86.exe", L"C:\\Program Files\\keep.txt"}));
    CUnInstaller dotted(os);
    ASSERT_EQ(dotted.RunUnInstallSteps(), 1);
    EXPECT_FALSE(os.Exists(kFolder + L"Dpinst_x86.exe"));
    EXPECT_TRUE(os.Exists(L"C:\\Program Files\\keep.txt"));
}

TEST_F(CleanupTest, ListedFileThatStaysKeepsWhatARepeatedRunNeeds) {
    // In use, or read-only where the Recycle Bin is not available.
    machine.DenyWrites(kFolder + L"KV_USBFlag.reg");
    // The denied file fails the file step, yet the other listed files, including the General
    // folder, are still removed.
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kFileRemoval);
    EXPECT_TRUE(machine.Exists(kFolder + L"KV_USBFlag.reg"));
    EXPECT_FALSE(machine.Exists(kFolder + L"General"));
    // The record, the list, the uninstaller it names and DPInst stay.
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey).size(), 7u);
    for (const wchar_t* name : {L"SeupFileList.Data", L"UnInstall.exe", L"dpinst_x86.exe"})
        EXPECT_TRUE(machine.Exists(kFolder + name)) << name;

    // Once the file can go, a repeated run completes.
    machine.AllowAllWrites();
    // A new uninstaller on the same machine finds the record and list kept by the failed run, and
    // completes.
    CUnInstaller again(machine);
    EXPECT_EQ(again.RunUnInstallSteps(), 1);
    EXPECT_FALSE(machine.Exists(kFolder));
    EXPECT_FALSE(machine.HasRegistryKey(kRecordKey));

    // The uninstaller itself cannot go: the list stays with it.
    platform::MemoryPlatform os;
    WriteInstallRecord(os);
    os.AddFile(kFolder + L"Dpinst_x86.exe");
    os.AddFile(kFolder + L"UnInstall.exe");
    os.AddFile(kFolder + kFileListName,
               FileListBytes({kFolder + L"Dpinst_x86.exe", kFolder + L"UnInstall.exe"}));
    // With the uninstaller undeletable, the list must stay so a later run can still find what to
    // remove.
    os.DenyWrites(kFolder + L"UnInstall.exe");
    CUnInstaller in_use(os);
    EXPECT_EQ(in_use.RunUnInstallSteps(), 0);
    EXPECT_TRUE(os.Exists(kFolder + kFileListName));
}

TEST_F(CleanupTest, DriverFoldersReachedThroughALinkAreNotHandedToDpinst) {
    machine.MakeLink(kFolder + L"General");
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    // No driver installer is launched when its folder is reached through a link, and the run
    // reports failure.
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_EQ(Traces().back(), L"Skip link: " + kFolder + L"General");
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey).size(), 7u);
}

TEST_F(CleanupTest, ShortcutOrEmptyFolderLeftBehindIsNoSuccess) {
    machine.DenyWrites(kShortcutFolder + L"UnInstall.lnk");
    // A shortcut that cannot be deleted makes the step fail.
    EXPECT_EQ(uninstaller.RemoveShortcuts(), 0);

    platform::MemoryPlatform other;
    other.AddFolder(kShortcutFolder);
    other.DenyWrites(kPrograms + L"\\Nuvaro");
    CUnInstaller cleaner(other);
    EXPECT_EQ(cleaner.RemoveShortcuts(), 0);  // the emptied folders could not go

    // Other items in "Nuvaro" keep it; that is no failure.
    platform::MemoryPlatform shared;
    shared.AddFile(kShortcutFolder + L"UnInstall.lnk");
    shared.AddFile(kPrograms + L"\\Nuvaro\\Other.lnk");
    CUnInstaller polite(shared);
    EXPECT_EQ(polite.RemoveShortcuts(), 1);
    EXPECT_TRUE(shared.Exists(kPrograms + L"\\Nuvaro\\Other.lnk"));
    EXPECT_FALSE(shared.Exists(kShortcutFolder));
}

TEST_F(CleanupTest, NothingIsDeletedThroughALinkPlantedInTheStartMenu) {
    machine.DeleteFile(kShortcutFolder + L"UnInstall.lnk");
    machine.RemoveDirectory(kShortcutFolder);
    // The file is added while the folder is still plain, then the folder is marked as a reparse
    // point so the file is seen through it.
    machine.AddFile(kShortcutFolder + L"UnInstall.lnk", "elsewhere");  // seen through the link
    machine.SetFileAttributes(kShortcutFolder,
                              platform::kAttrDirectory | platform::kAttrReparsePoint);
    // The step reports success and the file behind the link keeps its contents.
    EXPECT_EQ(uninstaller.RemoveShortcuts(), 1);
    EXPECT_EQ(machine.FileBytes(kShortcutFolder + L"UnInstall.lnk"), "elsewhere");
}

TEST(CompanyFolderTest, TheDefaultFoldersCompanyFolderGoesWhenItIsEmpty) {
    // Each case uses a fresh machine; the company folder goes only when no other product folder
    // remains in it.
    for (bool shared : {false, true}) {
        platform::MemoryPlatform machine;
        const std::wstring folder = L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\";
        machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                                 Utf16z(folder + L"Uninstall.exe"));
        machine.AddFile(folder + L"Dpinst_x86.exe");
        machine.AddFile(folder + L"SeupFileList.Data", FileListBytes({folder + L"Dpinst_x86.exe"}));
        if (shared)
            machine.AddFile(L"C:\\Program Files\\Nuvaro\\Other\\b.exe");
        CUnInstaller uninstaller(machine);
        EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
        EXPECT_FALSE(machine.Exists(folder));
        EXPECT_EQ(machine.Exists(L"C:\\Program Files\\Nuvaro"), shared);
    }
}

TEST_F(CleanupTest, WithoutAProgramsFolderNoStartMenuPathIsFormed) {
    // An empty programs folder means no shortcut path can be built, so no shell operation is made
    // and both the step and the full run succeed.
    machine.SetSpecialFolder(platform::SpecialFolder::kPrograms, L"");
    // Where the installer could make no shortcut, none is missing.
    EXPECT_EQ(uninstaller.RemoveShortcuts(), 1);
    EXPECT_TRUE(machine.ShellOperations().empty());
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
}

}  // namespace
}  // namespace uninstaller
