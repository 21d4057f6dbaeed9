#include <memory>
#include <string>

#include "installer/install_dialog_win.h"
#include "installer/install_names.h"
#include "platform/single_instance_win.h"
#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "ui/skin_files.h"
#include "ui/wnd_shadow_win.h"

// Entry of Tavrix.exe. The command line arrives without the program's name and the blanks
// after it, and is compared as a whole: exactly "/q" installs at once, exactly "/a" shows the
// dialog only when no installation is recorded, anything else shows the dialog.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    // One installer per logon; a second one brings the first one's dialog forward.
    platform::CWin32SingleInstanceHost single_instance;
    if (!platform::CheckSingleInstance(single_instance, installer::kSingleInstanceName)) {
        return 0;
    }

    ::CoInitialize(nullptr);
    ui::RegisterShadowClass(instance);
    ui::SetResourceFolder(ui::InstancePath());

    auto dialog = std::make_unique<installer::COrbelInstallDlg>(win32);
    dialog->OpenWindow(nullptr, L"OrbelDownloadDlg",
                       WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                       WS_EX_WINDOWEDGE);

    const std::wstring mode = command_line ? command_line : L"";
    if (mode == L"/q") {
        // On this thread, without a message loop; the exit code is 0 whatever it did.
        dialog->Steps().RunInstall();
    } else if (mode == L"/a" && dialog->Steps().GetInstalledVersion() != 0) {
        // Already installed: nothing to offer.
    } else {
        dialog->RunModal();
    }
    if (::IsWindow(dialog->GetHWND())) {
        ::DestroyWindow(dialog->GetHWND());
    }

    if (dialog->IsWorkerRunning()) {
        // Closed during the installation: the worker still uses the dialog object, so the object
        // stays and the process ends here, taking the worker with it. Programs the worker
        // started (DPInst, an old uninstaller) run on.
        dialog.release();
        ::CoUninitialize();
        ::ExitProcess(0);
    }
    dialog.reset();
    ::CoUninitialize();
    return 0;
}
