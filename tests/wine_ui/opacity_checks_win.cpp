// A layout's whole-window opacity: "alpha" below 255 makes the window layered with that
// constant alpha; without it the window is not layered.
#include <fstream>
#include <string>

#include "platform/win32_api.h"
#include "platform/win32_platform.h"
#include "ui/dialog/window_impl_base_win.h"
#include "ui/markup/skin_files.h"
#include "window_probe.h"

namespace window_probe {

namespace {

// The window takes its layout from the named skin file with an empty skin folder; the file itself
// is written into the folder given to ui::SetResourceFolder.
class ProbeWindow : public ui::WindowImplBase {
public:
    explicit ProbeWindow(std::wstring file) : file_(std::move(file)) {}
    const wchar_t* WindowClassName() const override { return L"OpacityProbe"; }
    std::wstring SkinFolder() const override { return std::wstring(); }
    std::wstring SkinFile() const override { return file_; }

private:
    std::wstring file_;
};

// The window's constant alpha, or -1 when it is not layered with one.
int LayeredAlpha(HWND window) {
    // A window without WS_EX_LAYERED has no layered alpha to read.
    if (!(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED))
        return -1;
    BYTE alpha = 0;
    DWORD flags = 0;
    // A failed query, or attributes that do not use LWA_ALPHA (for example a colour key only),
    // both count as not layered with a constant alpha.
    if (!::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA))
        return -1;
    return alpha;
}

int AlphaOfLayout(const std::wstring& folder, const std::wstring& name, const char* layout) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before OpenWindow reads it.
    std::ofstream(platform::ToUtf8(folder + name)) << layout;
    ProbeWindow window(name);
    HWND hwnd = window.OpenWindow(nullptr, L"OpacityProbe", WS_POPUP, 0);
    // The value -2 marks a window that did not open, so that case cannot pass the second check,
    // which expects -1.
    const int alpha = hwnd ? LayeredAlpha(hwnd) : -2;
    if (hwnd)
        ::DestroyWindow(hwnd);
    return alpha;
}

}  // namespace

int CheckOpacity() {
    Checks checks("opacity");
    // The platform object is static, so the address handed to SetCurrent stays valid after this
    // function returns.
    static platform::Win32Platform win32;
    platform::SetCurrent(&win32);
    ui::SetSkinPlatform(win32);
    // TempPath ends in a backslash, so folder + name forms the path of the layout file.
    const std::wstring folder = win32.TempPath();
    ui::SetResourceFolder(folder);
    checks.Expect(AlphaOfLayout(folder, L"opacity_half.xml",
                                "<Window size=\"100,80\" alpha=\"128\"><VerticalLayout "
                                "bkcolor=\"FF00FF00\" /></Window>") == 128,
                  "alpha 128 makes the window layered with constant alpha 128");
    checks.Expect(AlphaOfLayout(folder, L"opacity_full.xml",
                                "<Window size=\"100,80\"><VerticalLayout /></Window>") == -1,
                  "without alpha the window is not layered");
    return checks.Failures();
}

}  // namespace window_probe
