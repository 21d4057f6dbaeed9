/*
 * Reads back what the in-memory machine recorded and builds the bytes that tests compare against.
 * Messages reduces each debugger line to its message, checking the trace format through gtest
 * expectations. It marks lines without that format "plain: ". RunMessages keeps the part from the
 * install sequence's first message on, and LaunchLines flattens each recorded launch into one
 * pipe-separated string. FileListBytes, RegString and RegDword produce UTF-16LE and little-endian
 * data in the layouts the installer writes.
 */
#include "tests/installer/install_fixture.h"

namespace installer_test {

std::vector<std::wstring> InstallTest::Messages() const {
    // The prefix is compared literally at the start of the line, so any other line counts as
    // plain.
    static const std::wstring kPrefix = L"DebugInfo in OrbelInstallDlg,on line ";
    std::vector<std::wstring> messages;
    for (const std::wstring& line : machine.DebugLines()) {
        if (line.compare(0, kPrefix.size(), kPrefix) != 0) {
            messages.push_back(L"plain: " + line);
            continue;
        }
        size_t digits = kPrefix.size();
        // The line number runs from the end of the prefix to the first ": ". For example, prefix +
        // "123: text" yields "text".
        size_t end = line.find(L": ", digits);
        EXPECT_NE(end, std::wstring::npos) << "malformed trace line";
        EXPECT_GT(end, digits) << "trace line without a line number";
        // The loop guard skips the digit check when no ": " was found; such a line is kept whole
        // below.
        for (size_t i = digits; i < end && end != std::wstring::npos; ++i) {
            EXPECT_TRUE(line[i] >= L'0' && line[i] <= L'9') << "line number not decimal";
        }
        messages.push_back(end == std::wstring::npos ? line : line.substr(end + 2));
    }
    return messages;
}

std::vector<std::wstring> InstallTest::RunMessages() const {
    std::vector<std::wstring> messages = Messages();
    for (size_t i = 0; i < messages.size(); ++i) {
        // The run starts at the first occurrence of the install sequence's opening message. If
        // that message never appears, the result is empty, not the whole list.
        if (messages[i] == L"开始安装.....") {
            return std::vector<std::wstring>(messages.begin() + i, messages.end());
        }
    }
    return {};
}

std::vector<std::wstring> InstallTest::LaunchLines() const {
    std::vector<std::wstring> lines;
    for (const auto& launch : machine.Launches()) {
        const platform::LaunchRequest& r = launch.request;
        // Each launch becomes file|parameters|directory|show|waited, with "-" in the last field
        // when nothing waited on the process.
        lines.push_back(r.file + L"|" + r.parameters + L"|" + r.directory + L"|" +
                        std::to_wstring(r.show) + L"|" +
                        (launch.wait_called ? std::to_wstring(launch.waited_ms) : L"-"));
    }
    return lines;
}

// Each path is written as UTF-16LE with a two-byte terminator, and a further two zero bytes end
// the list. An empty list is therefore just those two bytes.
std::string FileListBytes(const std::vector<std::wstring>& paths) {
    std::string bytes;
    for (const std::wstring& path : paths) {
        std::vector<uint8_t> entry = platform::ToUtf16Le(path);
        bytes.append(entry.begin(), entry.end());
        bytes.append(2, '\0');
    }
    bytes.append(2, '\0');
    return bytes;
}

std::vector<uint8_t> RegString(const std::wstring& text) {
    std::vector<uint8_t> data = platform::ToUtf16Le(text);
    // The two zero bytes are the UTF-16 terminator, which the stored data includes.
    data.push_back(0);
    data.push_back(0);
    return data;
}

// The bytes are little-endian: 10 gives {10, 0, 0, 0}, and 0x01020304 gives {4, 3, 2, 1}.
std::vector<uint8_t> RegDword(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

}  // namespace installer_test
