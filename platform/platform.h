#pragma once

// The boundary between the programs' logic and the operating system. Everything the install and
// uninstall steps, the archive reader and the skin loader need from Windows goes through
// `Platform`, in Windows' own terms (HKLM registry values, files, the shell's file operation,
// CreateProcess, ...). The Win32 implementation is thin; the in-memory one (memory_platform.h)
// lets tests play any Windows version and any failure.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Win32 error codes that callers distinguish.
constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorPathNotFound = 3;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorMoreData = 234;

// Windows file attribute bits.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrNormal = 0x80;
// A symbolic link, junction or mount point: what lies below it may lie anywhere.
constexpr uint32_t kAttrReparsePoint = 0x400;
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

// CreateFileW share bits.
constexpr uint32_t kShareRead = 0x1;
constexpr uint32_t kShareWrite = 0x2;
constexpr uint32_t kShareDelete = 0x4;

// Registry value types.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegDword = 4;

// ShowWindow commands used by launches.
constexpr int kSwHide = 0;
constexpr int kSwShowNormal = 1;

// SHFileOperationW flags.
constexpr uint32_t kFofSilent = 0x0004;
constexpr uint32_t kFofNoConfirmation = 0x0010;
constexpr uint32_t kFofAllowUndo = 0x0040;
constexpr uint32_t kFofNoErrorUi = 0x0400;

// A FILETIME as one number: 100 ns ticks since 1601-01-01 UTC.
using FileTime = uint64_t;

struct FileTimes {
    FileTime creation = 0;
    FileTime access = 0;
    FileTime write = 0;
};

// A moment of local time (SYSTEMTIME's fields).
struct LocalTime {
    uint16_t year = 0, month = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// kAppend is FILE_APPEND_DATA alone: every write lands at the end of the file as it is then, in
// one piece, also when other processes append to the same file.
enum class FileAccess { kRead, kWrite, kAppend };
// kCreateNew is CREATE_NEW with FILE_FLAG_OPEN_REPARSE_POINT: it fails when anything at all has
// the name, a link (even one that leads nowhere) or a hard link included.
enum class FileDisposition { kOpenExisting, kCreateAlways, kOpenAlways, kCreateNew };

// An open file (CreateFileW handle). Closed when destroyed.
class File {
public:
    virtual ~File() = default;
    // ReadFile: false on failure; *read < size at the end of the file.
    virtual bool Read(void* buffer, uint32_t size, uint32_t* read) = 0;
    // WriteFile: false on failure.
    virtual bool Write(const void* data, uint32_t size, uint32_t* written) = 0;
    // SetFilePointer from the start; false when the file cannot be positioned.
    virtual bool Seek(uint64_t offset) = 0;
    // Current position of the file pointer.
    virtual uint64_t Position() = 0;
    // GetFileSize.
    virtual bool Size(uint64_t* size) = 0;
    // SetFileTime with all three times.
    virtual bool SetTimes(const FileTimes& times) = 0;
    // True for a disk file (GetFileType FILE_TYPE_DISK); only disk files can be positioned.
    virtual bool IsDisk() = 0;
};

struct FindEntry {
    std::wstring name;  // file name without folder
    uint32_t attributes = 0;
};

// An open registry key under HKEY_LOCAL_MACHINE. Closed when destroyed.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // RegSetValueExW: the data as stored (strings as UTF-16LE with their terminator).
    virtual long SetValue(const std::wstring& name, uint32_t type,
                          const std::vector<uint8_t>& data) = 0;
    // RegQueryValueExW into a buffer of `capacity` bytes: kErrorMoreData when the data does not
    // fit (then *data is left empty), kErrorFileNotFound when there is no such value.
    virtual long QueryValue(const std::wstring& name, uint32_t capacity, std::vector<uint8_t>* data,
                            uint32_t* type) = 0;
    // RegDeleteValueW.
    virtual long DeleteValue(const std::wstring& name) = 0;
};

// What a key handle may do, as Windows checks it: a query needs read access (KEY_QUERY_VALUE),
// a set or delete needs write access (KEY_SET_VALUE).
enum class RegistryAccess { kRead, kWrite, kReadWrite };

enum class SpecialFolder {
    kProgramFiles,    // CSIDL_PROGRAM_FILES (SHGetSpecialFolderPathW)
    kPrograms,        // CSIDL_PROGRAMS, the user's Start-menu Programs (SHGetSpecialFolderPathW)
    kCommonPrograms,  // CSIDL_COMMON_PROGRAMS, every user's Start-menu Programs
    kSystem,          // CSIDL_SYSTEM (SHGetFolderPathW)
    kWindows,         // GetSystemWindowsDirectoryW: the machine's, also on a terminal server
};

// What the run-time lookup and call of IsWow64Process gave.
enum class Wow64Probe { kNoFunction, kCallFailed, kNotWow64, kWow64 };

// A CreateProcessW request: the program by its path, never through the shell's associations;
// its command line is the quoted path, a blank and the parameters.
struct LaunchRequest {
    std::wstring file;        // program path
    std::wstring parameters;  // command-line tail exactly as passed
    std::wstring directory;   // working folder; empty: inherit
    int show = kSwShowNormal;
};

// A wait without a time limit (INFINITE).
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// A started process (the handle CreateProcessW gives). Closed when destroyed.
class Process {
public:
    virtual ~Process() = default;
    // WaitForSingleObject: true when the process ended within `milliseconds`.
    virtual bool Wait(uint32_t milliseconds) = 0;
    // GetExitCodeProcess of a process that has ended; false when the code cannot be read.
    virtual bool ExitCode(uint32_t* code) = 0;
};

enum class ShellOperation { kDelete, kCopy };

// Handles held open on a chain of folders: while one lives, none of those folders can be renamed,
// removed or replaced by a link.
class FolderHold {
public:
    virtual ~FolderHold() = default;
};

// Where the lines of a run's log go (the file of "/log"): failed calls with their error codes,
// started programs and how they ended, and every debugger line.
class RunLogSink {
public:
    virtual ~RunLogSink() = default;
    virtual void Line(const std::wstring& text) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Files and folders.
    virtual std::unique_ptr<File> OpenFile(const std::wstring& path, FileAccess access,
                                           uint32_t share, FileDisposition disposition,
                                           uint32_t attributes) = 0;
    virtual uint32_t GetFileAttributes(const std::wstring& path) = 0;
    virtual bool SetFileAttributes(const std::wstring& path, uint32_t attributes) = 0;
    // CreateDirectoryW: one level.
    virtual bool CreateDirectory(const std::wstring& path) = 0;
    // SHCreateDirectoryExW: all missing levels; returns its error code (0 on success).
    virtual long CreateDirectoryTree(const std::wstring& path) = 0;
    virtual bool DeleteFile(const std::wstring& path) = 0;
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: a file renamed within
    // its volume, at once and whole; an existing file at `to` is replaced.
    virtual bool MoveFile(const std::wstring& from, const std::wstring& to) = 0;
    // RemoveDirectoryW: an empty folder, or a link to a folder itself (never what it points at).
    virtual bool RemoveDirectory(const std::wstring& path) = 0;
    // MoveFileExW with MOVEFILE_DELAY_UNTIL_REBOOT: a file, or a folder empty by then, that goes
    // when Windows next starts (in the order asked for). Needs administrator rights.
    virtual bool DeleteAtRestart(const std::wstring& path) = 0;
    // Creates a new folder with an unpredictable name below `parent` (ending in a backslash)
    // that only Administrators and SYSTEM may open; its path, ending in a backslash, in *folder.
    virtual bool CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) = 0;
    // Opens every folder from the drive root (or a network share) down to `folder` itself, each
    // as itself (FILE_FLAG_OPEN_REPARSE_POINT) and without delete sharing, and checks through the
    // handle that it is a folder and no link. Null when one is missing, is a link or cannot be
    // opened or read; that name, without a trailing separator, then in *refused.
    virtual std::unique_ptr<FolderHold> HoldFolders(const std::wstring& folder,
                                                    std::wstring* refused) = 0;
    // CreateDirectoryW of one level, owned by Administrators, with a protected DACL that nothing
    // above it changes: full control for Administrators and SYSTEM, read and execute for Users,
    // handed down to everything created inside.
    virtual bool CreateProtectedFolder(const std::wstring& path) = 0;
    // True when the file or folder at `path`, opened as itself, is no link, is owned by
    // Administrators or SYSTEM, and its DACL lets nobody else write, append, delete, or change
    // its permissions or owner. False also when any of it cannot be read.
    virtual bool IsAdminOnly(const std::wstring& path) = 0;
    // GetLongPathNameW: the path with every existing short (8.3) name spelt long; the path as
    // given when it cannot be resolved.
    virtual std::wstring LongPathName(const std::wstring& path) = 0;
    // FindFirstFileW/FindNextFileW over a pattern such as "C:\dir\*.*": false when the search
    // cannot start; otherwise every entry the search yields, "." and ".." included.
    virtual bool FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) = 0;
    // SHFileOperationW with one source (and one destination for a copy); returns its result,
    // 0 for success.
    virtual int ShellFileOperation(ShellOperation operation, const std::wstring& from,
                                   const std::wstring& to, uint32_t flags) = 0;

    // Folders of the system and of this process.
    virtual bool GetSpecialFolder(SpecialFolder folder, std::wstring* path) = 0;
    virtual std::wstring TempPath() = 0;        // GetTempPathW, ends in a backslash
    virtual std::wstring ModuleFileName() = 0;  // GetModuleFileNameW of the main module
    virtual std::wstring CurrentDirectory() = 0;
    virtual bool SetCurrentDirectory(const std::wstring& path) = 0;

    // Registry under HKEY_LOCAL_MACHINE, in the view a 32-bit program has (on 64-bit Windows,
    // SOFTWARE lies under Wow6432Node), whichever build runs.
    virtual long OpenMachineKey(const std::wstring& subkey, RegistryAccess access,
                                std::unique_ptr<RegistryKey>* key) = 0;
    // RegCreateKeyExW (non-volatile, no class, no security descriptor); the key is closed again.
    virtual long CreateMachineKey(const std::wstring& subkey) = 0;
    // RegDeleteKeyW: deletes a key that has no subkeys.
    virtual long DeleteMachineKey(const std::wstring& subkey) = 0;

    // System facts.
    // The most-significant file-version word of a file's fixed version information.
    virtual bool FileVersionMS(const std::wstring& path, uint32_t* version) = 0;
    virtual Wow64Probe ProbeWow64() = 0;

    // Processes.
    // CreateProcessW; null when the program cannot be started.
    virtual std::unique_ptr<Process> Launch(const LaunchRequest& request) = 0;
    // The machine-wide lock that keeps installs and uninstalls from overlapping, in every session:
    // true when this process now holds it until it ends, or runs under the hold of the program
    // that started it; false when another run holds it.
    virtual bool AcquireSetupLock() = 0;
    // Ends the process at once (ExitProcess).
    [[noreturn]] virtual void ExitProcess(unsigned code) = 0;

    // Shell links: CoInitialize, the IShellLinkW object, SetPath, IPersistFile::Save, release,
    // CoUninitialize. Returns 0 when the link object or its file interface cannot be obtained.
    virtual int CreateShellLink(const std::wstring& target, const std::wstring& link) = 0;
    // SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, no item).
    virtual void NotifyItemCreated() = 0;

    // Resources of the program module: bytes of the resource `id` of the string type `type`,
    // valid for the life of the process; false when missing.
    virtual bool FindResourceBytes(const std::wstring& type, int id, const uint8_t** data,
                                   uint32_t* size) = 0;

    // Text in the system ANSI code page (MultiByteToWideChar / WideCharToMultiByte with CP_ACP).
    virtual std::wstring AnsiToWide(const std::string& text) = 0;
    virtual std::string WideToAnsi(const std::wstring& text) = 0;

    // OutputDebugStringW: one call, the text as given.
    virtual void DebugOutput(const std::wstring& text) = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // GetLocalTime.
    virtual LocalTime Now() = 0;
    // GetCurrentProcessId, GetCurrentThreadId.
    virtual uint32_t ProcessId() = 0;
    virtual uint32_t ThreadId() = 0;
};

// The platform of this process: the Win32 one in the programs, the host-file one in native tools
// and benchmarks, an in-memory one in tests.
Platform& Current();
// Makes `platform` the current one; returns the previous one.
Platform* SetCurrent(Platform* platform);

// A debug trace line: "DebugInfo in %s,on line %d: %s" sent with one DebugOutput call, no line
// break added.
void TraceDebugInfo(Platform& platform, const char* unit, int line, const std::wstring& message);
std::wstring FormatTrace(const char* unit, int line, const std::wstring& message);

// UTF-16 <-> UTF-8, independent of any code page.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
// The text as UTF-16LE bytes (no terminator), whatever the width of wchar_t; and back from
// `units` UTF-16 code units.
std::vector<uint8_t> ToUtf16Le(const std::wstring& text);
// The same followed by a UTF-16 NUL: REG_SZ data, a file-list entry.
std::vector<uint8_t> ToUtf16LeWithTerminator(const std::wstring& text);
std::wstring FromUtf16Le(const uint8_t* data, size_t units);

}  // namespace platform
