// platform_probe program-resources EXE: what Windows reads from a program's resources (version
// information, icon group, manifest), one "name=value" line each.

#include "tests/wine/platform_probe.h"

#include "platform/win32_handle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The UTF-8 line and its newline are built into one string and written with a single fwrite.
void PrintUtf8(const std::wstring& text) {
    std::string line = platform::ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// The value is masked to 16 bits and padded to four hex digits, so 0x409 becomes "0409".
std::wstring Hex4(unsigned value) {
    wchar_t text[8];
    std::swprintf(text, 8, L"%04x", value & 0xFFFF);
    return text;
}

void PrintVersionInfo(const std::wstring& exe) {
    DWORD ignored = 0;
    // A size of 0 makes the check fail, and the function returns before any query, so an empty
    // block is never read.
    DWORD size = ::GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    std::vector<uint8_t> block(size);
    Check(size && ::GetFileVersionInfoW(exe.c_str(), 0, size, block.data()), L"version block");
    if (!size)
        return;
    void* value = nullptr;
    UINT length = 0;
    // The root query "\\" yields VS_FIXEDFILEINFO; each version DWORD holds two 16-bit parts, high
    // part first, so MS 0x00010002 with LS 0x00030004 prints fixed=1.2.3.4.
    if (::VerQueryValueW(block.data(), L"\\", &value, &length) && length) {
        auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
        PrintUtf8(L"fixed=" + std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                  std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                  std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                  std::to_wstring(LOWORD(fixed->dwFileVersionLS)));
    }
    // Translation is an array of WORD pairs; length is in bytes, so at least 4 means one full
    // pair, and only the first pair is printed, e.g. 0x0409 and 0x04B0 give translation=040904b0.
    if (::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
        length >= 4) {
        auto* pair = static_cast<WORD*>(value);
        PrintUtf8(L"translation=" + Hex4(pair[0]) + Hex4(pair[1]));
    }
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        // The strings are looked up only under the fixed block 040904B0, whatever translation was
        // printed above; a name missing from that block prints no line.
        std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (::VerQueryValueW(block.data(), query.c_str(), &value, &length)) {
            PrintUtf8(std::wstring(name) + L"=" + static_cast<const wchar_t*>(value));
        }
    }
}

void PrintResources(const std::wstring& exe) {
    // The program is loaded as a data file, so its resources can be read without running its code;
    // UniqueHmodule releases the module when the function returns.
    platform::UniqueHmodule module(
        ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    Check(module.valid(), L"program loaded as data");
    if (!module)
        return;
    PrintUtf8(
        std::wstring(L"icon101=") +
        (::FindResourceW(module.get(), MAKEINTRESOURCEW(101), RT_GROUP_ICON) ? L"yes" : L"no"));
    // When manifest 1 is missing or does not lock, text stays empty, and every manifest line
    // prints no.
    HRSRC manifest = ::FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    std::string text;
    if (manifest) {
        HGLOBAL loaded = ::LoadResource(module.get(), manifest);
        const char* bytes = static_cast<const char*>(::LockResource(loaded));
        // SizeofResource gives the byte count, so the manifest does not need a terminating zero.
        if (bytes)
            text.assign(bytes, ::SizeofResource(module.get(), manifest));
    }
    // This is a plain substring search, so the attributes must appear with exactly this order,
    // quoting and spacing.
    auto has = [&text](const char* part) {
        return text.find(part) != std::string::npos ? L"yes" : L"no";
    };
    PrintUtf8(std::wstring(L"manifest.requireAdministrator=") +
              has("level=\"requireAdministrator\" uiAccess=\"false\""));
    PrintUtf8(std::wstring(L"manifest.commonControls6=") +
              has("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    PrintUtf8(std::wstring(L"manifest.dpiAware=") + has(">true</dpiAware>"));
    PrintUtf8(std::wstring(L"manifest.perMonitorV2=") +
              has("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                  "PerMonitorV2, PerMonitor</dpiAwareness>"));
}

}  // namespace

int ProgramResources(platform::Win32Platform&, const ProbeArgs& args) {
    if (args.size() != 1)
        return 100;
    PrintVersionInfo(args[0]);
    PrintResources(args[0]);
    std::fflush(stdout);
    return ProbeFailures();
}
