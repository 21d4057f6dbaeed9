#pragma once

// What the uninstaller's program entry decides, apart from Windows: the start-up pause, the
// single-instance rule, and the mode the command-line tail selects. The Windows entry only
// wires these to the real calls and the dialog.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "setup/command_line.h"
#include "setup/single_instance.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

// The named semaphore of the single-instance test, and the window property the dialog carries.
extern const wchar_t kSingleInstanceName[];

constexpr uint32_t kStartUpPauseMs = 500;

// What "/?" shows.
constexpr wchar_t kUsageText[] =
    L"UnInstall.exe [/q] [/norestart] [/log FILE]\n\n"
    L"/q, /quiet, /s, /silent: remove the drivers without a window; the exit code tells how it "
    L"ended (0 done, 3010 restart needed, 1603 failed, 1605 not installed, 1618 another "
    L"installation or removal is running, 1639 unknown argument).\n"
    L"/log FILE: append a log of the run to FILE.\n"
    L"Without /q the removal dialog opens.";

enum class UnInstallMode {
    kQuiet,     // "/q": the step list on the main thread, no window
    kDialog,    // "/u": the uninstall dialog, modal
    kLauncher,  // anything else: hand over to a copy in the temp folder
};

// The uninstaller's command line: the common switches and its own "/u".
setup::CommandLine ParseUnInstallCommandLine(const std::wstring& tail);

// A quiet switch wins; then "/u"; anything else is the launcher.
UnInstallMode ModeFrom(const setup::CommandLine& line);

// Runs the mode the command line selects: the step list, `run_dialog` (opens the dialog and runs
// it until it is closed), or the launcher, which waits for the copy it hands over to. Returns
// the program's exit code: the outcome's (1602 for a dialog closed before it ran), or the
// copy's.
unsigned RunUnInstallMode(CUnInstaller& uninstaller, const setup::CommandLine& line,
                          const std::function<void()>& run_dialog);

using setup::ISingleInstanceHost;

// The single-instance test under the uninstaller's name.
bool CheckSingleInstance(ISingleInstanceHost& host);

// The start of the program entry: the pause that lets a starting instance end, then the
// single-instance test. False when the program must end at once with exit code 0. A quiet run
// has no window to bring forward and takes no part in the test: any process of the session may
// create the semaphore, and the machine-wide lock alone keeps quiet runs apart.
bool StartAsOnlyInstance(platform::Platform& platform, ISingleInstanceHost& host,
                         const setup::CommandLine& line);

}  // namespace uninstaller
