/*
 * Implements the platform interface on a POSIX host for the native tools, taking Windows-style
 * paths and reporting in Windows terms (attribute bits, error codes). HostPath turns each path
 * into a UTF-8 host path, and an empty result, as for a drive-letter path, makes every caller
 * fail. HostFile owns one file descriptor that OpenFile hands out. Registry access, process
 * launch, shell links, resources and special folders are stubs that report failure or nothing.
 * Text converts between Windows-1252 bytes and wide characters through one table.
 */
#include "platform/host_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

constexpr long kErrorAlreadyExists = 183;

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to the same code point, as
// MultiByteToWideChar does.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps an errno to a Windows error code; every value but the three listed becomes access denied,
// ENOSPC too.
long ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EEXIST:
            return kErrorAlreadyExists;
        default:
            return kErrorAccessDenied;
    }
}

// Splits 100-nanosecond ticks into seconds and nanoseconds, keeping the remainder non-negative:
// one tick before the Unix epoch gives ticks -1, rest -1 raised to 9999999 with seconds -1, so
// tv_sec -1 and tv_nsec 999999900.
timespec ToTimespec(FileTime time) {
    constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
    int64_t ticks = static_cast<int64_t>(time) - kUnixEpochTicks;
    int64_t seconds = ticks / 10000000;
    int64_t rest = ticks % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    timespec stamp{};
    stamp.tv_sec = static_cast<time_t>(seconds);
    stamp.tv_nsec = static_cast<long>(rest * 100);
    return stamp;
}

// Owns the descriptor and closes it on destruction; copying is deleted so it is closed once.
class HostFile : public File {
public:
    explicit HostFile(int fd) : fd_(fd) {}
    ~HostFile() override { close(fd_); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // Retries a read that a signal interrupts; true with *read 0 means end of file.
    bool Read(void* buffer, uint32_t size, uint32_t* read) override {
        *read = 0;
        ssize_t got;
        do {
            got = ::read(fd_, buffer, size);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            return false;
        *read = static_cast<uint32_t>(got);
        return true;
    }
    // Loops over partial writes until all bytes are out; a write of zero bytes counts as failure
    // so the loop cannot spin, and *written keeps what did go out.
    bool Write(const void* data, uint32_t size, uint32_t* written) override {
        *written = 0;
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (*written < size) {
            ssize_t put = ::write(fd_, bytes + *written, size - *written);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            *written += static_cast<uint32_t>(put);
        }
        return true;
    }
    bool Seek(uint64_t offset) override {
        return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }
    // A failed lseek reads as position 0, the same as the start of the file.
    uint64_t Position() override {
        off_t at = lseek(fd_, 0, SEEK_CUR);
        return at < 0 ? 0 : static_cast<uint64_t>(at);
    }
    bool Size(uint64_t* size) override {
        struct stat info {};
        if (fstat(fd_, &info) != 0)
            return false;
        *size = static_cast<uint64_t>(info.st_size);
        return true;
    }
    // futimens takes access time, then modification time; there is no creation time to set.
    bool SetTimes(const FileTimes& times) override {
        timespec stamps[2] = {ToTimespec(times.access), ToTimespec(times.write)};
        return futimens(fd_, stamps) == 0;
    }
    // Only a regular file counts; pipes, terminals and devices do not.
    bool IsDisk() override {
        struct stat info {};
        return fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    }

private:
    int fd_;
};

// Only the read-only bit is read: it gives 0444, any other attributes 0644.
mode_t ModeFor(uint32_t attributes) {
    return (attributes & kAttrReadOnly) ? 0444 : 0644;
}

// nftw callback; a non-zero return stops the walk and makes nftw fail.
int RemoveTreeItem(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

}  // namespace

// "C:\x" and any other path with a colon second gives an empty string; otherwise backslashes
// become slashes, so "\tmp\a" becomes "/tmp/a".
std::string HostPlatform::HostPath(const std::wstring& path) {
    if (path.size() > 1 && path[1] == L':')
        return {};
    std::wstring unix_path = path;
    for (wchar_t& c : unix_path) {
        if (c == L'\\')
            c = L'/';
    }
    return ToUtf8(unix_path);
}

std::unique_ptr<File> HostPlatform::OpenFile(const std::wstring& path, FileAccess access, uint32_t,
                                             FileDisposition disposition, uint32_t attributes) {
    std::string host = HostPath(path);
    if (host.empty())
        return nullptr;
    // Every access but kRead opens write-only; kAppend adds O_APPEND.
    int flags = (access == FileAccess::kRead ? O_RDONLY : O_WRONLY) | O_CLOEXEC;
    if (access == FileAccess::kAppend)
        flags |= O_APPEND;
    bool create = disposition == FileDisposition::kCreateAlways;
    if (create) {
        // Like CREATE_ALWAYS on Windows: a read-only file is not replaced.
        struct stat info {};
        if (stat(host.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || !(info.st_mode & 0222))) {
            return nullptr;
        }
        flags |= O_CREAT | O_TRUNC;
    }
    if (disposition == FileDisposition::kOpenAlways)
        flags |= O_CREAT;
    // Like CREATE_NEW with FILE_FLAG_OPEN_REPARSE_POINT: anything at the name, a symbolic link
    // that leads nowhere too, fails it.
    if (disposition == FileDisposition::kCreateNew) {
        create = true;
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    // Only kCreateAlways and kCreateNew set create, so the attribute mode is applied exactly by
    // fchmod there, while a file made by kOpenAlways keeps 0644 less the umask.
    int fd = open(host.c_str(), flags, 0644);
    if (fd < 0)
        return nullptr;
    if (create)
        fchmod(fd, ModeFor(attributes));
    return std::make_unique<HostFile>(fd);
}

uint32_t HostPlatform::GetFileAttributes(const std::wstring& path) {
    std::string host = HostPath(path);
    // Trailing slashes go because lstat on "link/" would follow the link; a lone "/" stays.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat info {};
    if (host.empty() || lstat(host.c_str(), &info) != 0)
        return kInvalidAttributes;
    // A symbolic link stands for Windows' links: a reparse point, a folder one when it points
    // at a folder.
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        const bool folder = stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        return kAttrReparsePoint | (folder ? kAttrDirectory : kAttrArchive);
    }
    if (S_ISDIR(info.st_mode))
        return kAttrDirectory;
    // Any write bit, for owner, group or others, keeps the read-only attribute off.
    return (info.st_mode & 0222) ? kAttrArchive : (kAttrArchive | kAttrReadOnly);
}

bool HostPlatform::SetFileAttributes(const std::wstring& path, uint32_t attributes) {
    std::string host = HostPath(path);
    struct stat info {};
    if (host.empty() || stat(host.c_str(), &info) != 0)
        return false;
    // Folders carry no attributes here, so the call succeeds without changing them.
    if (S_ISDIR(info.st_mode))
        return true;
    return chmod(host.c_str(), ModeFor(attributes)) == 0;
}

bool HostPlatform::CreateDirectory(const std::wstring& path) {
    std::string host = HostPath(path);
    return !host.empty() && mkdir(host.c_str(), 0755) == 0;
}

long HostPlatform::CreateDirectoryTree(const std::wstring& path) {
    std::string host = HostPath(path);
    if (host.empty())
        return kErrorPathNotFound;
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat info {};
    if (stat(host.c_str(), &info) == 0) {
        // An existing folder reports already-exists; an existing file in the way reports access
        // denied.
        return S_ISDIR(info.st_mode) ? kErrorAlreadyExists : kErrorAccessDenied;
    }
    // Makes each parent in turn, ignoring failures since parents may already exist: "/a/b/c" tries
    // "/a", "/a/b", then "/a/b/c", whose mkdir alone decides the result.
    for (size_t slash = host.find('/', 1); slash != std::string::npos;
         slash = host.find('/', slash + 1)) {
        mkdir(host.substr(0, slash).c_str(), 0755);
    }
    if (mkdir(host.c_str(), 0755) != 0)
        return ErrorFromErrno(errno);
    return kErrorSuccess;
}

bool HostPlatform::DeleteFile(const std::wstring& path) {
    std::string host = HostPath(path);
    return !host.empty() && unlink(host.c_str()) == 0;
}

bool HostPlatform::MoveFile(const std::wstring& from, const std::wstring& to) {
    std::string source = HostPath(from);
    std::string destination = HostPath(to);
    return !source.empty() && !destination.empty() &&
           std::rename(source.c_str(), destination.c_str()) == 0;
}

bool HostPlatform::DeleteAtRestart(const std::wstring&) {
    return false;  // no restart to wait for
}

bool HostPlatform::RemoveDirectory(const std::wstring& path) {
    std::string host = HostPath(path);
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat info {};
    if (host.empty() || lstat(host.c_str(), &info) != 0)
        return false;
    // A symbolic link is removed itself, never the folder it leads to.
    return (S_ISLNK(info.st_mode) ? unlink(host.c_str()) : rmdir(host.c_str())) == 0;
}

bool HostPlatform::CreatePrivateFolder(const std::wstring& parent, std::wstring* folder) {
    // The name is appended directly, so `parent` must end with a separator; mkdtemp replaces the
    // six trailing X characters and creates the folder, and the result ends with "/".
    std::string host = HostPath(parent + L"tvxXXXXXX");
    if (host.empty() || mkdtemp(&host[0]) == nullptr)  // mode 0700
        return false;
    *folder = FromUtf8(host) + L"/";
    return true;
}

std::wstring HostPlatform::LongPathName(const std::wstring& path) {
    return path;
}

// Splits the pattern at its last slash into folder and mask; a pattern without a slash searches
// the current folder. "." and ".." match "*" like any name, and false with empty `entries` means
// nothing matched or the folder could not be opened.
bool HostPlatform::FindFiles(const std::wstring& pattern, std::vector<FindEntry>* entries) {
    entries->clear();
    std::string host = HostPath(pattern);
    if (host.empty())
        return false;
    size_t slash = host.rfind('/');
    std::string folder = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? host : host.substr(slash + 1);
    if (mask == "*.*")
        mask = "*";  // Windows matches names without a dot with "*.*" too
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<FindEntry> found;
    while (dirent* item = readdir(dir)) {
        if (fnmatch(mask.c_str(), item->d_name, FNM_CASEFOLD) != 0)
            continue;
        FindEntry entry;
        entry.name = FromUtf8(item->d_name);
        entry.attributes = GetFileAttributes(FromUtf8(folder + item->d_name));
        found.push_back(std::move(entry));
    }
    closedir(dir);
    if (found.empty())
        return false;
    *entries = std::move(found);
    return true;
}

// Delete walks depth-first without following links, so children go before their folder and a link
// is removed rather than its target; 16 caps the descriptors nftw keeps open. Any other operation
// copies one file byte for byte, truncating the target; the flags are ignored and the result is 0
// or 2.
int HostPlatform::ShellFileOperation(ShellOperation operation, const std::wstring& from,
                                     const std::wstring& to, uint32_t) {
    std::string source = HostPath(from);
    if (source.empty())
        return 2;
    if (operation == ShellOperation::kDelete) {
        return nftw(source.c_str(), RemoveTreeItem, 16, FTW_DEPTH | FTW_PHYS) == 0 ? 0 : 2;
    }
    std::string target = HostPath(to);
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return 2;
    FILE* out = target.empty() ? nullptr : std::fopen(target.c_str(), "wb");
    bool copied = out != nullptr;
    char buffer[65536];
    size_t n;
    while (copied && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        copied = std::fwrite(buffer, 1, n, out) == n;
    }
    std::fclose(in);
    // A failed close of the target may mean buffered bytes were lost, so it fails the copy too.
    if (out && std::fclose(out) != 0)
        copied = false;
    return copied ? 0 : 2;
}

bool HostPlatform::GetSpecialFolder(SpecialFolder, std::wstring*) {
    return false;
}

std::wstring HostPlatform::TempPath() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR when set and non-empty, otherwise /tmp; the result always ends with a slash.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return FromUtf8(folder);
}

std::wstring HostPlatform::ModuleFileName() {
    char buffer[4096];
    // readlink adds no terminator, so the returned length bounds the string.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return FromUtf8(std::string(buffer, static_cast<size_t>(n)));
}

std::wstring HostPlatform::CurrentDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return FromUtf8(buffer);
}

bool HostPlatform::SetCurrentDirectory(const std::wstring& path) {
    std::string host = HostPath(path);
    return !host.empty() && chdir(host.c_str()) == 0;
}

// No registry on the host: opening reports not found and leaves *key empty.
long HostPlatform::OpenMachineKey(const std::wstring&, RegistryAccess,
                                  std::unique_ptr<RegistryKey>* key) {
    key->reset();
    return kErrorFileNotFound;
}

long HostPlatform::CreateMachineKey(const std::wstring&) {
    return kErrorAccessDenied;
}

long HostPlatform::DeleteMachineKey(const std::wstring&) {
    return kErrorFileNotFound;
}

bool HostPlatform::FileVersionMS(const std::wstring&, uint32_t*) {
    return false;
}

Wow64Probe HostPlatform::ProbeWow64() {
    return Wow64Probe::kNoFunction;
}

std::unique_ptr<Process> HostPlatform::Launch(const LaunchRequest&) {
    return nullptr;
}

// The native tools are not elevated: the folders are looked at (a symbolic link is refused) but
// not held.
std::unique_ptr<FolderHold> HostPlatform::HoldFolders(const std::wstring& folder,
                                                      std::wstring* refused) {
    refused->clear();
    const std::string host = HostPath(folder);
    // Checks each prefix ending before a slash, starting past the root: "/a/b" checks "/a", then
    // "/a/b". lstat refuses a symbolic link at any level, and an empty piece from a doubled or
    // trailing slash is skipped.
    for (size_t end = host.find('/', 1);; end = host.find('/', end + 1)) {
        const std::string level = host.substr(0, end);
        struct stat info {};
        if (!level.empty() && level.back() != '/' &&
            (lstat(level.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            *refused = FromUtf8(level);
            return nullptr;
        }
        if (end == std::string::npos)
            break;
    }
    // The hold has nothing in it; it only tells the caller the path passed.
    return std::make_unique<FolderHold>();
}

bool HostPlatform::CreateProtectedFolder(const std::wstring& path) {
    return CreateDirectory(path);
}

bool HostPlatform::IsAdminOnly(const std::wstring& path) {
    return GetFileAttributes(path) != kInvalidAttributes;
}

uint32_t HostPlatform::ProcessId() {
    return static_cast<uint32_t>(getpid());
}

uint32_t HostPlatform::ThreadId() {
    return 0;
}

LocalTime HostPlatform::Now() {
    const std::time_t seconds = std::time(nullptr);
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 give year 2024,
    // month 1.
    std::tm parts = {};
    localtime_r(&seconds, &parts);
    LocalTime now;
    now.year = static_cast<uint16_t>(parts.tm_year + 1900);
    now.month = static_cast<uint16_t>(parts.tm_mon + 1);
    now.day = static_cast<uint16_t>(parts.tm_mday);
    now.hour = static_cast<uint16_t>(parts.tm_hour);
    now.minute = static_cast<uint16_t>(parts.tm_min);
    now.second = static_cast<uint16_t>(parts.tm_sec);
    return now;
}

bool HostPlatform::AcquireSetupLock() {
    return true;  // the host tools never install
}

void HostPlatform::ExitProcess(unsigned code) {
    std::fflush(nullptr);
    // _Exit skips stdio flushing and atexit handlers, so open streams are flushed first.
    std::_Exit(static_cast<int>(code));
}

int HostPlatform::CreateShellLink(const std::wstring&, const std::wstring&) {
    return 0;
}

void HostPlatform::NotifyItemCreated() {}

bool HostPlatform::FindResourceBytes(const std::wstring&, int, const uint8_t**, uint32_t*) {
    return false;
}

// Bytes below 0x80 and from 0xA0 up keep their value as code point, so 0x41 gives U+0041; only
// 0x80..0x9F go through the table.
std::wstring HostPlatform::AnsiToWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        out += static_cast<wchar_t>(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
    }
    return out;
}

// The reverse of AnsiToWide: a character with no Windows-1252 byte becomes '?'.
std::string HostPlatform::WideToAnsi(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        auto c = static_cast<uint32_t>(ch);
        char mapped = '?';
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            mapped = static_cast<char>(c);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kCp1252High[i] == c)
                    mapped = static_cast<char>(0x80 + i);
            }
        }
        out += mapped;
    }
    return out;
}

void HostPlatform::DebugOutput(const std::wstring& text) {
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

void HostPlatform::Sleep(uint32_t milliseconds) {
    // 1500 ms gives 1 second and 500000000 nanoseconds.
    timespec pause{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the time left into `pause`, so a sleep broken by a signal resumes for only
    // what remains.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
