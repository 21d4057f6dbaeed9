#include <memory>

#include "platform/registry_read.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

const wchar_t kRecordKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvaro_Driver";
const wchar_t kFileListName[] = L"SeupFileList.Data";
const wchar_t kProgramFileName[] = L"UnInstall.exe";

namespace {

CNoPages g_no_pages;

// Buffers the record values are read into.
constexpr uint32_t kVersionBufferBytes = 64;
constexpr size_t kUninstallStringUnits = 260;

}  // namespace

CUnInstaller::CUnInstaller(platform::Platform& platform, IUnInstallPages* pages)
    : platform_(platform), pages_(pages ? pages : &g_no_pages) {}

void CUnInstaller::SetPages(IUnInstallPages* pages) {
    pages_ = pages ? pages : &g_no_pages;
}

void CUnInstaller::Trace(int line, const std::wstring& text) {
    platform::TraceDebugInfo(platform_, "UnInstallDlg", line, text);
}

void CUnInstaller::RunUnInstall() {
    Trace(__LINE__, L"GetInstallVersion");
    pages_->ShowPage(kProgressPage);
    if (GetInstalledVersion() != 0) {
        Trace(__LINE__, L"UnInstall");
        RunUnInstallSteps();
        Trace(__LINE__, L"UnInstall OK");
    } else {
        Trace(__LINE__, L"GetInstallVersion Fail");
    }
    pages_->ShowPage(kFinishPage);
}

int CUnInstaller::RunUnInstallSteps() {
    Trace(__LINE__, L"GetUnInstallPath");
    install_folder_ = GetUnInstallPath();
    Trace(__LINE__, install_folder_);
    if (install_folder_.empty())
        return 0;

    Trace(__LINE__, L"UnRegSoftware");
    if (!UnRegSoftware())
        return 0;

    Trace(__LINE__, L"DrvUnInstall");
    if (!UnInstallGeneralDriver())
        return 0;

    Trace(__LINE__, L"IsXPSystem");
    if (IsXPSystem()) {
        Trace(__LINE__, L"UnInstallXPDirver");
        UnInstallXPDriver();
    } else {
        Trace(__LINE__, L"UnInstall Win7 Dirver");
        UnInstallWin7Driver();
    }

    Trace(__LINE__, L"DelAppFile");
    if (!DelAppFile()) {
        Trace(__LINE__, L"DelAppFile Fail");
        return 0;
    }
    Trace(__LINE__, L"OK");
    return 1;
}

uint32_t CUnInstaller::GetInstalledVersion() {
    return platform::ReadMachineDword(platform_, kRecordKey, L"Version", kVersionBufferBytes);
}

std::wstring CUnInstaller::GetUnInstallPath() {
    std::wstring text = platform::ReadMachineString(platform_, kRecordKey, L"UninstallString",
                                                    kUninstallStringUnits);
    size_t backslash = text.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    text.resize(backslash + 1);
    return text;
}

}  // namespace uninstaller
