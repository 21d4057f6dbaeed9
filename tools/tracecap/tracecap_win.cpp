// tracecap PROGRAM [ARGS...]: runs PROGRAM under the debug API, following the processes it
// starts, and prints every debugger string (OutputDebugString) as one UTF-8 line on standard
// output. Exits with PROGRAM's exit code once it and all its children have ended.
//
// Wine hands a debugger the text of OutputDebugStringW converted to the ANSI code page, so ANSI
// strings are converted back with CP_ACP; run with a locale whose code page holds the text.

#include "platform/platform.h"
#include "platform/win32_handle.h"
#include "tools/cmdline/start_program_win.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// STATUS_WX86_BREAKPOINT: the initial breakpoint of a 32-bit process seen through WOW64.
constexpr DWORD kWow64Breakpoint = 0x4000001F;
constexpr int kLaunchFailed = 127;

void PrintLine(const std::wstring& text) {
    std::string line = platform::ToUtf8(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                              length);
    }
    return wide;
}

// The debugger string of the event, read from the debuggee's memory, up to its first zero.
std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    size_t units = info.nDebugStringLength;
    if (units == 0 || !info.lpDebugStringData)
        return std::wstring();
    size_t unit_size = info.fUnicode ? 2 : 1;
    std::vector<uint8_t> bytes(units * unit_size);
    SIZE_T read = 0;
    ::ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &read);
    bytes.resize(read - read % unit_size);
    if (info.fUnicode) {
        std::wstring text = platform::FromUtf16Le(bytes.data(), bytes.size() / 2);
        return text.substr(0, text.find(L'\0'));
    }
    std::string text(bytes.begin(), bytes.end());
    return AnsiToWide(text.substr(0, text.find('\0')));
}

class DebugSession {
public:
    explicit DebugSession(DWORD main_process) : main_process_(main_process) {}

    // Handles events until every debuggee has ended; returns the main program's exit code.
    DWORD Run() {
        DEBUG_EVENT event;
        while (::WaitForDebugEvent(&event, INFINITE)) {
            DWORD status = Handle(event);
            ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            if (detach_) {
                ::DebugActiveProcessStop(detach_);
                detach_ = 0;
            }
            if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && live_.empty())
                break;
        }
        return exit_code_;
    }

private:
    DWORD Handle(const DEBUG_EVENT& event) {
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                // hProcess and hThread belong to the system; the image file handle is ours.
                if (event.u.CreateProcessInfo.hFile)
                    ::CloseHandle(event.u.CreateProcessInfo.hFile);
                processes_.emplace_back(event.dwProcessId, event.u.CreateProcessInfo.hProcess);
                if (event.dwProcessId != main_process_ &&
                    IsSystemHelper(event.u.CreateProcessInfo.hProcess)) {
                    detach_ = event.dwProcessId;
                } else {
                    live_.insert(event.dwProcessId);
                }
                processes_.emplace_back(event.dwProcessId, event.u.CreateProcessInfo.hProcess);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile)
                    ::CloseHandle(event.u.LoadDll.hFile);
                break;
            case OUTPUT_DEBUG_STRING_EVENT:
                PrintLine(ReadDebugString(ProcessHandle(event.dwProcessId), event.u.DebugString));
                break;
            case EXCEPTION_DEBUG_EVENT:
                return HandleException(event);
            case EXIT_PROCESS_DEBUG_EVENT:
                if (event.dwProcessId == main_process_)
                    exit_code_ = event.u.ExitProcess.dwExitCode;
                live_.erase(event.dwProcessId);
                break;
            default:
                break;
        }
        return DBG_CONTINUE;
    }

    // The system's initial breakpoint of each process is ours to swallow; every other
    // exception goes back to the program, which handles it or dies of it as without us.
    DWORD HandleException(const DEBUG_EVENT& event) {
        DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
        bool breakpoint = code == EXCEPTION_BREAKPOINT || code == kWow64Breakpoint;
        if (breakpoint && initial_breakpoint_seen_.insert(event.dwProcessId).second) {
            return DBG_CONTINUE;
        }
        return DBG_EXCEPTION_NOT_HANDLED;
    }

    // The system's own processes that a program brings up on the side (Wine starts explorer.exe
    // for the desktop and conhost.exe for consoles) outlive the program; they are let go at
    // once instead of being waited for. They lie in the Windows folder itself or in its system
    // folders; a program started from elsewhere below it (the Windows temp folder) is followed.
    static bool IsSystemHelper(HANDLE process) {
        wchar_t image[MAX_PATH * 2] = {};
        DWORD size = MAX_PATH * 2;
        if (!::QueryFullProcessImageNameW(process, 0, image, &size))
            return false;
        wchar_t windows[MAX_PATH] = {};
        UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
        if (length == 0 || length >= MAX_PATH || size <= length ||
            ::CompareStringOrdinal(image, static_cast<int>(length), windows,
                                   static_cast<int>(length), TRUE) != CSTR_EQUAL ||
            image[length] != L'\\') {
            return false;
        }
        const std::wstring below(image + length + 1, image + size);
        const size_t separator = below.find(L'\\');
        if (separator == std::wstring::npos)
            return true;
        const std::wstring folder = below.substr(0, separator);
        for (const wchar_t* system : {L"system32", L"syswow64"}) {
            if (::CompareStringOrdinal(folder.c_str(), -1, system, -1, TRUE) == CSTR_EQUAL)
                return true;
        }
        return false;
    }

    HANDLE ProcessHandle(DWORD id) const {
        for (const auto& entry : processes_) {
            if (entry.first == id)
                return entry.second;
        }
        return nullptr;
    }

    DWORD main_process_;
    DWORD exit_code_ = 0;
    DWORD detach_ = 0;  // a process to let go once its creation event is continued
    std::set<DWORD> live_;
    std::set<DWORD> initial_breakpoint_seen_;
    std::vector<std::pair<DWORD, HANDLE>> processes_;
};

}  // namespace

int wmain() {
    _setmode(_fileno(stdout), _O_BINARY);
    PROCESS_INFORMATION started;
    if (!cmdline::StartNamedProgram("tracecap", DEBUG_PROCESS, &started))
        return kLaunchFailed;
    platform::UniqueHandleNull process(started.hProcess);
    platform::UniqueHandleNull thread(started.hThread);
    return static_cast<int>(DebugSession(started.dwProcessId).Run());
}
