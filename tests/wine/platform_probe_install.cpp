// Probe commands that read back what an installation left: file attributes and shell links.

#include <cstdio>

#include "platform/win32_api.h"
#include "platform/win32_handle.h"
#include "tests/wine/platform_probe.h"

namespace {

void Print(const std::wstring& text) {
    std::fputs(platform::ToUtf8(text).c_str(), stdout);
    std::fputs("\n", stdout);
}

}  // namespace

// attributes PATH...: one line per path, "<hex attributes> PATH" (ffffffff when missing).
int AttributeCheck(platform::Win32Platform& win32, const ProbeArgs& args) {
    for (const std::wstring& path : args) {
        wchar_t hex[16];
        std::swprintf(hex, 16, L"%08x", win32.GetFileAttributes(path));
        Print(std::wstring(hex) + L" " + path);
    }
    return 0;
}

// resolve LINK: the target of a shell link, "target=PATH".
int ResolveLink(platform::Win32Platform&, const ProbeArgs& args) {
    if (args.size() != 1)
        return 100;
    int status = 1;
    ::CoInitialize(nullptr);
    {
        platform::ComPtr<IShellLinkW> link;
        platform::ComPtr<IPersistFile> file;
        if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, link.put_void())) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put_void())) &&
            SUCCEEDED(file->Load(args[0].c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {};
            link->GetPath(target, MAX_PATH, nullptr, 0);
            Print(L"target=" + std::wstring(target));
            status = 0;
        }
    }
    ::CoUninitialize();
    return status;
}
