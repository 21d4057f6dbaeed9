#pragma once

// The installer's window: the skinned dialog with its setup, progress and finish pages. It owns
// the install state (InstallSteps), is its view, and starts the install worker from "Setup".

#include <string>

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "platform/platform.h"
#include "platform/win32_api.h"
#include "setup/progress_dialog_win.h"

namespace installer {

class COrbelInstallDlg : public setup::CProgressDialog {
public:
    explicit COrbelInstallDlg(platform::Platform& platform);

    void InitWindow() override;
    ui::SkinSourceKind SkinSource() const override { return ui::SKIN_ZIP_RESOURCE; }
    int SkinResourceId() const override { return kSkinResourceId; }

    virtual void OnShowAgreement(ui::TNotificationUI& notification);
    virtual void OnShowSetupConfig(ui::TNotificationUI& notification);
    virtual void OnStartInstall(ui::TNotificationUI& notification);
    virtual void OnCheckAgreement(ui::TNotificationUI& notification);
    virtual void OnSelectInstallPath(ui::TNotificationUI& notification);
    virtual void OnComplete(ui::TNotificationUI& notification);

    const ui::NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    static const ui::NotifyMap* ClassMessageMap();

    InstallSteps& Steps() { return steps_; }

private:
    void ShowFolder(const std::wstring& folder);

    platform::Platform& platform_;
    InstallSteps steps_;
    bool install_started_ = false;
};

}  // namespace installer
