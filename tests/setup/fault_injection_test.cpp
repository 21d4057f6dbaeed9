// Every platform call that an installation over an earlier one and the uninstallation after it
// make, failing once each, or cut short there as when the process is killed: no run may crash or
// hang, a run that reports success must have done its work, and whatever a run leaves, the
// uninstaller alone removes, as does an undisturbed reinstallation and uninstallation.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "installer/install_steps.h"
#include "platform/memory_platform.h"
#include "setup/progress_view.h"
#include "tests/installer/test_package.h"
#include "tests/platform/fault_platform.h"
#include "uninstaller/uninstaller.h"

namespace {

using platform::LaunchRequest;

const std::wstring kRecordKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvaro_Driver";
const std::wstring kTarget = L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\";
const std::wstring kShortcutFolder =
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Nuvaro";

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

// The systems played: the drivers each one must end up with.
struct System {
    const char* name;
    uint16_t major, minor;
    bool wow64;
    std::vector<std::wstring> drivers;  // INF files below the install folder
};

const System kWindows10 = {
    "Windows 10 64-bit", 10, 0, true, {L"General\\amd64\\Kv_ADB.inf", L"Win7\\amd64\\Kv_wwan.inf"}};
const System kWindowsXp = {
    "Windows XP 32-bit", 5, 1, false, {L"General\\i386\\Kv_ADB.inf", L"XP_2K\\i386\\Kv_net.inf"}};

void PrintTo(const System& system, std::ostream* os) {
    *os << system.name;
}

// A machine on which DPInst and an earlier installation's uninstaller do what the real ones do
// (each while its starter waits for it):
// DPInst puts the INF files of a folder into the driver store (and refuses a folder without
// any) or takes one out again; the uninstaller runs its quiet uninstall.
class Machine {
public:
    explicit Machine(const System& system) : fault(memory), system_(system) {
        memory.SetKernel32Version(system.major, system.minor);
        memory.SetWow64(system.wow64 ? platform::Wow64Probe::kWow64
                                     : platform::Wow64Probe::kNotWow64);
        memory.SetResource(L"ZIP_RES", 111,
                           installer_test::PackageBytes(installer_test::SmallPackage()));
        // A started program runs once its starter has let go of what it held to start it.
        memory.on_launch = [this](const LaunchRequest& request) { started_ = request; };
        memory.on_wait = [this](const LaunchRequest&, uint32_t) {
            exit_code_ = Run(started_);
            return true;
        };
        memory.on_exit_code = [this](const LaunchRequest&) { return exit_code_; };
    }

    // The installer as its dialog runs it, over `platform`.
    setup::RunOutcome Install(platform::Platform& platform) {
        platform::Platform* previous = platform::SetCurrent(&platform);
        setup::RecordingProgressView view;
        installer::InstallSteps steps(platform, view);
        steps.SetDefaultTargetFolder();
        steps.CheckSystem();
        steps.RunInstall();
        platform::SetCurrent(previous);
        return steps.outcome();
    }

    // The quiet uninstall, over `platform`.
    setup::RunOutcome Uninstall(platform::Platform& platform) {
        uninstaller::CUnInstaller quiet(platform);
        quiet.RunUnInstallSteps();
        return quiet.outcome();
    }

    // What a successful installation leaves: the system's drivers in the store, every file of
    // the package, and a complete record naming the uninstaller.
    void ExpectInstalled(const std::string& when) {
        SCOPED_TRACE(when);
        std::set<std::wstring> drivers;
        for (const std::wstring& inf : system_.drivers)
            drivers.insert(Upper(kTarget + inf));
        EXPECT_EQ(store, drivers);
        for (const installer_test::Member& member : installer_test::SmallPackage()) {
            std::wstring name(member.name.begin(), member.name.end());
            EXPECT_TRUE(memory.Exists(kTarget + name)) << member.name;
            if (name.back() != L'/')
                EXPECT_EQ(memory.FileBytes(kTarget + name), member.data) << member.name;
        }
        EXPECT_EQ(memory.RegistryValueNames(kRecordKey).size(), 12u);
        std::vector<uint8_t> data;
        memory.RegistryValue(kRecordKey, L"UninstallString", nullptr, &data);
        EXPECT_EQ(platform::FromUtf16Le(data.data(), data.size() / 2),
                  L'"' + kTarget + L"Uninstall.exe\"" + L'\0');
    }

    // What a successful uninstallation leaves: nothing of ours. A Programs folder that could
    // not be found is taken for none, with no shortcut in it to remove.
    void ExpectNothingLeft(const std::string& when, bool programs_folder_known = true) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(store.empty());
        EXPECT_FALSE(memory.Exists(kTarget));
        EXPECT_FALSE(memory.Exists(L"C:\\Program Files\\Nuvaro"));
        EXPECT_FALSE(memory.HasRegistryKey(kRecordKey));
        if (programs_folder_known)
            EXPECT_FALSE(memory.Exists(kShortcutFolder));
    }

    // True when nothing of ours is left, without reporting.
    bool NothingLeft() const {
        return store.empty() && !memory.Exists(kTarget) &&
               !memory.Exists(L"C:\\Program Files\\Nuvaro") && !memory.HasRegistryKey(kRecordKey) &&
               !memory.Exists(kShortcutFolder);
    }

    // The uninstaller that a reinstallation starts runs over `platform`.
    void StartOldUninstallerOver(platform::Platform& platform) {
        old_uninstaller_platform_ = &platform;
    }

    platform::MemoryPlatform memory;
    platform::FaultPlatform fault;
    std::set<std::wstring> store;  // INF paths DPInst installed, upper case
    bool refuse_removals = false;  // DPInst refuses to remove a package (a device in use)

private:
    uint32_t Run(const LaunchRequest& request) {
        if (EndsWith(Upper(request.file),
                     system_.wow64 ? L"\\DPINST_X64.EXE" : L"\\DPINST_X86.EXE"))
            return RunDpinst(request.parameters);
        if (EndsWith(Upper(request.file), L"\\UNINSTALL.EXE") && request.parameters == L" /q") {
            // The earlier installation's uninstaller, a process of its own that starts in the
            // folder it was given.
            const std::wstring current = memory.CurrentDirectory();
            memory.SetCurrentDirectory(request.directory);
            const unsigned code = Uninstall(*old_uninstaller_platform_).ExitCode();
            memory.SetCurrentDirectory(current);
            return code;
        }
        return 0;
    }

    uint32_t RunDpinst(const std::wstring& parameters) {
        const std::wstring install = L" /F /LM /SW /SA /PATH ";
        const std::wstring remove = L" /Q /D /u \"";
        if (parameters.compare(0, install.size(), install) == 0) {
            // /PATH is relative to DPInst's current folder.
            const std::wstring folder =
                memory.CurrentDirectory() + L"\\" + parameters.substr(install.size()) + L"\\";
            std::vector<platform::FindEntry> entries;
            bool any = false;
            if (memory.FindFiles(folder + L"*.inf", &entries)) {
                for (const platform::FindEntry& entry : entries) {
                    store.insert(Upper(folder + entry.name));
                    any = true;
                }
            }
            return any ? 0 : 0x80010000u;
        }
        if (parameters.compare(0, remove.size(), remove) == 0) {
            if (refuse_removals)
                return 0x80010000u;
            store.erase(
                Upper(parameters.substr(remove.size(), parameters.size() - remove.size() - 1)));
            return 0;
        }
        return 0x80000000u;
    }

    System system_;
    LaunchRequest started_;
    uint32_t exit_code_ = 0;
    platform::Platform* old_uninstaller_platform_ = &memory;
};

class FaultInjectionTest : public ::testing::TestWithParam<System> {};

TEST_P(FaultInjectionTest, EveryCallOfAReinstallAndUninstallFailingOnce) {
    // How many calls an undisturbed pass makes.
    uint64_t calls = 0;
    {
        Machine machine(GetParam());
        ASSERT_FALSE(machine.Install(machine.memory).failed());
        machine.fault.FailCall(0);
        ASSERT_EQ(machine.Install(machine.fault).ExitCode(), setup::kExitSuccess);
        machine.ExpectInstalled("undisturbed reinstall");
        ASSERT_EQ(machine.Uninstall(machine.fault).ExitCode(), setup::kExitSuccess);
        machine.ExpectNothingLeft("undisturbed uninstall");
        calls = machine.fault.calls();
    }
    ASSERT_GT(calls, 100u);

    uint64_t failed_runs = 0;
    for (uint64_t n = 1; n <= calls; ++n) {
        Machine machine(GetParam());
        machine.Install(machine.memory);  // the earlier installation
        machine.StartOldUninstallerOver(machine.fault);
        machine.fault.FailCall(n);
        const setup::RunOutcome install = machine.Install(machine.fault);
        SCOPED_TRACE("call " + std::to_string(n) + " failing: " + machine.fault.failed_call());
        if (!install.failed())
            machine.ExpectInstalled("install reported success");
        const bool failed_in_install = machine.fault.failed();
        // A failed install is removed by the uninstaller alone.
        const setup::RunOutcome uninstall = machine.Uninstall(machine.fault);
        SCOPED_TRACE(failed_in_install ? "" : "in the uninstall: " + machine.fault.failed_call());
        if (failed_in_install) {
            EXPECT_NE(uninstall.ExitCode(), setup::kExitFailed);  // success, or nothing left
            machine.ExpectNothingLeft("uninstall after a failed install");
        } else if (!uninstall.failed()) {
            machine.ExpectNothingLeft("uninstall reported success",
                                      machine.fault.failed_call() != "GetSpecialFolder Programs");
        } else {
            // A failed uninstall is finished by a second one.
            machine.fault.FailCall(0);
            EXPECT_NE(machine.Uninstall(machine.fault).ExitCode(), setup::kExitFailed);
            machine.ExpectNothingLeft("second uninstall after a failed one");
        }
        failed_runs += (install.failed() ? 1 : 0) + (uninstall.failed() ? 1 : 0);
        ASSERT_FALSE(HasFailure());

        // Whatever the failure left, an undisturbed pass repairs it and cleans up.
        machine.fault.FailCall(0);
        ASSERT_EQ(machine.Install(machine.fault).ExitCode(), setup::kExitSuccess);
        machine.ExpectInstalled("reinstall after the failure");
        ASSERT_EQ(machine.Uninstall(machine.fault).ExitCode(), setup::kExitSuccess);
        machine.ExpectNothingLeft("uninstall after the failure");
        ASSERT_FALSE(HasFailure());
    }
    std::printf("%s: calls covered: %llu, runs that reported a failure: %llu\n", GetParam().name,
                static_cast<unsigned long long>(calls),
                static_cast<unsigned long long>(failed_runs));
}

// Runs `run` cut after each of its calls in turn, from the state `prepare` makes, and repairs what
// it left in both ways.
template <typename Prepare, typename Run>
void CutAtEveryCall(const System& system, const char* what, Prepare prepare, Run run) {
    uint64_t calls = 0;
    {
        Machine machine(system);
        prepare(machine);
        run(machine);
        calls = machine.fault.calls();
    }
    uint64_t states = 0;
    uint64_t repaired_by_uninstall = 0;
    uint64_t repaired_by_reinstall = 0;
    for (uint64_t n = 1; n <= calls + 1; ++n) {
        for (const bool reinstall_first : {false, true}) {
            Machine machine(system);
            prepare(machine);
            machine.fault.CutAfter(n);
            run(machine);
            SCOPED_TRACE(std::string(what) + " cut after call " + std::to_string(n) + ", " +
                         machine.fault.failed_call());
            machine.fault.CutAfter(0);
            if (reinstall_first) {
                EXPECT_EQ(machine.Install(machine.memory).ExitCode(), setup::kExitSuccess);
                machine.ExpectInstalled("reinstall after the cut");
            }
            machine.Uninstall(machine.memory);
            const bool clean = machine.NothingLeft();
            machine.ExpectNothingLeft(reinstall_first ? "reinstall and uninstall after the cut"
                                                      : "uninstall after the cut");
            (reinstall_first ? repaired_by_reinstall : repaired_by_uninstall) += clean ? 1 : 0;
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
        ++states;
    }
    std::printf(
        "%s, %s: states: %llu, repaired by the uninstaller: %llu, by reinstall and "
        "uninstall: %llu\n",
        system.name, what, static_cast<unsigned long long>(states),
        static_cast<unsigned long long>(repaired_by_uninstall),
        static_cast<unsigned long long>(repaired_by_reinstall));
}

TEST_P(FaultInjectionTest, EveryCallOfAReinstallOrUninstallCutShort) {
    auto earlier_installation = [](Machine& machine) { machine.Install(machine.memory); };
    CutAtEveryCall(GetParam(), "reinstall", earlier_installation,
                   [](Machine& machine) { machine.Install(machine.fault); });
    CutAtEveryCall(GetParam(), "uninstall", earlier_installation,
                   [](Machine& machine) { machine.Uninstall(machine.fault); });
    // The earlier installation's removal refused: the reinstall ends before it changes anything.
    CutAtEveryCall(GetParam(), "reinstall over a refused removal", earlier_installation,
                   [](Machine& machine) {
                       machine.refuse_removals = true;
                       EXPECT_NE(machine.Install(machine.fault).ExitCode(), setup::kExitSuccess);
                       machine.refuse_removals = false;
                   });
}

INSTANTIATE_TEST_SUITE_P(Systems, FaultInjectionTest, ::testing::Values(kWindows10, kWindowsXp),
                         [](const ::testing::TestParamInfo<System>& info) {
                             return std::string(info.param.major == 10 ? "Windows10" : "WindowsXp");
                         });

}  // namespace
