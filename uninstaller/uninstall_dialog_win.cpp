#include "uninstaller/uninstall_dialog_win.h"

#include <cwchar>
#include <string>

#include "ui/control.h"
#include "ui/layouts.h"
#include "ui/progress.h"
#include "ui/window_thread_call_win.h"
#include "uninstaller/entry_modes.h"

namespace uninstaller {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 500;
constexpr int32_t kProgressFull = 100;
constexpr UINT kWindowIcon = 101;
constexpr wchar_t kVersionText[] = L"V2.6.6.2";
constexpr wchar_t kVersionLabelFormat[] = L"Version\uff1a%ls";
constexpr wchar_t kTitleFormat[] = L"NuVARO USB Driver Setup %ls";

std::wstring Formatted(const wchar_t* format, const wchar_t* value) {
    wchar_t text[128];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), format, value);
    return text;
}

DWORD WINAPI UnInstallThreadProc(LPVOID dialog) {
    static_cast<CUnInstallDlg*>(dialog)->RunUnInstall();
    return 0;
}

}  // namespace

CUnInstallDlg::CUnInstallDlg(platform::Win32Platform& platform)
    : CXMLWnd(L"OrbelUnInstall\\UnInstallDlg.xml"),
      CUnInstaller(platform, this),
      win32_(platform) {}

CUnInstallDlg::~CUnInstallDlg() {
    if (worker_ != nullptr)
        ::CloseHandle(worker_);
}

const ui::NotifyMap* CUnInstallDlg::ClassMessageMap() {
    static const ui::NotifyMapEntry kRows[] = {
        ui::NotifyRow(L"click", L"StartUnInstallBtn", &CUnInstallDlg::OnStartUnInstall),
        ui::NotifyRow(L"click", L"ExitBtn", &CUnInstallDlg::OnComplete),
        ui::NotifyEnd(),
    };
    static const ui::NotifyMap kMap = {WindowImplBase::ClassMessageMap(), kRows};
    return &kMap;
}

template <class Control>
Control* CUnInstallDlg::FindControl(const wchar_t* name, const wchar_t* interface_name) {
    ui::CControlUI* control = manager_.FindControlByName(name);
    return control != nullptr ? static_cast<Control*>(control->InterfaceFor(interface_name))
                              : nullptr;
}

void CUnInstallDlg::InitWindow() {
    HWND hwnd = GetHWND();
    window_.store(hwnd);
    CenterOnOwner();
    SetWindowIcon(kWindowIcon);
    ::SetWindowLongW(hwnd, GWL_STYLE,
                     ::GetWindowLongW(hwnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    shadow_.Attach(hwnd);
    shadow_.SetShadowSize(4);
    shadow_.SetShadowOffset(0, 0);
    SetVersionTexts();
    Trace(__LINE__, L"InitWindow");
    ::SetPropW(hwnd, kSingleInstanceName, reinterpret_cast<HANDLE>(1));
    // The shell's file operations and program starts of the steps are owned by this window.
    win32_.SetShellOwnerWindow(hwnd);
}

void CUnInstallDlg::SetVersionTexts() {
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

LRESULT CUnInstallDlg::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCLBUTTONDBLCLK)
        return 0;
    if (message == ui::kWmRunOnWindowThread)
        return ui::RunWindowThreadRequest(lparam);
    if (message == WM_TIMER && wparam == kProgressTimer)
        OnProgressTick();
    return CXMLWnd::ProcessMessage(message, wparam, lparam);
}

void CUnInstallDlg::OnProgressTick() {
    ++progress_ticks_;
    if (auto* progress = FindControl<ui::CProgressUI>(L"InstallProgress", L"Progress"))
        progress->SetProgress(progress_ticks_);
    if (progress_ticks_ >= kProgressFull)
        ::KillTimer(GetHWND(), kProgressTimer);
}

LRESULT CUnInstallDlg::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // From here on the worker's page requests find no window, and its shell calls have no owner.
    window_.store(nullptr);
    win32_.SetShellOwnerWindow(nullptr);
    ::KillTimer(GetHWND(), kProgressTimer);
    ::RemovePropW(GetHWND(), kSingleInstanceName);
    handled = false;
    return 0;
}

void CUnInstallDlg::OnStartUnInstall(ui::TNotificationUI&) {
    // The button stays until the worker shows the progress page; one run per dialog.
    if (worker_ != nullptr)
        return;
    Trace(__LINE__, L"OnStartUnInstall");
    progress_ticks_ = 0;
    ::SetTimer(GetHWND(), kProgressTimer, kProgressTimerMs, nullptr);
    worker_ = ::CreateThread(nullptr, 0, UnInstallThreadProc, this, 0, nullptr);
}

bool CUnInstallDlg::IsUnInstallRunning() const {
    return worker_ != nullptr && ::WaitForSingleObject(worker_, 0) == WAIT_TIMEOUT;
}

void CUnInstallDlg::OnComplete(ui::TNotificationUI&) {
    CloseWithResult(1);
}

void CUnInstallDlg::ShowPage(int page) {
    ui::RunOnWindowThread(window_.load(), [&] {
        if (auto* pages = FindControl<ui::CTabLayoutUI>(L"FunctionTab", L"TabLayout"))
            pages->ShowPage(page);
    });
}

}  // namespace uninstaller
