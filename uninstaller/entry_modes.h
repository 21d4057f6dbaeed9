#pragma once

// What the uninstaller's program entry decides, apart from Windows: the start-up pause, the
// single-instance rule, and the mode the command-line tail selects. The Windows entry only
// wires these to the real calls and the dialog.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "setup/single_instance.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

// The named semaphore of the single-instance test, and the window property the dialog carries.
extern const wchar_t kSingleInstanceName[];

constexpr uint32_t kStartUpPauseMs = 500;

enum class UnInstallMode {
    kQuiet,     // "/q": the step list on the main thread, no window
    kDialog,    // "/u": the uninstall dialog, modal
    kLauncher,  // anything else: hand over to a copy in the temp folder
};

// Exact and case-sensitive over the whole tail.
UnInstallMode ModeFromTail(const std::wstring& tail);

// Runs the mode the tail selects: the step list, `run_dialog` (opens the dialog and runs it until
// it is closed), or the launcher, which ends the process when it hands over. Returns the
// program's exit code: the outcome's in the quiet mode, 0 in the others.
unsigned RunUnInstallMode(CUnInstaller& uninstaller, const std::wstring& tail,
                          const std::function<void()>& run_dialog);

// The exit code of a start that found another instance running: a quiet run tells its caller
// that it did nothing; the other modes end as always.
unsigned ExitCodeBesideOtherInstance(const std::wstring& tail);

using setup::ISingleInstanceHost;

// The single-instance test under the uninstaller's name.
bool CheckSingleInstance(ISingleInstanceHost& host);

// The start of the program entry: the pause that lets a starting instance end, then the
// single-instance test. False when the program must end at once with exit code 0.
bool StartAsOnlyInstance(platform::Platform& platform, ISingleInstanceHost& host);

}  // namespace uninstaller
