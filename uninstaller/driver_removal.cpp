#include <iterator>

#include "setup/path_rules.h"
#include "setup/program_run.h"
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

bool CUnInstaller::ProbeWow64(bool* wow64) {
    // Without IsWow64Process the system is a 32-bit one; when the call fails nothing tells which
    // processor folder the installer used.
    switch (platform_.ProbeWow64()) {
        case platform::Wow64Probe::kNoFunction:
        case platform::Wow64Probe::kNotWow64:
            *wow64 = false;
            return true;
        case platform::Wow64Probe::kWow64:
            *wow64 = true;
            return true;
        case platform::Wow64Probe::kCallFailed:
            break;
    }
    return false;
}

CUnInstaller::SystemGroup CUnInstaller::SystemSpecificGroup() {
    // The installer's classification: the XP_2K group for kernel32 major versions below 10 other
    // than 6, the Win7 group for 6 and for 10 and later, and also when IsWow64Process is missing.
    switch (platform_.ProbeWow64()) {
        case platform::Wow64Probe::kCallFailed:
            return SystemGroup::kUnknown;
        case platform::Wow64Probe::kNoFunction:
            return SystemGroup::kWin7;
        case platform::Wow64Probe::kNotWow64:
        case platform::Wow64Probe::kWow64:
            break;
    }
    uint32_t version = 0;
    std::wstring system_folder;
    if (!platform_.GetSpecialFolder(platform::SpecialFolder::kSystem, &system_folder) ||
        !platform_.FileVersionMS(system_folder + L"\\kernel32.dll", &version) || version == 0) {
        return SystemGroup::kUnknown;
    }
    const uint32_t major = version >> 16;
    return major != 6 && major < 10 ? SystemGroup::kXp : SystemGroup::kWin7;
}

int CUnInstaller::IsXPSystem() {
    return SystemSpecificGroup() == SystemGroup::kXp ? 1 : 0;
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
    bool wow64 = false;
    if (!ProbeWow64(&wow64)) {
        outcome_.Fail(setup::FailedStep::kSystemUnknown);
        return 0;
    }
    const std::wstring program =
        install_folder_ + (wow64 ? setup::kDpinst64Name : setup::kDpinst32Name);
    const std::wstring folder = install_folder_ + group + (wow64 ? L"\\amd64\\" : L"\\i386\\");
    // INF files reached through a link could name any driver package of the system: the
    // folders on the way stay held while DPInst reads them. DPInst itself is looked at, and its
    // folders held, when it is started.
    std::wstring link;
    const std::unique_ptr<platform::FolderHold> inf_hold =
        setup::HoldFoldersOn(platform_, folder, &link);
    if (!inf_hold && !link.empty()) {
        Trace(__LINE__, L"Skip link: " + link);
        outcome_.Fail(setup::FailedStep::kDriverStart);
        return 0;
    }
    // An installation that stopped before its drivers were written put none into the store.
    const bool unfinished = record_state_ == setup::RecordState::kUnfinished;
    if (unfinished && !setup::PathExists(platform_, program)) {
        Trace(__LINE__, L"No DPInst: " + program);
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        if (unfinished && !setup::PathExists(platform_, folder + inf_files[i]))
            continue;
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
    std::wstring refused;
    std::unique_ptr<platform::Process> process =
        setup::StartInstalledProgram(platform_, request, &refused);
    if (!refused.empty())
        Trace(__LINE__, L"Not started, others may change it: " + refused);
    if (!process) {
        outcome_.Fail(setup::FailedStep::kDriverStart);
        return 0;
    }
    uint32_t code = 0;
    if (!setup::WaitForExitCode(*process, kDpinstWaitMs, &code)) {
        // Left running: whether the package went is not known.
        Trace(__LINE__, L"DPInst did not end in time");
        outcome_.Fail(setup::FailedStep::kDriverTimeout);
        return 1;
    }
    if (code != 0)
        Trace(__LINE__, L"DPInst exit code " + setup::HexCode(code));
    outcome_.RecordDpinstExitCode(code);
    return 1;
}

}  // namespace uninstaller
