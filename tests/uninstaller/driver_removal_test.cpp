/*
 * Tests the driver-removal step of CUnInstaller against an in-memory machine. The table test
 * builds a fresh MemoryPlatform per system row, sets the kernel32 version and the WOW64 probe
 * result, and runs the full step list. It then compares every recorded launch, in order, with the
 * INF paths expected for that row. The fixture-based tests use InstalledSystem's machine and
 * uninstaller to check where removal stops, and what stays, when a run cannot start, a program or
 * folder is open to users, the system cannot be determined, or a run outlives its wait.
 */
#include <gtest/gtest.h>

#include "tests/uninstaller/installed_system.h"

namespace uninstaller {
namespace {

using platform::Wow64Probe;

// INFs of the General group, removed on every row; launches are compared by index, so this order
// is the expected launch order.
const wchar_t* const kGeneral[] = {
    L"android_winusb.inf", L"Kv_ADB.inf", L"Kv_cdcAcm.inf", L"Kv_dbusb.inf",
    L"Kv_Filter.inf",      L"Kv_mdm.inf", L"Kv_ser.inf",    L"Mtk_cdcAcm.inf",
    L"qcfilter.inf",       L"qcmdm.inf",  L"qcser.inf",     L"qdbusb.inf",
};
// INFs of the XP_2K group, expected only on rows whose xp_group is true, giving 12 + 6 = 18
// launches there.
const wchar_t* const kXp[] = {L"Kv_net.inf", L"Kv_Rndis.inf", L"Kv_wpdmtp.inf",
                              L"qcnet.inf",  L"Rndis.inf",    L"wpdmtp.inf"};
// INFs of the Win7 group, expected on rows whose xp_group is false, giving 12 + 2 = 14 launches
// there.
const wchar_t* const kWin7[] = {L"Kv_wwan.inf", L"qcwwan.inf"};

// One simulated system: what the platform reports, and which DPInst and processor folder the
// uninstaller must choose from that report.
struct SystemCase {
    const char* name;
    int major, minor;  // kernel32's version; major -1: unreadable
    Wow64Probe probe;
    const wchar_t* program;    // the DPInst the installer ran
    const wchar_t* processor;  // its processor folder
    bool xp_group;             // the installer put XP_2K rather than Win7 on the system
};

// What the installer installed on each system is what the uninstaller removes.
const SystemCase kSystems[] = {
    {"Windows 7 64-bit", 6, 1, Wow64Probe::kWow64, L"Dpinst_x64.exe", L"amd64", false},
    {"Windows 8 32-bit", 6, 2, Wow64Probe::kNotWow64, L"Dpinst_x86.exe", L"i386", false},
    {"Windows XP 32-bit", 5, 1, Wow64Probe::kNotWow64, L"Dpinst_x86.exe", L"i386", true},
    {"Windows XP 64-bit", 5, 2, Wow64Probe::kWow64, L"Dpinst_x64.exe", L"amd64", true},
    {"Windows 10 64-bit", 10, 0, Wow64Probe::kWow64, L"Dpinst_x64.exe", L"amd64", false},
    {"Windows 10 32-bit", 10, 0, Wow64Probe::kNotWow64, L"Dpinst_x86.exe", L"i386", false},
    {"Windows 11 (kernel32 10.0)", 10, 0, Wow64Probe::kWow64, L"Dpinst_x64.exe", L"amd64", false},
    {"kernel32 6.4", 6, 4, Wow64Probe::kNotWow64, L"Dpinst_x86.exe", L"i386", false},
    {"no IsWow64Process", 5, 0, Wow64Probe::kNoFunction, L"Dpinst_x86.exe", L"i386", false},
};

class DriverRemovalTest : public InstalledSystem {};

// Each row gets its own platform holding only the two DPInst files and the record, so the launch
// list reflects that row's system alone.
TEST_F(DriverRemovalTest, EachSystemLosesTheGroupsItsInstallationPutOnIt) {
    for (const SystemCase& system : kSystems) {
        SCOPED_TRACE(system.name);
        platform::MemoryPlatform os;
        os.AddFile(kFolder + L"dpinst_x64.exe");
        os.AddFile(kFolder + L"dpinst_x86.exe");
        WriteInstallRecord(os);
        if (system.major < 0) {
            os.SetKernel32Unreadable();
        } else {
            os.SetKernel32Version(system.major, system.minor);
        }
        os.SetWow64(system.probe);
        CUnInstaller quiet(os);
        // 1 means the whole step list succeeded.
        EXPECT_EQ(quiet.RunUnInstallSteps(), 1);

        std::vector<std::wstring> expected;
        // Appends kFolder + group + "\\" + processor + "\\" + INF, e.g. for Windows 7 64-bit:
        // "...\\General\\amd64\\android_winusb.inf".
        auto group = [&](const std::wstring& name, const wchar_t* const* infs, size_t count) {
            for (size_t i = 0; i < count; ++i) {
                expected.push_back(kFolder + name + L"\\" + system.processor + L"\\" + infs[i]);
            }
        };
        group(L"General", kGeneral, std::size(kGeneral));
        if (system.xp_group) {
            group(L"XP_2K", kXp, std::size(kXp));
        } else {
            group(L"Win7", kWin7, std::size(kWin7));
        }
        // ASSERT rather than EXPECT, so the indexed loop below never reads past the recorded
        // launches.
        ASSERT_EQ(os.Launches().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const platform::LaunchRequest& run = os.Launches()[i].request;
            EXPECT_EQ(run.file, kFolder + system.program);
            // The folder holds a blank; the quotes keep the INF path whole.
            EXPECT_EQ(run.parameters, L" /Q /D /u \"" + expected[i] + L"\"");
            EXPECT_EQ(run.directory, L"");
            EXPECT_EQ(run.show, platform::kSwShowNormal);
            // Each run is waited on for 120000 ms, two minutes.
            EXPECT_EQ(os.Launches()[i].waited_ms, 120000u);
        }
    }
}

// The program is marked unstartable from inside the third launch request. A run count of exactly 3
// shows no further run was tried, and the last trace shows the list never reached the group
// choice.
TEST_F(DriverRemovalTest, GroupStopsAtTheFirstRunThatCannotStart) {
    int runs = 0;
    machine.on_launch = [&](const platform::LaunchRequest& run) {
        if (++runs == 3)
            machine.MarkUnstartable(run.file);
    };
    EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Traces().back(), L"DrvUnInstall");
}

TEST_F(DriverRemovalTest, ADpinstOrFolderOthersMayChangeIsNeverStartedAndEverythingStays) {
    // The default system runs the 32-bit DPInst; a second run finds its folder open too.
    for (const std::wstring& open : {kFolder + L"Dpinst_x86.exe", kFolder}) {
        // Marks persist, so the second iteration has both the DPInst and its folder open.
        machine.MakeOpenToUsers(open);
        EXPECT_EQ(uninstaller.RunUnInstallSteps(), 0);
        EXPECT_TRUE(machine.Launches().empty());
        EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kDriverStart);
        bool traced = false;
        // A refused folder is traced without its trailing backslash.
        const std::wstring refused = open == kFolder ? kFolder.substr(0, kFolder.size() - 1) : open;
        for (const std::wstring& trace : Traces())
            traced = traced || trace == L"Not started, others may change it: " + refused;
        EXPECT_TRUE(traced) << platform::ToUtf8(refused);
        // A refused start leaves the uninstaller and the whole record in place.
        EXPECT_TRUE(machine.Exists(kFolder + L"UnInstall.exe"));
        EXPECT_TRUE(machine.HasRegistryKey(kRecordKey));
    }
}

TEST_F(DriverRemovalTest, UnknownSystemStopsBeforeRemovingWhatMayNotBeThere) {
    // A WOW64 probe that fails leaves the processor folder open: nothing runs. An unreadable
    // kernel32 version leaves the group open: General goes, the list stops before the files.
    for (bool probe_fails : {true, false}) {
        SCOPED_TRACE(probe_fails ? "probe fails" : "version unreadable");
        platform::MemoryPlatform os;
        // Only the 64-bit DPInst is present, matching the kWow64 probe used when the version is
        // unreadable.
        os.AddFile(kFolder + L"dpinst_x64.exe");
        WriteInstallRecord(os);
        if (!probe_fails)
            os.SetKernel32Unreadable();
        os.SetWow64(probe_fails ? Wow64Probe::kCallFailed : Wow64Probe::kWow64);
        CUnInstaller quiet(os);
        EXPECT_EQ(quiet.RunUnInstallSteps(), 0);
        // 12 is the General group's size.
        EXPECT_EQ(os.Launches().size(), probe_fails ? 0u : 12u);
        EXPECT_EQ(quiet.outcome().failed_step(), setup::FailedStep::kSystemUnknown);
        // All seven record values remain.
        EXPECT_EQ(os.RegistryValueNames(kRecordKey).size(), 7u);
    }
}

TEST_F(DriverRemovalTest, RunOutlivingItsWaitCountsAsStartedButNotAsDone) {
    // Every wait reports that the run did not end in time.
    machine.on_wait = [](const platform::LaunchRequest&, uint32_t) { return false; };
    // Returns 1 because the run started, yet records kDriverTimeout as the outcome.
    EXPECT_EQ(uninstaller.RunDpinstUninstall(kFolder + L"Dpinst_x86.exe", L"C:\\a b\\x.inf"), 1);
    EXPECT_EQ(uninstaller.outcome().failed_step(), setup::FailedStep::kDriverTimeout);
    EXPECT_EQ(machine.Launches().back().request.parameters, L" /Q /D /u \"C:\\a b\\x.inf\"");
    // A program that does not exist cannot start, so the result is 0.
    EXPECT_EQ(uninstaller.RunDpinstUninstall(kFolder + L"missing.exe", L"C:\\x.inf"), 0);
}

}  // namespace
}  // namespace uninstaller
