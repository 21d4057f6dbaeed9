#include "installer/install_dialog_win.h"

#include <cwchar>

#include "installer/folder_chooser_win.h"
#include "installer/install_names.h"
#include "installer/target_folder.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/layouts.h"
#include "ui/progress.h"
#include "ui/window_thread_call_win.h"

namespace installer {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 500;
constexpr int32_t kProgressFull = 100;
constexpr UINT kWindowIcon = 101;
constexpr wchar_t kWindowMarker[] = L"OrbelInstallDlg";
constexpr wchar_t kVersionLabelFormat[] = L"Version\uff1a%ls";
constexpr wchar_t kTitleFormat[] = L"NUVARO USB Driver Setup %ls";

// Window heights at the fixed width: agreement shown, setup options shown, options hidden.
constexpr int kDialogWidth = 552;
constexpr int kAgreementHeight = 531;
constexpr int kSetupOptionsHeight = 450;
constexpr int kCompactHeight = 347;

std::wstring Formatted(const wchar_t* format, const wchar_t* value) {
    wchar_t text[128];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), format, value);
    return text;
}

DWORD WINAPI InstallWorker(LPVOID steps) {
    return InstallThreadProc(steps);
}

}  // namespace

COrbelInstallDlg::COrbelInstallDlg(platform::Platform& platform)
    : CXMLWnd(L"Orbel\\OrbelInstallDlg.xml"), platform_(platform), steps_(platform, *this) {}

COrbelInstallDlg::~COrbelInstallDlg() {
    if (worker_ != nullptr)
        ::CloseHandle(worker_);
}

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

template <class Control>
Control* COrbelInstallDlg::FindControl(const wchar_t* name, const wchar_t* interface_name) {
    ui::CControlUI* control = manager_.FindControlByName(name);
    return control != nullptr ? static_cast<Control*>(control->InterfaceFor(interface_name))
                              : nullptr;
}

void COrbelInstallDlg::InitWindow() {
    HWND hwnd = GetHWND();
    window_.store(hwnd);
    platform_.DebugOutput(L"InitWindow");
    CenterOnOwner();
    SetWindowIcon(kWindowIcon);
    ::SetWindowLongW(hwnd, GWL_STYLE,
                     ::GetWindowLongW(hwnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    shadow_.Attach(hwnd);
    shadow_.SetShadowSize(4);
    shadow_.SetShadowOffset(0, 0);
    ShowFolder(steps_.SetDefaultTargetFolder());
    SetVersionTexts();
    ::SetPropW(hwnd, kWindowMarker, reinterpret_cast<HANDLE>(1));
    steps_.CheckSystem();
}

void COrbelInstallDlg::SetVersionTexts() {
    const std::wstring version = Formatted(kVersionLabelFormat, kVersionText);
    ui::CControlUI* label = manager_.FindControlByName(L"AppVersion");
    if (label == nullptr)
        return;
    label->ChangeText(version);
    label = manager_.FindControlByName(L"AppVersionFinsh");
    if (label == nullptr)
        return;
    label->ChangeText(version);
    label = manager_.FindControlByName(L"SoftwareName");
    if (label == nullptr)
        return;
    label->ChangeText(Formatted(kTitleFormat, kVersionText));
}

void COrbelInstallDlg::ShowFolder(const std::wstring& folder) {
    if (ui::CControlUI* edit = manager_.FindControlByName(L"SelectSoftPathEdit"))
        edit->ChangeText(folder);
}

LRESULT COrbelInstallDlg::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCLBUTTONDBLCLK)
        return 0;
    if (message == ui::kWmRunOnWindowThread)
        return ui::RunWindowThreadRequest(lparam);
    if (message == WM_TIMER && wparam == kProgressTimer)
        OnProgressTick();
    return CXMLWnd::ProcessMessage(message, wparam, lparam);
}

void COrbelInstallDlg::OnProgressTick() {
    ++progress_ticks_;
    if (auto* progress = FindControl<ui::CProgressUI>(L"InstallProgress", L"Progress"))
        progress->SetProgress(progress_ticks_);
    if (progress_ticks_ >= kProgressFull)
        ::KillTimer(GetHWND(), kProgressTimer);
}

LRESULT COrbelInstallDlg::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // From here on the worker's requests find no window and do nothing.
    window_.store(nullptr);
    ::KillTimer(GetHWND(), kProgressTimer);
    ::RemovePropW(GetHWND(), kWindowMarker);
    handled = false;
    return 0;
}

void COrbelInstallDlg::OnStartInstall(ui::TNotificationUI&) {
    // The button stays until the worker shows the progress page; a second press starts nothing.
    if (!steps_.ClaimInstallRun())
        return;
    install_started_ = true;
    progress_ticks_ = 0;
    ::SetTimer(GetHWND(), kProgressTimer, kProgressTimerMs, nullptr);
    worker_ = ::CreateThread(nullptr, 0, InstallWorker, &steps_, 0, nullptr);
}

bool COrbelInstallDlg::IsInstallRunning() const {
    return worker_ != nullptr && ::WaitForSingleObject(worker_, 0) == WAIT_TIMEOUT;
}

void COrbelInstallDlg::OnComplete(ui::TNotificationUI&) {
    CloseWithResult(1);
}

void COrbelInstallDlg::OnShowAgreement(ui::TNotificationUI&) {
    auto* pages = FindControl<ui::CTabLayoutUI>(L"SetupConfTab", L"TabLayout");
    if (pages == nullptr)
        return;
    pages->ShowPage(0);
    MoveToSize(kDialogWidth, kAgreementHeight);
    if (auto* option = FindControl<ui::COptionUI>(L"ShowSetupConfig", L"Option"))
        option->SetChecked(false);
}

void COrbelInstallDlg::OnShowSetupConfig(ui::TNotificationUI&) {
    auto* pages = FindControl<ui::CTabLayoutUI>(L"SetupConfTab", L"TabLayout");
    if (pages == nullptr)
        return;
    pages->ShowPage(1);
    ui::CControlUI* start = manager_.FindControlByName(L"StartInstallBtn");
    if (start == nullptr)
        return;
    start->ChangeText(L"Setup");
    auto* option = FindControl<ui::COptionUI>(L"ShowSetupConfig", L"Option");
    if (option == nullptr)
        return;
    // The option flips after this handler: its state is the one before the click.
    MoveToSize(kDialogWidth, option->IsChecked() ? kCompactHeight : kSetupOptionsHeight);
}

void COrbelInstallDlg::OnCheckAgreement(ui::TNotificationUI&) {
    auto* agreement = FindControl<ui::COptionUI>(L"CheckAgreement", L"Option");
    if (agreement == nullptr)
        return;
    // The state before the click: "Setup" is enabled exactly while the agreement is ticked.
    const bool was_ticked = agreement->IsChecked();
    if (ui::CControlUI* start = manager_.FindControlByName(L"StartInstallBtn"))
        start->ChangeEnabled(!was_ticked);
}

void COrbelInstallDlg::OnSelectInstallPath(ui::TNotificationUI&) {
    // From "Setup" on the folder belongs to the run.
    if (install_started_)
        return;
    const std::wstring chosen = BrowseForInstallFolder(GetHWND(), DefaultTargetFolder(platform_));
    if (steps_.ApplyChosenFolder(chosen))
        ShowFolder(steps_.target_folder());
}

void COrbelInstallDlg::MoveToSize(int width, int height) {
    RECT rect;
    if (::GetWindowRect(GetHWND(), &rect))
        ::MoveWindow(GetHWND(), rect.left, rect.top, width, height, TRUE);
}

void COrbelInstallDlg::ResizeWindow(int width, int height) {
    ui::RunOnWindowThread(window_.load(), [&] { MoveToSize(width, height); });
}

void COrbelInstallDlg::SelectFunctionPage(int page) {
    ui::RunOnWindowThread(window_.load(), [&] {
        if (auto* pages = FindControl<ui::CTabLayoutUI>(L"FunctionTab", L"TabLayout"))
            pages->ShowPage(page);
    });
}

bool COrbelInstallDlg::ReadFolderText(std::wstring* text) {
    bool found = false;
    ui::RunOnWindowThread(window_.load(), [&] {
        if (ui::CControlUI* edit = manager_.FindControlByName(L"SelectSoftPathEdit")) {
            *text = edit->Text();
            found = true;
        }
    });
    return found;
}

}  // namespace installer
