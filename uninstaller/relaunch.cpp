#include "uninstaller/uninstaller.h"

namespace uninstaller {

namespace {

constexpr size_t kMaxShellPath = 260;
constexpr uint32_t kCopyFlags =
    platform::kFofSilent | platform::kFofNoConfirmation | platform::kFofNoErrorUi;

}  // namespace

int CUnInstaller::RelaunchFromTemp() {
    const std::wstring folder = GetUnInstallPath();
    if (folder.empty()) {
        // Nothing to copy from: this program opens its own dialog, which then finds no record.
        platform_.ShellExecute(L"open", platform_.ModuleFileName(), L"/u", L"",
                               platform::kSwShowNormal);
        return 0;
    }
    if (!CopyToTemp(folder + kProgramFileName))
        return 0;
    platform_.ShellExecute(L"open", platform_.TempPath() + kProgramFileName, L"/u", L"",
                           platform::kSwShowNormal);
    platform_.ExitProcess(0);
    return 0;  // not reached
}

int CUnInstaller::CopyToTemp(const std::wstring& source) {
    const std::wstring destination = platform_.TempPath() + kProgramFileName;
    // Paths that do not fit the shell's buffers are not cut to other paths.
    if (source.empty() || source.size() > kMaxShellPath || destination.size() > kMaxShellPath) {
        return 0;
    }
    return platform_.ShellFileOperation(platform::ShellOperation::kCopy, source, destination,
                                        kCopyFlags) == 0
               ? 1
               : 0;
}

}  // namespace uninstaller
