#pragma once

// How both programs begin a run: the log of "/log" opened (its path made absolute first, before
// any child is started in another folder) with the run's first line, and a command line that
// ends the program at once answered, with its usage text shown where one was asked for.

#include <string>

#include "platform/win32_platform.h"
#include "setup/command_line.h"
#include "setup/run_log.h"

namespace setup {

struct RunStart {
    const wchar_t* program;    // "Tavrix.exe"
    const wchar_t* version;    // the version text of the first line
    const wchar_t* usage;      // the usage text
    const wchar_t* box_title;  // the usage box's title
};

// True when the program ends at once, with *exit_code; its log then holds its last line too.
bool BeginRun(platform::Win32Platform& win32, const RunStart& start, const std::wstring& tail,
              CommandLine* line, RunLog* log, unsigned* exit_code);

}  // namespace setup
