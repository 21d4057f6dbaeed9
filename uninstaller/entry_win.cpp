#include "platform/win32_platform.h"

// Entry of UnInstall.exe.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    return 0;
}
