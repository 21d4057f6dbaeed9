#pragma once

// The uninstaller's unit of work: the install folder it reads from the install record and the
// operations that remove the record's values, the driver packages, the installed files and the
// Start-menu shortcut, plus the launcher mode's hand-over to a copy in the temp folder. It needs no
// window: the dialog (CUnInstallDlg) owns one and is its setup::ProgressView; the quiet mode and
// the launcher never reach the view, and the tests give it a setup::RecordingProgressView.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/install_record.h"
#include "setup/progress_view.h"
#include "setup/run_outcome.h"

namespace uninstaller {

using setup::kFileListName;
using setup::kRecordKey;
// The uninstaller's file name, in the install folder and in its temp copy's folder.
using setup::kUninstallerName;

// The "ZIP_RES" resource of the dialog's skin (numbered so in skins/CMakeLists.txt).
constexpr int kSkinResourceId = 102;

// Pages of the dialog's tab layout "FunctionTab".
constexpr int kStartPage = 0;
constexpr int kProgressPage = 1;
constexpr int kFinishPage = 2;

// Every operation returns 1 for success and 0 for failure unless said otherwise, and reports only
// through debug trace lines of the unit "UnInstallDlg".
class CUnInstaller {
public:
    // Without a window: the worker's page requests go to a view of its own that has none.
    explicit CUnInstaller(platform::Platform& platform);
    // `view` must outlive the object.
    CUnInstaller(platform::Platform& platform, setup::ProgressView& view);
    CUnInstaller(const CUnInstaller&) = delete;
    CUnInstaller& operator=(const CUnInstaller&) = delete;

    // The install folder of the last step list: absolute, ending in a backslash, or empty.
    const std::wstring& install_folder() const { return install_folder_; }

    // --- The uninstall sequence --------------------------------------------------------------
    // The dialog's worker: progress page, record check, the step list, finish page.
    void RunUnInstall();
    // The exit code of a dialog run: its outcome's once the worker ran, 1602 when the dialog was
    // closed before.
    unsigned DialogExitCode() const;
    // The step list; 1 when it ran to its end, 0 when a step stopped it. Its outcome is
    // outcome() afterwards.
    int RunUnInstallSteps();
    // How the last run ended.
    const setup::RunOutcome& outcome() const { return outcome_; }
    // The record's "Version" number; 0 when there is no record with a version.
    uint32_t GetInstalledVersion();
    // The folder part of the record's "UninstallString" (up to and with its last backslash), or
    // the empty string.
    std::wstring GetUnInstallPath();

    // --- Driver removal ----------------------------------------------------------------------
    // 1 when the installer put the XP_2K group on this system rather than the Win7 group.
    int IsXPSystem();
    int UnInstallGeneralDriver();
    int UnInstallXPDriver();
    int UnInstallWin7Driver();
    // One DPInst removal run, waited for; 1 when the process started. What DPInst reports (a
    // restart, a package it could not remove, no end in time) goes into outcome().
    int RunDpinstUninstall(std::wstring program, std::wstring inf_path);

    // --- Clean-up ----------------------------------------------------------------------------
    // Deletes the seven values of the install record, "UninstallString" last, then the emptied
    // key; 1 when all are gone (a value that is already missing counts as deleted).
    int UnRegSoftware();
    // Deletes the record's completion values: from now on the record reads as an installation
    // that did not run to its end, which a repeated run removes without its DPInst programs.
    int MarkRecordUnfinished();
    // Listed files, the shortcut, then (once they are gone) the programs a repeated run would
    // need, the list and the emptied install folder; 1 when nothing of ours is left. The record is
    // marked unfinished before those programs go.
    int DelAppFile();
    // Deletes the listed paths inside `folder` (the install folder as Windows spells it) but the
    // programs a repeated run needs, which go into *kept; true when none of the others is left.
    // Paths that lead through a link are skipped; a listed link is removed as a link.
    bool DeleteListedFiles(const std::wstring& folder, std::vector<std::wstring>* kept);
    // Deletes the kept programs, then the file list; true when none of them is left.
    bool DeleteKeptFiles(const std::vector<std::wstring>& kept, const std::wstring& list_path);
    // Removes a symbolic link or junction itself.
    void RemoveLink(const std::wstring& link);
    // Deletes one file while the folders on the way to it are held; a link at its name goes as
    // a link, and nothing is deleted through a link on the way.
    void DeleteHeldFile(const std::wstring& path);
    // The file list's bytes; false when it cannot be read.
    bool ReadFileList(std::vector<uint8_t>* bytes);
    // Deletes a file or a whole folder (to the Recycle Bin where possible); one trailing '/' or
    // '\' is taken as a folder marker. 1 when the shell reported success.
    int DeletePath(const std::wstring& path);
    // 1 when `folder` (ending in a backslash) can be listed and holds nothing but names beginning
    // with ".".
    int IsFolderEmpty(const std::wstring& folder);
    // Deletes an empty folder; false when an empty folder is still there afterwards.
    bool DeleteFolderIfEmpty(const std::wstring& folder);
    // The Start-menu shortcuts (every user's, and the user's own of earlier versions) and their
    // emptied folders; 1 when none of them is left (also when there is no Programs folder, where
    // the installer made none).
    int RemoveShortcuts();
    // The shortcut below one Programs folder and its emptied folders; true when none is left.
    bool RemoveShortcutBelow(const std::wstring& programs);

    // --- Launcher mode -----------------------------------------------------------------------
    // Copies the installed uninstaller to a private folder in the Windows temp folder, starts the
    // copy with "/u" and `parameters` (which begin with a blank when not empty), waits for it,
    // and deletes it and its folder. Returns the copy's exit code, 1603 when there is no
    // installed uninstaller or the copy could not start.
    unsigned RelaunchFromTemp(const std::wstring& parameters = L"");
    // Copies `source`, when only administrators can change it and its folder, as "UnInstall.exe"
    // into a new private folder below the Windows temp folder (only Administrators and SYSTEM may
    // open it); the copy's path in *copy.
    int CopyToTemp(const std::wstring& source, std::wstring* copy);

    // A debug trace line of the unit "UnInstallDlg".
    void Trace(int line, const std::wstring& text);

private:
    enum class SystemGroup { kXp, kWin7, kUnknown };
    // The group the installer put on this system besides General, as it decides it.
    SystemGroup SystemSpecificGroup();
    // Whether this 32-bit process runs on 64-bit Windows, as the installer decided it; false
    // when that cannot be told.
    bool ProbeWow64(bool* wow64);
    // One DPInst run per INF file of a group's processor folder, stopping at the first run that
    // cannot start. Of an unfinished installation, only what it wrote: no DPInst, no drivers.
    int RemoveDriverGroup(const wchar_t* group, const wchar_t* const* inf_files, size_t count);

    platform::Platform& platform_;
    setup::RecordingProgressView no_window_;
    setup::ProgressView& view_;
    std::wstring install_folder_;
    setup::RecordState record_state_ = setup::RecordState::kComplete;
    bool dialog_ran_ = false;
    // Starts `program` with "/u" and `parameters` and waits for it; its exit code, or 1603.
    unsigned RunDialogCopy(const std::wstring& program, const std::wstring& parameters);
    setup::RunOutcome outcome_;
};

}  // namespace uninstaller
