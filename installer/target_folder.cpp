#include "installer/target_folder.h"

#include <vector>

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "setup/path_safety.h"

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
    if (folder.empty() || folder == current)
        return current;
    if (!setup::IsFolderEmpty(platform, folder))
        folder += kOwnFolderName;
    return folder;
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
    if (view_.ReadFolderText(&text))
        target_folder_ = WithTrailingBackslash(text);
}

}  // namespace installer
