#pragma once

// The platform of native tools and benchmarks: real files and folders of the Linux host.
// Windows-style paths are accepted with '\' or '/' as separators and stored as UTF-8; paths with
// a drive letter ("C:\...") have no meaning here and fail. The ANSI code page is Windows-1252.
// Registry, processes, shell links and resources are absent: those operations fail or do nothing.

#include "platform/platform.h"

namespace platform {

class HostPlatform : public Platform {
public:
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

    // The host path for a Windows-style one; empty when it has a drive letter.
    static std::string HostPath(const std::wstring& path);
};

}  // namespace platform
