#include "setup/run_log.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace setup {
namespace {

const std::wstring kLog = L"C:\\logs\\tavrix install.log";

TEST(RunLogTest, LinesAreStampedAndAppendedAfterWhatIsThere) {
    platform::MemoryPlatform machine;
    machine.AddFile(kLog, "earlier run\r\n");
    machine.SetNow({2026, 12, 9, 8, 5, 7, 42});
    RunLog log;
    ASSERT_TRUE(log.Open(machine, kLog));
    log.Line(L"start: \"C:\\x\\dpinst_x64.exe\" /q");
    log.Line(OutcomeLine(L"Drivers: café", 1603));
    EXPECT_EQ(machine.FileBytes(kLog),
              "earlier run\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] start: \"C:\\x\\dpinst_x64.exe\" /q\r\n"
              "2026-12-09 08:05:07.042 [1234:5678] outcome: Drivers: caf\xC3\xA9 (exit code "
              "1603)\r\n");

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
    for (const wchar_t* path : {L"C:\\logs\\link.log", L"C:\\logs", L"C:\\logs\\denied.log",
                                L"C:\\missing\\x.log", L""}) {
        SCOPED_TRACE(platform::ToUtf8(path));
        RunLog log;
        EXPECT_FALSE(log.Open(machine, path));
        log.Line(L"dropped");
    }
    EXPECT_EQ(machine.FileBytes(L"C:\\logs\\link.log"), "target");
    EXPECT_FALSE(machine.Exists(L"C:\\logs\\denied.log"));
}

}  // namespace
}  // namespace setup
