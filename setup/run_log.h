#pragma once

// The log a run writes on request ("/log FILE"): UTF-8 lines, each with the local date and time,
// the process and the thread, appended to the file, so that an installer and the uninstaller it
// starts can share one. A log that cannot be written changes nothing else of the run.

#include <atomic>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace setup {

class RunLog : public platform::RunLogSink {
public:
    // Opens `path` to append to it, made when missing; false when it cannot be used (it is a
    // link, or it cannot be opened), and then lines are dropped.
    bool Open(platform::Platform& platform, const std::wstring& path);
    bool is_open() const { return file_ != nullptr; }
    const std::wstring& path() const { return path_; }

    // One line; may be called from any thread.
    void Line(const std::wstring& text) override;

    // "2026-03-01 12:00:00.000 [1234:5678] " for a line written now.
    static std::wstring Stamp(const platform::LocalTime& time, uint32_t process, uint32_t thread);

private:
    platform::Platform* platform_ = nullptr;
    std::unique_ptr<platform::File> file_;
    std::wstring path_;
    // Held while a line is written: lines of two threads never mix. The platform reports no
    // failure of this file's own calls, which would come back here.
    std::atomic_flag writing_ = ATOMIC_FLAG_INIT;
};

// The log's path made absolute against the current folder (children run elsewhere and are handed
// the same file); empty for a path relative to another drive's current folder ("D:x.log").
std::wstring AbsoluteLogPath(platform::Platform& platform, const std::wstring& path);

// The last line of a run's log: how it ended and its exit code.
std::wstring OutcomeLine(const std::wstring& how, unsigned exit_code);

}  // namespace setup
