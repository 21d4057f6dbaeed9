/*
 * Builds the finish-page sentence. FinishText chooses by outcome in a fixed order: not installed,
 * then failure, then restart needed, then success. For a failure it appends the reason for the
 * failed step, which Reason words differently for installation and removal where the step means
 * different things.
 */
#include "setup/finish_text.h"

namespace setup {

namespace {

// The kind only changes the wording for a refused driver package, which is a refusal by Windows on
// install and a failed removal otherwise.
const wchar_t* Reason(FailedStep step, RunKind kind) {
    const bool install = kind == RunKind::kInstall;
    // Every enumerator has its own case and there is no default, so a compiler that warns about
    // unhandled enumerators flags any new step added here.
    switch (step) {
        case FailedStep::kNone:
            break;
        case FailedStep::kOldVersion:
            return L"the installed version could not be removed.";
        case FailedStep::kPackageRelease:
            return L"the driver package could not be unpacked.";
        case FailedStep::kTargetFolder:
            return L"the install folder is not valid.";
        case FailedStep::kExtraction:
            return L"the driver files could not be copied.";
        case FailedStep::kPackageMethod:
            return L"the driver package uses a compression method this installer cannot read.";
        case FailedStep::kShortcut:
            return L"the Start-menu shortcut could not be created.";
        case FailedStep::kPrerequisites:
            return L"a Windows component could not be installed.";
        case FailedStep::kRecord:
            return L"the installation could not be registered.";
        case FailedStep::kNotInstalled:
            return L"the drivers are not installed.";
        case FailedStep::kFileRemoval:
            return L"the installed files could not be deleted.";
        case FailedStep::kRecordRemoval:
            return L"the entry in the program list could not be removed.";
        case FailedStep::kDriverStart:
            return L"the driver installer could not be started.";
        case FailedStep::kDriverTimeout:
            return L"the driver installer did not finish in time.";
        case FailedStep::kDriverRefused:
            return install ? L"Windows refused a driver package."
                           : L"a driver package could not be removed.";
        case FailedStep::kSystemUnknown:
            return L"the Windows version could not be determined.";
        case FailedStep::kAlreadyRunning:
            return L"another installation or removal is running. Try again when it has ended.";
    }
    // Reached for kNone and for any value outside the enumeration, giving an empty reason.
    return L"";
}

}  // namespace

std::wstring FinishText(const RunOutcome& outcome, RunKind kind) {
    const bool install = kind == RunKind::kInstall;
    // Tested before failed(), so this step always gets its own sentence without the "Removal
    // failed" prefix.
    if (outcome.failed_step() == FailedStep::kNotInstalled)
        return L"Nothing to remove: the drivers are not installed.";
    // Example: an installation that failed at kShortcut reads "Installation failed: the Start-menu
    // shortcut could not be created."
    if (outcome.failed()) {
        return std::wstring(install ? L"Installation failed: " : L"Removal failed: ") +
               Reason(outcome.failed_step(), kind);
    }
    // Reached only by runs that did not fail.
    if (outcome.restart_needed()) {
        return install ? L"Done. Restart Windows to finish the installation."
                       : L"Done. Restart Windows to finish the removal.";
    }
    return install ? L"The drivers were installed successfully."
                   : L"The drivers were removed successfully.";
}

}  // namespace setup
