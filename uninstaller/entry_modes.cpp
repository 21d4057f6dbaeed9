#include "uninstaller/entry_modes.h"

namespace uninstaller {

const wchar_t kSingleInstanceName[] = L"OrbelUnstallDlg";

std::wstring CommandLineTail(const std::wstring& command_line) {
    size_t i = 0;
    const size_t n = command_line.size();
    if (n > 0 && command_line[0] == L'"') {
        i = 1;
        while (i < n && command_line[i] != L'"')
            ++i;
        if (i < n)
            ++i;
    } else {
        while (i < n && command_line[i] > L' ')
            ++i;
    }
    while (i < n && command_line[i] <= L' ')
        ++i;
    return command_line.substr(i);
}

UnInstallMode ModeFromTail(const std::wstring& tail) {
    if (tail == L"/q")
        return UnInstallMode::kQuiet;
    if (tail == L"/u")
        return UnInstallMode::kDialog;
    return UnInstallMode::kLauncher;
}

void RunUnInstallMode(CUnInstaller& uninstaller, const std::wstring& tail,
                      const std::function<void()>& run_dialog) {
    switch (ModeFromTail(tail)) {
        case UnInstallMode::kQuiet:
            uninstaller.RunUnInstallSteps();
            break;
        case UnInstallMode::kDialog:
            if (run_dialog)
                run_dialog();
            break;
        case UnInstallMode::kLauncher:
            uninstaller.RelaunchFromTemp();
            break;
    }
}

bool CheckSingleInstance(ISingleInstanceHost& host) {
    if (!host.SemaphoreAlreadyExists(kSingleInstanceName))
        return true;
    uintptr_t window = host.FindWindowWithProperty(kSingleInstanceName);
    if (window == 0)
        return false;
    if (host.IsMinimized(window))
        host.Restore(window);
    host.SetForeground(window);
    uintptr_t popup = host.LastActivePopup(window);
    if (popup != 0)
        host.SetForeground(popup);
    return false;
}

bool StartAsOnlyInstance(platform::Platform& platform, ISingleInstanceHost& host) {
    platform.Sleep(kStartUpPauseMs);
    return CheckSingleInstance(host);
}

}  // namespace uninstaller
