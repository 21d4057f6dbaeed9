/*
 * Records each call of the sequence as an Event in order, and keeps the last page and outcome, so
 * quiet runs and tests work without a window.
 */
#include "setup/progress_view.h"

#include <utility>

namespace setup {

// Only this constructor gives the view a folder control; the default one answers ReadFolderText
// with false.
RecordingProgressView::RecordingProgressView(std::wstring folder_text)
    : has_folder_control_(true), folder_text_(std::move(folder_text)) {}

void RecordingProgressView::ResizeWindow(int width, int height) {
    events_.push_back({Event::kResize, width, height});
}

void RecordingProgressView::SelectFunctionPage(int page) {
    events_.push_back({Event::kSelectPage, page, 0});
    page_ = page;
}

bool RecordingProgressView::ReadFolderText(std::wstring* text) {
    // The read is recorded even when there is no control to read.
    events_.push_back({Event::kReadFolder, 0, 0});
    if (!has_folder_control_)
        return false;
    *text = folder_text_;
    return true;
}

std::vector<int> RecordingProgressView::pages() const {
    std::vector<int> pages;
    for (const Event& event : events_) {
        if (event.kind == Event::kSelectPage)
            pages.push_back(event.first);
    }
    return pages;
}

void RecordingProgressView::ShowOutcome(const std::wstring& text, bool failed) {
    // `first` is 1 for a failed outcome, 0 otherwise.
    events_.push_back({Event::kShowOutcome, failed ? 1 : 0, 0});
    outcome_text_ = text;
    outcome_failed_ = failed;
}

}  // namespace setup
