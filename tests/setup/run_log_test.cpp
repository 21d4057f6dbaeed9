/*
 * Exercises RunLog against an in-memory machine: Open binds a log to a file, and each Line appends
 * one record stamped with the machine's clock and a [1234:5678] tag, encoded as UTF-8 and ended by
 * CRLF. Records go after what the file already holds, so two logs opened on one file interleave
 * whole lines. After a failed Open, Line writes nothing. AbsoluteLogPath resolves a path against
 * the current folder and returns empty where it cannot.
 */
#include "setup/run_log.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace setup {
namespace {

const std::wstring kLog = L"C:\\logs\\tavrix install.log";

TEST(RunLogTest, LinesAreStampedAndAppendedAfterWhatIsThere) {
    platform::MemoryPlatform machine;
    machine.AddFile(kLog, "earlier run\r\n");
    // The fields run from year to millisecond; 42 milliseconds prints as the zero-padded .042.
    machine.SetNow({2026, 12, 9, 8, 5, 7, 42});
    RunLog log;
    ASSERT_TRUE(log.Open(machine, kLog));
    log.Line(L"start: \"C:\\x\\dpinst_x64.exe\" /q");
    // OutcomeLine wraps the text as "outcome: ... (exit code N)", and é is written as its two
    // UTF-8 bytes C3 A9.
    log.Line(OutcomeLine(L"Drivers: café", 1603));
    EXPECT_EQ(machine.FileBytes(kLog),
              "earlier run\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] start: \"C:\\x\\dpinst_x64.exe\" /q\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] outcome: Drivers: caf\xC3\xA9 (exit code "
              "1603)\r\n");

    // Another run that shares the file appends between two lines of this one: neither line is
    // written over the other's.
    RunLog other;
    ASSERT_TRUE(other.Open(machine, kLog));
    log.Line(L"a");
    other.Line(L"b");
    log.Line(L"c");
    const std::string bytes = machine.FileBytes(kLog);
    // Each record here is 39 bytes: a 23-character stamp, a space, the 11-character tag, a space,
    // one letter and CRLF.
    EXPECT_EQ(bytes.substr(bytes.size() - 3 * 39),
              "2026-12-09 08:05:07.042 [1234:5678] a\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] b\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] c\r\n");

    // A new file is made.
    RunLog fresh;
    ASSERT_TRUE(fresh.Open(machine, L"C:\\logs\\new.log"));
    fresh.Line(L"x");
    EXPECT_EQ(machine.FileBytes(L"C:\\logs\\new.log"), "2026-12-09 08:05:07.042 [1234:5678] x\r\n");
}

TEST(RunLogTest, ALogThatCannotBeWrittenDropsItsLines) {
    platform::MemoryPlatform machine;
    machine.AddFolder(L"C:\\logs");
    machine.AddFile(L"C:\\logs\\link.log", "target");
    machine.SetFileAttributes(L"C:\\logs\\link.log", platform::kAttrReparsePoint);
    machine.DenyWrites(L"C:\\logs\\denied.log");
    // A reparse point, a folder, a write-denied file, a file in a missing folder and an empty path
    // each make Open fail.
    for (const wchar_t* path : {L"C:\\logs\\link.log", L"C:\\logs", L"C:\\logs\\denied.log",
                                L"C:\\missing\\x.log", L""}) {
        SCOPED_TRACE(platform::ToUtf8(path));
        RunLog log;
        EXPECT_FALSE(log.Open(machine, path));
        log.Line(L"dropped");
    }
    EXPECT_EQ(machine.FileBytes(L"C:\\logs\\link.log"), "target");
    // The failed opens neither wrote through the reparse point nor created the denied file.
    EXPECT_FALSE(machine.Exists(L"C:\\logs\\denied.log"));
}

TEST(RunLogTest, ARelativePathIsTakenFromTheCurrentFolder) {
    platform::MemoryPlatform machine;
    machine.SetCurrentDirectory(L"C:\\Setup");
    const struct {
        const wchar_t* given;
        const wchar_t* absolute;
    } cases[] = {
        {L"install.log", L"C:\\Setup\\install.log"},
        {L"logs\\install.log", L"C:\\Setup\\logs\\install.log"},
        {L"\\logs\\install.log", L"C:\\logs\\install.log"},
        {L"D:\\logs\\install.log", L"D:\\logs\\install.log"},
        {L"\\\\server\\logs\\install.log", L"\\\\server\\logs\\install.log"},
        {L"D:install.log", L""},  // another drive's current folder: not guessed
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteLogPath(machine, c.given), c.absolute) << platform::ToUtf8(c.given);
}

}  // namespace
}  // namespace setup
