#include <cwchar>

#include "installer/quiet_install.h"
#include "installer/single_instance_win.h"
#include "platform/win32_api.h"
#include "platform/win32_platform.h"

// Entry of Tavrix.exe. The command line arrives without the program's name and the blanks
// after it, and is compared as a whole: only exactly "/q" is the quiet install.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    if (!installer::CheckSingleInstance()) {
        return 0;
    }

    ::CoInitialize(nullptr);
    if (command_line && std::wcscmp(command_line, L"/q") == 0) {
        // Runs on this thread; the exit code is 0 whatever the installation did.
        installer::RunQuietInstall(win32);
    }
    ::CoUninitialize();
    return 0;
}
