/*
 * Binds clicks on named skin controls to handlers through a static notify map that has the base
 * class's map as its parent. InitWindow shows the default folder and the version texts, then
 * classifies the system before any run can start. The setup tab switches between the agreement
 * page and the options page and resizes the window to match. "Setup" claims the run once and hands
 * RunInstall to a worker, and from then on no folder can be chosen.
 */
#include "installer/install_dialog_win.h"

#include "installer/folder_chooser_win.h"
#include "installer/install_names.h"
#include "installer/target_folder.h"
#include "ui/controls/button.h"
#include "ui/controls/control.h"
#include "ui/controls/layouts.h"

namespace installer {

namespace {

constexpr wchar_t kTitlePrefix[] = L"NUVARO USB Driver Setup ";

// Window heights at the fixed width kInstallWindowWidth: agreement shown, setup options shown.
constexpr int kAgreementHeight = 531;
constexpr int kSetupOptionsHeight = 450;

}  // namespace

COrbelInstallDlg::COrbelInstallDlg(platform::Platform& platform)
    : CProgressDialog(L"Orbel\\OrbelInstallDlg.xml", kSingleInstanceName),
      platform_(platform),
      steps_(platform, *this) {}

const ui::NotifyMap* COrbelInstallDlg::ClassMessageMap() {
    static const ui::NotifyMapEntry kRows[] = {
        ui::NotifyRow(L"click", L"ShowAgreement", &COrbelInstallDlg::OnShowAgreement),
        ui::NotifyRow(L"click", L"ShowSetupConfig", &COrbelInstallDlg::OnShowSetupConfig),
        ui::NotifyRow(L"click", L"StartInstallBtn", &COrbelInstallDlg::OnStartInstall),
        ui::NotifyRow(L"click", L"CheckAgreement", &COrbelInstallDlg::OnCheckAgreement),
        ui::NotifyRow(L"click", L"StartAppBtn", &COrbelInstallDlg::OnComplete),
        ui::NotifyRow(L"click", L"SelectInstallPathBtn", &COrbelInstallDlg::OnSelectInstallPath),
        ui::NotifyEnd(),
    };
    static const ui::NotifyMap kMap = {WindowImplBase::ClassMessageMap(), kRows};
    return &kMap;
}

void COrbelInstallDlg::InitWindow() {
    platform_.DebugOutput(L"InitWindow");
    PrepareWindow();
    ShowFolder(steps_.SetDefaultTargetFolder());
    ShowVersionTexts(kTitlePrefix, kVersionText);
    MarkWindow();
    // The class and the WOW64 flag are read once, here; when they cannot be read, RunInstallSteps
    // fails the run with kSystemUnknown.
    steps_.CheckSystem();
}

void COrbelInstallDlg::ShowFolder(const std::wstring& folder) {
    if (ui::CControlUI* edit = manager_.FindControlByName(L"SelectSoftPathEdit"))
        edit->ChangeText(folder);
}

void COrbelInstallDlg::OnStartInstall(ui::TNotificationUI&) {
    // The button stays until the worker shows the progress page; a second press starts nothing.
    if (!steps_.ClaimInstallRun())
        return;
    // This is set only by the press that won the claim; OnSelectInstallPath checks it so that the
    // folder TakeOverTargetFolder reads is not changed under the run.
    install_started_ = true;
    StartWorker([this] { steps_.RunInstall(); });
}

void COrbelInstallDlg::OnComplete(ui::TNotificationUI&) {
    CloseWithResult(1);
}

void COrbelInstallDlg::OnShowAgreement(ui::TNotificationUI&) {
    auto* pages = FindControl<ui::CTabLayoutUI>(L"SetupConfTab");
    if (pages == nullptr)
        return;
    pages->ShowPage(0);
    MoveToSize(kInstallWindowWidth, kAgreementHeight);
    if (auto* option = FindControl<ui::COptionUI>(L"ShowSetupConfig"))
        option->SetChecked(false);
}

void COrbelInstallDlg::OnShowSetupConfig(ui::TNotificationUI&) {
    auto* pages = FindControl<ui::CTabLayoutUI>(L"SetupConfTab");
    if (pages == nullptr)
        return;
    // The option's state is the one before the click. If it was unchecked (it becomes checked),
    // the window goes to 450; if it was checked, it goes to 347.
    pages->ShowPage(1);
    ui::CControlUI* start = manager_.FindControlByName(L"StartInstallBtn");
    if (start == nullptr)
        return;
    start->ChangeText(L"Setup");
    auto* option = FindControl<ui::COptionUI>(L"ShowSetupConfig");
    if (option == nullptr)
        return;
    // The option flips after this handler: its state is the one before the click.
    MoveToSize(kInstallWindowWidth,
               option->IsChecked() ? kInstallWindowHeight : kSetupOptionsHeight);
}

void COrbelInstallDlg::OnCheckAgreement(ui::TNotificationUI&) {
    auto* agreement = FindControl<ui::COptionUI>(L"CheckAgreement");
    if (agreement == nullptr)
        return;
    // The state before the click: "Setup" is enabled exactly while the agreement is ticked.
    const bool was_ticked = agreement->IsChecked();
    // For example, if the agreement was ticked before the click, it is now unticked, so "Setup"
    // becomes disabled.
    if (ui::CControlUI* start = manager_.FindControlByName(L"StartInstallBtn"))
        start->ChangeEnabled(!was_ticked);
}

void COrbelInstallDlg::OnSelectInstallPath(ui::TNotificationUI&) {
    // From "Setup" on the folder belongs to the run.
    if (install_started_)
        return;
    // The chooser opens on the default folder, not on the current target folder, so an earlier
    // choice is not preselected.
    const std::wstring chosen = BrowseForInstallFolder(GetHWND(), DefaultTargetFolder(platform_));
    // A cancelled chooser yields an empty string, which ApplyChosenFolder rejects, so the edit
    // keeps its text.
    if (steps_.ApplyChosenFolder(chosen))
        ShowFolder(steps_.target_folder());
}

}  // namespace installer
