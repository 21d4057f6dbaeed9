// The install record in the list of installed programs, the removal of an earlier installation
// through its own uninstaller, and the Start-menu shortcut to the uninstaller.

#include <iterator>
#include <memory>
#include <vector>

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "platform/number_text.h"
#include "setup/path_rules.h"
#include "setup/program_run.h"
#include "setup/registry_read.h"

namespace installer {

namespace {

// REG_SZ data: UTF-16LE with its terminating NUL counted in the size.
std::vector<uint8_t> StringValue(const std::wstring& text) {
    return platform::ToUtf16LeWithTerminator(text);
}

std::vector<uint8_t> DwordValue(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

}  // namespace

uint32_t InstallSteps::GetInstalledVersion() {
    return setup::ReadInstalledVersion(platform_);
}

std::wstring InstallSteps::GetUninstallString() {
    return setup::ReadUninstallString(platform_);
}

int InstallSteps::UninstallOldVersion() {
    std::wstring uninstaller = GetUninstallString();
    // A record whose uninstaller is gone (the user deleted the folder, or an installation that
    // stopped before it was written) would otherwise block every later installation; there is
    // nothing left to run, and the installation writes a fresh record.
    if (uninstaller.empty() ||
        platform_.GetFileAttributes(uninstaller) == platform::kInvalidAttributes) {
        Trace(__LINE__, L"旧版本的卸载程序不存在，跳过卸载");
        return 1;
    }

    // A folder is no program; handed to the shell it would open a window.
    if (platform_.GetFileAttributes(uninstaller) & platform::kAttrDirectory)
        return 0;

    platform::LaunchRequest request;
    request.file = uninstaller;
    request.parameters = kQuietUninstallParameters;
    // Only uninstallers that record a quiet command line know "/log"; earlier ones would take
    // any other tail for their dialog.
    if (!log_file_.empty() &&
        !setup::ReadMachineString(platform_, kRecordKey, L"QuietUninstallString", setup::kMaxPath)
             .empty()) {
        request.parameters += L" /log \"" + log_file_ + L"\"";
    }
    // In the target folder while there is one; CreateProcessW refuses a working folder that is
    // not there (a first installation into a new folder over an old one elsewhere).
    const uint32_t target_attributes = platform_.GetFileAttributes(target_folder_);
    if (target_attributes != platform::kInvalidAttributes &&
        (target_attributes & platform::kAttrDirectory)) {
        request.directory = target_folder_;
    }
    request.show = platform::kSwHide;
    std::unique_ptr<platform::Process> process = StartProgram(request);
    if (!process)
        return 0;
    // Waited for to its end, however long its DPInst runs take: nothing of this installation
    // may run beside it. Anything but success (or success that needs a restart) ends the run
    // before the old record, file list or folder change, so that the old uninstaller, or a
    // later installation, can still finish the removal.
    uint32_t code = 0;
    if (!setup::WaitForExitCode(*process, platform::kWaitForever, &code)) {
        Trace(__LINE__, L"旧版本卸载程序未在规定时间内结束");
        return 0;
    }
    if (code == setup::kExitRestartNeeded) {
        outcome_.RequireRestart();
    } else if (code != 0) {
        Trace(__LINE__, L"旧版本卸载程序返回 " + platform::DecimalText(code));
        if (code == setup::kExitAlreadyRunning)
            outcome_.Fail(setup::FailedStep::kAlreadyRunning);
        return 0;
    }
    platform_.Sleep(kAfterOldUninstallerMs);
    return 1;
}

std::vector<InstallSteps::RecordValue> InstallSteps::RecordValues() const {
    // In the order of setup::kRecordBeginValueNames, then of kRecordCompletionValueNames.
    const std::wstring uninstaller = L"\"" + target_folder_ + kRecordUninstallerName + L"\"";
    const platform::LocalTime now = platform_.Now();
    const uint32_t date = now.year * 10000u + now.month * 100u + now.day;
    return {
        {L"UninstallString", platform::kRegSz, StringValue(uninstaller)},
        {L"QuietUninstallString", platform::kRegSz, StringValue(uninstaller + L" /q")},
        {L"DisplayName", platform::kRegSz, StringValue(kProductName)},
        {L"DisplayIcon", platform::kRegSz,
         StringValue(L"\"" + target_folder_ + setup::kUninstallerName + L"\",0")},
        {L"Publisher", platform::kRegSz, StringValue(kPublisher)},
        {L"InstallLocation", platform::kRegSz, StringValue(target_folder_)},
        {L"NoModify", platform::kRegDword, DwordValue(1)},
        {L"NoRepair", platform::kRegDword, DwordValue(1)},
        {L"EstimatedSize", platform::kRegDword,
         DwordValue(static_cast<uint32_t>((installed_bytes_ + 1023) / 1024))},
        {L"InstallDate", platform::kRegSz, StringValue(platform::DecimalText(date))},
        {L"DisplayVersion", platform::kRegSz, StringValue(kVersionText)},
        {L"Version", platform::kRegDword, DwordValue(kRecordVersion)},
    };
}

int InstallSteps::WriteRecordValues(size_t count, bool unfinish_first) {
    std::unique_ptr<platform::RegistryKey> key;
    long result = platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kReadWrite, &key);
    if (result == platform::kErrorFileNotFound) {
        platform_.CreateMachineKey(kRecordKey);
        result = platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kReadWrite, &key);
    }
    if (result != platform::kErrorSuccess || !key)
        return 0;
    if (unfinish_first) {
        // A complete record left by an earlier installation whose uninstaller was gone must not
        // make this one look finished before it is.
        for (const wchar_t* name : setup::kRecordCompletionValueNames) {
            std::vector<uint8_t> data;
            uint32_t type = 0;
            if (key->QueryValue(name, 0, &data, &type) == platform::kErrorFileNotFound)
                continue;
            if (key->DeleteValue(name) != platform::kErrorSuccess)
                return 0;
        }
    }
    const std::vector<RecordValue> values = RecordValues();
    for (size_t i = 0; i < count && i < values.size(); ++i) {
        if (key->SetValue(values[i].name, values[i].type, values[i].data) !=
            platform::kErrorSuccess)
            return 0;
    }
    return 1;
}

int InstallSteps::BeginRecord() {
    return WriteRecordValues(std::size(setup::kRecordBeginValueNames), true);
}

int InstallSteps::RegisterSoftware() {
    return WriteRecordValues(
        std::size(setup::kRecordBeginValueNames) + std::size(setup::kRecordCompletionValueNames),
        false);
}

int InstallSteps::CreateShortcut() {
    // A missing shortcut does not stop the installation: the uninstaller stays reachable from
    // the list of installed programs.
    // Every user's Start menu, which only administrators can change: the user's own lies in
    // their profile (and where it lies, in their registry), where a planted link would carry
    // this elevated write anywhere.
    std::wstring programs;
    if (!platform_.GetSpecialFolder(platform::SpecialFolder::kCommonPrograms, &programs) ||
        programs.empty()) {
        return 1;  // no Programs folder: no shortcut rather than one below the drive's root
    }
    std::wstring folder = programs + kShortcutFolderBelowPrograms;
    const std::wstring shortcut = folder + kShortcutName;
    // Looked at before the folders are made, and held while the shortcut is written.
    std::wstring link;
    std::unique_ptr<platform::FolderHold> hold = setup::HoldFoldersOn(platform_, folder, &link);
    if (!hold && link.empty()) {
        platform_.CreateDirectoryTree(folder);
        hold = setup::HoldFoldersOn(platform_, folder, &link);
    }
    if (!hold || !RemoveBeforeWriting(shortcut)) {
        Trace(__LINE__, L"快捷方式路径经过链接: " + (link.empty() ? shortcut : link));
        return 1;
    }
    CreateShellLink(target_folder_ + setup::kUninstallerName, shortcut);
    return 1;
}

int InstallSteps::CreateShellLink(const std::wstring& target, const std::wstring& link) {
    if (!platform_.CreateShellLink(target, link))
        return 0;
    platform_.NotifyItemCreated();
    return 1;
}

}  // namespace installer
