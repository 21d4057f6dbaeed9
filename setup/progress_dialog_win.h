#pragma once

// What the installer's and the uninstaller's dialogs share: a borderless skinned window with a
// drop shadow, a function tab of pages, a progress bar that a timer fills while one worker thread
// does the work, and the window as the view of that worker's sequence, its requests carried over
// to the window's thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32_api.h"
#include "platform/win32_handle.h"
#include "setup/progress_view.h"
#include "ui/controls/control.h"
#include "ui/dialog/xml_wnd_win.h"
#include "ui/paint/wnd_shadow_win.h"

namespace setup {

class CProgressDialog : public ui::CXMLWnd, public ProgressView {
public:
    // `window_marker` names the window property by which a second instance finds this window.
    CProgressDialog(std::wstring layout_path, const wchar_t* window_marker);
    ~CProgressDialog() override;

    // No caption double click, the worker's requests, and the progress timer.
    LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // True while the worker started by StartWorker has not ended.
    bool IsWorkerRunning() const;

    // ProgressView: called by the sequence on whichever thread runs it; each request is carried
    // out on the window's thread and has taken effect when the call returns. Once the window is
    // gone the requests do nothing.
    void ResizeWindow(int width, int height) override;
    void SelectFunctionPage(int page) override;
    bool ReadFolderText(std::wstring* text) override;
    void ShowOutcome(const std::wstring& text, bool failed) override;

protected:
    // Centres the window, sets icon 101, clips children and siblings, and attaches the shadow.
    void PrepareWindow();
    // Puts the window marker on the window.
    void MarkWindow();
    // "Version：<version>" into both version labels, the title prefix and version into
    // "SoftwareName".
    void ShowVersionTexts(const wchar_t* title_prefix, const wchar_t* version);

    bool HasWorker() const { return static_cast<bool>(worker_); }
    // Starts the progress bar from 0 and `work` on a thread of its own.
    void StartWorker(std::function<void()> work);

    // For a worker: runs `action` on the window's thread and returns when it has run there;
    // false, with nothing run, once the window is gone.
    bool RunOnWindowThread(const std::function<void()>& action);
    // Width x height (layout lengths, scaled to the window's DPI) at the current top-left
    // corner, repainted; on the window's thread.
    void MoveToSize(int width, int height);

    LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;

private:
    void OnProgressTick();

    const wchar_t* window_marker_;
    ui::CWndShadow shadow_;
    int32_t progress_ticks_ = 0;
    platform::UniqueHandleNull worker_;
    // The window while it exists; read by the worker, so kept apart from the base's handle.
    std::atomic<HWND> window_{nullptr};
};

// After a dialog's modal run: its window goes, and when its worker still runs the dialog is left
// to the worker and the process ends here, taking the worker with it (programs the worker
// started run on).
template <class Dialog>
void FinishDialogRun(std::unique_ptr<Dialog>& dialog, unsigned exit_code_while_running = 0) {
    if (::IsWindow(dialog->GetHWND()))
        ::DestroyWindow(dialog->GetHWND());
    if (dialog->IsWorkerRunning()) {
        dialog.release();
        ::ExitProcess(exit_code_while_running);
    }
}

}  // namespace setup
