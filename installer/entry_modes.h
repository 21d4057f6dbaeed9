#pragma once

// What the installer's program entry decides, apart from Windows: the mode the command-line tail
// selects and how each mode runs. The Windows entry only wires these to the dialog.

#include <functional>
#include <string>

#include "installer/install_steps.h"
#include "setup/command_line.h"

namespace installer {

enum class InstallMode {
    kQuiet,            // a quiet switch: the install on the main thread, no window shown
    kUnlessInstalled,  // "/a": the dialog only when no installation is recorded
    kDialog,           // anything else: the install dialog, modal
};

// The installer's command line: the common switches and its own "/a".
setup::CommandLine ParseInstallCommandLine(const std::wstring& tail);

// A quiet switch wins; then "/a"; anything else is the dialog.
InstallMode ModeFrom(const setup::CommandLine& line);

// Runs the mode the command line selects: the install, or `run_dialog` (runs the dialog until it
// is closed) unless "/a" finds an installed version. Returns the program's exit code: the
// outcome's for the quiet install, 0 otherwise.
unsigned RunInstallMode(InstallSteps& steps, const setup::CommandLine& line,
                        const std::function<void()>& run_dialog);

}  // namespace installer
