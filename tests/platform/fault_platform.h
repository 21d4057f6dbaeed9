#pragma once

// A platform that makes exactly one call fail. Every call that can fail, on the platform and on
// the files, registry keys and processes it hands out, is numbered as it is made; the chosen one
// fails the way Windows reports that failure, all others go to the inner platform unchanged.
// Not thread-safe, like MemoryPlatform. Objects it hands out must not outlive it.

#include <string>

#include "platform/platform.h"

namespace platform {

class FaultPlatform : public Platform {
public:
    // Forwards to `inner`, which must outlive this platform.
    explicit FaultPlatform(Platform& inner);

    // Makes the call with this number (1-based, counted from construction or the last Reset)
    // fail; 0 means no call fails.
    void FailCall(uint64_t number);
    // Lets the calls up to this number (counted as FailCall counts) happen and none after it, as
    // when the process is killed there: every later call fails and changes nothing. 0: no cut.
    void CutAfter(uint64_t number);
    // Starts counting again from 0 and forgets an earlier failure; the chosen numbers stay.
    void Reset();
    // Calls counted so far.
    uint64_t calls() const { return calls_; }
    // True once the chosen call has been made and failed.
    bool failed() const { return failed_; }
    // The failed call and its main argument, e.g. "OpenFile C:\x.inf"; empty before it failed.
    const std::string& failed_call() const { return failed_call_; }

    // Counts one call described by `name` and `subject`; true when this call is to fail.
    bool Fails(const char* name, const std::wstring& subject);

    // --- Platform -----------------------------------------------------------------------------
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
    std::unique_ptr<FolderHold> HoldFolders(const std::wstring& folder,
                                            std::wstring* refused) override;
    bool CreateProtectedFolder(const std::wstring& path) override;
    bool IsAdminOnly(const std::wstring& path) override;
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
    Platform& inner_;
    uint64_t fail_at_ = 0;
    uint64_t cut_after_ = 0;
    uint64_t calls_ = 0;
    bool failed_ = false;
    std::string failed_call_;
};

}  // namespace platform
