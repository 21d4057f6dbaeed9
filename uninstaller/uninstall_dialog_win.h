#pragma once

// The uninstaller's window: the skinned dialog with its start, progress and finish pages. It owns
// the uninstaller (install folder, steps), is its view, and starts the uninstall worker.

#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "setup/progress_dialog_win.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

class CUnInstallDlg : public setup::CProgressDialog {
public:
    explicit CUnInstallDlg(platform::Win32Platform& platform);

    void InitWindow() override;
    ui::SkinSourceKind SkinSource() const override { return ui::SKIN_ZIP_RESOURCE; }
    int SkinResourceId() const override { return kSkinResourceId; }

    void SetVersionTexts();
    virtual void OnStartUnInstall(ui::TNotificationUI& notification);
    virtual void OnComplete(ui::TNotificationUI& notification);

    const ui::NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    static const ui::NotifyMap* ClassMessageMap();

    CUnInstaller& UnInstaller() { return uninstaller_; }

protected:
    LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;

private:
    platform::Win32Platform& win32_;
    CUnInstaller uninstaller_;
};

}  // namespace uninstaller
