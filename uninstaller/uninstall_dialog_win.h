#pragma once

// The uninstaller's window: the skinned dialog with its start, progress and finish pages. It is
// the uninstaller (install folder, steps) and the pages the uninstall worker switches; the
// worker's page requests are carried out on the window's thread.

#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "setup/progress_dialog_win.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

class CUnInstallDlg : public setup::CProgressDialog, public CUnInstaller, public IUnInstallPages {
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

    // IUnInstallPages: from the worker; has taken effect when it returns, nothing once the
    // window is gone.
    void ShowPage(int page) override;
    void ShowOutcome(const std::wstring& text, bool failed) override;

protected:
    LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;

private:
    platform::Win32Platform& win32_;
};

}  // namespace uninstaller
