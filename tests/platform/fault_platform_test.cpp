/*
 * Tests FaultPlatform over a MemoryPlatform set up by Furnish. One test checks which calls are
 * counted, including those on the files, keys and processes it hands out; one runs a fixed list of
 * platform calls with each number in turn chosen to fail and checks that only that call reports
 * failure; and one checks that failed calls leave the machine unchanged and record the call's name
 * and subject. Reset is used between steps so that numbering starts again at 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/memory_platform.h"
#include "tests/platform/fault_platform.h"

namespace platform {
namespace {

// Registry subkey used by the calls; failed_call messages include it.
const std::wstring kKey = L"SOFTWARE\\Tavrix";

// A machine with one file, one registry value, one resource and one startable program.
void Furnish(MemoryPlatform& machine) {
    machine.AddFile(L"C:\\Data\\old.txt", "old");
    // Exists so that DeleteFile has a file to remove.
    machine.AddFile(L"C:\\Data\\gone.txt");
    machine.AddFile(L"C:\\Tools\\setup.exe", "MZ");
    // Makes IsAdminOnly true for the program inside this folder.
    machine.MakeAdminOnly(L"C:\\Tools");
    machine.SetRegistryValue(kKey, L"Version", kRegSz, ToUtf16Le(L"1"));
    // An empty subkey that DeleteMachineKey can remove.
    machine.SetRegistryValue(kKey + L"\\Gone", L"", kRegSz, {});
    // A 2-byte resource, so FindResourceBytes can check size == 2.
    machine.SetResource(L"ZIP_RES", 111, "PK");
    machine.SetSpecialFolder(SpecialFolder::kSystem, L"C:\\Windows\\system32");
    machine.SetKernel32Version(5, 1);
    machine.SetWow64(Wow64Probe::kNotWow64);
    // Gives ModuleFileName a non-empty result.
    machine.SetModuleFileName(L"C:\\Tools\\setup.exe");
}

std::unique_ptr<File> OpenForWrite(Platform& platform, const std::wstring& path,
                                   FileDisposition disposition) {
    // No sharing and normal attributes; only the path and disposition vary between callers.
    return platform.OpenFile(path, FileAccess::kWrite, 0, disposition, kAttrNormal);
}

TEST(FaultPlatformCounting, CountsCallsOnTheObjectsItHandsOut) {
    MemoryPlatform machine;
    Furnish(machine);
    FaultPlatform faults(machine);

    auto file = OpenForWrite(faults, L"C:\\Data\\new.txt", FileDisposition::kCreateAlways);
    ASSERT_TRUE(file);
    uint32_t written = 0;
    EXPECT_TRUE(file->Write("ab", 2, &written));
    EXPECT_TRUE(file->Write("cd", 2, &written));
    uint64_t size = 0;
    EXPECT_TRUE(file->Size(&size));
    EXPECT_EQ(size, 4u);
    // OpenFile, two Writes and Size make 4.
    EXPECT_EQ(faults.calls(), 4u);

    // What cannot fail is forwarded without being counted.
    EXPECT_EQ(file->Position(), 4u);
    EXPECT_TRUE(file->IsDisk());
    faults.DebugOutput(L"line");
    faults.Sleep(10);
    faults.NotifyItemCreated();
    EXPECT_EQ(faults.WideToAnsi(faults.AnsiToWide("abc")), "abc");
    EXPECT_EQ(faults.calls(), 4u);
    // DebugOutput and NotifyItemCreated reached the machine even though they were not counted.
    EXPECT_EQ(machine.DebugLines().size(), 1u);
    EXPECT_EQ(machine.notify_count(), 1);

    std::unique_ptr<RegistryKey> key;
    ASSERT_EQ(faults.OpenMachineKey(kKey, RegistryAccess::kReadWrite, &key), kErrorSuccess);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->SetValue(L"Path", kRegSz, ToUtf16Le(L"C:\\")), kErrorSuccess);
    std::vector<uint8_t> data;
    uint32_t type = 0;
    EXPECT_EQ(key->QueryValue(L"Version", 64, &data, &type), kErrorSuccess);
    EXPECT_EQ(key->DeleteValue(L"Version"), kErrorSuccess);

    auto process = faults.Launch({L"C:\\Tools\\setup.exe", L"/q", L"", kSwHide});
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->Wait(1000));
    uint32_t code = 1;
    EXPECT_TRUE(process->ExitCode(&code));
    EXPECT_EQ(code, 0u);
    // After the first 4: OpenMachineKey 5, SetValue 6, QueryValue 7, DeleteValue 8, Launch 9, Wait
    // 10, ExitCode 11.
    EXPECT_EQ(faults.calls(), 11u);
    EXPECT_FALSE(faults.failed());
    EXPECT_EQ(faults.failed_call(), "");

    faults.Reset();
    EXPECT_EQ(faults.calls(), 0u);
}

// One call on the platform each; every one succeeds on the furnished machine whatever the others
// do.
std::vector<std::function<bool(Platform&)>> PlatformCalls() {
    return {
        [](Platform& p) { return p.GetFileAttributes(L"C:\\Data\\old.txt") != kInvalidAttributes; },
        [](Platform& p) { return p.SetFileAttributes(L"C:\\Data\\old.txt", kAttrArchive); },
        [](Platform& p) { return p.CreateDirectory(L"C:\\One"); },
        [](Platform& p) { return p.CreateDirectoryTree(L"C:\\Two\\Deep") == kErrorSuccess; },
        [](Platform& p) {
            std::vector<FindEntry> entries;
            bool found = p.FindFiles(L"C:\\Data\\*.*", &entries);
            return found && !entries.empty();
        },
        [](Platform& p) {
            // ShellFileOperation returns 0 on success.
            return p.ShellFileOperation(ShellOperation::kCopy, L"C:\\Data\\old.txt",
                                        L"C:\\Data\\copy.txt", kFofSilent) == 0;
        },
        [](Platform& p) { return p.DeleteFile(L"C:\\Data\\gone.txt"); },
        [](Platform& p) {
            std::wstring path;
            return p.GetSpecialFolder(SpecialFolder::kSystem, &path) && !path.empty();
        },
        [](Platform& p) { return !p.TempPath().empty(); },
        [](Platform& p) { return !p.ModuleFileName().empty(); },
        [](Platform& p) { return !p.CurrentDirectory().empty(); },
        [](Platform& p) { return p.SetCurrentDirectory(L"C:\\Data"); },
        [](Platform& p) { return p.CreateMachineKey(kKey + L"\\Sub") == kErrorSuccess; },
        [](Platform& p) { return p.DeleteMachineKey(kKey + L"\\Gone") == kErrorSuccess; },
        [](Platform& p) {
            std::unique_ptr<RegistryKey> key;
            long result = p.OpenMachineKey(kKey, RegistryAccess::kRead, &key);
            // Success needs both the success code and a non-null key.
            return result == kErrorSuccess && key;
        },
        [](Platform& p) {
            uint32_t version = 0;
            return p.FileVersionMS(L"C:\\Windows\\system32\\kernel32.dll", &version);
        },
        [](Platform& p) { return p.ProbeWow64() == Wow64Probe::kNotWow64; },
        [](Platform& p) {
            std::wstring refused;
            return p.HoldFolders(L"C:\\Tools\\", &refused) != nullptr;
        },
        [](Platform& p) { return p.IsAdminOnly(L"C:\\Tools\\setup.exe"); },
        [](Platform& p) { return p.CreateShellLink(L"C:\\Tools\\setup.exe", L"C:\\s.lnk"); },
        [](Platform& p) {
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            return p.FindResourceBytes(L"ZIP_RES", 111, &data, &size) && size == 2;
        },
    };
}

TEST(FaultPlatformFailure, OnlyTheChosenCallFails) {
    auto calls = PlatformCalls();
    // chosen runs from 0, where no call fails, through the last call, with a fresh machine each
    // time.
    for (uint64_t chosen = 0; chosen <= calls.size(); ++chosen) {
        SCOPED_TRACE(chosen);
        MemoryPlatform machine;
        Furnish(machine);
        FaultPlatform faults(machine);
        faults.FailCall(chosen);
        for (uint64_t number = 1; number <= calls.size(); ++number)
            EXPECT_EQ(calls[number - 1](faults), number != chosen) << "call " << number;
        EXPECT_EQ(faults.calls(), calls.size());
        EXPECT_EQ(faults.failed(), chosen != 0);
        EXPECT_EQ(faults.failed_call().empty(), chosen == 0);
    }
}

TEST(FaultPlatformFailure, FailedCallsChangeNothingOnTheMachine) {
    MemoryPlatform machine;
    Furnish(machine);
    FaultPlatform faults(machine);

    faults.FailCall(1);
    // Call 1 is OpenFile, so the file is never created.
    EXPECT_FALSE(OpenForWrite(faults, L"C:\\Data\\fresh.txt", FileDisposition::kCreateAlways));
    EXPECT_EQ(faults.failed_call(), "OpenFile C:\\Data\\fresh.txt");
    EXPECT_FALSE(machine.Exists(L"C:\\Data\\fresh.txt"));

    faults.Reset();
    faults.FailCall(2);
    // OpenFile is call 1 and the first Write is call 2.
    auto file = OpenForWrite(faults, L"C:\\Data\\old.txt", FileDisposition::kOpenExisting);
    ASSERT_TRUE(file);
    // Starts at 7 to show that the failed Write sets it to 0.
    uint32_t written = 7;
    EXPECT_FALSE(file->Write("new", 3, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(file->Position(), 0u);
    EXPECT_EQ(machine.FileBytes(L"C:\\Data\\old.txt"), "old");
    // Call 3 succeeds and writes from position 0, since the failed Write did not move the file.
    EXPECT_TRUE(file->Write("NEW", 3, &written));
    EXPECT_EQ(machine.FileBytes(L"C:\\Data\\old.txt"), "NEW");

    faults.Reset();
    faults.FailCall(1);
    // Launch is call 1 here, so the machine records no launch.
    EXPECT_FALSE(faults.Launch({L"C:\\Tools\\setup.exe", L"", L"", kSwHide}));
    EXPECT_TRUE(machine.Launches().empty());

    faults.Reset();
    faults.FailCall(2);
    auto process = faults.Launch({L"C:\\Tools\\setup.exe", L"", L"", kSwHide});
    ASSERT_TRUE(process);
    // Wait is call 2; the inner process is never waited on, so wait_called stays false.
    EXPECT_FALSE(process->Wait(1000));
    ASSERT_EQ(machine.Launches().size(), 1u);
    EXPECT_FALSE(machine.Launches()[0].wait_called);

    faults.Reset();
    faults.FailCall(2);
    std::unique_ptr<RegistryKey> key;
    // OpenMachineKey is call 1 and SetValue is call 2.
    ASSERT_EQ(faults.OpenMachineKey(kKey, RegistryAccess::kWrite, &key), kErrorSuccess);
    EXPECT_EQ(key->SetValue(L"Path", kRegSz, ToUtf16Le(L"C:\\")), kErrorAccessDenied);
    EXPECT_EQ(faults.failed_call(), "RegistryKey::SetValue SOFTWARE\\Tavrix\\Path");
    uint32_t type = 0;
    EXPECT_FALSE(machine.RegistryValue(kKey, L"Path", &type, nullptr));
    faults.Reset();
    // The key opened before Reset still counts through the same FaultPlatform, so its QueryValue
    // is now call 1.
    faults.FailCall(1);
    // Filled beforehand to show that a failed QueryValue clears it.
    std::vector<uint8_t> data = {1, 2};
    EXPECT_EQ(key->QueryValue(L"Version", 64, &data, &type), kErrorAccessDenied);
    EXPECT_TRUE(data.empty());
}

}  // namespace
}  // namespace platform
