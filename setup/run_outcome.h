#pragma once

// How a run of the installer or the uninstaller ended, and the exit code that tells it to the
// program that started a quiet run (the conventions of Windows installers).

#include <cstdint>

namespace setup {

// Exit codes of the quiet modes.
constexpr unsigned kExitSuccess = 0;
constexpr unsigned kExitFailed = 1603;         // a step failed or a driver package was refused
constexpr unsigned kExitUserCancelled = 1602;  // a dialog closed before its run ended
constexpr unsigned kExitNotInstalled = 1605;   // an uninstall found nothing installed
constexpr unsigned kExitAlreadyRunning =
    1618;  // another run holds the machine; this one did nothing
constexpr unsigned kExitInvalidCommandLine = 1639;  // a quiet start with an unknown argument
constexpr unsigned kExitRestartNeeded = 3010;       // done; Windows must restart to finish

// The step a failed run failed in.
enum class FailedStep {
    kNone,
    // Installer.
    kOldVersion,      // the earlier installation's uninstaller could not be run
    kPackageRelease,  // the package could not be written to the temp folder
    kTargetFolder,    // no usable install folder
    kExtraction,      // the package could not be extracted completely
    kPackageMethod,   // the package holds a member compressed with a method the reader lacks
    kShortcut,        // the Start-menu shortcut could not be created
    kPrerequisites,   // a prerequisite installer could not be run
    kRecord,          // the install record could not be written
    // Uninstaller.
    kNotInstalled,   // no installation is recorded
    kFileRemoval,    // installed files could not be deleted
    kRecordRemoval,  // the install record could not be deleted
    // Both.
    kDriverStart,     // DPInst could not be started
    kDriverTimeout,   // DPInst did not end within its wait
    kDriverRefused,   // DPInst reported a package it could not install or remove
    kSystemUnknown,   // the Windows version or processor width could not be read
    kAlreadyRunning,  // another install or uninstall runs; this run changed nothing
};

class RunOutcome {
public:
    // Records a failure; the first one is the one reported.
    void Fail(FailedStep step);
    // Records that Windows must restart to finish.
    void RequireRestart();
    // Records what a DPInst run that ended reported.
    void RecordDpinstExitCode(uint32_t code);
    // Back to a run that has not failed yet.
    void Reset() { *this = RunOutcome(); }

    bool failed() const { return failed_step_ != FailedStep::kNone; }
    bool restart_needed() const { return restart_needed_; }
    FailedStep failed_step() const { return failed_step_; }
    // The exit code of a quiet run that ended so.
    unsigned ExitCode() const;

private:
    FailedStep failed_step_ = FailedStep::kNone;
    bool restart_needed_ = false;
};

}  // namespace setup
