#include <memory>

#include "setup/finish_text.h"
#include "setup/path_rules.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

CUnInstaller::CUnInstaller(platform::Platform& platform) : platform_(platform), view_(no_window_) {}

CUnInstaller::CUnInstaller(platform::Platform& platform, setup::ProgressView& view)
    : platform_(platform), view_(view) {}

void CUnInstaller::Trace(int line, const std::wstring& text) {
    platform::TraceDebugInfo(platform_, "UnInstallDlg", line, text);
}

unsigned CUnInstaller::DialogExitCode() const {
    return dialog_ran_ ? outcome_.ExitCode() : setup::kExitUserCancelled;
}

void CUnInstaller::RunUnInstall() {
    dialog_ran_ = true;
    Trace(__LINE__, L"GetInstallVersion");
    view_.SelectFunctionPage(kProgressPage);
    if (setup::ReadRecordState(platform_) != setup::RecordState::kNone) {
        Trace(__LINE__, L"UnInstall");
        RunUnInstallSteps();
        Trace(__LINE__, L"UnInstall OK");
    } else {
        Trace(__LINE__, L"GetInstallVersion Fail");
        outcome_.Reset();
        outcome_.Fail(setup::FailedStep::kNotInstalled);
    }
    view_.ShowOutcome(setup::FinishText(outcome_, setup::RunKind::kRemoval), outcome_.failed());
    view_.SelectFunctionPage(kFinishPage);
}

int CUnInstaller::RunUnInstallSteps() {
    outcome_.Reset();
    // One install or uninstall at a time on the machine, for the whole run.
    if (!platform_.AcquireSetupLock()) {
        Trace(__LINE__, L"Another installation or removal is running");
        outcome_.Fail(setup::FailedStep::kAlreadyRunning);
        return 0;
    }
    record_state_ = setup::ReadRecordState(platform_);
    Trace(__LINE__, L"GetUnInstallPath");
    // As Windows spells it: the DPInst runs and the clean-up name the same items.
    install_folder_ = GetUnInstallPath();
    if (!install_folder_.empty())
        install_folder_ = setup::CanonicalPath(platform_, install_folder_);
    Trace(__LINE__, install_folder_);
    if (install_folder_.empty()) {
        // An installation that stopped before it named its folder wrote nothing else.
        if (record_state_ == setup::RecordState::kUnfinished && UnRegSoftware()) {
            Trace(__LINE__, L"OK");
            return 1;
        }
        outcome_.Fail(setup::FailedStep::kNotInstalled);
        return 0;
    }

    // The installer starts an earlier version's uninstaller in the install folder; a process's
    // current folder cannot be deleted.
    std::wstring system_folder;
    if (platform_.GetSpecialFolder(platform::SpecialFolder::kSystem, &system_folder))
        platform_.SetCurrentDirectory(system_folder);

    // The record goes last: a run that stops earlier leaves an entry in the list of installed
    // programs that starts this uninstaller again.
    Trace(__LINE__, L"DrvUnInstall");
    if (!UnInstallGeneralDriver())
        return 0;

    Trace(__LINE__, L"IsXPSystem");
    switch (SystemSpecificGroup()) {
        case SystemGroup::kXp:
            Trace(__LINE__, L"UnInstallXPDirver");
            UnInstallXPDriver();
            break;
        case SystemGroup::kWin7:
            Trace(__LINE__, L"UnInstall Win7 Dirver");
            UnInstallWin7Driver();
            break;
        case SystemGroup::kUnknown:
            Trace(__LINE__, L"IsXPSystem Fail");
            outcome_.Fail(setup::FailedStep::kSystemUnknown);
            return 0;
    }
    // A package that DPInst refused, or a run that did not end, keeps everything a repeated run
    // needs to try again: DPInst, the driver folders, the uninstaller and the record.
    if (outcome_.failed())
        return 0;

    Trace(__LINE__, L"DelAppFile");
    if (!DelAppFile()) {
        Trace(__LINE__, L"DelAppFile Fail");
        outcome_.Fail(setup::FailedStep::kFileRemoval);
        return 0;
    }

    Trace(__LINE__, L"UnRegSoftware");
    if (!UnRegSoftware()) {
        Trace(__LINE__, L"UnRegSoftware Fail");
        outcome_.Fail(setup::FailedStep::kRecordRemoval);
        return 0;
    }
    Trace(__LINE__, L"OK");
    return 1;
}

uint32_t CUnInstaller::GetInstalledVersion() {
    return setup::ReadInstalledVersion(platform_);
}

std::wstring CUnInstaller::GetUnInstallPath() {
    std::wstring text = setup::ReadUninstallString(platform_);
    size_t backslash = text.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    text.resize(backslash + 1);
    return text;
}

}  // namespace uninstaller
