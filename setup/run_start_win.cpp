/*
 * Opens the /log file when a usable absolute path was given, logs the run's first line, and
 * answers a command line that ends the program at once.
 */
#include "setup/run_start_win.h"

namespace setup {

bool BeginRun(platform::Win32Platform& win32, const RunStart& start, const std::wstring& tail,
              CommandLine* line, RunLog* log, unsigned* exit_code) {
    line->log_file = AbsoluteLogPath(win32, line->log_file);
    if (!line->log_file.empty() && log->Open(win32, line->log_file)) {
        win32.SetRunLog(log, line->log_file);
        log->Line(std::wstring(start.program) + L" " + tail + L" " + start.version);
    }
    bool show_usage = false;
    if (!EndsAtOnce(*line, exit_code, &show_usage))
        return false;
    // Written whether or not the log opened; a log that did not open drops the line.
    log->Line(OutcomeLine(show_usage ? L"usage shown" : L"invalid command line", *exit_code));
    if (show_usage)
        ::MessageBoxW(nullptr, start.usage, start.box_title, MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace setup
