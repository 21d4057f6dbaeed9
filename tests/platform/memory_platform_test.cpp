/*
 * Checks that the in-memory MemoryPlatform behaves as the tests expect of Windows: paths, file
 * creation and attributes, folder listing, registry access rights, program launches and ANSI text.
 * Each test builds a fresh machine and seeds it with AddFile or a fault hook such as DenyWrites,
 * FailRegistryValue or MarkUnstartable. It then asserts on the results of the machine's public
 * calls.
 */
#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace platform {
namespace {

// The 7-byte buffer makes any longer content span several reads. The loop ends when Read fails or
// reports zero bytes.
std::string ReadAll(File& file) {
    std::string bytes;
    char buffer[7];
    uint32_t read = 0;
    while (file.Read(buffer, sizeof buffer, &read) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

TEST(MemoryPlatformFiles, PathsMatchLikeWindows) {
    MemoryPlatform machine;
    machine.AddFile(L"C:\\Drivers\\General/amd64/Kv_ADB.inf", "inf");
    EXPECT_TRUE(machine.IsFolder(L"c:\\drivers\\GENERAL\\"));
    EXPECT_EQ(machine.FileBytes(L"C:\\Drivers\\General\\x\\..\\amd64\\.\\KV_ADB.INF"), "inf");
    auto file = machine.OpenFile(L"C:/Drivers/General/amd64/kv_adb.inf", FileAccess::kRead,
                                 kShareRead, FileDisposition::kOpenExisting, kAttrNormal);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(*file), "inf");
}

TEST(MemoryPlatformFiles, CreateNeedsParentAndRespectsReadOnly) {
    MemoryPlatform machine;
    EXPECT_FALSE(machine.OpenFile(L"C:\\Missing\\a.txt", FileAccess::kWrite, 0,
                                  FileDisposition::kCreateAlways, kAttrNormal));
    machine.AddFile(L"C:\\Old\\driver.sys", "old", kAttrReadOnly | kAttrArchive);
    // A read-only file refuses both kCreateAlways and DeleteFile until SetFileAttributes clears
    // the flag; after that, kCreateAlways truncates, so writing 3 bytes leaves exactly "new".
    EXPECT_FALSE(machine.OpenFile(L"C:\\Old\\driver.sys", FileAccess::kWrite, 0,
                                  FileDisposition::kCreateAlways, kAttrNormal));
    EXPECT_FALSE(machine.DeleteFile(L"C:\\Old\\driver.sys"));
    ASSERT_TRUE(machine.SetFileAttributes(L"C:\\Old\\driver.sys", kAttrNormal));
    auto file = machine.OpenFile(L"C:\\Old\\driver.sys", FileAccess::kWrite, 0,
                                 FileDisposition::kCreateAlways, kAttrArchive);
    ASSERT_TRUE(file);
    uint32_t written = 0;
    EXPECT_TRUE(file->Write("new", 3, &written));
    EXPECT_EQ(machine.FileBytes(L"C:\\Old\\driver.sys"), "new");
    // DenyWrites makes any folder creation below that path fail with kErrorAccessDenied.
    machine.DenyWrites(L"C:\\Locked");
    EXPECT_EQ(machine.CreateDirectoryTree(L"C:\\Locked\\Deep\\Er"), kErrorAccessDenied);
}

TEST(MemoryPlatformFiles, FindListsDotEntriesAndDirectChildren) {
    MemoryPlatform machine;
    machine.AddFile(L"C:\\Dir\\.hidden");
    machine.AddFile(L"C:\\Dir\\Sub\\inner.txt");
    std::vector<FindEntry> entries;
    ASSERT_TRUE(machine.FindFiles(L"C:\\Dir\\*.*", &entries));
    std::vector<std::wstring> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    // Only direct children are listed, with . and .. first and dot-named files included, so
    // inner.txt under Sub is absent.
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L".hidden", L"Sub"}));
    EXPECT_FALSE(machine.FindFiles(L"C:\\Nowhere\\*.*", &entries));
    EXPECT_EQ(machine.ShellFileOperation(ShellOperation::kDelete, L"C:\\Dir", L"", 0), 0);
    EXPECT_FALSE(machine.Exists(L"C:\\Dir\\Sub\\inner.txt"));
}

TEST(MemoryPlatformRegistry, ReadWriteAndFailures) {
    MemoryPlatform machine;
    const std::wstring key = L"SOFTWARE\\Test";
    std::unique_ptr<RegistryKey> handle;
    EXPECT_EQ(machine.OpenMachineKey(key, RegistryAccess::kRead, &handle), kErrorFileNotFound);
    EXPECT_EQ(machine.CreateMachineKey(key), kErrorSuccess);
    ASSERT_EQ(machine.OpenMachineKey(key, RegistryAccess::kWrite, &handle), kErrorSuccess);
    EXPECT_EQ(handle->SetValue(L"Version", kRegDword, {10, 0, 0, 0}), kErrorSuccess);
    std::vector<uint8_t> data;
    uint32_t type = 0;
    // As on Windows, a key opened for writing alone cannot be queried.
    EXPECT_EQ(handle->QueryValue(L"version", 64, &data, &type), kErrorAccessDenied);
    ASSERT_EQ(machine.OpenMachineKey(key, RegistryAccess::kReadWrite, &handle), kErrorSuccess);
    // The stored DWORD is 4 bytes, so a 2-byte limit gives kErrorMoreData while 64 succeeds. Value
    // names match regardless of case.
    EXPECT_EQ(handle->QueryValue(L"version", 2, &data, &type), kErrorMoreData);
    EXPECT_EQ(handle->QueryValue(L"version", 64, &data, &type), kErrorSuccess);
    EXPECT_EQ(data, (std::vector<uint8_t>{10, 0, 0, 0}));
    machine.FailRegistryValue(L"Publisher");
    EXPECT_EQ(handle->SetValue(L"Publisher", kRegSz, {}), kErrorAccessDenied);
    ASSERT_EQ(machine.OpenMachineKey(key, RegistryAccess::kRead, &handle), kErrorSuccess);
    // A key opened with kRead refuses DeleteValue.
    EXPECT_EQ(handle->DeleteValue(L"Version"), kErrorAccessDenied);
}

TEST(MemoryPlatformProcesses, LaunchNeedsAnExistingStartableProgram) {
    MemoryPlatform machine;
    LaunchRequest request{L"C:\\D\\dpinst_x86.exe", L" /F", L"C:\\D\\", kSwShowNormal};
    EXPECT_FALSE(machine.Launch(request));
    machine.AddFile(L"C:\\D\\dpinst_x86.exe");
    auto process = machine.Launch(request);
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->Wait(120000));
    ASSERT_EQ(machine.Launches().size(), 1u);
    // Launches() records each launch together with the timeout that was passed to Wait.
    EXPECT_EQ(machine.Launches()[0].waited_ms, 120000u);
    machine.MarkUnstartable(L"c:\\d\\DPINST_X86.EXE");
    EXPECT_FALSE(machine.Launch(request));
    // On the model, ExitProcess throws MemoryPlatform::Exit, so the test can catch it instead of
    // ending.
    EXPECT_THROW(machine.ExitProcess(0), MemoryPlatform::Exit);
}

TEST(MemoryPlatformText, AnsiCodePage) {
    MemoryPlatform machine;
    EXPECT_EQ(machine.AnsiToWide("caf\xE9 \x80"), L"caf\u00e9 \u20ac");
    // Byte 0xE9 maps to é and 0x80 to the euro sign in both directions. A character the code page
    // lacks becomes '?'.
    EXPECT_EQ(machine.WideToAnsi(L"caf\u00e9 \u20ac \u4e2d"), "caf\xE9 \x80 ?");
}

}  // namespace
}  // namespace platform
