#include "platform/win32_platform.h"
#include "uninstaller/entry_modes.h"
#include "uninstaller/single_instance_win.h"
#include "uninstaller/uninstaller.h"

// Entry of UnInstall.exe. The command line arrives without the program's name and the blanks
// after it: exactly "/q" is the quiet uninstall, "/u" the dialog, anything else the launcher.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    uninstaller::CWin32SingleInstanceHost single_instance;
    if (!uninstaller::StartAsOnlyInstance(win32, single_instance)) {
        return 0;
    }

    uninstaller::CUnInstaller uninstall(win32);
    uninstaller::RunUnInstallMode(uninstall, command_line ? command_line : L"", [] {
        // Dialog mode: the uninstall dialog, run modally until it is closed.
    });
    return 0;
}
