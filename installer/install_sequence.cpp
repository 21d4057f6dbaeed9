// The install sequence: a fixed list of steps, each announced on the debugger output. A failed
// step ends the run at the finish page; nothing done before it is undone. The outcome of the run
// (success, restart needed, or the step that failed) is shown on the finish page and becomes
// the exit code of a quiet run.

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "setup/finish_text.h"

namespace installer {

using setup::FailedStep;

InstallSteps::InstallSteps(platform::Platform& platform, setup::ProgressView& view)
    : platform_(platform), view_(view) {}

void InstallSteps::Trace(int line, const std::wstring& message) {
    platform::TraceDebugInfo(platform_, kTraceUnit, line, message);
}

bool InstallSteps::ClaimInstallRun() {
    return !run_claimed_.exchange(true);
}

void InstallSteps::RunInstall() {
    outcome_.Reset();
    view_.ResizeWindow(kInstallWindowWidth, kInstallWindowHeight);
    view_.SelectFunctionPage(kProgressPage);
    Trace(__LINE__, L"开始安装.....");
    RunInstallSteps();
    view_.ShowOutcome(setup::FinishText(outcome_, setup::RunKind::kInstall), outcome_.failed());
    view_.SelectFunctionPage(kFinishPage);
}

bool InstallSteps::RunInstallSteps() {
    // One install or uninstall at a time on the machine, for the whole run.
    if (!platform_.AcquireSetupLock()) {
        Trace(__LINE__, L"另一个安装或卸载程序正在运行");
        outcome_.Fail(FailedStep::kAlreadyRunning);
        return false;
    }

    // The old version goes first, while the target folder is still the one the dialog set:
    // its uninstaller runs with that folder as its working folder. An installation that stopped
    // half-way counts as one too.
    if (setup::ReadRecordState(platform_) != setup::RecordState::kNone) {
        Trace(__LINE__, L"已经有旧版本");
        if (!UninstallOldVersion()) {
            Trace(__LINE__, L"卸载旧版本失败!!");
            outcome_.Fail(FailedStep::kOldVersion);
            return false;
        }
    }

    Trace(__LINE__, L"获取安装路径....");
    TakeOverTargetFolder();

    Trace(__LINE__, L"释放Zip包到临时文件夹");
    if (!ReleasePackage()) {
        Trace(__LINE__, L"释放Zip包到临时文件夹失败");
        outcome_.Fail(FailedStep::kPackageRelease);
        return false;
    }

    Trace(__LINE__, L"检查安装路径！");
    if (target_folder_.empty() || !CheckTargetFolder()) {
        Trace(__LINE__, L"安装路径无效！");
        outcome_.Fail(FailedStep::kTargetFolder);
        return false;
    }
    // Recorded before anything is written, so that whatever a run that stops from here on
    // leaves can be removed.
    if (!BeginRecord()) {
        Trace(__LINE__, L"注册软件信息失败");
        outcome_.Fail(FailedStep::kRecord);
        return false;
    }
    CreateTargetFolder();  // an existing folder is the normal case

    Trace(__LINE__, L"解压zip包到目标路径！");
    if (!ExtractPackage()) {
        Trace(__LINE__, L"解压zip包到目标路径失败！");
        outcome_.Fail(FailedStep::kExtraction);
        return false;
    }

    Trace(__LINE__, L"创建快捷方式!");
    if (!CreateShortcut()) {
        Trace(__LINE__, L"创建快捷方式失败!");
        outcome_.Fail(FailedStep::kShortcut);
        return false;
    }

    // No temporary archive is written any more; the step keeps its place in the trace.
    Trace(__LINE__, L"删除临时文件!");

    platform_.DebugOutput(L"安装驱动程序!");
    // Drivers for the wrong Windows or processor would install and not work.
    if (!system_known_) {
        Trace(__LINE__, L"安装驱动程序失败!");
        outcome_.Fail(FailedStep::kSystemUnknown);
        return false;
    }
    if (!InstallGeneralDriver()) {
        Trace(__LINE__, L"安装驱动程序失败!");
        return false;  // the run recorded why
    }

    // The system-specific runs do not change the course of the run; what they report goes into
    // its outcome.
    Trace(__LINE__, L"检查是否是XP系统");
    if (system_class_ == SYSTEM_XP) {
        Trace(__LINE__, L"安装MTP驱动");
        InstallMTPDriver();
        platform_.Sleep(kBeforeXpDriversMs);
        Trace(__LINE__, L"安装XP驱动！");
        InstallXPDriver();
    } else {
        InstallWin7Driver();
        Trace(__LINE__, L"安装Win7驱动！");
    }

    // A package refused or a DPInst run that did not end: the record stays unfinished, so that
    // nothing that reads it (a deployment's detection rule, "/a") takes the drivers as installed.
    if (outcome_.failed()) {
        Trace(__LINE__, L"驱动安装失败，不写入完成信息");
        return false;
    }
    Trace(__LINE__, L"注册软件信息");
    if (!RegisterSoftware()) {
        Trace(__LINE__, L"注册软件信息失败");
        outcome_.Fail(FailedStep::kRecord);
        return false;
    }
    Trace(__LINE__, L"安装完成!");
    return true;
}

}  // namespace installer
