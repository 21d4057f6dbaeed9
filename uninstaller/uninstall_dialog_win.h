#pragma once

// The uninstaller's window: the skinned dialog with its start, progress and finish pages. It is
// the uninstaller (install folder, steps) and the pages the uninstall worker switches; the
// worker's page requests are carried out on the window's thread.

#include <atomic>
#include <cstdint>

#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "ui/wnd_shadow_win.h"
#include "ui/xml_wnd_win.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

class CUnInstallDlg : public ui::CXMLWnd, public CUnInstaller, public IUnInstallPages {
public:
    explicit CUnInstallDlg(platform::Win32Platform& platform);
    ~CUnInstallDlg() override;

    LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void InitWindow() override;
    ui::SkinSourceKind SkinSource() const override { return ui::SKIN_ZIP_RESOURCE; }
    int SkinResourceId() const override { return 102; }

    void SetVersionTexts();
    virtual void OnStartUnInstall(ui::TNotificationUI& notification);
    virtual void OnComplete(ui::TNotificationUI& notification);

    const ui::NotifyMap* MessageMap() const override { return ClassMessageMap(); }
    static const ui::NotifyMap* ClassMessageMap();

    // True while the uninstall worker has not ended.
    bool IsUnInstallRunning() const;

    // IUnInstallPages: from the worker; has taken effect when it returns, nothing once the
    // window is gone.
    void ShowPage(int page) override;

protected:
    LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) override;

private:
    template <class Control>
    Control* FindControl(const wchar_t* name, const wchar_t* interface_name);
    void OnProgressTick();

    int32_t progress_ticks_ = 0;
    ui::CWndShadow shadow_;
    platform::Win32Platform& win32_;
    HANDLE worker_ = nullptr;
    // The window while it exists; read by the worker, so kept apart from the base's handle.
    std::atomic<HWND> window_{nullptr};
};

}  // namespace uninstaller
