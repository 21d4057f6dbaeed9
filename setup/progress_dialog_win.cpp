/*
 * Implements the shared progress dialog: window setup, a timer that moves the bar, one worker
 * thread that runs the sequence, and ProgressView requests carried onto the window's thread.
 * PrepareWindow stores the window in window_ and OnDestroy clears it; RunOnWindowThread passes
 * that handle on, so requests that come after destruction find no window. The window must be
 * prepared before the worker's work calls the view.
 */
#include "setup/progress_dialog_win.h"

#include <memory>
#include <utility>

#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/window/window_thread_call_win.h"

namespace setup {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 500;
// At one step per 500 ms tick the bar reaches 100 after 50 seconds and then stops, whatever the
// worker has done.
constexpr int32_t kProgressFull = 100;
constexpr UINT kWindowIcon = 101;
constexpr wchar_t kVersionLabelPrefix[] = L"Version\uff1a";
// A failure reads as one at a glance, beside the skins' brown and white.
constexpr wchar_t kFailureTextColour[] = L"FFD32F2F";

// The worker thread's entry: runs the work StartWorker handed over, and frees it.
DWORD WINAPI RunWork(LPVOID work) {
    // Taking ownership here frees the work once it returns.
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
    (*owned)();
    return 0;
}

}  // namespace

CProgressDialog::CProgressDialog(std::wstring layout_path, const wchar_t* window_marker)
    : ui::CXMLWnd(std::move(layout_path)), window_marker_(window_marker) {}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::PrepareWindow() {
    HWND hwnd = GetHWND();
    // Stored before any worker starts, in an atomic because the worker thread reads it.
    window_.store(hwnd);
    CenterOnOwner();
    SetWindowIcon(kWindowIcon);
    ::SetWindowLongW(hwnd, GWL_STYLE,
                     ::GetWindowLongW(hwnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    shadow_.Attach(hwnd);
    shadow_.SetShadowSize(4);
    shadow_.SetShadowOffset(0, 0);
}

void CProgressDialog::MarkWindow() {
    ::SetPropW(GetHWND(), window_marker_, reinterpret_cast<HANDLE>(1));
}

void CProgressDialog::ShowVersionTexts(const wchar_t* title_prefix, const wchar_t* version) {
    const std::wstring label_text = kVersionLabelPrefix + std::wstring(version);
    ui::CControlUI* label = manager_.FindControlByName(L"AppVersion");
    // Each label is looked up only when the previous one was found; a missing one leaves the rest
    // unchanged.
    if (label == nullptr)
        return;
    label->ChangeText(label_text);
    label = manager_.FindControlByName(L"AppVersionFinsh");
    if (label == nullptr)
        return;
    label->ChangeText(label_text);
    label = manager_.FindControlByName(L"SoftwareName");
    if (label == nullptr)
        return;
    label->ChangeText(title_prefix + std::wstring(version));
}

LRESULT CProgressDialog::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Returning without calling the base makes a caption double click do nothing.
    if (message == WM_NCLBUTTONDBLCLK)
        return 0;
    if (message == ui::kWmRunOnWindowThread)
        return ui::RunWindowThreadRequest(lparam);
    // The tick is handled and the message still goes to the base.
    if (message == WM_TIMER && wparam == kProgressTimer)
        OnProgressTick();
    return ui::CXMLWnd::ProcessMessage(message, wparam, lparam);
}

void CProgressDialog::OnProgressTick() {
    ++progress_ticks_;
    if (auto* progress = FindControl<ui::CProgressUI>(L"InstallProgress"))
        progress->SetProgress(progress_ticks_);
    // The timer stops at 100, so the bar never counts past full.
    if (progress_ticks_ >= kProgressFull)
        ::KillTimer(GetHWND(), kProgressTimer);
}

void CProgressDialog::StartWorker(std::function<void()> work) {
    progress_ticks_ = 0;
    ::SetTimer(GetHWND(), kProgressTimer, kProgressTimerMs, nullptr);
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    // When CreateThread fails, worker_ stays empty and `owned` frees the work; the timer has
    // already started.
    worker_.reset(::CreateThread(nullptr, 0, RunWork, owned.get(), 0, nullptr));
    // Released only on success, because RunWork then frees it.
    if (worker_)
        owned.release();  // the thread's now
}

bool CProgressDialog::IsWorkerRunning() const {
    // A zero-timeout wait reports WAIT_TIMEOUT only while the thread still runs; with no thread
    // this is false.
    return worker_ && ::WaitForSingleObject(worker_.get(), 0) == WAIT_TIMEOUT;
}

bool CProgressDialog::RunOnWindowThread(const std::function<void()>& action) {
    return ui::RunOnWindowThread(window_.load(), action);
}

void CProgressDialog::MoveToSize(int width, int height) {
    RECT rect;
    if (::GetWindowRect(GetHWND(), &rect)) {
        ::MoveWindow(GetHWND(), rect.left, rect.top, manager_.Scaled(width),
                     manager_.Scaled(height), TRUE);
    }
}

void CProgressDialog::ResizeWindow(int width, int height) {
    // Capturing by reference holds because RunOnWindowThread returns only after the action has
    // run.
    RunOnWindowThread([&] { MoveToSize(width, height); });
}

bool CProgressDialog::ReadFolderText(std::wstring* text) {
    bool found = false;
    // When the window is gone nothing runs, and `found` stays false.
    RunOnWindowThread([&] {
        if (ui::CControlUI* edit = manager_.FindControlByName(L"SelectSoftPathEdit")) {
            *text = edit->Text();
            found = true;
        }
    });
    return found;
}

void CProgressDialog::SelectFunctionPage(int page) {
    RunOnWindowThread([&] {
        if (auto* pages = FindControl<ui::CTabLayoutUI>(L"FunctionTab"))
            pages->ShowPage(page);
    });
}

void CProgressDialog::ShowOutcome(const std::wstring& text, bool failed) {
    RunOnWindowThread([&] {
        ui::CControlUI* label = manager_.FindControlByName(L"ResultText");
        if (label == nullptr)
            return;
        // The failure colour is applied, never reset, so a later outcome that did not fail keeps
        // it.
        if (failed)
            label->ApplyAttribute(L"textcolor", kFailureTextColour);
        label->ChangeText(text);
    });
}

LRESULT CProgressDialog::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // From here on the worker's requests find no window and do nothing.
    window_.store(nullptr);
    ::KillTimer(GetHWND(), kProgressTimer);
    ::RemovePropW(GetHWND(), window_marker_);
    // Left unhandled so the base still does its own destroy handling.
    handled = false;
    return 0;
}

}  // namespace setup
