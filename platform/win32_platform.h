#pragma once

// The Platform of the Windows programs: each operation is the Win32 call of the same meaning,
// with the flags and buffers the callers expect.

#include "platform/platform.h"
#include "platform/win32_api.h"

#include <atomic>

namespace platform {

class Win32Platform : public Platform {
public:
    // Owner window of the shell's file operations (none by default). The dialogs set it while
    // their window exists; it may be read from a worker thread.
    void SetShellOwnerWindow(HWND window) { shell_owner_.store(window); }
    // From now on failed calls (with their error codes and the system's text for them), started
    // programs and how they ended, and every debugger line also go to `log`, which must live
    // until the process ends. Failures of the calls on the file `path` (the log's own) are not
    // reported.
    void SetRunLog(RunLogSink* log, const std::wstring& path);

    std::unique_ptr<File> OpenFile(const std::wstring& path, FileAccess access, uint32_t share,
                                   FileDisposition disposition, uint32_t attributes) override;
    uint32_t GetFileAttributes(const std::wstring& path) override;
    bool SetFileAttributes(const std::wstring& path, uint32_t attributes) override;
    bool CreateDirectory(const std::wstring& path) override;
    long CreateDirectoryTree(const std::wstring& path) override;
    bool DeleteFile(const std::wstring& path) override;
    bool MoveFile(const std::wstring& from, const std::wstring& to) override;
    bool RemoveDirectory(const std::wstring& path) override;
    bool DeleteAtRestart(const std::wstring& path) override;
    bool CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) override;
    std::unique_ptr<FolderHold> HoldFolders(const std::wstring& folder,
                                            std::wstring* refused) override;
    bool CreateProtectedFolder(const std::wstring& path) override;
    bool IsAdminOnly(const std::wstring& path) override;
    std::wstring LongPathName(const std::wstring& path) override;
    bool FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) override;
    int ShellFileOperation(ShellOperation operation, const std::wstring& from,
                           const std::wstring& to, uint32_t flags) override;

    bool GetSpecialFolder(SpecialFolder folder, std::wstring* path) override;
    std::wstring TempPath() override;
    std::wstring ModuleFileName() override;
    std::wstring CurrentDirectory() override;
    bool SetCurrentDirectory(const std::wstring& path) override;

    long OpenMachineKey(const std::wstring& subkey, RegistryAccess access,
                        std::unique_ptr<RegistryKey>* key) override;
    long CreateMachineKey(const std::wstring& subkey) override;
    long DeleteMachineKey(const std::wstring& subkey) override;

    bool FileVersionMS(const std::wstring& path, uint32_t* version) override;
    Wow64Probe ProbeWow64() override;

    std::unique_ptr<Process> Launch(const LaunchRequest& request) override;
    bool AcquireSetupLock() override;
    [[noreturn]] void ExitProcess(unsigned code) override;

    int CreateShellLink(const std::wstring& target, const std::wstring& link) override;
    void NotifyItemCreated() override;

    bool FindResourceBytes(const std::wstring& type, int id, const uint8_t** data,
                           uint32_t* size) override;

    std::wstring AnsiToWide(const std::string& text) override;
    std::string WideToAnsi(const std::wstring& text) override;

    void DebugOutput(const std::wstring& text) override;
    void Sleep(uint32_t milliseconds) override;
    LocalTime Now() override;
    uint32_t ProcessId() override;
    uint32_t ThreadId() override;

private:
    std::atomic<HWND> shell_owner_{nullptr};
};

// The longest path the shell's file operation is given: its source and destination buffers hold
// 262 units, the path and two terminating zeros.
constexpr size_t kShellPathLimit = MAX_PATH;

// A path as the shell's file operation wants it: followed by two zeros. Empty when the path
// cannot be handed over safely (empty, too long, or holding a zero that would split it into a
// list of paths).
std::wstring ShellPathBuffer(const std::wstring& path);

// True in a process that Wine runs (no ACLs, owners from Unix; see TokenUserCountsAsAdministrator).
bool RunsUnderWine();

}  // namespace platform
