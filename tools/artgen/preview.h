#pragma once

#include <string>

#include "preview_text.h"

namespace artgen {

// Composes both dialogs from their skin images at the layouts' control rectangles, with the
// window's rounded corners and drop shadow, into folder: "<skin>-pages.png" (the three pages)
// and "<skin>-states.png" (the start page with its buttons hot, then pushed, and the progress
// page just begun). font may be none; then the texts are left out. True when every file was
// written.
bool WriteDialogPreviews(const std::string& folder, const PreviewFont* font);

}  // namespace artgen
