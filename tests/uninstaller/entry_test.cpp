#include <gtest/gtest.h>

#include "tests/uninstaller/installed_system.h"
#include "uninstaller/entry_modes.h"

namespace uninstaller {
namespace {

using Launch = platform::MemoryPlatform::LaunchRecord;

const std::wstring kTemp = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\";

class LauncherTest : public InstalledSystem {
protected:
    void ExpectShellStart(const Launch& launch, const std::wstring& program) {
        // Open without delete sharing, its folder held, as it starts.
        EXPECT_TRUE(launch.program_open);
        EXPECT_TRUE(launch.folder_held);
        EXPECT_EQ(launch.request.file, program);
        EXPECT_EQ(launch.request.directory, L"");
        EXPECT_EQ(launch.request.show, platform::kSwShowNormal);
    }
};

TEST_F(LauncherTest, CopiesToAPrivateWindowsTempFolderRunsTheCopyInDialogModeAndTakesItsCode) {
    // A copy of the user's own where earlier versions put theirs is neither used nor touched.
    machine.AddFile(kTemp + L"UnInstall.exe", "planted");
    // Read-only, as the package marks its files: the copy is too, and must still go.
    machine.AddFile(kFolder + L"UnInstall.exe", "installed", platform::kAttrReadOnly);
    std::string copied;
    bool private_folder_made = false;
    const std::wstring private_folder = L"C:\\Windows\\Temp\\Private1\\";
    machine.on_launch = [&](const platform::LaunchRequest& request) {
        copied = machine.FileBytes(request.file);
        private_folder_made = machine.IsPrivateFolder(private_folder);
    };
    machine.on_exit_code = [](const platform::LaunchRequest&) { return 3010u; };
    EXPECT_EQ(uninstaller.RelaunchFromTemp(L" /log x.log"), 3010u);
    const auto& copy = machine.ShellOperations().at(0);
    EXPECT_EQ(copy.operation, platform::ShellOperation::kCopy);
    EXPECT_EQ(copy.from, kFolder + L"UnInstall.exe");
    EXPECT_TRUE(private_folder_made);
    EXPECT_EQ(copy.to, private_folder + L"UnInstall.exe");
    EXPECT_EQ(copy.flags, 0x0414u);
    EXPECT_EQ(copied, "installed");
    EXPECT_EQ(machine.FileBytes(kTemp + L"UnInstall.exe"), "planted");
    ASSERT_EQ(machine.Launches().size(), 1u);
    ExpectShellStart(machine.Launches()[0], private_folder + L"UnInstall.exe");
    EXPECT_EQ(machine.Launches()[0].request.parameters, L"/u /log x.log");
    // Once the copy has ended, nothing of it stays in the temp folder.
    EXPECT_FALSE(machine.Exists(private_folder));
    // Nothing of the installation is touched.
    EXPECT_EQ(machine.RegistryValueNames(kRecordKey).size(), 7u);
}

TEST_F(LauncherTest, ACopyStillHeldAfterItsEndGoesWhenWindowsNextStarts) {
    machine.AddFile(kFolder + L"UnInstall.exe", "installed");
    std::unique_ptr<platform::File> held;
    machine.on_exit_code = [&](const platform::LaunchRequest& request) {
        held = machine.OpenFile(request.file, platform::FileAccess::kRead, platform::kShareRead,
                                platform::FileDisposition::kOpenExisting, 0);
        return 0u;
    };
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), 0u);
    ASSERT_TRUE(held);
    const std::wstring private_folder = L"C:\\Windows\\Temp\\Private1";
    EXPECT_EQ(machine.DeletionsAtRestart(),
              (std::vector<std::wstring>{private_folder + L"\\UnInstall.exe", private_folder}));
}

TEST_F(LauncherTest, WithoutInstallFolderTheLauncherOpensItsOwnDialogAndStartsNothing) {
    // Its own file, in a folder such as Downloads, may be another program by the time it would
    // start again.
    machine.SetRegistryValue(kRecordKey, L"UninstallString", platform::kRegSz, Utf16z(L"x"));
    machine.SetModuleFileName(L"D:\\Downloads\\Setup Tools\\unins.exe");
    machine.AddFile(L"D:\\Downloads\\Setup Tools\\unins.exe");
    int dialogs = 0;
    EXPECT_EQ(RunUnInstallMode(uninstaller, ParseUnInstallCommandLine(L""), [&] { ++dialogs; }),
              setup::kExitUserCancelled);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    EXPECT_TRUE(machine.ShellOperations().empty());
    EXPECT_TRUE(machine.Launches().empty());
}

TEST_F(LauncherTest, WithoutATempCopyNothingStarts) {
    machine.DeleteFile(kFolder + L"UnInstall.exe");
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    EXPECT_TRUE(machine.Launches().empty());

    // An uninstaller that users may have replaced is not copied to be started elevated.
    machine.AddFile(kFolder + L"UnInstall.exe");
    machine.MakeOpenToUsers(kFolder + L"UnInstall.exe");
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    EXPECT_EQ(Traces().at(Traces().size() - 2),
              L"Not started, others may change it: " + kFolder + L"UnInstall.exe");
    machine.DeleteFile(kFolder + L"UnInstall.exe");
    machine.AddFile(kFolder + L"UnInstall.exe");

    const std::wstring long_windows = L"C:\\" + std::wstring(240, L't');
    machine.AddFolder(long_windows + L"\\Temp");
    machine.SetSpecialFolder(platform::SpecialFolder::kWindows, long_windows);
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_TRUE(machine.ShellOperations().empty());  // the long destination was never tried
    EXPECT_FALSE(machine.Exists(long_windows + L"\\Temp\\Private1"));  // nor its folder kept

    // No private folder, or a Windows temp folder that is a link: no copy.
    machine.SetSpecialFolder(platform::SpecialFolder::kWindows, L"C:\\Windows");
    machine.DenyWrites(L"C:\\Windows\\Temp");
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    machine.AllowAllWrites();
    machine.MakeLink(L"C:\\Windows\\Temp");
    EXPECT_EQ(uninstaller.RelaunchFromTemp(), setup::kExitFailed);
    EXPECT_TRUE(machine.Launches().empty());
    EXPECT_TRUE(machine.ShellOperations().empty());
}

TEST(EntryTest, AQuietSwitchWinsThenTheDialogSwitchElseTheLauncher) {
    auto mode = [](const wchar_t* tail) { return ModeFrom(ParseUnInstallCommandLine(tail)); };
    for (const wchar_t* tail : {L"/q", L"/Q", L"-q ", L" /quiet /norestart", L"/S", L"/u /q"})
        EXPECT_EQ(mode(tail), UnInstallMode::kQuiet) << tail;
    for (const wchar_t* tail : {L"/u", L"/U", L"-u /log x.log"})
        EXPECT_EQ(mode(tail), UnInstallMode::kDialog) << tail;
    for (const wchar_t* tail : {L"", L"/qu", L"x", L"/a"})
        EXPECT_EQ(mode(tail), UnInstallMode::kLauncher) << tail;

    // A quiet start with an unknown argument, or a usage request, ends before anything starts.
    unsigned code = 0;
    bool usage = false;
    EXPECT_TRUE(setup::EndsAtOnce(ParseUnInstallCommandLine(L"/q /bogus"), &code, &usage));
    EXPECT_EQ(code, setup::kExitInvalidCommandLine);
    EXPECT_FALSE(usage);
    EXPECT_TRUE(setup::EndsAtOnce(ParseUnInstallCommandLine(L"/?"), &code, &usage));
    EXPECT_EQ(code, setup::kExitSuccess);
    EXPECT_TRUE(usage);
    EXPECT_TRUE(setup::EndsAtOnce(ParseUnInstallCommandLine(L"/q /?"), &code, &usage));
    EXPECT_EQ(code, setup::kExitInvalidCommandLine);
    EXPECT_FALSE(usage);
    EXPECT_FALSE(setup::EndsAtOnce(ParseUnInstallCommandLine(L"/bogus"), &code, &usage));
}

TEST_F(LauncherTest, ModesRunTheStepListTheDialogOrTheLauncher) {
    int dialogs = 0;
    auto dialog = [&] { ++dialogs; };
    auto run = [&](const wchar_t* tail) {
        return RunUnInstallMode(uninstaller, ParseUnInstallCommandLine(tail), dialog);
    };
    // A dialog closed before it ran reads as cancelled.
    EXPECT_EQ(run(L"/u"), setup::kExitUserCancelled);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(machine.DebugLines().empty());

    machine.SetModuleFileName(kFolder + L"UnInstall.exe");
    machine.DeleteFile(kFolder + L"UnInstall.exe");  // the launcher then starts nothing
    for (const wchar_t* tail : {L"/qu", L"x", L""})
        EXPECT_EQ(run(tail), setup::kExitFailed);
    EXPECT_TRUE(machine.ShellOperations().empty());
    const std::vector<std::wstring> refused = {
        L"Not started, others may change it: " + kFolder + L"UnInstall.exe", L"CopyToTemp Fail"};
    std::vector<std::wstring> expected;
    for (int run_count = 0; run_count < 3; ++run_count)
        expected.insert(expected.end(), refused.begin(), refused.end());
    EXPECT_EQ(Traces(), expected);

    // Only the quiet mode tells how it ended.
    EXPECT_EQ(run(L"/Q"), setup::kExitSuccess);
    EXPECT_EQ(Traces().back(), L"OK");
    EXPECT_EQ(run(L"-q"), setup::kExitNotInstalled);
    EXPECT_EQ(dialogs, 1);
}

class FakeHost : public ISingleInstanceHost {
public:
    bool exists = false;
    uintptr_t marked = 0;
    bool minimized = false;
    std::vector<std::string> calls;

    bool SemaphoreAlreadyExists(const std::wstring& name) override {
        EXPECT_EQ(name, L"OrbelUnstallDlg");
        return exists;
    }
    uintptr_t FindWindowWithProperty(const std::wstring& name) override {
        EXPECT_EQ(name, L"OrbelUnstallDlg");
        return marked;
    }
    bool IsMinimized(uintptr_t) override { return minimized; }
    void Restore(uintptr_t w) override { calls.push_back("restore " + std::to_string(w)); }
    void SetForeground(uintptr_t w) override { calls.push_back("front " + std::to_string(w)); }
    uintptr_t LastActivePopup(uintptr_t w) override { return w + 1; }
};

TEST(EntryTest, SecondInstanceBringsTheFirstDialogForwardAndEnds) {
    platform::MemoryPlatform machine;
    FakeHost host;
    EXPECT_TRUE(StartAsOnlyInstance(machine, host, ParseUnInstallCommandLine(L"/u")));
    EXPECT_EQ(machine.Sleeps(), (std::vector<uint32_t>{500}));

    host.exists = true;
    // A semaphore someone else made first does not stop a quiet run.
    EXPECT_TRUE(StartAsOnlyInstance(machine, host, ParseUnInstallCommandLine(L"/q")));
    EXPECT_FALSE(StartAsOnlyInstance(machine, host, ParseUnInstallCommandLine(L"/u")));
    host.calls.clear();
    EXPECT_FALSE(CheckSingleInstance(host));  // a quiet or launcher instance has no window
    EXPECT_TRUE(host.calls.empty());
    host.marked = 7;
    host.minimized = true;
    EXPECT_FALSE(CheckSingleInstance(host));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"restore 7", "front 7", "front 8"}));
}

}  // namespace
}  // namespace uninstaller
