/*
 * Implements the Win32 side of the platform interface: files, folders, machine registry keys in
 * the 32-bit view, shell file operations, program starts, file versions and text conversion. File,
 * registry key and process objects each own a handle and keep a path or key name that is used only
 * in log lines. Most calls pass their result through the Reported helpers. These write a "failed:"
 * line with the system's message to the run log set by SetRunLog, and leave codes that callers
 * treat as answers unlogged. Started programs run by their own path, never through the shell's
 * associations, with an environment built from the machine's search path rather than the user's.
 */
#include "platform/win32_platform.h"

#include "platform/com_scope_win.h"
#include "platform/dll_search_win.h"
#include "platform/number_text.h"
#include "platform/start_environment.h"
#include "platform/win32_handle.h"

#include <ntsecapi.h>
#include <sddl.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <iterator>
#include <vector>

namespace platform {
namespace {

// The 64-bit build sees the machine as the 32-bit programs do, so that one installation is one
// installation whichever build made it: the record in the 32-bit registry view, the install
// folder below the 32-bit Program Files.
#ifdef _WIN64
constexpr REGSAM kThirtyTwoBitView = KEY_WOW64_32KEY;
constexpr int kThirtyTwoBitProgramFiles = CSIDL_PROGRAM_FILESX86;
#else
// Under WOW64 a 32-bit process already sees the 32-bit registry and Program Files, so the 32-bit
// build asks for no redirection and uses the plain Program Files folder.
constexpr REGSAM kThirtyTwoBitView = 0;
constexpr int kThirtyTwoBitProgramFiles = CSIDL_PROGRAM_FILES;
#endif

// The log of "/log", once one is open, and its file, whose own failures are not reported to it.
std::atomic<RunLogSink*> g_run_log{nullptr};
std::wstring g_run_log_path;

// Does nothing until SetRunLog has published a log.
void LogLine(const std::wstring& text) {
    if (RunLogSink* log = g_run_log.load())
        log->Line(text);
}

// The system's text for an error code, without its line break.
std::wstring SystemMessage(DWORD code) {
    // 512 characters hold the system's messages; FormatMessageW returns 0 for an unknown code or a
    // longer text, and the result is then empty.
    wchar_t buffer[512] = {};
    DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                         0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    // Strips trailing CR, LF and blanks: "Access is denied.\r\n" becomes "Access is denied.".
    while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' ||
                          buffer[length - 1] == L' '))
        --length;
    return std::wstring(buffer, length);
}

// A call that failed with `code`, for the log; `ok` passed through.
template <typename Result>
Result Reported(Result result, bool ok, const wchar_t* call, const std::wstring& subject,
                DWORD code) {
    // A subject equal to the log's own path is skipped, so a failed write to the log never tries
    // to write another line to it; with no log set, no text is built at all.
    if (!ok && g_run_log.load() && subject != g_run_log_path) {
        LogLine(std::wstring(L"failed: ") + call + L" " + subject + L": error " +
                DecimalText(code) + L" " + SystemMessage(code));
    }
    return result;
}

// A call that reports failure as false and leaves its code to GetLastError.
bool ReportedBool(BOOL ok, const wchar_t* call, const std::wstring& subject) {
    // Read before anything else runs, so that the code is the failed call's and not one left
    // behind by later work.
    const DWORD code = ::GetLastError();
    return Reported(ok != FALSE, ok != FALSE, call, subject, code);
}

// A call that returns its error code; `expected` codes are answers, not failures.
long ReportedCode(long code, const wchar_t* call, const std::wstring& subject,
                  long expected = ERROR_SUCCESS) {
    // ERROR_SUCCESS and the expected code both count as success, and the code itself still goes
    // back to the caller: ERROR_FILE_NOT_FOUND for a missing key is returned without a log line.
    return Reported(code, code == ERROR_SUCCESS || code == expected, call, subject,
                    static_cast<DWORD>(code));
}

FILETIME ToFiletime(FileTime time) {
    // The 64-bit count is split into its halves: 0x0000000100000002 gives low 2 and high 1.
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(time);
    result.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return result;
}

// Calls `fill(buffer, capacity)`, an API that returns the length it wrote, or the capacity it
// needs when the buffer is too small, until the whole text fits. Empty on failure.
template <typename Fill>
std::wstring ReadGrowingText(Fill fill) {
    // Starts at MAX_PATH (260) characters and tries at most eight times.
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD length = fill(&buffer[0], static_cast<DWORD>(buffer.size()));
        // 0 is the failure value of each wrapped API.
        if (length == 0)
            return std::wstring();
        // A length equal to the capacity counts as not fitting; only a shorter one leaves room for
        // the terminator the API writes.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        // Grows to the larger of the asked size and double the old one: asked for 300 with 260,
        // the next try has 520.
        buffer.assign(std::max<size_t>(length, buffer.size() * 2), L'\0');
    }
    return std::wstring();
}

// A string argument that the API takes as "none" when empty.
// The Path value of the machine's environment as stored; empty when it cannot be read (or is
// longer than any sound one), which then stands for the Windows folder's defaults.
std::wstring MachineSearchPath() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                        L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", 0,
                        KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return {};
    }
    // 2048 characters; a value that needs more makes the query fail with ERROR_MORE_DATA and gives
    // the empty result. The last character is kept out of `size`, so the text ends in a zero even
    // when the stored value lacks one.
    std::wstring path(2048, L'\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>((path.size() - 1) * sizeof(wchar_t));
    // Only text types are accepted; an expandable value is taken as stored, with its %...% names,
    // which StartEnvironment fills in.
    const bool read =
        ::RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(&path[0]),
                           &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ);
    ::RegCloseKey(key);
    // Built from c_str, the text ends at its first NUL, which drops the zeroed rest of the buffer.
    return read ? path.c_str() : std::wstring();
}

// The environment block of a started program: this process's variables with the machine's
// search path and folders (StartEnvironment). Empty when the Windows folder cannot be read.
std::wstring StartEnvironmentBlock() {
    wchar_t windows[MAX_PATH] = {};
    // As in GetSpecialFolder: 0 means failure, and a length of MAX_PATH or more means the buffer
    // was too small.
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring folder(windows, length);
    // A trailing backslash is dropped only beyond three characters: "C:\Windows\" becomes
    // "C:\Windows", while a root such as "C:\" stays as it is.
    if (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    // Null when the block cannot be had; it is passed on as is, and only a non-null block is
    // freed.
    wchar_t* current = ::GetEnvironmentStringsW();
    std::wstring block = StartEnvironment(current, folder, MachineSearchPath());
    if (current)
        ::FreeEnvironmentStringsW(current);
    return block;
}

// CreateProcessW takes a null folder as the starter's current folder, so an empty
// request.directory means exactly that.
const wchar_t* OrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Owns the handle from CreateFileW and closes it when destroyed; `path_` only names the file in
// log lines.
class Win32File : public File {
public:
    Win32File(HANDLE handle, const std::wstring& path) : handle_(handle), path_(path) {}

    bool Read(void* buffer, uint32_t size, uint32_t* read) override {
        DWORD count = 0;
        // `*read` is set even on failure, to what ReadFile reported; a read at end of file
        // succeeds with 0.
        BOOL ok = ReportedBool(::ReadFile(handle_.get(), buffer, size, &count, nullptr),
                               L"ReadFile", path_);
        *read = count;
        return ok != FALSE;
    }

    bool Write(const void* data, uint32_t size, uint32_t* written) override {
        DWORD count = 0;
        BOOL ok = ReportedBool(::WriteFile(handle_.get(), data, size, &count, nullptr),
                               L"WriteFile", path_);
        *written = count;
        return ok != FALSE;
    }

    // Unlike Read and Write, the calls from here on report failure only by their result, with no
    // log line.
    bool Seek(uint64_t offset) override {
        LARGE_INTEGER distance;
        distance.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN) != FALSE;
    }

    uint64_t Position() override {
        LARGE_INTEGER zero;
        // Moving by zero from the current place reads the pointer without changing it; a failure
        // gives 0, the same value as the start of the file.
        zero.QuadPart = 0;
        LARGE_INTEGER position;
        if (!::SetFilePointerEx(handle_.get(), zero, &position, FILE_CURRENT))
            return 0;
        return static_cast<uint64_t>(position.QuadPart);
    }

    bool Size(uint64_t* size) override {
        DWORD high = 0;
        DWORD low = ::GetFileSize(handle_.get(), &high);
        // A low part of 0xFFFFFFFF can also be a real size; only a set last error makes it a
        // failure.
        if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
            return false;
        *size = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }

    bool SetTimes(const FileTimes& times) override {
        // All three times are set, each passed to SetFileTime as its two halves.
        FILETIME creation = ToFiletime(times.creation);
        FILETIME access = ToFiletime(times.access);
        FILETIME write = ToFiletime(times.write);
        return ::SetFileTime(handle_.get(), &creation, &access, &write) != FALSE;
    }

    // True only for disk files; pipes, consoles and character devices give false.
    bool IsDisk() override { return ::GetFileType(handle_.get()) == FILE_TYPE_DISK; }

private:
    UniqueFileHandle handle_;
    std::wstring path_;
};

// Owns an HKEY opened by OpenMachineKey; `subkey_` joined with the value name forms the subject of
// log lines.
class Win32RegistryKey : public RegistryKey {
public:
    Win32RegistryKey(HKEY key, const std::wstring& subkey) : key_(key), subkey_(subkey) {}

    long SetValue(const std::wstring& name, uint32_t type,
                  const std::vector<uint8_t>& data) override {
        return ReportedCode(
            ::RegSetValueExW(key_.get(), name.c_str(), 0, type,
                             data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size())),
            L"RegSetValueExW", subkey_ + L"\\" + name);
    }

    long QueryValue(const std::wstring& name, uint32_t capacity, std::vector<uint8_t>* data,
                    uint32_t* type) override {
        // Always a real buffer: with a null one the call would report the size and succeed.
        std::vector<uint8_t> buffer(capacity > 0 ? capacity : 1);
        // With capacity 0, the one-byte buffer is passed as holding nothing, so any value that has
        // data answers ERROR_MORE_DATA.
        DWORD size = capacity;
        DWORD value_type = 0;
        LSTATUS status = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &value_type,
                                            buffer.data(), &size);
        // Cleared first, so on any failure, ERROR_MORE_DATA included, the caller gets no bytes
        // while `*type` is still set.
        data->clear();
        if (type)
            *type = value_type;
        if (status == ERROR_SUCCESS) {
            // Keeps the bytes the value holds: capacity 16 and a 10-byte value give 10.
            buffer.resize(std::min<DWORD>(size, capacity));
            *data = std::move(buffer);
        }
        // Returned unlogged, so a missing value or too small a buffer stays an answer.
        return status;
    }

    long DeleteValue(const std::wstring& name) override {
        // A missing value returns ERROR_FILE_NOT_FOUND without a log line.
        return ReportedCode(::RegDeleteValueW(key_.get(), name.c_str()), L"RegDeleteValueW",
                            subkey_ + L"\\" + name, ERROR_FILE_NOT_FOUND);
    }

private:
    UniqueHkey key_;
    std::wstring subkey_;
};

// Owns the started process's handle; `file_` names the program in log lines.
class Win32Process : public Process {
public:
    Win32Process(HANDLE process, const std::wstring& file) : process_(process), file_(file) {}

    bool Wait(uint32_t milliseconds) override {
        // False on a timeout and on a failed wait alike; true only once the process has ended.
        return ::WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
    }

    bool ExitCode(uint32_t* code) override {
        DWORD exit_code = 0;
        // A process that is still running reports STILL_ACTIVE (259), which is passed on like any
        // other code.
        if (!ReportedBool(::GetExitCodeProcess(process_.get(), &exit_code), L"GetExitCodeProcess",
                          file_))
            return false;
        LogLine(L"ended: " + file_ + L": exit code " + DecimalText(exit_code) + L" (0x" +
                HexText(exit_code, 8) + L")");
        *code = exit_code;
        return true;
    }

private:
    UniqueHandleNull process_;
    std::wstring file_;
};

}  // namespace

std::wstring ShellPathBuffer(const std::wstring& path) {
    // Empty means refused: an empty path, a path over kShellPathLimit, or one with an embedded
    // NUL, which SHFileOperationW would read as the end of one path in a list.
    if (path.empty() || path.size() > kShellPathLimit)
        return std::wstring();
    if (path.find(L'\0') != std::wstring::npos)
        return std::wstring();
    std::wstring buffer = path;
    // SHFileOperationW reads a list of NUL-ended paths closed by a second NUL: "C:\a" becomes
    // "C:\a\0\0", a list of one path.
    buffer.append(2, L'\0');
    return buffer;
}

std::unique_ptr<File> Win32Platform::OpenFile(const std::wstring& path, FileAccess access,
                                              uint32_t share, FileDisposition disposition,
                                              uint32_t attributes) {
    // kRead and kWrite map to GENERIC_READ and GENERIC_WRITE; any other access appends.
    // FILE_APPEND_DATA puts each write at the end, and SYNCHRONIZE, which GENERIC_WRITE would
    // carry, lets the synchronous calls wait on the handle.
    DWORD desired = access == FileAccess::kRead    ? GENERIC_READ
                    : access == FileAccess::kWrite ? GENERIC_WRITE
                                                   : FILE_APPEND_DATA | SYNCHRONIZE;
    // kCreateAlways keeps this default: create the file, or truncate an existing one.
    DWORD creation = CREATE_ALWAYS;
    // `attributes` carries both attribute bits and FILE_FLAG_ bits to CreateFileW.
    DWORD flags = attributes;
    switch (disposition) {
        case FileDisposition::kOpenExisting:
            creation = OPEN_EXISTING;
            break;
        case FileDisposition::kOpenAlways:
            creation = OPEN_ALWAYS;
            break;
        case FileDisposition::kCreateAlways:
            break;
        case FileDisposition::kCreateNew:
            // A link at the name is the name taken, never followed to create what it points at.
            creation = CREATE_NEW;
            flags |= FILE_FLAG_OPEN_REPARSE_POINT;
            break;
    }
    HANDLE handle = ::CreateFileW(path.c_str(), desired, share, nullptr, creation, flags, nullptr);
    // On success the handle passes to Win32File, which closes it.
    if (!ReportedBool(handle != INVALID_HANDLE_VALUE, L"CreateFileW", path))
        return nullptr;
    return std::make_unique<Win32File>(handle, path);
}

uint32_t Win32Platform::GetFileAttributes(const std::wstring& path) {
    // INVALID_FILE_ATTRIBUTES comes back unchanged, without a log line, when the path cannot be
    // read.
    return ::GetFileAttributesW(path.c_str());
}

bool Win32Platform::SetFileAttributes(const std::wstring& path, uint32_t attributes) {
    return ReportedBool(::SetFileAttributesW(path.c_str(), attributes), L"SetFileAttributesW",
                        path);
}

bool Win32Platform::CreateDirectory(const std::wstring& path) {
    // Any failure, an existing folder among them, returns false without a log line.
    return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

long Win32Platform::CreateDirectoryTree(const std::wstring& path) {
    // An existing folder is an answer, not a failure.
    const long code = ::SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    // Both ERROR_FILE_EXISTS and ERROR_ALREADY_EXISTS reach the caller unlogged; other nonzero
    // codes are logged and returned.
    return code == ERROR_FILE_EXISTS
               ? code
               : ReportedCode(code, L"SHCreateDirectoryExW", path, ERROR_ALREADY_EXISTS);
}

bool Win32Platform::DeleteFile(const std::wstring& path) {
    return ReportedBool(::DeleteFileW(path.c_str()), L"DeleteFileW", path);
}

bool Win32Platform::RemoveDirectory(const std::wstring& path) {
    return ReportedBool(::RemoveDirectoryW(path.c_str()), L"RemoveDirectoryW", path);
}

bool Win32Platform::CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) {
    // Full control for Administrators and SYSTEM, handed down to everything inside; nothing
    // inherited from the parent, which an unelevated process of the user may control.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &descriptor, nullptr)) {
        return false;
    }
    SECURITY_ATTRIBUTES security = {sizeof(security), descriptor, FALSE};
    bool created = false;
    // Up to eight fresh names are tried; a failure of the random source, or any error other than
    // an existing name, ends the tries.
    for (int attempt = 0; attempt < 8 && !created; ++attempt) {
        unsigned char random[12];
        if (!::RtlGenRandom(random, sizeof(random)))
            break;
        // Each of the 12 random bytes becomes two hex digits, so the name is "tvx" followed by 24
        // digits, 27 characters in all.
        std::wstring name = L"tvx";
        for (unsigned char byte : random) {
            name += L"0123456789abcdef"[byte >> 4];
            name += L"0123456789abcdef"[byte & 15];
        }
        // A name that exists already (taken by someone else) is never used.
        if (::CreateDirectoryW((parent + name).c_str(), &security)) {
            *folder = parent + name + L"\\";
            created = true;
        } else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    ::LocalFree(descriptor);
    return created;
}

std::wstring Win32Platform::LongPathName(const std::wstring& path) {
    std::wstring long_path = ReadGrowingText([&path](wchar_t* buffer, DWORD capacity) {
        return ::GetLongPathNameW(path.c_str(), buffer, capacity);
    });
    // When the name cannot be resolved, for instance for a path that does not exist, the input
    // comes back as it was.
    return long_path.empty() ? path : long_path;
}

bool Win32Platform::FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) {
    // Cleared first: a false result leaves the list empty, both when nothing matches and when the
    // search fails.
    entries->clear();
    WIN32_FIND_DATAW found;
    UniqueFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (!search)
        return false;
    do {
        entries->push_back(FindEntry{found.cFileName, found.dwFileAttributes});
    } while (::FindNextFileW(search.get(), &found));
    return true;
}

int Win32Platform::ShellFileOperation(ShellOperation operation, const std::wstring& from,
                                      const std::wstring& to, uint32_t flags) {
    // DE_INVALIDFILES: what the shell itself answers for an unusable source or destination.
    constexpr int kInvalidFiles = 0x7C;
    std::wstring source = ShellPathBuffer(from);
    std::wstring destination;
    if (source.empty())
        return kInvalidFiles;
    if (operation == ShellOperation::kCopy) {
        destination = ShellPathBuffer(to);
        if (destination.empty())
            return kInvalidFiles;
    }
    SHFILEOPSTRUCTW request = {};
    request.hwnd = shell_owner_.load();
    request.wFunc = operation == ShellOperation::kDelete ? FO_DELETE : FO_COPY;
    request.pFrom = source.c_str();
    // Only a copy has a destination; a delete passes none.
    request.pTo = destination.empty() ? nullptr : destination.c_str();
    request.fFlags = static_cast<FILEOP_FLAGS>(flags);
    int result = ::SHFileOperationW(&request);
    // An operation that was broken off reports 0 but did not do its work.
    if (result == 0 && request.fAnyOperationsAborted)
        result = ERROR_CANCELLED;
    // Nonzero results, ERROR_CANCELLED (1223) among them, are logged and returned; 0 means the
    // work was done.
    return static_cast<int>(ReportedCode(result, L"SHFileOperationW", from));
}

bool Win32Platform::GetSpecialFolder(SpecialFolder folder, std::wstring* path) {
    wchar_t buffer[MAX_PATH] = {};
    bool ok = false;
    switch (folder) {
        case SpecialFolder::kProgramFiles:
            ok = ::SHGetSpecialFolderPathW(nullptr, buffer, kThirtyTwoBitProgramFiles, FALSE) !=
                 FALSE;
            break;
        case SpecialFolder::kPrograms:
            ok = ::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_PROGRAMS, FALSE) != FALSE;
            break;
        case SpecialFolder::kCommonPrograms:
            ok = ::SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_COMMON_PROGRAMS, FALSE) != FALSE;
            break;
        case SpecialFolder::kWindows: {
            const UINT length = ::GetSystemWindowsDirectoryW(buffer, MAX_PATH);
            ok = length > 0 && length < MAX_PATH;
            // "C:\" for a Windows folder at a drive's root: no separator at the end, as for
            // the other folders.
            if (ok && buffer[length - 1] == L'\\')
                buffer[length - 1] = L'\0';
            break;
        }
        case SpecialFolder::kSystem:
            // SHGetFolderPathW reports by HRESULT, not BOOL; SUCCEEDED turns that into the same
            // flag.
            ok = SUCCEEDED(
                ::SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, SHGFP_TYPE_CURRENT, buffer));
            break;
    }
    // `*path` is changed only on success.
    if (!ok)
        return false;
    *path = buffer;
    return true;
}

std::wstring Win32Platform::TempPath() {
    // When the buffer is short, GetTempPathW returns the size it needs, terminator included, which
    // ReadGrowingText takes as too small.
    return ReadGrowingText(
        [](wchar_t* buffer, DWORD capacity) { return ::GetTempPathW(capacity, buffer); });
}

std::wstring Win32Platform::ModuleFileName() {
    // A null module names this process's executable; 260 characters written into a buffer of 260
    // become 261, so the next try has 520.
    return ReadGrowingText([](wchar_t* buffer, DWORD capacity) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer, capacity);
        // A truncated name fills the buffer exactly; ask for a larger one.
        return length == capacity ? capacity + 1 : length;
    });
}

std::wstring Win32Platform::CurrentDirectory() {
    // The same growing pattern: GetCurrentDirectoryW also returns the needed size when the buffer
    // is short.
    return ReadGrowingText(
        [](wchar_t* buffer, DWORD capacity) { return ::GetCurrentDirectoryW(capacity, buffer); });
}

bool Win32Platform::SetCurrentDirectory(const std::wstring& path) {
    return ::SetCurrentDirectoryW(path.c_str()) != FALSE;
}

long Win32Platform::OpenMachineKey(const std::wstring& subkey, RegistryAccess access,
                                   std::unique_ptr<RegistryKey>* key) {
    // Reset first, so a failed open leaves no key behind.
    key->reset();
    HKEY opened = nullptr;
    REGSAM desired = kThirtyTwoBitView;
    // kRead asks for KEY_READ, kWrite for KEY_WRITE, and any other access for both, always in the
    // 32-bit view.
    if (access != RegistryAccess::kWrite)
        desired |= KEY_READ;
    if (access != RegistryAccess::kRead)
        desired |= KEY_WRITE;
    LSTATUS status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, desired, &opened);
    // On success Win32RegistryKey takes ownership of `opened` and closes it.
    if (status == ERROR_SUCCESS)
        *key = std::make_unique<Win32RegistryKey>(opened, subkey);
    // A missing key comes back as ERROR_FILE_NOT_FOUND without a log line.
    return ReportedCode(status, L"RegOpenKeyExW", subkey, ERROR_FILE_NOT_FOUND);
}

long Win32Platform::CreateMachineKey(const std::wstring& subkey) {
    // The handle is closed on return and serves only to make the key exist; an existing key is
    // opened and counts as success.
    UniqueHkey created;
    return ReportedCode(
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          kThirtyTwoBitView, nullptr, created.put(), nullptr),
        L"RegCreateKeyExW", subkey);
}

// In both builds the key removed is the one in the 32-bit view; a key that still has subkeys
// cannot be deleted this way, and a missing key returns ERROR_FILE_NOT_FOUND unlogged.
long Win32Platform::DeleteMachineKey(const std::wstring& subkey) {
#ifdef _WIN64
    // Every 64-bit Windows has RegDeleteKeyExW; the 32-bit programs also run where it is missing.
    return ReportedCode(::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), kThirtyTwoBitView, 0),
                        L"RegDeleteKeyExW", subkey, ERROR_FILE_NOT_FOUND);
#else
    return ReportedCode(::RegDeleteKeyW(HKEY_LOCAL_MACHINE, subkey.c_str()), L"RegDeleteKeyW",
                        subkey, ERROR_FILE_NOT_FOUND);
#endif
}

bool Win32Platform::FileVersionMS(const std::wstring& path, uint32_t* version) {
    // VERSION.dll is not a known DLL: taken from the system folder only, never beside the program.
    static const auto get_size = SystemDllFunction<decltype(&::GetFileVersionInfoSizeW)>(
        L"version.dll", "GetFileVersionInfoSizeW");
    static const auto get_info =
        SystemDllFunction<decltype(&::GetFileVersionInfoW)>(L"version.dll", "GetFileVersionInfoW");
    static const auto query_value =
        SystemDllFunction<decltype(&::VerQueryValueW)>(L"version.dll", "VerQueryValueW");
    // The functions are looked up once, on the first call, as function-local statics; if any of
    // them is missing, every call answers false.
    if (!get_size || !get_info || !query_value)
        return false;
    DWORD ignored = 0;
    // The first call sizes the block and the second fills it; the handle out-parameter is not
    // used.
    DWORD size = get_size(path.c_str(), &ignored);
    if (size == 0)
        return false;
    std::vector<uint8_t> block(size);
    if (!get_info(path.c_str(), 0, size, block.data()))
        return false;
    void* fixed = nullptr;
    UINT fixed_size = 0;
    // The root block "\\" holds the fixed part, a VS_FIXEDFILEINFO.
    if (!query_value(block.data(), L"\\", &fixed, &fixed_size))
        return false;
    if (!fixed || fixed_size < sizeof(VS_FIXEDFILEINFO))
        return false;
    *version = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
    return true;
}

Wow64Probe Win32Platform::ProbeWow64() {
#ifdef _WIN64
    // A 64-bit process runs on 64-bit Windows, as a 32-bit one under WOW64 does.
    return Wow64Probe::kWow64;
#else
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up at run time so that the program still loads on a kernel32 without the function; a
    // missing function and a failed call get separate answers.
    HMODULE kernel = ::GetModuleHandleW(L"kernel32");
    FARPROC found = kernel ? ::GetProcAddress(kernel, "IsWow64Process") : nullptr;
    if (!found)
        return Wow64Probe::kNoFunction;
    auto is_wow64_process = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(found));
    BOOL wow64 = FALSE;
    if (!is_wow64_process(::GetCurrentProcess(), &wow64))
        return Wow64Probe::kCallFailed;
    return wow64 ? Wow64Probe::kWow64 : Wow64Probe::kNotWow64;
#endif
}

std::unique_ptr<Process> Win32Platform::Launch(const LaunchRequest& request) {
    // The program by its own path: the shell's associations, which an elevated process reads
    // partly from the user's own registry, never decide what runs. The command line is the one
    // ShellExecuteEx gave: the quoted path, a blank, the parameters.
    std::wstring command_line = L"\"" + request.file + L"\"";
    // A file C:\x\setup.exe with parameters /q gives "C:\x\setup.exe" /q.
    if (!request.parameters.empty())
        command_line += L" " + request.parameters;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    // With STARTF_USESHOWWINDOW, the program's first ShowWindow uses request.show.
    startup.wShowWindow = static_cast<WORD>(request.show);
    PROCESS_INFORMATION started = {};
    LogLine(L"start: " + command_line +
            (request.directory.empty() ? L"" : L" (in " + request.directory + L")"));
    // Not the user's search path or temp folder: what they name is the user's to change.
    std::wstring environment = StartEnvironmentBlock();
    // No block means no start: the program is never given this process's environment unchanged.
    if (environment.empty())
        return nullptr;
    // The command line goes as a writable buffer, since CreateProcessW may change it in place; no
    // handles are inherited, and the wide block needs CREATE_UNICODE_ENVIRONMENT.
    if (!ReportedBool(::CreateProcessW(request.file.c_str(), &command_line[0], nullptr, nullptr,
                                       FALSE, CREATE_UNICODE_ENVIRONMENT, &environment[0],
                                       OrNull(request.directory), &startup, &started),
                      L"CreateProcessW", request.file)) {
        return nullptr;
    }
    ::CloseHandle(started.hThread);
    // The thread handle is not needed and has been closed; Win32Process takes over the process
    // handle.
    return std::make_unique<Win32Process>(started.hProcess, request.file);
}

uint32_t Win32Platform::ProcessId() {
    return ::GetCurrentProcessId();
}

uint32_t Win32Platform::ThreadId() {
    return ::GetCurrentThreadId();
}

LocalTime Win32Platform::Now() {
    // Local time, not UTC, copied field by field.
    SYSTEMTIME time = {};
    ::GetLocalTime(&time);
    LocalTime now;
    now.year = time.wYear;
    now.month = time.wMonth;
    now.day = time.wDay;
    now.hour = time.wHour;
    now.minute = time.wMinute;
    now.second = time.wSecond;
    now.milliseconds = time.wMilliseconds;
    return now;
}

bool Win32Platform::MoveFile(const std::wstring& from, const std::wstring& to) {
    // REPLACE_EXISTING overwrites a file at `to`; WRITE_THROUGH returns only once the move has
    // reached the disk.
    return ReportedBool(
        ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
        L"MoveFileExW", from);
}

bool Win32Platform::DeleteAtRestart(const std::wstring& path) {
    // A null target with MOVEFILE_DELAY_UNTIL_REBOOT records a deletion for the next start of
    // Windows; this needs the rights to write that record.
    return ReportedBool(::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT),
                        L"MoveFileExW", path);
}

void Win32Platform::ExitProcess(unsigned code) {
    ::ExitProcess(code);
}

int Win32Platform::CreateShellLink(const std::wstring& target, const std::wstring& link) {
    ScopedComInitialization com;
    // 0 unless both the link object and its IPersistFile were obtained.
    int result = 0;
    {
        ComPtr<IShellLinkW> shell_link;
        ComPtr<IPersistFile> file;
        if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, shell_link.put_void()))) {
            shell_link->SetPath(target.c_str());
            if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, file.put_void()))) {
                // TRUE makes `link` the object's current file after saving.
                file->Save(link.c_str(), TRUE);
                result = 1;
            }
        }
        // The interfaces are released here, before COM goes.
    }
    return result;
}

void Win32Platform::NotifyItemCreated() {
    ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, nullptr, nullptr);
}

bool Win32Platform::FindResourceBytes(const std::wstring& type, int id, const uint8_t** data,
                                      uint32_t* size) {
    // A null module means this executable's own resources; `id` is numeric and `type` is a name.
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), type.c_str());
    if (!found)
        return false;
    HGLOBAL loaded = ::LoadResource(nullptr, found);
    if (!loaded)
        return false;
    // The pointer stays valid while the module is loaded; nothing is freed or unlocked.
    const void* bytes = ::LockResource(loaded);
    if (!bytes)
        return false;
    *data = static_cast<const uint8_t*>(bytes);
    *size = ::SizeofResource(nullptr, found);
    return true;
}

std::wstring Win32Platform::AnsiToWide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    // The first call measures and the second converts; explicit sizes mean no terminator is
    // counted or written, so "abc" gives a length of 3.
    int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Win32Platform::WideToAnsi(const std::wstring& text) {
    if (text.empty())
        return std::string();
    // The same two-step pattern; characters the ANSI code page lacks become its default character.
    int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length,
                          nullptr, nullptr);
    return narrow;
}

void Win32Platform::DebugOutput(const std::wstring& text) {
    ::OutputDebugStringW(text.c_str());
    // Goes both to an attached debugger and, when one is set, to the run log.
    LogLine(text);
}

void Win32Platform::SetRunLog(RunLogSink* log, const std::wstring& path) {
    // The path is stored before the log is published, so a call that finds the log also finds the
    // path to skip.
    g_run_log_path = path;
    g_run_log.store(log);
}

void Win32Platform::Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace platform
