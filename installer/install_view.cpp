/*
 * Records each call the install steps make on their view as an event with up to two integers, so a
 * run without a window leaves a trace of its resizes, page changes, folder reads and outcome.
 */
#include "installer/install_view.h"

#include <utility>

namespace installer {

RecordingInstallView::RecordingInstallView(std::wstring folder_text)
    : has_folder_control_(true), folder_text_(std::move(folder_text)) {}

void RecordingInstallView::ResizeWindow(int width, int height) {
    events_.push_back({Event::kResize, width, height});
}

void RecordingInstallView::SelectFunctionPage(int page) {
    events_.push_back({Event::kSelectPage, page, 0});
    page_ = page;
}

// The read is recorded even when it fails; folder text is handed back only when the view has a
// folder control, as one built with folder text does.
bool RecordingInstallView::ReadFolderText(std::wstring* text) {
    events_.push_back({Event::kReadFolder, 0, 0});
    if (!has_folder_control_)
        return false;
    *text = folder_text_;
    return true;
}

void RecordingInstallView::ShowOutcome(const std::wstring& text, bool failed) {
    events_.push_back({Event::kShowOutcome, failed ? 1 : 0, 0});
    outcome_text_ = text;
    outcome_failed_ = failed;
}

}  // namespace installer
