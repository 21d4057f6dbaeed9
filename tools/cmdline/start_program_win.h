#pragma once

// The start of the test tools that run a program named on their own command line
// ("TOOL PROGRAM [ARGS...]"): the program with its arguments passed on untouched.

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32_api.h"
#include "tools/cmdline/command_line.h"

namespace cmdline {

// Starts the program that this tool's command line names, with `creation_flags`; on failure
// prints the usage or the reason, prefixed with `tool`, to standard error and returns false.
inline bool StartNamedProgram(const char* tool, DWORD creation_flags,
                              PROCESS_INFORMATION* started) {
    std::wstring program;
    std::wstring rest;
    if (!SplitFirstArgument(CommandLineTail(::GetCommandLineW()), &program, &rest)) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", tool);
        return false;
    }
    std::wstring command = QuoteProgramName(program) + rest;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    *started = {};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, creation_flags, nullptr,
                          nullptr, &startup, started)) {
        std::fprintf(stderr, "%s: cannot start %s (error %lu)\n", tool,
                     platform::ToUtf8(program).c_str(), ::GetLastError());
        return false;
    }
    return true;
}

}  // namespace cmdline
