#include "uninstaller/entry_modes.h"

namespace uninstaller {

const wchar_t kSingleInstanceName[] = L"OrbelUnstallDlg";

setup::CommandLine ParseUnInstallCommandLine(const std::wstring& tail) {
    return setup::ParseCommandLine(tail, {L"u"});
}

UnInstallMode ModeFrom(const setup::CommandLine& line) {
    if (line.quiet)
        return UnInstallMode::kQuiet;
    if (line.HasMode(L"u"))
        return UnInstallMode::kDialog;
    return UnInstallMode::kLauncher;
}

unsigned RunUnInstallMode(CUnInstaller& uninstaller, const setup::CommandLine& line,
                          const std::function<void()>& run_dialog) {
    switch (ModeFrom(line)) {
        case UnInstallMode::kQuiet:
            uninstaller.RunUnInstallSteps();
            return uninstaller.outcome().ExitCode();
        case UnInstallMode::kDialog:
            if (run_dialog)
                run_dialog();
            return uninstaller.DialogExitCode();
        case UnInstallMode::kLauncher:
            // Nothing to copy from: this process opens its own dialog, which then finds no
            // record. Starting its own file again would start whatever is at that name by then.
            if (uninstaller.GetUnInstallPath().empty()) {
                if (run_dialog)
                    run_dialog();
                return uninstaller.DialogExitCode();
            }
            // The copy writes to the same log.
            return uninstaller.RelaunchFromTemp(
                line.log_file.empty() ? L"" : L" /log \"" + line.log_file + L"\"");
    }
    return setup::kExitSuccess;
}

bool CheckSingleInstance(ISingleInstanceHost& host) {
    return setup::CheckSingleInstance(host, kSingleInstanceName);
}

bool StartAsOnlyInstance(platform::Platform& platform, ISingleInstanceHost& host,
                         const setup::CommandLine& line) {
    platform.Sleep(kStartUpPauseMs);
    return line.quiet || CheckSingleInstance(host);
}

}  // namespace uninstaller
