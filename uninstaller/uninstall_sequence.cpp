#include <memory>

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
    std::unique_ptr<platform::RegistryKey> key;
    if (platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kRead, &key) !=
        platform::kErrorSuccess) {
        return 0;
    }
    std::vector<uint8_t> data;
    uint32_t type = 0;
    if (key->QueryValue(L"Version", kVersionBufferBytes, &data, &type) != platform::kErrorSuccess) {
        return 0;
    }
    // The buffer the value lands in is zero-filled, so a shorter value reads with zero bytes.
    uint32_t version = 0;
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        version |= uint32_t{data[i]} << (8 * i);
    return version;
}

std::wstring CUnInstaller::GetUnInstallPath() {
    std::unique_ptr<platform::RegistryKey> key;
    if (platform_.OpenMachineKey(kRecordKey, platform::RegistryAccess::kRead, &key) !=
        platform::kErrorSuccess) {
        return {};
    }
    std::vector<uint8_t> data;
    uint32_t type = 0;
    if (key->QueryValue(L"UninstallString", kUninstallStringUnits * 2, &data, &type) !=
        platform::kErrorSuccess) {
        return {};
    }
    size_t units = data.size() / 2;
    size_t length = 0;
    while (length < units && (data[2 * length] != 0 || data[2 * length + 1] != 0))
        ++length;
    // A value that fills the whole buffer without a terminator is as long as one that does not
    // fit.
    if (length == kUninstallStringUnits)
        return {};
    std::wstring text = platform::FromUtf16Le(data.data(), length);
    size_t backslash = text.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    text.resize(backslash + 1);
    return text;
}

}  // namespace uninstaller
