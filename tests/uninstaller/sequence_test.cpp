/*
 * Tests the whole uninstall sequence of CUnInstaller: the order of steps as seen in the trace
 * lines, and what stays on the machine when a step fails. Most tests start from the
 * InstalledSystem fixture. Others build fresh MemoryPlatforms to shape the record or the failure.
 * RunUnInstallSteps returns 1 or 0 and sets outcome(). RunUnInstall also drives the view through
 * the progress and finish pages. Across these tests, the install record is removed only after
 * drivers and files are gone, so a failed run leaves the record for a later run to repeat.
 */
#include <gtest/gtest.h>

#include "tests/uninstaller/installed_system.h"

namespace uninstaller {
namespace {

using Strings = std::vector<std::wstring>;

class SequenceTest : public InstalledSystem {
protected:
    // One INF from the General group stands for the installed files.
    bool Installed() const { return machine.Exists(kFolder + L"General\\amd64\\Kv_ADB.inf"); }
    // All seven values WriteInstallRecord writes.
    bool RecordComplete() const { return machine.RegistryValueNames(kRecordKey).size() == 7; }
};

TEST_F(SequenceTest, CompleteRunRemovesDriversFilesFolderShortcutAndLastTheRecord) {
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 1);
    EXPECT_EQ(uninstaller.install_folder(), kFolder);
    // The folder trace follows GetUnInstallPath. Here the default system takes the Win7 group.
    EXPECT_EQ(Traces(),
              (Strings{L"GetUnInstallPath", kFolder, L"DrvUnInstall", L"IsXPSystem",
                       L"UnInstall Win7 Dirver", L"DelAppFile", L"UnRegSoftware", L"OK"}));
    EXPECT_FALSE(machine.HasRegistryKey(kRecordKey));
    // 12 General INFs plus 2 Win7 INFs.
    EXPECT_EQ(DpinstRuns().size(), 14u);
    EXPECT_FALSE(machine.Exists(kFolder));
    // The shortcut folders are removed up to the product's folder under Programs, while Programs
    // itself stays.
    EXPECT_FALSE(machine.Exists(kPrograms + L"\\Nuvaro"));
    EXPECT_TRUE(machine.Exists(kPrograms));
    EXPECT_EQ(uninstaller.outcome().ExitCode(), setup::kExitSuccess);
}

TEST_F(SequenceTest, WithoutInstallFolderTheListStopsBeforeChangingAnything) {
    struct Case {
        const char* name;
        std::vector<uint8_t> value;  // empty: no "UninstallString"
    };
    // With "C:\\" in front, the first long case is 263 characters plus a terminator. The second
    // takes 257 of these characters, making exactly 260 characters with no terminator.
    const std::wstring long_text(260, L'a');
    const Case cases[] = {
        {"missing", {}},
        {"no backslash", Utf16z(L"UnInstall.exe")},
        {"260 characters with terminator", Utf16z(L"C:\\" + long_text)},
        {"260 characters without terminator", platform::ToUtf16Le(L"C:\\" + long_text.substr(3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPlatform fresh;
        // Only "Version" is written, so the record holds one value, or two with "UninstallString".
        fresh.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {10, 0, 0, 0});
        if (!c.value.empty()) {
            fresh.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, c.value);
        }
        CUnInstaller quiet(fresh);
        EXPECT_EQ(quiet.RunUnInstallSteps(), 0);
        // Two debug lines, then the list stops.
        EXPECT_EQ(fresh.DebugLines().size(), 2u);
        // The record is left exactly as written.
        EXPECT_EQ(fresh.RegistryValueNames(kRecordKey).size(), c.value.empty() ? 1u : 2u);
        EXPECT_TRUE(fresh.Launches().empty());
        EXPECT_TRUE(fresh.ShellOperations().empty());
        EXPECT_EQ(quiet.outcome().ExitCode(), setup::kExitNotInstalled);
    }
}

TEST_F(SequenceTest, FailedDriverRemovalKeepsTheRecordSoThatTheRunCanBeRepeated) {
    // Without the 32-bit DPInst, the default system's first run cannot start.
    ASSERT_TRUE(machine.DeleteFile(kFolder + L"Dpinst_x86.exe"));
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(Traces().back(), L"DrvUnInstall");
    EXPECT_EQ(uninstaller.outcome().ExitCode(), setup::kExitFailed);
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kDriverStart);
    EXPECT_TRUE(RecordComplete());
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(machine.Exists(kShortcutFolder + L"UnInstall.lnk"));

    // DPInst back: the entry still starts the uninstaller, and this time it completes.
    machine.AddFile(kFolder + L"Dpinst_x86.exe", "x");
    // A new CUnInstaller on the same machine reads the record left by the failed run.
    CUnInstaller again(machine);
    EXPECT_EQ(again.RunUnInstallSteps(), 1);
    EXPECT_EQ(again.outcome().ExitCode(), setup::kExitSuccess);
    EXPECT_FALSE(machine.HasRegistryKey(kRecordKey));
    EXPECT_FALSE(machine.Exists(kFolder));
}

TEST_F(SequenceTest, HalfDeletedOrLockedRecordNeitherBlocksNorHidesTheFailure) {
    // A value that cannot be deleted: everything else is gone, the run reports the failure, and
    // the record reads as unfinished, still naming its folder.
    machine.FailRegistryValue(L"Publisher");
    // Files and drivers go; only the record removal fails, and that makes the result 0.
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(Traces().back(), L"UnRegSoftware Fail");
    // DisplayVersion, EstimatedSize and Version were deleted; the three values before them and the
    // failing Publisher stay.
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey),
              (Strings{L"DisplayName", L"DisplayIcon", L"UninstallString", L"Publisher"}));
    EXPECT_FALSE(Installed());
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kRecordRemoval);

    // A record that lost its first values in such a run: a later run deletes the rest.
    platform::MemoryPlatform half;
    WriteInstallRecord(half);
    {
        std::unique_ptr<platform::RegistryKey> key;
        // The key is written directly, and closes at the end of this scope before the second
        // uninstaller opens it.
        half.OpenMachineKey(kRecordKey, platform::RegistryAccess::kWrite, &key);
        key->DeleteValue(L"DisplayName");
        key->DeleteValue(L"DisplayIcon");
    }
    CUnInstaller second(half);
    // Missing values do not count as a failure; the key is still deleted.
    EXPECT_EQ(second.UnRegSoftware(), 1);
    EXPECT_FALSE(half.HasRegistryKey(kRecordKey));

    // A key that cannot be opened for writing.
    platform::MemoryPlatform locked;
    WriteInstallRecord(locked);
    locked.DenyRegistryWrites(kRecordKey);
    CUnInstaller denied(locked);
    // Without write access, nothing is deleted and the result is 0.
    EXPECT_EQ(denied.UnRegSoftware(), 0);
    EXPECT_EQ(locked.RegistryValueNames(kRecordKey).size(), 7u);
}

TEST_F(SequenceTest, FilesThatStayKeepTheRecord) {
    // One file that cannot be deleted stops the list before the record is touched.
    machine.DenyWrites(kFolder + L"KV_USBFlag.reg");
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(Traces().back(), L"DelAppFile Fail");
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kFileRemoval);
    EXPECT_TRUE(RecordComplete());
    EXPECT_TRUE(machine.Exists(kFolder + L"KV_USBFlag.reg"));
}

TEST_F(SequenceTest, SystemSpecificDriverFailureKeepsEverythingForARepeat) {
    int runs = 0;
    machine.on_launch = [&](const platform::LaunchRequest& request) {
        // Marking the program at the twelfth launch request stops the list at twelve requests,
        // short of the fourteen a full run makes.
        if (++runs == 12)
            machine.MarkUnstartable(request.file);
    };
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(runs, 12);
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(RecordComplete());
    EXPECT_EQ(uninstaller.outcome().ExitCode(), setup::kExitFailed);
}

TEST_F(SequenceTest, DpinstExitCodesDecideTheOutcome) {
    struct Case {
        uint32_t code;
        unsigned exit_code;
        const wchar_t* finish_text;
        bool failed;
    };
    const Case cases[] = {
        {0, 0, L"The drivers were removed successfully.", false},
        {0x40000001, 3010, L"Done. Restart Windows to finish the removal.", false},
        {0x80010000, 1603, L"Removal failed: a driver package could not be removed.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        platform::MemoryPlatform fresh;
        WriteInstallRecord(fresh);
        // Only files are added; folders are not created here.
        for (const std::wstring& member : members) {
            if (member.back() != L'/')
                fresh.AddFile(kFolder + member, "x");
        }
        // Every DPInst run reports this case's code, which maps to the exit code and finish text
        // below.
        fresh.on_exit_code = [&](const platform::LaunchRequest&) { return c.code; };
        setup::RecordingProgressView pages;
        CUnInstaller worker(fresh, pages);
        worker.RunUnInstall();
        EXPECT_EQ(worker.outcome().ExitCode(), c.exit_code);
        EXPECT_EQ(pages.outcome_text(), c.finish_text);
        EXPECT_EQ(pages.outcome_failed(), c.failed);
        // A refused package keeps the record for a repeat.
        EXPECT_EQ(fresh.HasRegistryKey(kRecordKey), c.failed);
    }
}

TEST_F(SequenceTest, AnotherRunChangesNothingAndARecordWithoutFolderOrVersionGoes) {
    // Another setup holding the lock stops the run before any step changes anything.
    machine.SetSetupLockHeldElsewhere(true);
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(uninstaller.outcome().ExitCode(), setup::kExitAlreadyRunning);
    EXPECT_TRUE(RecordComplete());
    EXPECT_TRUE(Installed());
    EXPECT_TRUE(DpinstRuns().empty());

    // An installation that stopped while it began its record wrote nothing else.
    platform::MemoryPlatform begun;
    // A record with neither "UninstallString" nor "Version" still counts as removable, and the key
    // is deleted with result 1.
    begun.SetRegistryValue(kRecordKey, L"DisplayName", platform::kRegSz, Utf16z(L"Nuvaro_Driver"));
    CUnInstaller quiet(begun);
    EXPECT_EQ(quiet.RunUnInstallSteps(), 1);
    EXPECT_FALSE(begun.HasRegistryKey(kRecordKey));
}

TEST_F(SequenceTest, DpinstThatOutlivesItsWaitIsNoSuccess) {
    // A run that outlives its wait records kDriverTimeout but does not stop the remaining runs.
    machine.on_wait = [](const platform::LaunchRequest&, uint32_t) { return false; };
    uninstaller.RunUnInstallSteps();
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kDriverTimeout);
    EXPECT_EQ(DpinstRuns().size(), 14u);  // the list still goes on
}

TEST_F(SequenceTest, WorkerChecksTheVersionAndAlwaysEndsOnTheFinishPage) {
    // The trace lines start with the version check and end with "UnInstall OK".
    uninstaller.RunUnInstall();
    EXPECT_EQ(view.pages(), (std::vector<int>{kProgressPage, kFinishPage}));
    Strings traces = Traces();
    EXPECT_EQ(traces.front(), L"GetInstallVersion");
    EXPECT_EQ(traces[1], L"UnInstall");
    EXPECT_EQ(traces.back(), L"UnInstall OK");
    EXPECT_FALSE(machine.Exists(kFolder));
    EXPECT_EQ(view.outcome_text(), L"The drivers were removed successfully.");

    // The record is consumed: a second run changes nothing and says so.
    size_t before = machine.DebugLines().size();
    uninstaller.RunUnInstall();
    EXPECT_EQ(view.pages(),
              (std::vector<int>{kProgressPage, kFinishPage, kProgressPage, kFinishPage}));
    EXPECT_EQ(Traces().back(), L"GetInstallVersion Fail");
    // The second run fails at the version check after two trace lines and still ends on the finish
    // page.
    EXPECT_EQ(machine.DebugLines().size(), before + 2);
    EXPECT_EQ(view.outcome_text(), L"Nothing to remove: the drivers are not installed.");
    EXPECT_TRUE(view.outcome_failed());
}

TEST_F(SequenceTest, VersionZeroOrTooLongReadsAsAnUnfinishedInstallation) {
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 10u);
    // A one-byte value reads as 7.
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {7});
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 7u);
    // Values longer than four bytes read as 0, whether 65 or 5 bytes long.
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword,
                             std::vector<uint8_t>(65, 1));
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 0u);
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {0, 0, 0, 0, 9});
    EXPECT_EQ(uninstaller.GetInstalledVersion(), 0u);

    // Removed all the same, by the dialog's worker as by the quiet run.
    uninstaller.RunUnInstall();
    EXPECT_EQ(Traces().back(), L"UnInstall OK");
    EXPECT_FALSE(Installed());
    EXPECT_FALSE(machine.HasRegistryKey(kRecordKey));
}

}  // namespace
}  // namespace uninstaller
