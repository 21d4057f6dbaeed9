#pragma once

// What a program's sequence does to its dialog's window, behind an interface so the sequence runs
// without a window (quiet runs, tests) and on any thread.

#include <string>
#include <vector>

namespace setup {

// The sequence calls these from the thread that runs it, which in a dialog is a worker thread:
// an implementation over a real window must carry each call over to the interface thread (for
// example with SendMessage to the dialog window) and return only when it has taken effect.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Resizes the window to width x height, keeping its top-left corner (GetWindowRect,
    // MoveWindow with repaint); the layout's size limits still apply.
    virtual void ResizeWindow(int width, int height) = 0;
    // Selects a page of the tab layout "FunctionTab"; nothing when the layout has none.
    virtual void SelectFunctionPage(int page) = 0;
    // Reads the text of "SelectSoftPathEdit"; false when the layout has no such control.
    virtual bool ReadFolderText(std::wstring* text) = 0;
    // Shows how the run ended on the finish page; `failed` makes it read as a failure.
    virtual void ShowOutcome(const std::wstring& text, bool failed) = 0;
};

// A view without a window: remembers what the sequence asked for. Used by the quiet runs and by
// tests.
class RecordingProgressView : public ProgressView {
public:
    struct Event {
        enum Kind { kResize, kSelectPage, kReadFolder, kShowOutcome } kind;
        int first = 0;   // width, or the page
        int second = 0;  // height
    };

    RecordingProgressView() = default;
    // A view whose layout has "SelectSoftPathEdit" with this text.
    explicit RecordingProgressView(std::wstring folder_text);

    void ResizeWindow(int width, int height) override;
    void SelectFunctionPage(int page) override;
    bool ReadFolderText(std::wstring* text) override;
    void ShowOutcome(const std::wstring& text, bool failed) override;

    const std::vector<Event>& events() const { return events_; }
    // The pages selected, in order.
    std::vector<int> pages() const;
    // The last outcome shown, and whether it was shown as a failure.
    const std::wstring& outcome_text() const { return outcome_text_; }
    bool outcome_failed() const { return outcome_failed_; }
    // The last page selected, or -1 when none was.
    int page() const { return page_; }

private:
    bool has_folder_control_ = false;
    std::wstring folder_text_;
    std::vector<Event> events_;
    int page_ = -1;
    std::wstring outcome_text_;
    bool outcome_failed_ = false;
};

}  // namespace setup
