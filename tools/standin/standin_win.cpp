// A stand-in for the programs that the installer and uninstaller start (DPInst, prerequisite
// installers). Each run appends one UTF-8 line to %STANDIN_LOG% (default %TEMP%\standin.log):
//   <own file name> TAB <command-line tail as received> TAB <current folder>
// then exits with %STANDIN_EXIT% (default 0; an unsigned 32-bit number, decimal or 0x-hex, so
// that codes such as DPInst's 0x80010000 can be given). %STANDIN_SLEEP_MS% makes it wait first.
// With %STANDIN_ENV_LOG% set, each run also appends "TEMP=... TAB TMP=... TAB Path=..." there.

#include "platform/platform.h"
#include "platform/win32_handle.h"
#include "tools/cmdline/command_line.h"

#include <cwchar>
#include <string>

namespace {

std::wstring Environment(const wchar_t* name) {
    DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return std::wstring();
    std::wstring value(needed, L'\0');
    DWORD length = ::GetEnvironmentVariableW(name, &value[0], needed);
    value.resize(length < needed ? length : 0);
    return value;
}

long EnvironmentNumber(const wchar_t* name) {
    std::wstring text = Environment(name);
    return text.empty() ? 0 : std::wcstol(text.c_str(), nullptr, 10);
}

// The exit code asked for: decimal or 0x-hex, the full 32 bits.
UINT ExitCode() {
    std::wstring text = Environment(L"STANDIN_EXIT");
    return text.empty() ? 0 : static_cast<UINT>(std::wcstoul(text.c_str(), nullptr, 0));
}

std::wstring OwnFileName() {
    wchar_t path[MAX_PATH * 4] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring full(path, length);
    size_t slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

std::wstring CurrentFolder() {
    DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(needed, L'\0');
    DWORD length = ::GetCurrentDirectoryW(needed, &folder[0]);
    folder.resize(length < needed ? length : 0);
    return folder;
}

std::wstring LogPath() {
    std::wstring path = Environment(L"STANDIN_LOG");
    if (!path.empty())
        return path;
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp, length) + L"standin.log";
}

// Appends `line` in one write; stand-ins started together must not mix their lines, so the
// file is opened for appending only and a busy file is tried again.
bool AppendLine(const std::wstring& path, const std::string& line) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        platform::UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            DWORD written = 0;
            return ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written,
                               nullptr) &&
                   written == line.size();
        }
        if (::GetLastError() != ERROR_SHARING_VIOLATION)
            return false;
        ::Sleep(20);
    }
    return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    long sleep_ms = EnvironmentNumber(L"STANDIN_SLEEP_MS");
    if (sleep_ms > 0)
        ::Sleep(static_cast<DWORD>(sleep_ms));

    std::wstring record = OwnFileName() + L"\t" + cmdline::CommandLineTail(::GetCommandLineW()) +
                          L"\t" + CurrentFolder() + L"\n";
    AppendLine(LogPath(), platform::ToUtf8(record));
    const std::wstring environment_log = Environment(L"STANDIN_ENV_LOG");
    if (!environment_log.empty()) {
        AppendLine(environment_log, platform::ToUtf8(L"TEMP=" + Environment(L"TEMP") + L"\tTMP=" +
                                                     Environment(L"TMP") + L"\tPath=" +
                                                     Environment(L"PATH") + L"\n"));
    }
    return static_cast<int>(ExitCode());
}
