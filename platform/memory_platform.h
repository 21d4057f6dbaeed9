#pragma once

// A whole Windows machine in memory, for tests: a file system with drive-letter paths (names
// match without regard to ASCII case, '\' and '/' both separate; the current folder cannot be
// deleted), the HKLM registry, launches
// that are recorded instead of run, debugger output collected as lines, and switches for the
// system facts and failures a test wants to play.

#include <functional>
#include <map>
#include <set>

#include "platform/platform.h"

namespace platform {

class MemoryPlatform : public Platform {
public:
    // A recorded launch.
    struct LaunchRecord {
        LaunchRequest request;
        bool wait_called = false;        // Wait was called on the process
        bool exit_code_read = false;     // ExitCode was called on the process
        uint32_t waited_ms = 0;          // the time-out given to the last Wait
        std::wstring current_directory;  // the process's current folder at the launch
        // At the start: the program was open without delete sharing, its folder was held.
        bool program_open = false;
        bool folder_held = false;
    };
    struct RecordedShellOperation {
        ShellOperation operation;
        std::wstring from, to;
        uint32_t flags;
    };

    MemoryPlatform();
    ~MemoryPlatform() override;

    // --- What a test sets up ---------------------------------------------------------------
    // Creates a file with all missing folders; attributes as given.
    void AddFile(const std::wstring& path, const std::string& bytes = {},
                 uint32_t attributes = kAttrNormal);
    void AddFolder(const std::wstring& path);  // all missing levels
    bool Exists(const std::wstring& path) const;
    bool IsFolder(const std::wstring& path) const;
    // Bytes of a file; empty when missing.
    std::string FileBytes(const std::wstring& path) const;
    FileTimes Times(const std::wstring& path) const;
    // Every path under `folder` (files and folders, in sorted order), as full paths.
    std::vector<std::wstring> ListTree(const std::wstring& folder) const;

    // Writes (creating, writing, deleting, creating folders) to this path or below it fail.
    void DenyWrites(const std::wstring& path_prefix);
    // Undoes every DenyWrites.
    void AllowAllWrites();
    // Swaps an existing folder for a junction to a folder elsewhere that holds what it held.
    // False, and nothing changes, while the folder is open without delete sharing (the rename
    // that swaps it is refused).
    bool MakeLink(const std::wstring& path);
    // A new junction at `link` that leads to the existing folder `target`.
    bool MakeJunction(const std::wstring& link, const std::wstring& target);
    // A DACL of the item's own, handed down to what inherits below it (down to a protected
    // folder inside): users may change it (owned by one, or a DACL that lets them write), or
    // only administrators may. New items take what their folder hands down; a fresh machine's
    // drive roots, profiles, C:\Windows\Temp and C:\ProgramData let users make things.
    void MakeOpenToUsers(const std::wstring& path);
    void MakeAdminOnly(const std::wstring& path);
    // An entry in the item's DACL that only what is made inside inherits gives users change
    // rights there ("(A;CIIO;FA;;;BU)"); the item itself stays as it is.
    void HandDownToUsers(const std::wstring& path);
    // True for a folder with a protected administrators-only DACL (CreateProtectedFolder's);
    // true while a HoldFolders hold on it lives.
    bool IsProtectedFolder(const std::wstring& path) const;
    bool IsHeld(const std::wstring& path) const;
    // Another process opens the item for reading with this share mode, while the result lives;
    // null when sharing refuses it.
    std::shared_ptr<void> OpenInAnotherProcess(const std::wstring& path, uint32_t share);
    // Another process holds the setup lock while the result lives.
    std::shared_ptr<void> HoldSetupLockElsewhere();
    // A short (8.3) spelling of an existing path: paths that begin with it mean the long one.
    void SetShortName(const std::wstring& short_path, const std::wstring& long_path);
    // True for a folder made by CreatePrivateFolder.
    bool IsPrivateFolder(const std::wstring& path) const;

    // kernel32.dll's file version word (major << 16 | minor); 0 makes it unreadable.
    void SetKernel32Version(uint16_t major, uint16_t minor);
    void SetKernel32Unreadable();
    void SetWow64(Wow64Probe probe);
    void SetSpecialFolder(SpecialFolder folder, const std::wstring& path);  // no backslash at end
    void SetTempPath(const std::wstring& path);                             // ends in a backslash
    void SetModuleFileName(const std::wstring& path);
    void SetResource(const std::wstring& type, int id, std::string bytes);
    // A code page for AnsiToWide/WideToAnsi: false = Windows-1252 (the default), true = a
    // stand-in for a double-byte code page that maps every byte 0x80..0xFF to U+0100 + byte.
    void SetWideAnsi(bool wide);

    // Registry.
    void SetRegistryValue(const std::wstring& subkey, const std::wstring& name, uint32_t type,
                          const std::vector<uint8_t>& data);
    bool HasRegistryKey(const std::wstring& subkey) const;
    // Values of a key in the order they were written; empty when none.
    std::vector<std::wstring> RegistryValueNames(const std::wstring& subkey) const;
    bool RegistryValue(const std::wstring& subkey, const std::wstring& name, uint32_t* type,
                       std::vector<uint8_t>* data) const;
    void DenyRegistryWrites(const std::wstring& subkey);     // open for writing/create fails
    void FailRegistryValue(const std::wstring& value_name);  // set or delete of it fails

    // Launches: a program starts when its file exists and is not marked unstartable. `on_launch`
    // runs when it starts (so a test can play what the program does); `on_wait` decides whether
    // Wait sees it end (default: it ends).
    void MarkUnstartable(const std::wstring& path);
    std::function<void(const LaunchRequest&)> on_launch;
    std::function<bool(const LaunchRequest&, uint32_t)> on_wait;
    // Runs when OpenFile has made a new file (its normalised path), before the file is used.
    std::function<void(const std::wstring&)> on_file_created;
    // The exit code a started program ends with (default: 0).
    std::function<uint32_t(const LaunchRequest&)> on_exit_code;
    // Shell links: false makes CreateShellLink fail as if the link object were missing.
    void SetShellLinksWork(bool work);
    void SetNow(const LocalTime& now);  // default: 2026-03-01 12:00:00.000
    // Another process holds the setup lock: AcquireSetupLock fails. This process's own runs,
    // the uninstaller an install starts among them, share one hold.
    void SetSetupLockHeldElsewhere(bool held);

    // --- What a test reads back ------------------------------------------------------------
    const std::vector<LaunchRecord>& Launches() const;
    const std::vector<RecordedShellOperation>& ShellOperations() const;
    // The paths the shell's delete moved to the Recycle Bin, in order.
    const std::vector<std::wstring>& Recycled() const;
    // The paths DeleteAtRestart took, in order.
    const std::vector<std::wstring>& DeletionsAtRestart() const;
    const std::vector<std::wstring>& DebugLines() const;
    const std::vector<uint32_t>& Sleeps() const;
    bool exited() const;
    unsigned exit_code() const;
    int notify_count() const;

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
    // Records the exit and throws MemoryPlatform::Exit, which a test catches.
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

    struct Exit {
        unsigned code;
    };

    struct State;  // the machine; defined in the implementation

private:
    int ShellDelete(const std::wstring& key, bool to_recycle_bin);

    std::unique_ptr<State> state_;
};

// Makes a MemoryPlatform the current platform for the life of a test.
class ScopedMemoryPlatform {
public:
    ScopedMemoryPlatform() : previous_(SetCurrent(&machine)) {}
    ~ScopedMemoryPlatform() { SetCurrent(previous_); }
    ScopedMemoryPlatform(const ScopedMemoryPlatform&) = delete;
    ScopedMemoryPlatform& operator=(const ScopedMemoryPlatform&) = delete;
    MemoryPlatform machine;

private:
    Platform* previous_;
};

}  // namespace platform
