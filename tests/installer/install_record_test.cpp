// The install record, the detection of an earlier installation and the Start-menu shortcut.

#include <gtest/gtest.h>

#include "tests/installer/install_fixture.h"

namespace installer_test {
namespace {

// The all-users shortcut path that CreateShortcut is expected to write; the tests compare against
// it exactly.
constexpr wchar_t kShortcut[] =
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Nuvaro\\"
    L"Nuvaro_Dirver\\UnInstall.lnk";

class InstallRecordTest : public InstallTest {
protected:
    // A fixed target folder, so every recorded path and shortcut target below starts with
    // D:\Drivers\. Boot is not called, so the system stays unclassified.
    void SetUp() override { steps.set_target_folder(L"D:\\Drivers\\"); }
    // The type is zeroed first, so a missing value leaves type 0 and empty data, besides failing
    // the expectation.
    std::vector<uint8_t> Value(const wchar_t* name, uint32_t* type) const {
        std::vector<uint8_t> data;
        *type = 0;
        EXPECT_TRUE(machine.RegistryValue(kRecordKey, name, type, &data)) << name;
        return data;
    }
};

TEST_F(InstallRecordTest, RecordHoldsItsValuesInOrder) {
    // 5000 + 3000 bytes unpacked: 8 KiB on the disk, however well they pack.
    machine.SetResource(L"ZIP_RES", 111,
                        PackageBytes({{"a.sys", std::string(5000, 'x')},
                                      {"Dir/", ""},
                                      {"Dir/b.inf", std::string(3000, 'y')}}));
    // The record's size estimate is taken from the released package, so the release must succeed
    // before RegisterSoftware.
    ASSERT_EQ(steps.ReleasePackage(), 1);
    // A fixed clock makes InstallDate predictable; it is stored as yyyymmdd text.
    machine.SetNow({2026, 11, 7, 23, 59, 0, 0});

    EXPECT_EQ(steps.RegisterSoftware(), 1);

    // The list is compared in order, so the order in which values are written is checked along
    // with their names.
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey),
              (std::vector<std::wstring>{
                  L"UninstallString", L"QuietUninstallString", L"DisplayName", L"DisplayIcon",
                  L"Publisher", L"InstallLocation", L"NoModify", L"NoRepair", L"EstimatedSize",
                  L"InstallDate", L"DisplayVersion", L"Version"}));
    struct Expected {
        const wchar_t* name;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    // The path values are written quoted. DisplayIcon adds ",0", the icon index after the program
    // path.
    const Expected expected[] = {
        {L"UninstallString", platform::kRegSz, RegString(L"\"D:\\Drivers\\Uninstall.exe\"")},
        {L"QuietUninstallString", platform::kRegSz,
         RegString(L"\"D:\\Drivers\\Uninstall.exe\" /q")},
        {L"DisplayName", platform::kRegSz, RegString(L"Nuvaro_Driver")},
        {L"DisplayIcon", platform::kRegSz, RegString(L"\"D:\\Drivers\\UnInstall.exe\",0")},
        {L"Publisher", platform::kRegSz, RegString(L"Nuvaro Communication Equipment Co. Ltd.")},
        {L"InstallLocation", platform::kRegSz, RegString(L"D:\\Drivers\\")},
        {L"NoModify", platform::kRegDword, RegDword(1)},
        {L"NoRepair", platform::kRegDword, RegDword(1)},
        {L"EstimatedSize", platform::kRegDword, RegDword(8)},
        {L"InstallDate", platform::kRegSz, RegString(L"20261107")},
        {L"DisplayVersion", platform::kRegSz, RegString(L"V2.6.6.2")},
        {L"Version", platform::kRegDword, RegDword(10)},
    };
    for (const Expected& e : expected) {
        uint32_t type = 0;
        // ToUtf8 only labels a failure with the value's name.
        EXPECT_EQ(Value(e.name, &type), e.data) << platform::ToUtf8(e.name);
        EXPECT_EQ(type, e.type) << platform::ToUtf8(e.name);
    }
    // Exact bytes of one string value: UTF-16LE with its terminator counted.
    uint32_t type = 0;
    // The 8 characters take 16 bytes, and the terminator adds 2 more, giving 18.
    EXPECT_EQ(Value(L"DisplayVersion", &type),
              (std::vector<uint8_t>{'V', 0, '2', 0, '.', 0, '6', 0, '.', 0, '6', 0, '.', 0, '2', 0,
                                    0, 0}));

    // Reading back the same record: the Version DWORD gives 10, and the uninstall string comes
    // back without the quotes written around it.
    EXPECT_EQ(steps.GetInstalledVersion(), 10u);
    EXPECT_EQ(steps.GetUninstallString(), L"D:\\Drivers\\Uninstall.exe");
}

TEST_F(InstallRecordTest, KeyThatCannotBeCreatedWritesNothing) {
    // With key creation refused, RegisterSoftware reports 0 and leaves no partial record.
    machine.DenyRegistryWrites(kRecordKey);
    EXPECT_EQ(steps.RegisterSoftware(), 0);
    EXPECT_TRUE(machine.RegistryValueNames(kRecordKey).empty());
}

TEST_F(InstallRecordTest, OnlyANonZeroVersionCountsAsAnInstallation) {
    EXPECT_EQ(steps.GetInstalledVersion(), 0u);  // no key

    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             RegString(L"C:\\Old\\Uninstall.exe"));
    EXPECT_EQ(steps.GetInstalledVersion(), 0u);  // no "Version"

    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(0));
    EXPECT_EQ(steps.GetInstalledVersion(), 0u);

    // Any type: the first four bytes of the data count.
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegSz, RegString(L"9"));
    // RegString(L"9") stores the bytes '9', 0, 0, 0, which read as a little-endian 32-bit number
    // give '9' itself.
    EXPECT_EQ(steps.GetInstalledVersion(), uint32_t{'9'});

    // Type 3 and a single byte still count: the one byte gives 7.
    machine.SetRegistryValue(kRecordKey, L"Version", 3, {7});
    EXPECT_EQ(steps.GetInstalledVersion(), 7u);

    machine.SetRegistryValue(kRecordKey, L"Version", 3, std::vector<uint8_t>(65, 1));
    // 65 bytes do not fit the read buffer, so the read fails and the version counts as 0.
    EXPECT_EQ(steps.GetInstalledVersion(), 0u);  // does not fit the 64-byte buffer
}

TEST_F(InstallRecordTest, UninstallStringMustFitTwoHundredSixtyUnitsWithItsTerminator) {
    EXPECT_EQ(steps.GetUninstallString(), L"");

    // "C:\" is 3 units and 256 more make 259; with its terminator the value fills all 260 units.
    std::wstring longest = L"C:\\" + std::wstring(256, L'a');  // 259 units
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, RegString(longest));
    EXPECT_EQ(steps.GetUninstallString(), longest);

    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             RegString(longest + L"b"));
    // 260 characters plus the terminator need 261 units, one too many, so nothing is returned.
    EXPECT_EQ(steps.GetUninstallString(), L"");

    // 260 units stored without a terminator fill the buffer and have no end.
    std::vector<uint8_t> unterminated = platform::ToUtf16Le(longest + L"b");
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, unterminated);
    EXPECT_EQ(steps.GetUninstallString(), L"");

    unterminated = platform::ToUtf16Le(L"C:\\u.exe");
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, unterminated);
    // A short value without a terminator still comes back whole, since the buffer has room past
    // its end.
    EXPECT_EQ(steps.GetUninstallString(), L"C:\\u.exe");
}

TEST_F(InstallRecordTest, MissingOrEmptyUninstallerIsSkippedAndAFolderIsNoProgram) {
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
    // No UninstallString: there is nothing to run, so the step reports success.
    EXPECT_EQ(steps.UninstallOldVersion(), 1);
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             RegString(L"C:\\Gone\\Uninstall.exe"));
    // An uninstaller path that does not exist is skipped with a trace, once per call, and nothing
    // is launched or paused for.
    EXPECT_EQ(steps.UninstallOldVersion(), 1);
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"旧版本的卸载程序不存在，跳过卸载",
                                                     L"旧版本的卸载程序不存在，跳过卸载"}));
    EXPECT_TRUE(machine.Sleeps().empty());

    // Handed to the shell, a folder would open a window.
    machine.AddFolder(L"C:\\Gone\\Uninstall.exe");
    // An existing folder at the uninstaller path makes the step fail without launching.
    EXPECT_EQ(steps.UninstallOldVersion(), 0);
    EXPECT_TRUE(machine.Launches().empty());
}

TEST_F(InstallRecordTest, ShortcutToTheUninstallerGoesBelowEveryUsersPrograms) {
    EXPECT_EQ(steps.CreateShortcut(), 1);

    // The memory machine stores a shell link as "shell-link:" followed by its target. The one
    // notification tells the shell that the Start menu changed.
    EXPECT_EQ(machine.FileBytes(kShortcut), "shell-link:D:\\Drivers\\UnInstall.exe");
    EXPECT_EQ(machine.notify_count(), 1);
}

TEST_F(InstallRecordTest, LinksPlantedInTheStartMenuGetNoShortcut) {
    // A junction at the company folder or at the shortcut's own name (a link to a protected file).
    const std::wstring programs = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
    // Two cases: the company folder planted as a reparse-point folder, or the shortcut's own name
    // planted as a reparse-point file.
    for (const std::wstring& planted : {programs + L"\\Nuvaro", std::wstring(kShortcut)}) {
        // Each case gets a fresh machine and steps object, so what was planted in one case does
        // not carry into the other.
        platform::ScopedMemoryPlatform fresh;
        // Only the shortcut path ends in 'k' (".lnk"), which tells the file case from the folder
        // case.
        if (planted.back() == L'k')
            fresh.machine.AddFile(planted, "protected");
        else
            fresh.machine.AddFolder(planted);
        fresh.machine.SetFileAttributes(
            planted, platform::kAttrReparsePoint | (planted.back() == L'k' ? 0 : 0x10));
        setup::RecordingProgressView fresh_view;
        installer::InstallSteps run(fresh.machine, fresh_view);
        run.set_target_folder(L"D:\\Drivers\\");
        // The step still reports success, but sends no notification. In the file case, the planted
        // file's bytes are unchanged, so nothing was written through the link.
        EXPECT_EQ(run.CreateShortcut(), 1);
        EXPECT_EQ(fresh.machine.notify_count(), 0) << platform::ToUtf8(planted);
        if (planted.back() == L'k')
            EXPECT_EQ(fresh.machine.FileBytes(planted), "protected");
    }
}

TEST_F(InstallRecordTest, FailedShellLinkDoesNotStopTheInstallation) {
    machine.SetShellLinksWork(false);

    // With shell links failing, CreateShellLink returns 0, but CreateShortcut still reports
    // success.
    EXPECT_EQ(steps.CreateShellLink(L"D:\\Drivers\\UnInstall.exe", kShortcut), 0);
    EXPECT_EQ(steps.CreateShortcut(), 1);

    EXPECT_FALSE(machine.Exists(kShortcut));
    // The shortcut's folders are created before the link fails and are left in place.
    EXPECT_TRUE(
        machine.IsFolder(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Nuvaro\\"
                         L"Nuvaro_Dirver"));
    EXPECT_EQ(machine.notify_count(), 0);
}

TEST_F(InstallRecordTest, UnknownProgramsFolderGivesNoShortcutRatherThanOneAtTheRoot) {
    // An empty path for the common Programs folder must not become a relative path.
    machine.SetSpecialFolder(platform::SpecialFolder::kCommonPrograms, L"");

    EXPECT_EQ(steps.CreateShortcut(), 1);

    // Neither the drive root nor C:\Setup gets the company folder.
    EXPECT_FALSE(machine.Exists(L"C:\\Nuvaro"));
    EXPECT_FALSE(machine.Exists(L"C:\\Setup\\Nuvaro"));
}

}  // namespace
}  // namespace installer_test
