#include "setup/run_log.h"

#include <string>

#include "platform/number_text.h"

namespace setup {

namespace {

std::wstring Padded(unsigned value, size_t digits) {
    std::wstring text = platform::DecimalText(value);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), L'0');
    return text;
}

}  // namespace

std::wstring AbsoluteLogPath(platform::Platform& platform, const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool network = path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
                         (path[1] == L'\\' || path[1] == L'/');
    if (path.empty() || drive || network)
        return path;
    std::wstring current = platform.CurrentDirectory();
    if (path[0] == L'\\' || path[0] == L'/')  // the current drive's root
        return current.substr(0, 2) + path;
    // "C:x.log" names a file in the current folder of drive C:, which is this one's only when
    // the drive is the same; it is refused rather than guessed.
    if (path.size() >= 2 && path[1] == L':')
        return {};
    if (!current.empty() && current.back() != L'\\')
        current += L'\\';
    return current + path;
}

bool RunLog::Open(platform::Platform& platform, const std::wstring& path) {
    file_.reset();
    path_ = path;
    platform_ = &platform;
    // Not through a link that another process of the user planted at the name.
    const uint32_t attributes = platform.GetFileAttributes(path);
    if (path.empty() || (attributes != platform::kInvalidAttributes &&
                         (attributes & (platform::kAttrReparsePoint | platform::kAttrDirectory)))) {
        return false;
    }
    std::unique_ptr<platform::File> file = platform.OpenFile(
        path, platform::FileAccess::kAppend, platform::kShareRead | platform::kShareWrite,
        platform::FileDisposition::kOpenAlways, platform::kAttrNormal);
    if (!file)
        return false;
    file_ = std::move(file);
    return true;
}

std::wstring RunLog::Stamp(const platform::LocalTime& time, uint32_t process, uint32_t thread) {
    return Padded(time.year, 4) + L"-" + Padded(time.month, 2) + L"-" + Padded(time.day, 2) + L" " +
           Padded(time.hour, 2) + L":" + Padded(time.minute, 2) + L":" + Padded(time.second, 2) +
           L"." + Padded(time.milliseconds, 3) + L" [" + platform::DecimalText(process) + L":" +
           platform::DecimalText(thread) + L"] ";
}

void RunLog::Line(const std::wstring& text) {
    if (!file_)
        return;
    while (writing_.test_and_set(std::memory_order_acquire)) {
    }
    const std::string line = platform::ToUtf8(
        Stamp(platform_->Now(), platform_->ProcessId(), platform_->ThreadId()) + text + L"\r\n");
    uint32_t written = 0;
    // One write of the whole line, which lands at the end: lines of other processes that share
    // the file neither overwrite it nor mix with it.
    file_->Write(line.data(), static_cast<uint32_t>(line.size()), &written);
    writing_.clear(std::memory_order_release);
}

std::wstring OutcomeLine(const std::wstring& how, unsigned exit_code) {
    return L"outcome: " + how + L" (exit code " + platform::DecimalText(exit_code) + L")";
}

}  // namespace setup
