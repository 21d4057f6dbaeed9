/*
 * Derives and checks the install folder kept in target_folder_: the default lies below Program
 * Files, a chosen folder that holds anything or is not admin-only gets the installer's own
 * subfolder, and the check refuses an existing folder that others may change.
 */
#include "installer/target_folder.h"

#include <vector>

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "platform/folder_levels.h"
#include "setup/path_rules.h"

namespace installer {

std::wstring WithTrailingBackslash(std::wstring path) {
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

std::wstring DefaultTargetFolder(platform::Platform& platform) {
    std::wstring program_files;
    if (!platform.GetSpecialFolder(platform::SpecialFolder::kProgramFiles, &program_files) ||
        program_files.empty()) {
        return {};
    }
    return program_files + kDefaultFolderBelowProgramFiles;
}

std::wstring ChooseTargetFolder(platform::Platform& platform, const std::wstring& current,
                                const std::wstring& chosen) {
    std::wstring folder = WithTrailingBackslash(chosen);
    // An empty choice means the chooser was cancelled and WithTrailingBackslash leaves it empty;
    // choosing the current folder again changes nothing, so ApplyChosenFolder reports false in
    // both cases.
    if (folder.empty() || folder == current)
        return current;
    // A folder that holds anything, or that others may change, gets the installer's own folder
    // inside, made for it with permissions only administrators can change.
    if (!setup::IsFolderEmpty(platform, folder) ||
        (setup::PathExists(platform, folder) && !platform.IsAdminOnly(folder)))
        folder += kOwnFolderName;
    return folder;
}

bool InstallSteps::CheckTargetFolder() {
    if (!setup::PathExists(platform_, target_folder_))
        return true;  // not there: made protected
    // Whatever others may change in there could be started elevated later, or carry writes
    // elsewhere.
    if (!platform_.IsAdminOnly(setup::WithoutTrailingSeparator(target_folder_))) {
        Trace(__LINE__, L"安装路径可被非管理员修改: " + target_folder_);
        return false;
    }
    const std::wstring own = kOwnFolderName;
    // The own folder is recognised by its name at the end of the target, with something before it,
    // unless the target is exactly the default folder; one appended to a chosen folder must be
    // empty, since it exists to keep the installation apart from other files.
    const bool own_folder_in_chosen_one =
        target_folder_ != DefaultTargetFolder(platform_) && target_folder_.size() > own.size() &&
        target_folder_.compare(target_folder_.size() - own.size(), own.size(), own) == 0;
    if (own_folder_in_chosen_one && !setup::IsFolderEmpty(platform_, target_folder_)) {
        Trace(__LINE__, L"安装路径不是空文件夹: " + target_folder_);
        return false;
    }
    return true;
}

void InstallSteps::CreateTargetFolder() {
    // Only missing levels are made, each one protected; levels that already exist are left with
    // the permissions they have.
    for (const std::wstring& level : platform::FolderLevels(target_folder_)) {
        if (platform_.GetFileAttributes(level) == platform::kInvalidAttributes)
            platform_.CreateProtectedFolder(level);
    }
}

const std::wstring& InstallSteps::SetDefaultTargetFolder() {
    target_folder_ = DefaultTargetFolder(platform_);
    return target_folder_;
}

bool InstallSteps::ApplyChosenFolder(const std::wstring& chosen) {
    std::wstring folder = ChooseTargetFolder(platform_, target_folder_, chosen);
    if (folder == target_folder_)
        return false;
    target_folder_ = folder;
    return true;
}

void InstallSteps::TakeOverTargetFolder() {
    std::wstring text;
    // Without a folder control the target folder stays as set before; otherwise the typed text
    // replaces it as it stands, without the own-folder rule of ChooseTargetFolder.
    if (view_.ReadFolderText(&text))
        target_folder_ = WithTrailingBackslash(text);
}

}  // namespace installer
