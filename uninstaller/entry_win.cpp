#include <memory>

#include "platform/com_scope_win.h"
#include "platform/dll_search_win.h"
#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "setup/finish_text.h"
#include "setup/run_log.h"
#include "setup/run_start_win.h"
#include "setup/single_instance_win.h"
#include "ui/markup/skin_files.h"
#include "ui/paint/wnd_shadow_win.h"
#include "uninstaller/entry_modes.h"
#include "uninstaller/uninstall_dialog_win.h"

// Entry of UnInstall.exe. The command line arrives without the program's name: a quiet switch is
// the quiet uninstall, "/u" the dialog, anything else the launcher.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    platform::HardenDllSearch();
    // No critical-error box of the system (a drive without medium, a missing DLL of a program
    // it starts): a quiet run must never wait on a window.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    const std::wstring tail = command_line ? command_line : L"";
    setup::CommandLine line = uninstaller::ParseUnInstallCommandLine(tail);
    static setup::RunLog log;  // written to until the process ends
    unsigned at_once = 0;
    if (setup::BeginRun(
            win32, {L"UnInstall.exe", setup::kVersionText, uninstaller::kUsageText, L"UnInstall"},
            tail, &line, &log, &at_once)) {
        return static_cast<int>(at_once);
    }
    // Nothing was removed: another uninstaller (or whoever made the name first) runs.
    setup::CWin32SingleInstanceHost single_instance;
    if (!uninstaller::StartAsOnlyInstance(win32, single_instance, line)) {
        log.Line(setup::OutcomeLine(L"another uninstaller is running", setup::kExitAlreadyRunning));
        return static_cast<int>(setup::kExitAlreadyRunning);
    }
    // Screen readers reach the dialog through COM (LresultFromObject), on this thread.
    platform::ScopedComInitialization com;
    ui::RegisterShadowClass(instance);
    ui::SetSkinPlatform(win32);
    ui::SetResourceFolder(ui::InstancePath());
    auto dialog = std::make_unique<uninstaller::CUnInstallDlg>(win32);
    // The launcher waits for the copy it starts, which must find no other instance running.
    if (uninstaller::ModeFrom(line) == uninstaller::UnInstallMode::kLauncher &&
        !dialog->UnInstaller().GetUnInstallPath().empty()) {
        single_instance.Release();
    }
    const unsigned exit_code =
        uninstaller::RunUnInstallMode(dialog->UnInstaller(), line, [&dialog] {
            dialog->OpenWindow(
                nullptr, L"UnInstallDlg",
                WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                WS_EX_WINDOWEDGE);
            dialog->RunModal();
            // Closed during the removal, the process ends in here, the removal unfinished.
            setup::FinishDialogRun(dialog, setup::kExitUserCancelled);
        });
    log.Line(setup::OutcomeLine(
        line.quiet ? setup::FinishText(dialog->UnInstaller().outcome(), setup::RunKind::kRemoval)
                   : L"ended",
        exit_code));
    return static_cast<int>(exit_code);
}
