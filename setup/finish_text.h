#pragma once

// The sentence a dialog's finish page shows about how its run ended.

#include <string>

#include "setup/run_outcome.h"

namespace setup {

enum class RunKind { kInstall, kRemoval };

// "The drivers were installed successfully.", "Done. Restart Windows to finish the
// installation.", "Installation failed: <the step>." and their removal counterparts.
std::wstring FinishText(const RunOutcome& outcome, RunKind kind);

}  // namespace setup
