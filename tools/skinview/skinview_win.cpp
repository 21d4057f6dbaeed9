// skinview: shows one of the two dialogs' skins in a window of the framework, on a chosen page,
// for screenshots and for trying out skins.
//
//   skinview.exe installer|uninstaller|nolayout [PAGE [PROGRESS]]
//
// PAGE selects the page of "FunctionTab" (0 start, 1 progress, 2 finished); PROGRESS sets the
// value of "InstallProgress". The exit code is the window's modal result (Escape and the close
// button give 1); "nolayout" opens an archive without a layout, which ends with exit code 1.

#include <cwchar>
#include <string>

#include "platform/win32_platform.h"
#include "ui/controls/layouts.h"
#include "ui/controls/progress.h"
#include "ui/dialog/xml_wnd_win.h"
#include "ui/markup/skin_files.h"
#include "ui/paint/wnd_shadow_win.h"

namespace {

// Resource numbers of the packed skins.
constexpr int kInstallerSkin = 109;
constexpr int kUninstallerSkin = 102;
constexpr int kSkinWithoutLayout = 110;

class SkinPreview : public ui::CXMLWnd {
public:
    SkinPreview(std::wstring layout, int resource_id, int page, int progress)
        : CXMLWnd(std::move(layout)), resource_id_(resource_id), page_(page), progress_(progress) {}

    ui::SkinSourceKind SkinSource() const override { return ui::SKIN_ZIP_RESOURCE; }
    int SkinResourceId() const override { return resource_id_; }

    void InitWindow() override {
        CenterOnOwner();
        shadow_.Attach(GetHWND());
        shadow_.SetShadowSize(4);
        shadow_.SetShadowOffset(0, 0);
        if (auto* tab = FindControl<ui::CTabLayoutUI>(L"FunctionTab"))
            tab->ShowPage(page_);
        if (auto* progress = FindControl<ui::CProgressUI>(L"InstallProgress"))
            progress->SetProgress(progress_);
    }

private:
    int resource_id_;
    int page_;
    int progress_;
    ui::CWndShadow shadow_;
};

int Number(int argc, wchar_t** argv, int index) {
    return index < argc ? static_cast<int>(std::wcstol(argv[index], nullptr, 10)) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    ui::SetSkinPlatform(win32);

    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const std::wstring which = argc > 1 ? argv[1] : L"installer";
    const int page = Number(argc, argv, 2);
    const int progress = Number(argc, argv, 3);
    ::LocalFree(argv);

    std::wstring layout = L"Orbel\\OrbelInstallDlg.xml";
    int resource_id = kInstallerSkin;
    if (which == L"uninstaller") {
        layout = L"OrbelUnInstall\\UnInstallDlg.xml";
        resource_id = kUninstallerSkin;
    } else if (which == L"nolayout") {
        resource_id = kSkinWithoutLayout;
    }

    ui::RegisterShadowClass(instance);
    SkinPreview preview(layout, resource_id, page, progress);
    // Created as the dialogs create their windows; the window base takes the frame away.
    const DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    if (preview.OpenWindow(nullptr, L"skinview", style, WS_EX_WINDOWEDGE) == nullptr) {
        return 2;
    }
    return static_cast<int>(preview.RunModal());
}
