// Whole installations on the Windows versions the installer tells apart, and the failures that
// end an installation early.

#include <algorithm>
#include <cwctype>

#include <gtest/gtest.h>

#include "setup/install_record.h"
#include "tests/installer/install_fixture.h"

namespace installer_test {
namespace {

using platform::Wow64Probe;
using setup::FailedStep;
using Event = setup::RecordingProgressView::Event;

// The messages every successful run traces, in order, up to the driver step. The last one is sent
// without the trace format, hence "plain: ".
const std::vector<std::wstring> kRunUntilDrivers = {
    L"开始安装.....",  L"获取安装路径....",      L"释放Zip包到临时文件夹",
    L"检查安装路径！", L"解压zip包到目标路径！", L"创建快捷方式!",
    L"删除临时文件!",  L"plain: 安装驱动程序!",
};

// The record an installation writes before it changes anything.
const std::vector<std::wstring> kUnfinishedRecord(std::begin(setup::kRecordBeginValueNames),
                                                  std::end(setup::kRecordBeginValueNames));

// A machine of its own with the small package, for a test that needs one per case.
struct FreshInstall {
    // The same resource as UsePackage, so a fresh machine releases the small package.
    FreshInstall() { machine.SetResource(L"ZIP_RES", 111, PackageBytes(SmallPackage())); }
    // The run as the dialog starts it.
    void Run() {
        // The order the dialog uses: default folder, then classification, then the run. A test
        // that sets the kernel version or WOW64 probe must do so before Run.
        run.SetDefaultTargetFolder();
        run.CheckSystem();
        run.RunInstall();
    }

    platform::ScopedMemoryPlatform scoped;
    platform::MemoryPlatform& machine = scoped.machine;
    setup::RecordingProgressView view;
    installer::InstallSteps run{machine, view};
};

// head is taken by value, so the caller's vector stays unchanged.
std::vector<std::wstring> Join(std::vector<std::wstring> head,
                               const std::vector<std::wstring>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Expected LaunchLines entry for Dpinst: the program in the target folder, a relative /PATH, the
// target as directory, show 1 and a 120000 ms wait.
std::wstring Dpinst(const wchar_t* program, const wchar_t* folder) {
    return std::wstring(kDefaultTarget) + program + L"| /F /LM /SW /SA /PATH " + folder + L"|" +
           kDefaultTarget + L"|1|120000";
}

std::wstring Prerequisite(const wchar_t* program) {
    return std::wstring(kDefaultTarget) + L"Path\\" + program + L"| /quiet /norestart |" +
           kDefaultTarget + L"|0|120000";
}

class InstallSequenceTest : public InstallTest {
protected:
    // Every test in this suite starts with the small package unless it replaces it.
    void SetUp() override { UsePackage(SmallPackage()); }
};

TEST_F(InstallSequenceTest, Windows7SixtyFourBitInstallsGeneralThenWin7AndRegisters) {
    // kernel32 6.1 under WOW64 classifies as Win7 and 64-bit.
    Boot(6, 1, Wow64Probe::kWow64);
    EXPECT_EQ(steps.system_class(), installer::SYSTEM_WIN7);
    EXPECT_TRUE(steps.wow64());

    steps.RunInstall();

    // CheckSystem traces the class before the run, so it is the first line, ahead of the run's own
    // messages.
    EXPECT_EQ(Messages().front(), L"plain: SYSTEM_WIN7");
    EXPECT_EQ(RunMessages(), Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装Win7驱动！",
                                                     L"注册软件信息", L"安装完成!"}));
    // On every system the General drivers go in before the system's own group; x64 Dpinst with
    // amd64 folders on a 64-bit system.
    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x64.exe", L"General\\amd64"),
                                 Dpinst(L"Dpinst_x64.exe", L"Win7\\amd64"),
                             }));
    // /PATH is relative: DPInst starts with the target folder as the current folder.
    for (const auto& launch : machine.Launches()) {
        // The launch's current folder is the target without its trailing backslash, while
        // request.directory keeps it.
        EXPECT_EQ(launch.current_directory, L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver");
    }

    const std::vector<Event>& events = view.events();
    // Exactly five view events: resize to 552 by 347, page 1, reading the folder box, the outcome,
    // then page 2.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Event::kResize);
    EXPECT_EQ(events[0].first, 552);
    EXPECT_EQ(events[0].second, 347);
    EXPECT_EQ(events[1].kind, Event::kSelectPage);
    EXPECT_EQ(events[1].first, 1);
    EXPECT_EQ(events[2].kind, Event::kReadFolder);
    // The finish page comes with how the run ended.
    EXPECT_EQ(events[3].kind, Event::kShowOutcome);
    EXPECT_EQ(events[4].kind, Event::kSelectPage);
    EXPECT_EQ(events[4].first, 2);
    EXPECT_EQ(view.outcome_text(), L"The drivers were installed successfully.");
    EXPECT_FALSE(view.outcome_failed());
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitSuccess);

    // After success: the temporary archive is gone, the uninstaller is released, the record is
    // complete with 12 values, and there was no pause.
    EXPECT_FALSE(machine.Exists(kTempArchive));
    EXPECT_EQ(machine.FileBytes(std::wstring(kDefaultTarget) + L"UnInstall.exe"), "uninstaller");
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey).size(), 12u);
    EXPECT_TRUE(machine.Sleeps().empty());
}

TEST_F(InstallSequenceTest, WindowsXpRunsPrerequisitesPausesAndInstallsXpDrivers) {
    // kernel32 5.1 without WOW64 classifies as XP, which takes the prerequisites and the XP_2K
    // group.
    Boot(5, 1, Wow64Probe::kNotWow64);
    EXPECT_EQ(steps.system_class(), installer::SYSTEM_XP);
    // Which launches happen before the pause.
    std::vector<size_t> sleeps_at_launch;
    // Records how many pauses happened before each launch, to place the pause in the launch order.
    machine.on_launch = [&](const platform::LaunchRequest&) {
        sleeps_at_launch.push_back(machine.Sleeps().size());
    };

    steps.RunInstall();

    EXPECT_EQ(Messages().front(), L"plain: System => XP");
    EXPECT_EQ(RunMessages(),
              Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装MTP驱动", L"安装XP驱动！",
                                      L"注册软件信息", L"安装完成!"}));
    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x86.exe", L"General\\i386"),
                                 Prerequisite(L"umdf.exe"),
                                 Prerequisite(L"wmfdist11.exe"),
                                 Prerequisite(L"WindowsXP-KB959765-x86-CHS.exe"),
                                 Dpinst(L"Dpinst_x86.exe", L"XP_2K\\i386"),
                             }));
    EXPECT_EQ(machine.Sleeps(), std::vector<uint32_t>{1000});
    // The counts 0, 0, 0, 0, 1 mean the one 1000 ms pause falls after the third prerequisite and
    // before the XP drivers.
    EXPECT_EQ(sleeps_at_launch, (std::vector<size_t>{0, 0, 0, 0, 1}));
}

TEST_F(InstallSequenceTest, Windows10TakesTheWin7GroupWithoutPrerequisitesOrPause) {
    // 10.0 is its own class, but it installs the Win7 group, with neither prerequisites nor a
    // pause.
    Boot(10, 0, Wow64Probe::kWow64);
    EXPECT_EQ(steps.system_class(), installer::SYSTEM_WIN10);

    steps.RunInstall();

    EXPECT_EQ(Messages().front(), L"plain: SYSTEM_WIN10");
    EXPECT_EQ(RunMessages(), Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装Win7驱动！",
                                                     L"注册软件信息", L"安装完成!"}));
    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x64.exe", L"General\\amd64"),
                                 Dpinst(L"Dpinst_x64.exe", L"Win7\\amd64"),
                             }));
    EXPECT_TRUE(machine.Sleeps().empty());
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitSuccess);
}

struct ClassCase {
    uint16_t major, minor;
    int32_t expected_class;
    const wchar_t* debug_text;  // null: nothing is sent
};

// Gives gtest a readable case name in failure output.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << "kernel32 " << c.major << "." << c.minor;
}

class ClassificationTest : public InstallSequenceTest,
                           public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ClassificationTest, SixDotXAndLaterSystemsTakeTheWin7Group) {
    const ClassCase& c = GetParam();
    // Not WOW64, so every class in the table expects the x86 Dpinst and i386 folders.
    Boot(c.major, c.minor, Wow64Probe::kNotWow64);
    EXPECT_EQ(steps.system_class(), c.expected_class);
    // A known class sends exactly one plain line with its name; 6.4 matches no class and sends
    // nothing.
    if (c.debug_text) {
        EXPECT_EQ(Messages(), std::vector<std::wstring>{std::wstring(L"plain: ") + c.debug_text});
    } else {
        EXPECT_TRUE(Messages().empty());
    }

    steps.RunInstall();

    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x86.exe", L"General\\i386"),
                                 Dpinst(L"Dpinst_x86.exe", L"Win7\\i386"),
                             }));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ClassificationTest,
    ::testing::Values(ClassCase{6, 0, installer::SYSTEM_VISTA, L"SYSTEM_VISTA"},
                      ClassCase{6, 1, installer::SYSTEM_WIN7, L"SYSTEM_WIN7"},
                      ClassCase{6, 2, installer::SYSTEM_WIN8, L"SYSTEM_WIN8"},
                      ClassCase{6, 3, installer::SYSTEM_WIN81, L"SYSTEM_WIN81"},
                      ClassCase{6, 4, installer::SYSTEM_UNKNOWN, nullptr},
                      // Windows 10, and 11 (10.0 build 22000: the build is not in the word read).
                      ClassCase{10, 0, installer::SYSTEM_WIN10, L"SYSTEM_WIN10"},
                      ClassCase{11, 0, installer::SYSTEM_WIN10, L"SYSTEM_WIN10"}),
    [](const ::testing::TestParamInfo<ClassCase>& info) {
        // Builds parameter names such as Kernel32_6_1, which must be unique across the list.
        return "Kernel32_" + std::to_string(info.param.major) + "_" +
               std::to_string(info.param.minor);
    });

TEST_F(InstallSequenceTest, WithoutIsWow64ProcessTheSystemStaysUnclassifiedAndThirtyTwoBit) {
    // With no IsWow64Process, the system stays unknown and 32-bit, and CheckSystem returns 0.
    Boot(5, 1, Wow64Probe::kNoFunction);
    EXPECT_EQ(steps.system_class(), installer::SYSTEM_UNKNOWN);
    EXPECT_FALSE(steps.wow64());
    // A second CheckSystem gives the same 0 and still traces nothing.
    EXPECT_EQ(steps.CheckSystem(), 0);
    EXPECT_TRUE(Messages().empty());

    steps.RunInstall();

    // Unlike the failing probe below, this case does not stop the run: the x86 Win7 group is
    // installed.
    EXPECT_EQ(RunMessages(), Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装Win7驱动！",
                                                     L"注册软件信息", L"安装完成!"}));
    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x86.exe", L"General\\i386"),
                                 Dpinst(L"Dpinst_x86.exe", L"Win7\\i386"),
                             }));
}

TEST_F(InstallSequenceTest, UnknownWindowsOrProcessorInstallsNoDriversAndFails) {
    // A WOW64 probe that fails, or a kernel32 version that cannot be read, leaves open which
    // drivers fit: 32-bit ones on a 64-bit system, or the XP group on Windows 10, would not work.
    for (int unreadable_version = 0; unreadable_version < 2; ++unreadable_version) {
        SCOPED_TRACE(unreadable_version ? "unreadable version" : "failing probe");
        // Each case needs its own machine, since the probe or version is broken before Run.
        FreshInstall fresh;
        if (unreadable_version)
            fresh.machine.SetKernel32Unreadable();
        else
            fresh.machine.SetWow64(Wow64Probe::kCallFailed);
        fresh.Run();
        EXPECT_TRUE(fresh.machine.Launches().empty());
        // Only the record values written at the start exist; the run ends before any launch.
        EXPECT_EQ(fresh.machine.RegistryValueNames(kRecordKey), kUnfinishedRecord);
        EXPECT_EQ(fresh.run.outcome().failed_step(), FailedStep::kSystemUnknown);
        EXPECT_EQ(fresh.view.outcome_text(),
                  L"Installation failed: the Windows version could not be determined.");
        EXPECT_TRUE(fresh.view.outcome_failed());
    }
}

TEST_F(InstallSequenceTest, UnreadableKernelVersionCountsAsXp) {
    // The unreadable version reads as 0; with a probe that answers "not WOW64", that classifies as
    // XP and CheckSystem returns 1.
    machine.SetKernel32Unreadable();
    machine.SetWow64(Wow64Probe::kNotWow64);
    EXPECT_EQ(steps.GetSystemVersion(), 0u);
    EXPECT_EQ(steps.CheckSystem(), 1);
    EXPECT_EQ(steps.system_class(), installer::SYSTEM_XP);
}

TEST_F(InstallSequenceTest, EarlierInstallationIsRemovedWithTheFolderTheDialogHeld) {
    machine.AddFile(L"C:\\Program Files\\Old\\Uninstall.exe", "old");
    // A Version and an UninstallString naming an existing file mark an earlier installation to
    // remove.
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             RegString(L"C:\\Program Files\\Old\\Uninstall.exe"));
    // The layout's folder box holds another folder; the take-over comes after the removal.
    setup::RecordingProgressView edit_view(L"D:\\Drivers");
    installer::InstallSteps custom(machine, edit_view);
    machine.SetKernel32Version(6, 1);
    custom.SetDefaultTargetFolder();
    custom.CheckSystem();
    // The default target folder exists before the run.
    machine.AddFolder(kDefaultTarget);

    custom.RunInstall();

    ASSERT_GE(machine.Launches().size(), 1u);
    const auto& old = machine.Launches()[0];
    // The old uninstaller is the first launch: quiet, hidden, waited on without limit, and running
    // in the default folder. It is followed by one 1000 ms pause.
    EXPECT_EQ(old.request.file, L"C:\\Program Files\\Old\\Uninstall.exe");
    EXPECT_EQ(old.request.parameters, L" /q");
    EXPECT_EQ(old.request.directory, kDefaultTarget);
    EXPECT_EQ(old.request.show, platform::kSwHide);
    EXPECT_EQ(old.waited_ms, platform::kWaitForever);
    EXPECT_EQ(machine.Sleeps(), std::vector<uint32_t>{1000});

    std::vector<std::wstring> messages = RunMessages();
    ASSERT_GE(messages.size(), 2u);
    // The second run message traces the earlier installation.
    EXPECT_EQ(messages[1], L"已经有旧版本");
    EXPECT_EQ(messages.back(), L"安装完成!");
    // The folder from the box is taken with a trailing backslash added, and everything is
    // installed there, not in the default folder.
    EXPECT_EQ(custom.target_folder(), L"D:\\Drivers\\");
    EXPECT_TRUE(machine.Exists(L"D:\\Drivers\\UnInstall.exe"));
    EXPECT_FALSE(machine.Exists(std::wstring(kDefaultTarget) + L"UnInstall.exe"));
}

TEST_F(InstallSequenceTest, OnlyAnUninstallerThatRecordsAQuietCommandIsHandedTheLog) {
    for (const bool knows_log : {false, true}) {
        SCOPED_TRACE(knows_log ? "this version's record" : "an earlier version's record");
        FreshInstall fresh;
        fresh.machine.AddFile(L"C:\\Program Files\\Old\\Uninstall.exe", "old");
        fresh.machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                                       RegString(L"\"C:\\Program Files\\Old\\Uninstall.exe\""));
        // Only a record that has QuietUninstallString gets the log switch with the quoted log
        // path; otherwise just " /q" is passed.
        if (knows_log) {
            fresh.machine.SetRegistryValue(
                kRecordKey, L"QuietUninstallString", platform::kRegSz,
                RegString(L"\"C:\\Program Files\\Old\\Uninstall.exe\" /q"));
        }
        fresh.run.set_log_file(L"C:\\logs\\t.log");
        fresh.Run();
        ASSERT_FALSE(fresh.machine.Launches().empty());
        EXPECT_EQ(fresh.machine.Launches()[0].request.file,
                  L"C:\\Program Files\\Old\\Uninstall.exe");
        EXPECT_EQ(fresh.machine.Launches()[0].request.parameters,
                  knows_log ? L" /q /log \"C:\\logs\\t.log\"" : L" /q");
        // No target folder yet to run in: it runs where the installer does.
        EXPECT_EQ(fresh.machine.Launches()[0].request.directory, L"");
    }
}

TEST_F(InstallSequenceTest, OldUninstallerThatCannotStartEndsTheRunBeforeAnythingIsReleased) {
    Boot(6, 1, Wow64Probe::kWow64);
    machine.AddFile(L"C:\\Program Files\\Old\\Uninstall.exe", "old");
    machine.MarkUnstartable(L"C:\\Program Files\\Old\\Uninstall.exe");
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                             RegString(L"C:\\Program Files\\Old\\Uninstall.exe"));

    // The old uninstaller cannot start: the run traces the failure and ends.
    steps.RunInstall();

    EXPECT_EQ(RunMessages(),
              (std::vector<std::wstring>{L"开始安装.....", L"已经有旧版本", L"卸载旧版本失败!!"}));
    // Nothing was released: no temporary archive and no target folder. The finish page is shown
    // with kOldVersion and a failed exit code.
    EXPECT_FALSE(machine.Exists(kTempArchive));
    EXPECT_FALSE(machine.Exists(kDefaultTarget));
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kOldVersion);
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitFailed);
    EXPECT_EQ(view.outcome_text(),
              L"Installation failed: the installed version could not be removed.");
}

TEST_F(InstallSequenceTest, StaleRecordDoesNotBlockAndIsReplaced) {
    // The record names an uninstaller that is gone (the user deleted the folder), or none.
    for (const wchar_t* uninstall_string : {L"C:\\Gone\\Uninstall.exe", L""}) {
        FreshInstall fresh;
        fresh.machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
        fresh.machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                                       RegString(uninstall_string));
        // Its completion values go before anything is written: the run must not look finished.
        std::vector<uint32_t> versions_seen_by_dpinst;
        // Reads the recorded Version at each launch, to see what a running Dpinst would find.
        fresh.machine.on_launch = [&](const platform::LaunchRequest&) {
            versions_seen_by_dpinst.push_back(setup::ReadInstalledVersion(fresh.machine));
        };
        fresh.Run();
        EXPECT_EQ(fresh.run.outcome().ExitCode(), setup::kExitSuccess);
        // Both launches see 0, so the stale version is gone before the first launch. Exactly two
        // launches means only Dpinst ran.
        EXPECT_EQ(versions_seen_by_dpinst, (std::vector<uint32_t>{0, 0}));  // DPInst only
        std::vector<uint8_t> data;
        fresh.machine.RegistryValue(kRecordKey, L"UninstallString", nullptr, &data);
        // The replaced record names the new uninstaller, quoted.
        EXPECT_EQ(data, RegString(L"\"" + std::wstring(kDefaultTarget) + L"Uninstall.exe\""));
    }
}

// Only an old uninstaller that succeeded lets the installation go on; after any failure its
// record, file list and folder stay as it left them, for it or a later run to finish.
TEST_F(InstallSequenceTest, OldUninstallersFailureEndsTheRunBeforeTheOldInstallationChanges) {
    const std::wstring old_folder = L"C:\\Program Files\\Old\\";
    struct Case {
        uint32_t code;
        bool ends;  // within the wait
        unsigned exit_code;
    };
    // 1603 or a wait that runs out fail the run; 3010 asks for a restart; 0 within the wait
    // succeeds.
    for (const Case& c :
         {Case{1603, true, setup::kExitFailed}, Case{0, false, setup::kExitFailed},
          Case{3010, true, setup::kExitRestartNeeded}, Case{0, true, setup::kExitSuccess}}) {
        SCOPED_TRACE(std::to_string(c.code) + (c.ends ? "" : " still running"));
        FreshInstall fresh;
        fresh.machine.AddFile(old_folder + L"Uninstall.exe", "old");
        fresh.machine.AddFile(old_folder + L"SeupFileList.Data", "old list");
        fresh.machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
        fresh.machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                                       RegString(old_folder + L"Uninstall.exe"));
        // Only the old uninstaller gets the case's exit code; every other launch returns 0.
        fresh.machine.on_exit_code = [&](const platform::LaunchRequest& request) {
            return request.file == old_folder + L"Uninstall.exe" ? c.code : 0u;
        };
        // Only the old uninstaller can outlive its wait; every other launch finishes in time.
        fresh.machine.on_wait = [&](const platform::LaunchRequest& request, uint32_t) {
            return c.ends || request.file != old_folder + L"Uninstall.exe";
        };
        fresh.Run();
        EXPECT_EQ(fresh.run.outcome().ExitCode(), c.exit_code);
        if (c.exit_code == setup::kExitFailed) {
            EXPECT_EQ(fresh.run.outcome().failed_step(), FailedStep::kOldVersion);
            // On failure the record keeps exactly the two values the test wrote, the old file list
            // is untouched, and no target folder is created.
            EXPECT_EQ(fresh.machine.RegistryValueNames(kRecordKey),
                      (std::vector<std::wstring>{L"Version", L"UninstallString"}));
            EXPECT_EQ(fresh.machine.FileBytes(old_folder + L"SeupFileList.Data"), "old list");
            EXPECT_FALSE(fresh.machine.Exists(kDefaultTarget));
        } else {
            EXPECT_EQ(setup::ReadRecordState(fresh.machine), setup::RecordState::kComplete);
        }
    }
}

TEST_F(InstallSequenceTest, AnotherRunOrAnUninstallerKeptFromStartingChangesNothing) {
    // Another install or uninstall holds the machine, or kept the old uninstaller from starting.
    for (const bool old_uninstaller_refused : {false, true}) {
        SCOPED_TRACE(old_uninstaller_refused ? "old uninstaller refused" : "lock held");
        FreshInstall fresh;
        fresh.machine.AddFile(L"C:\\Program Files\\Old\\Uninstall.exe", "old");
        fresh.machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz,
                                       RegString(L"C:\\Program Files\\Old\\Uninstall.exe"));
        fresh.machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, RegDword(10));
        // The first case holds the lock elsewhere. In the second, the lock is free and 1618 from
        // every launch plays the refused uninstaller.
        fresh.machine.SetSetupLockHeldElsewhere(!old_uninstaller_refused);
        fresh.machine.on_exit_code = [](const platform::LaunchRequest&) { return 1618u; };
        fresh.Run();
        EXPECT_EQ(fresh.run.outcome().ExitCode(), setup::kExitAlreadyRunning);
        // With the lock held, nothing is launched; otherwise only the old uninstaller is.
        EXPECT_EQ(fresh.machine.Launches().size(), old_uninstaller_refused ? 1u : 0u);
        // The record keeps the two values in the order the test wrote them.
        EXPECT_EQ(fresh.machine.RegistryValueNames(kRecordKey),
                  (std::vector<std::wstring>{L"UninstallString", L"Version"}));
        EXPECT_FALSE(fresh.machine.Exists(kDefaultTarget));
        EXPECT_TRUE(fresh.view.outcome_failed());
    }
}

TEST_F(InstallSequenceTest, PackageThatCannotBeReleasedEndsTheRun) {
    Boot(6, 1, Wow64Probe::kWow64);
    // An empty resource cannot be released, so the run stops at that step before any folder or
    // launch.
    machine.SetResource(L"ZIP_RES", 111, "");  // an empty resource

    steps.RunInstall();

    EXPECT_EQ(RunMessages(),
              (std::vector<std::wstring>{L"开始安装.....", L"获取安装路径....",
                                         L"释放Zip包到临时文件夹", L"释放Zip包到临时文件夹失败"}));
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_FALSE(machine.Exists(kDefaultTarget));
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kPackageRelease);
}

TEST_F(InstallSequenceTest, EmptyTargetFolderEndsTheRunAndLeavesNothingInTheTempFolder) {
    // The view's folder box is empty, which the run rejects.
    setup::RecordingProgressView cleared_view(L"");
    installer::InstallSteps custom(machine, cleared_view);
    custom.SetDefaultTargetFolder();
    custom.CheckSystem();

    custom.RunInstall();

    std::vector<std::wstring> messages = RunMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), L"安装路径无效！");
    // The path check comes after the package release, yet the temporary archive is removed on this
    // failure.
    EXPECT_EQ(messages[messages.size() - 2], L"检查安装路径！");
    EXPECT_FALSE(machine.Exists(kTempArchive));
    EXPECT_EQ(cleared_view.page(), 2);
    EXPECT_EQ(custom.outcome().failed_step(), FailedStep::kTargetFolder);
}

TEST_F(InstallSequenceTest, ListFileThatCannotBeCreatedEndsTheRun) {
    Boot(6, 1, Wow64Probe::kWow64);
    // The file list is the first file written to the target, so denying it fails extraction.
    machine.DenyWrites(std::wstring(kDefaultTarget) + L"SeupFileList.Data");

    steps.RunInstall();

    std::vector<std::wstring> messages = RunMessages();
    EXPECT_EQ(messages.back(), L"解压zip包到目标路径失败！");
    EXPECT_TRUE(machine.Launches().empty());
    // The record's starting values are written before extraction and stay when it fails.
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey), kUnfinishedRecord);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kExtraction);
}

TEST_F(InstallSequenceTest, MissingDpinstForGeneralEndsTheRunWithAnUnfinishedRecord) {
    std::vector<Member> package;
    for (const Member& member : SmallPackage()) {
        // rfind with position 0 is a prefix test: members whose names start with "dpinst" are
        // dropped, and case matters.
        if (member.name.rfind("dpinst", 0) != 0)
            package.push_back(member);
    }
    UsePackage(package);
    Boot(6, 1, Wow64Probe::kWow64);

    steps.RunInstall();

    EXPECT_EQ(RunMessages(), Join(kRunUntilDrivers, {L"安装驱动程序失败!"}));
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey), kUnfinishedRecord);
    EXPECT_FALSE(machine.Exists(kTempArchive));
    // The file list and shortcut were made before the driver step, so they remain after it fails.
    EXPECT_TRUE(machine.Exists(std::wstring(kDefaultTarget) + L"SeupFileList.Data"));
    EXPECT_TRUE(
        machine.Exists(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Nuvaro\\"
                       L"Nuvaro_Dirver\\UnInstall.lnk"));
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kDriverStart);
    EXPECT_EQ(view.outcome_text(),
              L"Installation failed: the driver installer could not be started.");
}

// DPInst starts for the General drivers and is gone for the system's own group.
class DpinstVanishesAfterGeneral : public InstallSequenceTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the package is set before the launch hook is installed.
        InstallSequenceTest::SetUp();
        // After its General launch, the same Dpinst file becomes unstartable, so the second
        // group's launch fails.
        machine.on_launch = [this](const platform::LaunchRequest& request) {
            if (request.parameters.find(L"General") != std::wstring::npos) {
                machine.MarkUnstartable(request.file);
            }
        };
    }
};

// The run goes on, but does not succeed: the record stays unfinished, for the recorded
// uninstaller or a repeat to finish.
TEST_F(DpinstVanishesAfterGeneral, Win7GroupFailureLeavesTheRecordUnfinished) {
    Boot(6, 1, Wow64Probe::kWow64);

    steps.RunInstall();

    EXPECT_EQ(RunMessages(), Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装Win7驱动！",
                                                     L"驱动安装失败，不写入完成信息"}));
    // Only the General launch took place.
    EXPECT_EQ(machine.Launches().size(), 1u);
    EXPECT_EQ(setup::ReadRecordState(machine), setup::RecordState::kUnfinished);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kDriverStart);
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitFailed);
}

TEST_F(DpinstVanishesAfterGeneral, XpGroupFailureLeavesTheRecordUnfinished) {
    Boot(5, 1, Wow64Probe::kNotWow64);

    steps.RunInstall();

    EXPECT_EQ(RunMessages(),
              Join(kRunUntilDrivers, {L"检查是否是XP系统", L"安装MTP驱动", L"安装XP驱动！",
                                      L"驱动安装失败，不写入完成信息"}));
    EXPECT_EQ(machine.Launches().size(), 4u);  // General and the three prerequisites
    EXPECT_EQ(setup::ReadRecordState(machine), setup::RecordState::kUnfinished);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kDriverStart);
}

TEST_F(InstallSequenceTest, PrerequisiteThatCannotStartStopsTheOthersButNotTheXpDrivers) {
    Boot(5, 1, Wow64Probe::kNotWow64);
    // After the General launch, the second prerequisite becomes unstartable.
    machine.on_launch = [this](const platform::LaunchRequest& request) {
        if (request.parameters.find(L"General") != std::wstring::npos) {
            machine.MarkUnstartable(std::wstring(kDefaultTarget) + L"Path\\wmfdist11.exe");
        }
    };

    steps.RunInstall();

    // The prerequisite that cannot start stops the remaining one, but the XP drivers are still
    // launched.
    EXPECT_EQ(LaunchLines(), (std::vector<std::wstring>{
                                 Dpinst(L"Dpinst_x86.exe", L"General\\i386"),
                                 Prerequisite(L"umdf.exe"),
                                 Dpinst(L"Dpinst_x86.exe", L"XP_2K\\i386"),
                             }));
    EXPECT_EQ(RunMessages().back(), L"驱动安装失败，不写入完成信息");
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kPrerequisites);
}

TEST_F(InstallSequenceTest, PrerequisiteAskingForARestartMakesTheRunNeedOne) {
    Boot(5, 1, Wow64Probe::kNotWow64);
    // Only wmfdist11 asks for a restart; every other launch returns 0.
    machine.on_exit_code = [](const platform::LaunchRequest& request) {
        return request.file.find(L"wmfdist11") != std::wstring::npos ? 3010u : 0u;
    };

    steps.RunInstall();

    // A restart request from a prerequisite is not a failure: the run succeeds but needs a
    // restart.
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitRestartNeeded);
    EXPECT_EQ(view.outcome_text(), L"Done. Restart Windows to finish the installation.");
    EXPECT_FALSE(view.outcome_failed());
}

TEST_F(InstallSequenceTest, DpinstExitCodesDecideTheOutcomeButNotTheCourse) {
    struct Case {
        uint32_t general, win7;
        unsigned exit_code;
        FailedStep step;
    };
    const Case cases[] = {
        {0, 0, setup::kExitSuccess, FailedStep::kNone},
        {0x40000001, 0, setup::kExitRestartNeeded, FailedStep::kNone},
        {0, 0x40000001, setup::kExitRestartNeeded, FailedStep::kNone},
        {0x80010000, 0, setup::kExitFailed, FailedStep::kDriverRefused},
        {0x40000001, 0x80010000, setup::kExitFailed, FailedStep::kDriverRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.general) + " " + std::to_string(c.win7));
        FreshInstall fresh;
        // General launches get the case's first code, and the system group's launches the second.
        fresh.machine.on_exit_code = [&](const platform::LaunchRequest& request) {
            return request.parameters.find(L"General") != std::wstring::npos ? c.general : c.win7;
        };
        fresh.Run();
        EXPECT_EQ(fresh.run.outcome().ExitCode(), c.exit_code);
        EXPECT_EQ(fresh.run.outcome().failed_step(), c.step);
        // Both launches always happen; the codes decide only the outcome. A refusal outweighs a
        // restart request.
        EXPECT_EQ(fresh.machine.Launches().size(), 2u);
        // Only a run whose every driver package went in completes the record.
        EXPECT_EQ(setup::ReadRecordState(fresh.machine), c.step == FailedStep::kNone
                                                             ? setup::RecordState::kComplete
                                                             : setup::RecordState::kUnfinished);
    }
    // Refused: the finish page says so.
    FreshInstall refused;
    // Every launch returns the refusing code.
    refused.machine.on_exit_code = [](const platform::LaunchRequest&) { return 0x80010000u; };
    refused.Run();
    EXPECT_EQ(refused.view.outcome_text(),
              L"Installation failed: Windows refused a driver package.");
    EXPECT_TRUE(refused.view.outcome_failed());
}

TEST_F(InstallSequenceTest, DpinstThatOutlivesItsWaitIsNoSuccess) {
    Boot(6, 1, Wow64Probe::kWow64);
    // No launch finishes within its wait.
    machine.on_wait = [](const platform::LaunchRequest&, uint32_t) { return false; };

    steps.RunInstall();

    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kDriverTimeout);
    // The timeout does not stop the second group from being launched.
    EXPECT_EQ(machine.Launches().size(), 2u);
}

TEST_F(InstallSequenceTest, RecordValueThatCannotBeWrittenIsTheLastFailure) {
    Boot(6, 1, Wow64Probe::kWow64);
    // Only EstimatedSize fails, after both Dpinst launches. The record then keeps only its
    // starting values.
    machine.FailRegistryValue(L"EstimatedSize");

    steps.RunInstall();

    EXPECT_EQ(RunMessages().back(), L"注册软件信息失败");
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey), kUnfinishedRecord);
    EXPECT_EQ(machine.Launches().size(), 2u);
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kRecord);
}

TEST_F(InstallSequenceTest, OnlyTheFirstClaimMayStartARun) {
    // A second claim on the same steps object is refused.
    EXPECT_TRUE(steps.ClaimInstallRun());
    EXPECT_FALSE(steps.ClaimInstallRun());
}

}  // namespace
}  // namespace installer_test

namespace installer_test {
namespace {

TEST_F(InstallSequenceTest, ATargetFolderOthersMayChangeEndsTheRunBeforeAnythingIsWritten) {
    struct Case {
        std::wstring folder;
        bool open_to_users;
        std::wstring trace;
    };
    const std::wstring own = L"D:\\Chosen\\Nuvaro_Driver\\";
    // The default target is open to users; the chosen folder is admin-only but already holds a
    // file. Each case expects its own trace text followed by the folder path.
    for (const Case& test : {Case{kDefaultTarget, true, L"安装路径可被非管理员修改: "},
                             Case{own, false, L"安装路径不是空文件夹: "}}) {
        FreshInstall fresh;
        // A file planted before the run must be the only entry afterwards.
        fresh.machine.AddFile(test.folder + L"planted.exe");
        if (test.open_to_users)
            fresh.machine.MakeOpenToUsers(test.folder);
        else
            fresh.machine.MakeAdminOnly(test.folder);
        fresh.run.SetDefaultTargetFolder();
        // Setting the folder after SetDefaultTargetFolder replaces the default.
        if (test.folder != kDefaultTarget)
            fresh.run.set_target_folder(test.folder);
        fresh.run.CheckSystem();
        fresh.run.RunInstall();

        EXPECT_EQ(fresh.run.outcome().failed_step(), FailedStep::kTargetFolder);
        // Not even the record's starting values are written.
        EXPECT_TRUE(fresh.machine.RegistryValueNames(kRecordKey).empty());
        // The folder tree is unchanged: the run neither added nor removed anything there.
        EXPECT_EQ(fresh.machine.ListTree(test.folder),
                  std::vector<std::wstring>{test.folder + L"planted.exe"});
        bool traced = false;
        for (const std::wstring& line : fresh.machine.DebugLines())
            traced = traced || line.find(test.trace + test.folder) != std::wstring::npos;
        EXPECT_TRUE(traced) << platform::ToUtf8(test.trace);
    }
}

TEST_F(InstallSequenceTest, FoldersItMakesAreProtectedAndAProgramOthersMayChangeNeverStarts) {
    Boot(6, 1, Wow64Probe::kWow64);
    // DPInst, once written, is a file that users may change.
    const std::wstring dpinst = std::wstring(kDefaultTarget) + L"Dpinst_x64.exe";
    // Case-insensitive prefix match, so temporary names that start with the Dpinst path are also
    // opened to users.
    machine.on_file_created = [&](const std::wstring& path) {
        // Written under a temporary name first, then renamed, which keeps its permissions.
        if (path.size() >= dpinst.size() &&
            std::equal(dpinst.begin(), dpinst.end(), path.begin(),
                       [](wchar_t a, wchar_t b) { return towupper(a) == towupper(b); })) {
            machine.MakeOpenToUsers(path);
        }
    };

    steps.RunInstall();

    // The company folder and the target folder are created protected.
    EXPECT_TRUE(machine.IsProtectedFolder(L"C:\\Program Files\\Nuvaro"));
    EXPECT_TRUE(machine.IsProtectedFolder(kDefaultTarget));
    // Dpinst is never started once users may change it, and the run fails at the driver step.
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_EQ(steps.outcome().failed_step(), FailedStep::kDriverStart);
    EXPECT_EQ(steps.outcome().ExitCode(), setup::kExitFailed);
    bool traced = false;
    for (const std::wstring& line : machine.DebugLines()) {
        traced = traced ||
                 line.find(L"程序或其文件夹可被非管理员修改，不启动: " +
                           std::wstring(kDefaultTarget) + L"Dpinst_x64.exe") != std::wstring::npos;
    }
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace installer_test
