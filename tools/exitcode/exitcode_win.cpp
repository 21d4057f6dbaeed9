// exitcode PROGRAM [ARGS...]: starts PROGRAM, waits for it and prints one line
//   exit=<its exit code as an unsigned decimal number>
// on standard output, then exits with 0. A Unix parent of a Wine program sees only the low byte
// of the exit code; this tool reads the whole code on the Windows side.
//
// With EXITCODE_TIMEOUT_MS set, a program still running after that many milliseconds is ended
// together with every program it started (they share a job object); the line is then
// "exit=timeout" and the tool exits with 124. It exits with 127 when PROGRAM cannot be started.

#include "platform/platform.h"
#include "platform/win32_handle.h"
#include "tools/cmdline/start_program_win.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kTimedOut = 124;
constexpr int kLaunchFailed = 127;

DWORD TimeoutMs() {
    wchar_t text[32] = {};
    DWORD length = ::GetEnvironmentVariableW(L"EXITCODE_TIMEOUT_MS", text, 32);
    if (length == 0 || length >= 32)
        return INFINITE;
    unsigned long ms = std::wcstoul(text, nullptr, 10);
    return ms == 0 || ms >= INFINITE ? INFINITE : static_cast<DWORD>(ms);
}

void PrintLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int wmain() {
    _setmode(_fileno(stdout), _O_BINARY);
    PROCESS_INFORMATION started;
    if (!cmdline::StartNamedProgram("exitcode", CREATE_SUSPENDED, &started))
        return kLaunchFailed;
    platform::UniqueHandleNull process(started.hProcess);
    platform::UniqueHandleNull thread(started.hThread);
    // The job holds the program and what it starts, so that a time-out ends all of them. The
    // job's handle closing does not end them: a program may leave another one running on purpose.
    platform::UniqueHandleNull job(::CreateJobObjectW(nullptr, nullptr));
    bool in_job = job && ::AssignProcessToJobObject(job.get(), process.get());
    ::ResumeThread(thread.get());

    DWORD waited = ::WaitForSingleObject(process.get(), TimeoutMs());
    if (waited == WAIT_TIMEOUT) {
        if (!in_job || !::TerminateJobObject(job.get(), kTimedOut))
            ::TerminateProcess(process.get(), kTimedOut);
        ::WaitForSingleObject(process.get(), 5000);
        PrintLine("exit=timeout");
        return kTimedOut;
    }
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0 || !::GetExitCodeProcess(process.get(), &code)) {
        std::fprintf(stderr, "exitcode: lost the program (error %lu)\n", ::GetLastError());
        return kLaunchFailed;
    }
    char line[32];
    std::snprintf(line, sizeof line, "exit=%lu", static_cast<unsigned long>(code));
    PrintLine(line);
    return 0;
}
