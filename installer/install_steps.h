#pragma once

// The install dialog's state and its step operations, apart from the window: the install
// sequence, target folder, package release and extraction, driver installation, install record
// and shortcut. The dialog (COrbelInstallDlg) owns one of these and is its setup::ProgressView;
// the tests use a setup::RecordingProgressView.
//
// Every step returns 1 for success and 0 for failure. Nothing here assumes the interface thread:
// the sequence may run on a worker, and reaches the window only through ProgressView.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/progress_view.h"
#include "setup/run_outcome.h"

namespace archive {
struct ZipArchive;
struct ZipMemberInfo;
}  // namespace archive

namespace installer {

// The installer's classification of the running Windows.
enum SystemClass : int32_t {
    SYSTEM_UNKNOWN = 0,
    SYSTEM_XP = 2,  // kernel32 major version 5 (2000, XP, 2003), and any below 10 but 6
    SYSTEM_VISTA = 3,
    SYSTEM_WIN7 = 4,
    SYSTEM_WIN8 = 5,
    SYSTEM_WIN81 = 6,
    SYSTEM_WIN10 = 7,  // kernel32 major version 10 and later: Windows 10 and 11
};

class InstallSteps {
public:
    InstallSteps(platform::Platform& platform, setup::ProgressView& view);
    InstallSteps(const InstallSteps&) = delete;
    InstallSteps& operator=(const InstallSteps&) = delete;

    // --- The sequence (install_sequence.cpp) ---------------------------------------------------
    // The whole installation, from the removal of an earlier version to the install record;
    // its outcome is outcome() afterwards.
    void RunInstall();
    // How the last run ended.
    const setup::RunOutcome& outcome() const { return outcome_; }
    // True exactly once: the caller that gets true may start the run. Guards "Setup" against a
    // second press while the first run has not yet switched to the progress page.
    bool ClaimInstallRun();
    bool run_claimed() const { return run_claimed_.load(); }
    // The log file of this run, empty for none: an earlier installation's uninstaller that knows
    // "/log" writes to it too.
    void set_log_file(const std::wstring& path) { log_file_ = path; }

    // --- Target folder (target_folder.cpp) -----------------------------------------------------
    // Sets the default folder below Program Files; returns it (empty when Program Files is
    // unknown, which the sequence later rejects).
    const std::wstring& SetDefaultTargetFolder();
    // Applies the folder chooser's result (empty when cancelled); returns true when the target
    // folder changed, so the dialog shows the new one.
    bool ApplyChosenFolder(const std::wstring& chosen);
    // Install start: the text of "SelectSoftPathEdit", when the layout has it, becomes the
    // target folder.
    void TakeOverTargetFolder();

    // --- Package (package_extraction.cpp) ------------------------------------------------------
    // Finds the package in the program's resources; nothing is written anywhere.
    int ReleasePackage();
    int ExtractPackage();

    // --- Drivers (driver_install.cpp) ----------------------------------------------------------
    // kernel32.dll's file version, major << 16 | minor; 0 when it cannot be read.
    uint32_t GetSystemVersion();
    // Sets the OS class and the WOW64 flag; 0 when the WOW64 probe is missing or fails.
    int CheckSystem();
    // The three prerequisite installers of the XP class. The driver and prerequisite runs record
    // what their programs report (a restart, a refused package, no end in time) in outcome().
    int InstallMTPDriver();
    int InstallGeneralDriver();
    int InstallXPDriver();
    int InstallWin7Driver();

    // --- Install record and shortcut (record_and_shortcut_steps.cpp) -------------------------
    // The "Version" of an earlier installation's record; 0 when there is none.
    uint32_t GetInstalledVersion();
    // The record's "UninstallString"; empty when missing or too long.
    std::wstring GetUninstallString();
    // Runs the recorded uninstaller quietly and waits for it; 1 also when the record names no
    // uninstaller that exists (a stale record), which is skipped.
    int UninstallOldVersion();
    // The unfinished record, before anything is written: the uninstaller and the list of
    // installed programs can remove whatever a run that stops later leaves.
    int BeginRecord();
    // The whole record, its completion values last.
    int RegisterSoftware();
    int CreateShortcut();
    int CreateShellLink(const std::wstring& target, const std::wstring& link);

    // --- State -------------------------------------------------------------------------------
    const std::wstring& target_folder() const { return target_folder_; }
    void set_target_folder(const std::wstring& folder) { target_folder_ = folder; }
    uint32_t package_size() const { return package_size_; }
    uint64_t installed_bytes() const { return installed_bytes_; }
    int32_t system_class() const { return system_class_; }
    bool wow64() const { return wow64_; }

private:
    struct RecordValue {
        const wchar_t* name;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    std::vector<RecordValue> RecordValues() const;
    // Writes the first `count` record values, after deleting the completion values when
    // `unfinish_first`.
    int WriteRecordValues(size_t count, bool unfinish_first);
    void Trace(int line, const std::wstring& message);
    // The steps of RunInstall between the progress page and the finish page; false when one
    // failed and ended the run.
    bool RunInstallSteps();
    int RunDpinst(const wchar_t* parameters_x64, const wchar_t* parameters_x86);
    // Starts a program of an installation (see setup::StartInstalledProgram); null, traced, when
    // it is not safe to start or cannot be started.
    std::unique_ptr<platform::Process> StartProgram(const platform::LaunchRequest& request);
    // Before anything is written: an existing target folder must be one that only administrators
    // can change, and the installer's own folder inside a chosen one must be empty too.
    bool CheckTargetFolder();
    // Makes the missing levels of the target folder, each protected.
    void CreateTargetFolder();
    // Deletes an existing file at `path` so that a new one is written there; true when none is
    // left (false for a folder, or a file that cannot be deleted).
    bool RemoveBeforeWriting(const std::wstring& path);
    // Tells the debugger why the reader refused member `index` (`result` a reader code); a method
    // the reader lacks is also the run's failure.
    void TraceRefusedMember(uint32_t result, int index, const archive::ZipMemberInfo& info);
    // Writes one file-list entry and extracts the member behind it; false when either failed.
    bool ExtractMember(archive::ZipArchive* archive, int index, const std::wstring& name,
                       uint32_t attributes, platform::File& list);

    platform::Platform& platform_;
    setup::ProgressView& view_;
    const uint8_t* package_data_ = nullptr;  // the package resource, for the life of the process
    std::wstring target_folder_;             // absolute, ends in a backslash
    std::wstring log_file_;
    uint32_t package_size_ = 0;     // bytes of the package resource
    uint64_t installed_bytes_ = 0;  // the package's files, unpacked
    int32_t system_class_ = SYSTEM_UNKNOWN;
    bool wow64_ = false;
    // False when the version or the WOW64 flag could not be read: which drivers fit is unknown.
    bool system_known_ = true;
    std::atomic<bool> run_claimed_{false};
    setup::RunOutcome outcome_;
};

}  // namespace installer
