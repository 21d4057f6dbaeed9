#include <algorithm>
#include <memory>

#include "setup/file_list.h"
#include "setup/path_rules.h"
#include "setup/program_run.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

namespace {

// A path handed to the shell file operation fits a buffer of 262 characters with its two
// terminating zeros.
constexpr size_t kMaxShellPath = setup::kMaxPath;

constexpr uint32_t kDeleteFlags = platform::kFofSilent | platform::kFofNoConfirmation |
                                  platform::kFofAllowUndo | platform::kFofNoErrorUi;
constexpr uint32_t kCopyFlags =
    platform::kFofSilent | platform::kFofNoConfirmation | platform::kFofNoErrorUi;

// Far beyond any list the installer writes (about 20 KB for the shipped package).
constexpr uint64_t kMaxFileListBytes = 64u << 20;

// The installer's default folder, "...\\Nuvaro\\Nuvaro_Driver\\", lies in a folder of the company
// that the installer created with it: that folder, or empty for any other install folder.
std::wstring CompanyFolderOf(const std::wstring& install_folder) {
    const std::wstring tail = L"\\Nuvaro\\Nuvaro_Driver\\";
    if (install_folder.size() <= tail.size() ||
        !setup::SameFileName(install_folder.substr(install_folder.size() - tail.size()), tail)) {
        return {};
    }
    const size_t company_length = install_folder.size() - tail.size() + 8;  // with "\\Nuvaro\\"
    return install_folder.substr(0, company_length);
}

// The uninstaller itself and the DPInst programs, directly in the install folder.
bool IsNeededForARepeat(const std::wstring& folder, const std::wstring& path) {
    return path.size() > folder.size() && setup::IsNeededForRemoval(path.substr(folder.size()));
}

// Deletes the values in the opposite order of `names`; false when one is still there.
template <size_t N>
bool DeleteValuesLastFirst(platform::RegistryKey& key, const wchar_t* const (&names)[N]) {
    for (size_t i = N; i-- > 0;) {
        const long deleted = key.DeleteValue(names[i]);
        // A value that is already gone (a run that stopped half-way) counts as deleted.
        if (deleted != platform::kErrorSuccess && deleted != platform::kErrorFileNotFound)
            return false;
    }
    return true;
}

}  // namespace

int CUnInstaller::MarkRecordUnfinished() {
    std::unique_ptr<platform::RegistryKey> key;
    const long opened =
        platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kWrite, &key);
    if (opened == platform::kErrorFileNotFound)
        return 1;
    if (opened != platform::kErrorSuccess ||
        !DeleteValuesLastFirst(*key, setup::kRecordCompletionValueNames)) {
        return 0;
    }
    record_state_ = setup::RecordState::kUnfinished;
    return 1;
}

int CUnInstaller::UnRegSoftware() {
    std::unique_ptr<platform::RegistryKey> key;
    const long opened =
        platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kWrite, &key);
    if (opened == platform::kErrorFileNotFound)
        return 1;  // nothing left to delete
    if (opened != platform::kErrorSuccess ||
        !DeleteValuesLastFirst(*key, setup::kRecordCompletionValueNames) ||
        !DeleteValuesLastFirst(*key, setup::kRecordBeginValueNames)) {
        return 0;
    }
    key.reset();
    // The emptied key would stay behind in the branch of the list of installed programs.
    const long deleted = platform_.DeleteMachineKey(kRecordKey);
    return deleted == platform::kErrorSuccess || deleted == platform::kErrorFileNotFound ? 1 : 0;
}

int CUnInstaller::DelAppFile() {
    // One spelling for the folder and every listed path: an equivalent one (short names, trailing
    // dots) must neither orphan the installation nor widen what may be deleted.
    const std::wstring folder = setup::CanonicalPath(platform_, install_folder_);
    std::wstring link;
    if (!setup::IsUsableInstallFolder(folder) || setup::IsRootFolder(folder)) {
        Trace(__LINE__, L"No install folder to delete in: " + folder);
        RemoveShortcuts();
        return 0;
    }
    if (!setup::HoldFoldersOn(platform_, folder, &link) && !link.empty()) {
        Trace(__LINE__, L"Skip link: " + link);
        RemoveShortcuts();
        return 0;
    }
    // Everything else of ours goes first; what a repeated run needs stays until it is gone.
    std::vector<std::wstring> kept;
    bool clean = DeleteListedFiles(folder, &kept);
    clean = RemoveShortcuts() == 1 && clean;
    if (!clean || !MarkRecordUnfinished())
        return 0;
    clean = DeleteKeptFiles(kept, folder + kFileListName);
    clean = DeleteFolderIfEmpty(folder) && clean;
    const std::wstring company = CompanyFolderOf(folder);
    if (!company.empty() && setup::HoldFoldersOn(platform_, company, &link))
        clean = DeleteFolderIfEmpty(company) && clean;
    return clean ? 1 : 0;
}

bool CUnInstaller::DeleteFolderIfEmpty(const std::wstring& folder) {
    // Never the shell's recursive delete: what an empty folder holds cannot lead anywhere.
    if (IsFolderEmpty(folder))
        platform_.RemoveDirectory(setup::WithoutTrailingSeparator(folder));
    else if (setup::PathExists(platform_, folder))
        Trace(__LINE__, L"Folder kept, it holds files the installation did not write: " + folder);
    // Asked again: one answer that was wrong must not leave an empty folder behind unnoticed.
    return !(setup::PathExists(platform_, folder) && IsFolderEmpty(folder));
}

bool CUnInstaller::DeleteListedFiles(const std::wstring& folder, std::vector<std::wstring>* kept) {
    const std::wstring list_path = folder + kFileListName;
    std::vector<uint8_t> bytes;
    if (!ReadFileList(&bytes)) {
        // No list: nothing is known to be ours. A list that is there but cannot be read leaves
        // everything it names.
        return !setup::PathExists(platform_, list_path);
    }
    std::vector<std::wstring> ours;
    std::vector<std::wstring> folders;
    for (const std::wstring& listed : setup::ParseFileList(bytes)) {
        // Only items inside the install folder are ours to delete, whatever the list says, and
        // nothing that a link inside the folder leads to.
        if (!setup::IsPlainAbsolutePath(listed))
            continue;
        const std::wstring path = setup::CanonicalPath(platform_, listed);
        if (!setup::IsPathInsideFolder(folder, path))
            continue;
        const std::wstring item = setup::WithoutTrailingSeparator(path);
        // The folders on the way stay as they are while the item goes: none can be swapped for
        // a link between the look and the delete.
        std::wstring link;
        const std::unique_ptr<platform::FolderHold> hold =
            setup::HoldFoldersOn(platform_, item, &link);
        if (!hold) {
            if (!link.empty())
                Trace(__LINE__, L"Skip link: " + link);
            continue;  // a link on the way, or a folder that is gone and the item with it
        }
        if (setup::IsLinkItself(platform_, item)) {
            Trace(__LINE__, L"Remove link: " + item);
            RemoveLink(item);
        } else {
            if (IsNeededForARepeat(folder, path)) {
                kept->push_back(path);
                continue;
            }
            const uint32_t attributes = platform_.GetFileAttributes(item);
            const bool is_folder = attributes != platform::kInvalidAttributes &&
                                   (attributes & platform::kAttrDirectory);
            const bool listed_as_folder = path.back() == L'/' || path.back() == L'\\';
            if (is_folder || listed_as_folder) {
                // Folders go once their files have, each on its own and only when empty.
                if (is_folder)
                    folders.push_back(listed_as_folder ? path : path + L"\\");
                continue;
            }
            DeletePath(path);
        }
        ours.push_back(path);
    }
    // The deepest first: a folder's listed subfolders go before it.
    std::sort(folders.begin(), folders.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    bool folders_clean = true;
    for (const std::wstring& listed_folder : folders)
        folders_clean = DeleteFolderIfEmpty(listed_folder) && folders_clean;
    for (const std::wstring& path : ours) {
        if (setup::PathExists(platform_, path))
            return false;  // the list stays, so that a repeated run finds what is left
    }
    return folders_clean;
}

bool CUnInstaller::DeleteKeptFiles(const std::vector<std::wstring>& kept,
                                   const std::wstring& list_path) {
    for (const std::wstring& path : kept)
        DeleteHeldFile(path);
    for (const std::wstring& path : kept) {
        if (setup::PathExists(platform_, path))
            return false;
    }
    DeleteHeldFile(list_path);
    return !setup::PathExists(platform_, list_path);
}

void CUnInstaller::DeleteHeldFile(const std::wstring& path) {
    std::wstring link;
    const std::unique_ptr<platform::FolderHold> hold = setup::HoldFoldersOn(platform_, path, &link);
    if (!hold) {
        if (!link.empty())
            Trace(__LINE__, L"Skip link: " + link);
        return;
    }
    if (setup::IsLinkItself(platform_, path))
        RemoveLink(path);
    else
        DeletePath(path);
}

void CUnInstaller::RemoveLink(const std::wstring& link) {
    // The link itself, never what it points at.
    if (platform_.GetFileAttributes(link) & platform::kAttrDirectory)
        platform_.RemoveDirectory(link);
    else
        platform_.DeleteFile(link);
}

bool CUnInstaller::ReadFileList(std::vector<uint8_t>* bytes) {
    bytes->clear();
    std::unique_ptr<platform::File> file =
        platform_.OpenFile(install_folder_ + kFileListName, platform::FileAccess::kRead,
                           platform::kShareRead, platform::FileDisposition::kOpenExisting, 0);
    if (!file)
        return false;
    uint64_t size = 0;
    if (!file->Size(&size) || size > kMaxFileListBytes)
        return false;
    bytes->resize(static_cast<size_t>(size));
    uint32_t read = 0;
    if (size != 0 && !file->Read(bytes->data(), static_cast<uint32_t>(size), &read)) {
        bytes->clear();
        return false;
    }
    bytes->resize(read);
    return true;
}

int CUnInstaller::DeletePath(const std::wstring& path) {
    std::wstring target = path;
    if (!target.empty() && (target.back() == L'/' || target.back() == L'\\'))
        target.pop_back();
    // A path that does not fit the shell's buffer is left alone rather than cut to another one.
    if (target.empty() || target.size() > kMaxShellPath)
        return 0;
    return platform_.ShellFileOperation(platform::ShellOperation::kDelete, target, L"",
                                        kDeleteFlags) == 0
               ? 1
               : 0;
}

int CUnInstaller::IsFolderEmpty(const std::wstring& folder) {
    return setup::IsFolderEmpty(platform_, folder) ? 1 : 0;
}

int CUnInstaller::RemoveShortcuts() {
    // Every user's Start menu, where the installer puts it, and the user's own, where earlier
    // versions did.
    bool clean = true;
    for (const platform::SpecialFolder programs_folder :
         {platform::SpecialFolder::kCommonPrograms, platform::SpecialFolder::kPrograms}) {
        std::wstring programs;
        // Without the Programs folder the names below would point at the current drive's root.
        if (platform_.GetSpecialFolder(programs_folder, &programs) && !programs.empty())
            clean = RemoveShortcutBelow(programs) && clean;
    }
    return clean ? 1 : 0;
}

bool CUnInstaller::RemoveShortcutBelow(const std::wstring& programs) {
    // The shortcut's folder, and the company folder above it.
    const std::wstring shortcut_folder = programs + setup::kShortcutFolderBelowPrograms;
    const std::wstring nuvaro = shortcut_folder.substr(0, shortcut_folder.size() - 1);
    const std::wstring company = nuvaro.substr(0, nuvaro.rfind(L'\\') + 1);
    const std::wstring shortcut = shortcut_folder + setup::kShortcutName;
    {
        // Only a plain file reached through no link: what a link planted in the user's own
        // Start menu leads to is not ours to delete.
        std::wstring link;
        const std::unique_ptr<platform::FolderHold> hold =
            setup::HoldFoldersOn(platform_, shortcut, &link);
        if (hold && setup::IsLinkItself(platform_, shortcut))
            link = shortcut;
        if (!link.empty()) {
            Trace(__LINE__, L"Skip link: " + link);
            return true;
        }
        if (hold)
            DeletePath(shortcut);
    }
    bool clean = !setup::PathExists(platform_, shortcut);
    clean = DeleteFolderIfEmpty(shortcut_folder) && clean;
    clean = DeleteFolderIfEmpty(company) && clean;
    return clean;
}

unsigned CUnInstaller::RunDialogCopy(const std::wstring& program, const std::wstring& parameters) {
    platform::LaunchRequest request;
    request.file = program;
    request.parameters = L"/u" + parameters;
    request.show = platform::kSwShowNormal;
    std::unique_ptr<platform::Process> process;
    {
        // Open without delete or write sharing, its folders held, until it has started: neither
        // the copy nor its folder can be swapped between the copying and the start.
        const std::unique_ptr<platform::File> held_copy =
            platform_.OpenFile(program, platform::FileAccess::kRead, platform::kShareRead,
                               platform::FileDisposition::kOpenExisting, 0);
        std::wstring refused;
        if (held_copy)
            process = setup::StartInstalledProgram(platform_, request, &refused);
        if (!refused.empty())
            Trace(__LINE__, L"Not started, others may change it: " + refused);
    }
    uint32_t code = 0;
    // The dialog takes as long as its user: no time limit.
    if (!process || !setup::WaitForExitCode(*process, platform::kWaitForever, &code)) {
        Trace(__LINE__, L"RelaunchFromTemp Fail");
        return setup::kExitFailed;
    }
    return code;
}

unsigned CUnInstaller::RelaunchFromTemp(const std::wstring& parameters) {
    const std::wstring folder = GetUnInstallPath();
    std::wstring copy;
    if (folder.empty() || !CopyToTemp(folder + kUninstallerName, &copy)) {
        Trace(__LINE__, L"CopyToTemp Fail");
        return setup::kExitFailed;
    }
    const unsigned code = RunDialogCopy(copy, parameters);
    // The copy has ended: its private folder goes with it, or when Windows next starts where
    // something still holds the copy. The copy keeps the installed file's read-only attribute,
    // which a deletion does not override.
    const std::wstring copy_folder = copy.substr(0, copy.rfind(L'\\') + 1);
    platform_.SetFileAttributes(copy, platform::kAttrNormal);
    if (!platform_.DeleteFile(copy))
        platform_.DeleteAtRestart(copy);
    if (!platform_.RemoveDirectory(copy_folder))
        platform_.DeleteAtRestart(copy_folder);
    return code;
}

int CUnInstaller::CopyToTemp(const std::wstring& source, std::wstring* copy) {
    // Not the user's temp folder: its name, and where TEMP points, are the user's to change, so
    // that a folder made there could be swapped between the copying and the elevated start.
    // The Windows temp folder lets users add things but not rename or remove what others made;
    // the private folder inside it only administrators can open.
    std::wstring windows;
    std::wstring link;
    if (source.empty() || source.size() > kMaxShellPath ||
        !platform_.GetSpecialFolder(platform::SpecialFolder::kWindows, &windows)) {
        return 0;
    }
    const std::wstring parent = windows + L"\\Temp\\";
    // What is copied is started elevated: it must be what only administrators could have put.
    std::wstring unsafe;
    if (!setup::IsSafeToStart(platform_, source, &unsafe)) {
        Trace(__LINE__, L"Not started, others may change it: " + unsafe);
        return 0;
    }
    std::wstring folder;
    {
        const std::unique_ptr<platform::FolderHold> hold =
            setup::HoldFoldersOn(platform_, parent, &link);
        if (!hold || !platform_.CreatePrivateFolder(parent, &folder))
            return 0;
    }
    const std::wstring destination = folder + kUninstallerName;
    // Paths that do not fit the shell's buffers are not cut to other paths.
    if (destination.size() > kMaxShellPath ||
        platform_.ShellFileOperation(platform::ShellOperation::kCopy, source, destination,
                                     kCopyFlags) != 0) {
        platform_.RemoveDirectory(folder);
        return 0;
    }
    *copy = destination;
    return 1;
}

}  // namespace uninstaller
