#include "uninstaller/entry_modes.h"

namespace uninstaller {

const wchar_t kSingleInstanceName[] = L"OrbelUnstallDlg";

UnInstallMode ModeFromTail(const std::wstring& tail) {
    if (tail == L"/q")
        return UnInstallMode::kQuiet;
    if (tail == L"/u")
        return UnInstallMode::kDialog;
    return UnInstallMode::kLauncher;
}

unsigned RunUnInstallMode(CUnInstaller& uninstaller, const std::wstring& tail,
                          const std::function<void()>& run_dialog) {
    switch (ModeFromTail(tail)) {
        case UnInstallMode::kQuiet:
            uninstaller.RunUnInstallSteps();
            return uninstaller.outcome().ExitCode();
        case UnInstallMode::kDialog:
            if (run_dialog)
                run_dialog();
            break;
        case UnInstallMode::kLauncher:
            uninstaller.RelaunchFromTemp();
            break;
    }
    return setup::kExitSuccess;
}

unsigned ExitCodeBesideOtherInstance(const std::wstring& tail) {
    return ModeFromTail(tail) == UnInstallMode::kQuiet ? setup::kExitAlreadyRunning
                                                       : setup::kExitSuccess;
}

bool CheckSingleInstance(ISingleInstanceHost& host) {
    return setup::CheckSingleInstance(host, kSingleInstanceName);
}

bool StartAsOnlyInstance(platform::Platform& platform, ISingleInstanceHost& host) {
    platform.Sleep(kStartUpPauseMs);
    return CheckSingleInstance(host);
}

}  // namespace uninstaller
