#include "installer/entry_modes.h"

namespace installer {

setup::CommandLine ParseInstallCommandLine(const std::wstring& tail) {
    return setup::ParseCommandLine(tail, {L"a"});
}

InstallMode ModeFrom(const setup::CommandLine& line) {
    if (line.quiet)
        return InstallMode::kQuiet;
    if (line.HasMode(L"a"))
        return InstallMode::kUnlessInstalled;
    return InstallMode::kDialog;
}

unsigned RunInstallMode(InstallSteps& steps, const setup::CommandLine& line,
                        const std::function<void()>& run_dialog) {
    switch (ModeFrom(line)) {
        case InstallMode::kQuiet:
            // On this thread, without a message loop. Claimed like the dialog's run, so that the
            // log tells its outcome.
            steps.ClaimInstallRun();
            steps.RunInstall();
            return steps.outcome().ExitCode();
        case InstallMode::kUnlessInstalled:
            if (steps.GetInstalledVersion() != 0)
                return setup::kExitSuccess;
            break;
        case InstallMode::kDialog:
            break;
    }
    if (run_dialog)
        run_dialog();
    return setup::kExitSuccess;
}

}  // namespace installer
