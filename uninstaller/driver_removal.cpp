#include <iterator>

#include "uninstaller/uninstaller.h"

namespace uninstaller {

namespace {

// INF files of each driver group, in the order they are removed.
const wchar_t* const kGeneralInfFiles[] = {
    L"android_winusb.inf", L"Kv_ADB.inf", L"Kv_cdcAcm.inf", L"Kv_dbusb.inf",
    L"Kv_Filter.inf",      L"Kv_mdm.inf", L"Kv_ser.inf",    L"Mtk_cdcAcm.inf",
    L"qcfilter.inf",       L"qcmdm.inf",  L"qcser.inf",     L"qdbusb.inf",
};
const wchar_t* const kXpInfFiles[] = {
    L"Kv_net.inf", L"Kv_Rndis.inf", L"Kv_wpdmtp.inf", L"qcnet.inf", L"Rndis.inf", L"wpdmtp.inf",
};
const wchar_t* const kWin7InfFiles[] = {L"Kv_wwan.inf", L"qcwwan.inf"};

constexpr uint32_t kDpinstWaitMs = 120000;

}  // namespace

bool CUnInstaller::IsWow64() {
    // Without IsWow64Process the system is a 32-bit one. When the call fails the installer kept
    // its flag FALSE and installed the 32-bit folders, so those are the ones to remove.
    return platform_.ProbeWow64() == platform::Wow64Probe::kWow64;
}

int CUnInstaller::IsXPSystem() {
    // The installer's classification: it installs the XP_2K group when kernel32's major version
    // is not 6 (Windows 10 and an unreadable version included), and the Win7 group when its
    // IsWow64Process probe failed or when the major version is 6.
    platform::Wow64Probe probe = platform_.ProbeWow64();
    if (probe == platform::Wow64Probe::kNoFunction || probe == platform::Wow64Probe::kCallFailed) {
        return 0;
    }
    uint32_t version = 0;
    std::wstring system_folder;
    if (platform_.GetSpecialFolder(platform::SpecialFolder::kSystem, &system_folder)) {
        if (!platform_.FileVersionMS(system_folder + L"\\kernel32.dll", &version))
            version = 0;
    }
    return (version >> 16) != 6 ? 1 : 0;
}

int CUnInstaller::UnInstallGeneralDriver() {
    return RemoveDriverGroup(L"General", kGeneralInfFiles, std::size(kGeneralInfFiles));
}

int CUnInstaller::UnInstallXPDriver() {
    return RemoveDriverGroup(L"XP_2K", kXpInfFiles, std::size(kXpInfFiles));
}

int CUnInstaller::UnInstallWin7Driver() {
    return RemoveDriverGroup(L"Win7", kWin7InfFiles, std::size(kWin7InfFiles));
}

int CUnInstaller::RemoveDriverGroup(const wchar_t* group, const wchar_t* const* inf_files,
                                    size_t count) {
    // The same program and processor folder the installer chose for this system.
    const bool wow64 = IsWow64();
    const std::wstring program = install_folder_ + (wow64 ? L"Dpinst_x64.exe" : L"Dpinst_x86.exe");
    const std::wstring folder = install_folder_ + group + (wow64 ? L"\\amd64\\" : L"\\i386\\");
    for (size_t i = 0; i < count; ++i) {
        if (!RunDpinstUninstall(program, folder + inf_files[i]))
            return 0;
    }
    return 1;
}

int CUnInstaller::RunDpinstUninstall(std::wstring program, std::wstring inf_path) {
    platform::LaunchRequest request;
    request.file = std::move(program);
    request.parameters = L" /Q /D /u \"" + inf_path + L"\"";
    request.show = platform::kSwShowNormal;
    std::unique_ptr<platform::Process> process = platform_.Launch(request);
    if (!process)
        return 0;
    // DPInst's exit code is not read; a run that outlives the wait is left running.
    process->Wait(kDpinstWaitMs);
    return 1;
}

}  // namespace uninstaller
