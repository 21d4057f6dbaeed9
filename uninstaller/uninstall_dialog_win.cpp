#include "uninstaller/uninstall_dialog_win.h"

#include "uninstaller/entry_modes.h"

namespace uninstaller {

namespace {

constexpr wchar_t kTitlePrefix[] = L"NuVARO USB Driver Setup ";

}  // namespace

CUnInstallDlg::CUnInstallDlg(platform::Win32Platform& platform)
    : CProgressDialog(L"OrbelUnInstall\\UnInstallDlg.xml", kSingleInstanceName),
      win32_(platform),
      uninstaller_(platform, *this) {}

const ui::NotifyMap* CUnInstallDlg::ClassMessageMap() {
    static const ui::NotifyMapEntry kRows[] = {
        ui::NotifyRow(L"click", L"StartUnInstallBtn", &CUnInstallDlg::OnStartUnInstall),
        ui::NotifyRow(L"click", L"ExitBtn", &CUnInstallDlg::OnComplete),
        ui::NotifyEnd(),
    };
    static const ui::NotifyMap kMap = {WindowImplBase::ClassMessageMap(), kRows};
    return &kMap;
}

void CUnInstallDlg::InitWindow() {
    PrepareWindow();
    SetVersionTexts();
    uninstaller_.Trace(__LINE__, L"InitWindow");
    MarkWindow();
    // The shell's file operations and program starts of the steps are owned by this window.
    win32_.SetShellOwnerWindow(GetHWND());
}

void CUnInstallDlg::SetVersionTexts() {
    ShowVersionTexts(kTitlePrefix, setup::kVersionText);
}

LRESULT CUnInstallDlg::OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
    // From here on the worker's shell calls have no owner.
    win32_.SetShellOwnerWindow(nullptr);
    return CProgressDialog::OnDestroy(message, wparam, lparam, handled);
}

void CUnInstallDlg::OnStartUnInstall(ui::TNotificationUI&) {
    // The button stays until the worker shows the progress page; one run per dialog.
    if (HasWorker())
        return;
    uninstaller_.Trace(__LINE__, L"OnStartUnInstall");
    StartWorker([this] { uninstaller_.RunUnInstall(); });
}

void CUnInstallDlg::OnComplete(ui::TNotificationUI&) {
    CloseWithResult(1);
}

}  // namespace uninstaller
