#include <memory>
#include <string>

#include "installer/entry_modes.h"
#include "installer/install_dialog_win.h"
#include "installer/install_names.h"
#include "platform/com_scope_win.h"
#include "platform/dll_search_win.h"
#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "setup/finish_text.h"
#include "setup/run_log.h"
#include "setup/run_outcome.h"
#include "setup/run_start_win.h"
#include "setup/single_instance_win.h"
#include "ui/markup/skin_files.h"
#include "ui/paint/wnd_shadow_win.h"

// Entry of Tavrix.exe. The command line arrives without the program's name: a quiet switch
// installs at once, "/a" shows the dialog only when no complete installation is recorded,
// anything else shows the dialog. Only the quiet install tells how it ended in its exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    platform::HardenDllSearch();
    // No critical-error box of the system (a drive without medium, a missing DLL of a program
    // it starts): a quiet run must never wait on a window.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    const std::wstring tail = command_line ? command_line : L"";
    setup::CommandLine line = installer::ParseInstallCommandLine(tail);
    static setup::RunLog log;  // written to until the process ends
    unsigned at_once = 0;
    if (setup::BeginRun(win32,
                        {L"Tavrix.exe", installer::kVersionText, installer::kUsageText, L"Tavrix"},
                        tail, &line, &log, &at_once)) {
        return static_cast<int>(at_once);
    }
    const bool quiet = line.quiet;
    // One installer dialog per logon; a second one brings the first one's dialog forward. A quiet
    // run has no dialog and takes no part: any process of the session could create the semaphore
    // first, and only the machine-wide lock, which only administrators can hold, keeps quiet runs
    // from overlapping.
    setup::CWin32SingleInstanceHost single_instance;
    if (!quiet && !setup::CheckSingleInstance(single_instance, installer::kSingleInstanceName))
        return static_cast<int>(setup::kExitSuccess);

    platform::ScopedComInitialization com;
    ui::RegisterShadowClass(instance);
    ui::SetSkinPlatform(win32);
    ui::SetResourceFolder(ui::InstancePath());

    // The quiet install has a window too (the sequence works through it), but never shows it.
    auto dialog = std::make_unique<installer::COrbelInstallDlg>(win32);
    const DWORD visible = quiet ? 0 : WS_VISIBLE;
    dialog->OpenWindow(nullptr, L"OrbelDownloadDlg",
                       visible | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                       WS_EX_WINDOWEDGE);

    dialog->Steps().set_log_file(log.is_open() ? log.path() : L"");
    bool dialog_ran = false;
    const unsigned exit_code = installer::RunInstallMode(dialog->Steps(), line, [&] {
        dialog_ran = true;
        dialog->RunModal();
    });
    std::wstring how = L"the dialog was closed before the installation";
    if (!quiet && !dialog_ran)
        how = L"already installed";
    if (dialog->IsWorkerRunning())
        how = L"the dialog was closed during the installation";
    else if (dialog->Steps().run_claimed())
        how = setup::FinishText(dialog->Steps().outcome(), setup::RunKind::kInstall);
    log.Line(setup::OutcomeLine(how, exit_code));
    // Closed during the installation, the process ends in here.
    setup::FinishDialogRun(dialog);
    dialog.reset();
    return static_cast<int>(exit_code);
}
