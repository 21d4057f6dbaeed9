#pragma once

// The installer's window: the skinned dialog with its setup, progress and finish pages. It holds
// the install state (InstallSteps), starts the install worker from "Setup", and carries out on
// its own thread what the worker asks of the window.

#include <string>

#include "installer/install_names.h"
#include "installer/install_steps.h"
#include "installer/install_view.h"
#include "platform/platform.h"
#include "platform/win32_api.h"
#include "setup/progress_dialog_win.h"

namespace installer {

class COrbelInstallDlg : public setup::CProgressDialog, public InstallView {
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

    // InstallView: called by the sequence on whichever thread runs it; each request is carried
    // out on the window's thread and has taken effect when the call returns. Once the window is
    // gone the requests do nothing.
    void ResizeWindow(int width, int height) override;
    void SelectFunctionPage(int page) override;
    bool ReadFolderText(std::wstring* text) override;
    void ShowOutcome(const std::wstring& text, bool failed) override;

private:
    // Width x height (layout lengths, scaled to the window's DPI) at the current top-left
    // corner, repainted; on the window's thread.
    void MoveToSize(int width, int height);
    void ShowFolder(const std::wstring& folder);

    platform::Platform& platform_;
    InstallSteps steps_;
    bool install_started_ = false;
};

}  // namespace installer
