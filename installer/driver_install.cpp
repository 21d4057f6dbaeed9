// Classification of the running Windows, and the runs of DPInst and of the prerequisite
// installers over the extracted package.

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "platform/number_text.h"
#include "setup/program_run.h"

namespace installer {

namespace {

// PathAppendW: one backslash between the parts; fails past MAX_PATH.
bool AppendPath(std::wstring* path, const wchar_t* name) {
    if (!path->empty() && path->back() != L'\\')
        *path += L'\\';
    *path += name;
    return path->size() < setup::kMaxPath;
}

}  // namespace

uint32_t InstallSteps::GetSystemVersion() {
    std::wstring path;
    if (!platform_.GetSpecialFolder(platform::SpecialFolder::kSystem, &path))
        return 0;
    if (!AppendPath(&path, L"kernel32.dll"))
        return 0;
    uint32_t version = 0;
    if (!platform_.FileVersionMS(path, &version))
        return 0;
    return version;
}

int InstallSteps::CheckSystem() {
    uint32_t version = GetSystemVersion();
    system_class_ = SYSTEM_UNKNOWN;
    wow64_ = false;
    system_known_ = version != 0;

    switch (platform_.ProbeWow64()) {
        case platform::Wow64Probe::kNoFunction:
            // Systems before XP's second service pack: 32-bit ones.
            return 0;
        case platform::Wow64Probe::kCallFailed:
            system_known_ = false;
            return 0;
        case platform::Wow64Probe::kWow64:
            wow64_ = true;
            break;
        case platform::Wow64Probe::kNotWow64:
            break;
    }

    const uint32_t major = version >> 16;
    // Windows 10 and 11 take the drivers of the Windows 7 group, with none of the XP class's
    // prerequisites.
    if (major >= 10) {
        platform_.DebugOutput(L"SYSTEM_WIN10");
        system_class_ = SYSTEM_WIN10;
        return 1;
    }
    // An unreadable version (0) counts as the XP class too; the run installs no drivers then.
    if (major != 6) {
        platform_.DebugOutput(L"System => XP");
        system_class_ = SYSTEM_XP;
        return 1;
    }
    switch (version & 0xFFFF) {
        case 0:
            platform_.DebugOutput(L"SYSTEM_VISTA");
            system_class_ = SYSTEM_VISTA;
            break;
        case 1:
            platform_.DebugOutput(L"SYSTEM_WIN7");
            system_class_ = SYSTEM_WIN7;
            break;
        case 2:
            platform_.DebugOutput(L"SYSTEM_WIN8");
            system_class_ = SYSTEM_WIN8;
            break;
        case 3:
            platform_.DebugOutput(L"SYSTEM_WIN81");
            system_class_ = SYSTEM_WIN81;
            break;
        default:
            break;
    }
    return 1;
}

int InstallSteps::InstallMTPDriver() {
    static const wchar_t* const kPrerequisites[] = {
        L"Path\\umdf.exe",
        L"Path\\wmfdist11.exe",
        L"Path\\WindowsXP-KB959765-x86-CHS.exe",
    };
    for (const wchar_t* program : kPrerequisites) {
        platform::LaunchRequest request;
        request.file = target_folder_ + program;
        request.parameters = kPrerequisiteParameters;
        request.directory = target_folder_;
        request.show = platform::kSwHide;
        std::unique_ptr<platform::Process> process = StartProgram(request);
        if (!process) {
            outcome_.Fail(setup::FailedStep::kPrerequisites);
            return 0;
        }
        uint32_t code = 0;
        if (!setup::WaitForExitCode(*process, kInstallerProgramWaitMs, &code)) {
            Trace(__LINE__, L"系统组件安装程序未在规定时间内结束");
            outcome_.Fail(setup::FailedStep::kPrerequisites);
            continue;
        }
        // Other codes (a component already present, one that does not apply) do not stop the
        // drivers that follow; they are traced.
        if (code == setup::kExitRestartNeeded)  // a Windows installer's "restart needed"
            outcome_.RequireRestart();
        else if (code != 0)
            Trace(__LINE__, L"系统组件安装程序返回 " + platform::DecimalText(code));
    }
    return 1;
}

std::unique_ptr<platform::Process> InstallSteps::StartProgram(
    const platform::LaunchRequest& request) {
    std::wstring refused;
    std::unique_ptr<platform::Process> process =
        setup::StartInstalledProgram(platform_, request, &refused);
    if (!refused.empty())
        Trace(__LINE__, L"程序或其文件夹可被非管理员修改，不启动: " + refused);
    return process;
}

int InstallSteps::RunDpinst(const wchar_t* parameters_x64, const wchar_t* parameters_x86) {
    platform::LaunchRequest request;
    request.file = target_folder_ + (wow64_ ? setup::kDpinst64Name : setup::kDpinst32Name);
    request.parameters = wow64_ ? parameters_x64 : parameters_x86;
    request.directory = target_folder_;
    request.show = platform::kSwShowNormal;

    // /PATH is relative to the target folder.
    platform_.SetCurrentDirectory(target_folder_);
    std::unique_ptr<platform::Process> process = StartProgram(request);
    if (!process) {
        outcome_.Fail(setup::FailedStep::kDriverStart);
        return 0;
    }
    uint32_t code = 0;
    if (!setup::WaitForExitCode(*process, kInstallerProgramWaitMs, &code)) {
        // Left running: whether its drivers went in is not known.
        Trace(__LINE__, L"驱动安装程序未在规定时间内结束");
        outcome_.Fail(setup::FailedStep::kDriverTimeout);
        return 1;
    }
    if (code != 0)
        Trace(__LINE__, L"驱动安装程序返回 " + setup::HexCode(code));
    outcome_.RecordDpinstExitCode(code);
    return 1;
}

int InstallSteps::InstallGeneralDriver() {
    return RunDpinst(L" /F /LM /SW /SA /PATH General\\amd64",
                     L" /F /LM /SW /SA /PATH General\\i386");
}

int InstallSteps::InstallXPDriver() {
    return RunDpinst(L" /F /LM /SW /SA /PATH XP_2K\\amd64", L" /F /LM /SW /SA /PATH XP_2K\\i386");
}

int InstallSteps::InstallWin7Driver() {
    return RunDpinst(L" /F /LM /SW /SA /PATH Win7\\amd64", L" /F /LM /SW /SA /PATH Win7\\i386");
}

}  // namespace installer
