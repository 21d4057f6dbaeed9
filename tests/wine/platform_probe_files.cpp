// platform_probe files DIR and resource FILE: files, folders, searches, attributes, code page
// conversion and the program's own ZIP_RES resource.

#include "tests/wine/platform_probe.h"

#include "platform/win32_handle.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::Win32Platform;
using Args = ProbeArgs;

namespace {

using platform::FileAccess;
using platform::FileDisposition;

// The two values differ, so the write-time check further down can tell whether the file system
// stored the write time or the creation time.
constexpr platform::FileTime kCreated = 132000000000000000ULL;  // 2019-04-14
constexpr platform::FileTime kWritten = 133000000000000000ULL;  // 2022-06-15

// True when some entry has this exact name and every bit of attribute set; the mask comparison
// lets an entry carry extra attribute bits.
bool HasEntry(const std::vector<platform::FindEntry>& entries, const std::wstring& name,
              uint32_t attribute) {
    return std::any_of(entries.begin(), entries.end(), [&](const platform::FindEntry& e) {
        return e.name == name && (e.attributes & attribute) == attribute;
    });
}

void FolderChecks(Win32Platform& win32, const std::wstring& dir) {
    // CreateDirectoryTree returns 0 on success and an error code otherwise, so repeating it on an
    // existing tree must give ERROR_ALREADY_EXISTS rather than 0.
    Check(win32.CreateDirectoryTree(dir + L"\\a\\b\\c") == 0, L"folder tree created");
    Check(win32.CreateDirectoryTree(dir + L"\\a\\b\\c") == ERROR_ALREADY_EXISTS,
          L"existing tree reports ERROR_ALREADY_EXISTS");
    // The earlier tree created \a, so \a\d has a parent; \x was never created, so \x\y must fail.
    Check(win32.CreateDirectory(dir + L"\\a\\d"), L"one folder created");
    Check(!win32.CreateDirectory(dir + L"\\a\\d"), L"existing folder not created again");
    Check(!win32.CreateDirectory(dir + L"\\x\\y"), L"CreateDirectory makes one level only");

    std::vector<platform::FindEntry> entries;
    Check(win32.FindFiles(dir + L"\\a\\*.*", &entries), L"search starts");
    // \a holds only b from the tree and d from above, plus . and .., so the count of exactly 4
    // also rules out stray entries.
    Check(entries.size() == 4 && HasEntry(entries, L".", platform::kAttrDirectory) &&
              HasEntry(entries, L"..", platform::kAttrDirectory) &&
              HasEntry(entries, L"b", platform::kAttrDirectory) &&
              HasEntry(entries, L"d", platform::kAttrDirectory),
          L"search yields . .. b d");
    // The entries vector is reused here, and only the return value is checked.
    Check(!win32.FindFiles(dir + L"\\missing\\*.*", &entries), L"search in a missing folder");
}

void FileContentChecks(Win32Platform& win32, const std::wstring& dir) {
    // The non-ASCII name exercises wide-character path handling through create, read, attribute
    // change and delete.
    const std::wstring path = dir + L"\\a\\数据.bin";
    const std::string content = "hello, world";
    {
        // The inner block ends the writer's lifetime, so its handle is closed before the file is
        // reopened for reading.
        auto file = win32.OpenFile(path, FileAccess::kWrite, platform::kShareWrite,
                                   FileDisposition::kCreateAlways, platform::kAttrNormal);
        Check(file != nullptr, L"file created");
        if (!file)
            return;
        uint32_t written = 0;
        Check(file->Write(content.data(), static_cast<uint32_t>(content.size()), &written) &&
                  written == content.size(),
              L"file written");
        Check(file->IsDisk(), L"a disk file");
        Check(file->Position() == content.size(), L"position after writing");
        Check(file->SetTimes({kCreated, kWritten, kWritten}), L"times set");
    }
    auto file = win32.OpenFile(path, FileAccess::kRead, platform::kShareRead,
                               FileDisposition::kOpenExisting, platform::kAttrNormal);
    Check(file != nullptr, L"file opened");
    if (!file)
        return;
    uint64_t size = 0;
    Check(file->Size(&size) && size == content.size(), L"size");
    // The content is 12 bytes, so offset 7 is the start of "world" and the 64-byte read returns
    // just those 5 bytes.
    Check(file->Seek(7) && file->Position() == 7, L"seek");
    char buffer[64] = {};
    uint32_t read = 0;
    Check(file->Read(buffer, sizeof buffer, &read) && std::string(buffer, read) == "world",
          L"read after seek");
    // At the end of the file the read still succeeds but returns zero bytes.
    Check(file->Read(buffer, sizeof buffer, &read) && read == 0, L"read at the end");
    // This closes the wrapper's handle before the raw handle is opened and before the file's
    // attributes are changed and it is deleted.
    file.reset();

    // The times are read straight from the OS so that the check does not depend on the wrapper.
    platform::UniqueFileHandle raw(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                 nullptr, OPEN_EXISTING, 0, nullptr));
    // A FILETIME holds two 32-bit halves, which are joined as high << 32 | low before the
    // comparison with kWritten.
    FILETIME creation, access, write;
    // Only the write time: Linux file systems keep no settable creation time.
    Check(raw && ::GetFileTime(raw.get(), &creation, &access, &write) &&
              ((uint64_t(write.dwHighDateTime) << 32) | write.dwLowDateTime) == kWritten,
          L"write time stored");
    raw.reset();

    // GetLastError is read right after the failed OpenFile, because any API call in between could
    // overwrite it.
    Check(win32.OpenFile(dir + L"\\missing.bin", FileAccess::kRead, platform::kShareRead,
                         FileDisposition::kOpenExisting, platform::kAttrNormal) == nullptr &&
              ::GetLastError() == ERROR_FILE_NOT_FOUND,
          L"missing file not opened");

    // While the file is read-only, DeleteFile must fail; once the attribute is set back to normal,
    // the delete succeeds and the attributes of the path become kInvalidAttributes.
    Check(win32.SetFileAttributes(path, platform::kAttrReadOnly), L"made read-only");
    Check((win32.GetFileAttributes(path) & platform::kAttrReadOnly) != 0, L"read-only seen");
    Check(!win32.DeleteFile(path), L"read-only file not deleted");
    Check(win32.SetFileAttributes(path, platform::kAttrNormal) && win32.DeleteFile(path),
          L"deleted once writable");
    Check(win32.GetFileAttributes(path) == platform::kInvalidAttributes, L"file gone");
}

void ProcessFolderChecks(Win32Platform& win32, const std::wstring& dir) {
    std::wstring temp = win32.TempPath();
    // A trailing backslash lets callers append a file name directly, as the opacity check does
    // with folder + name.
    Check(!temp.empty() && temp.back() == L'\\', L"temp path ends in a backslash");
    // The previous folder is saved and restored at the end so that later code in this process is
    // not relative to DIR\a; the restore's result is not checked.
    std::wstring before = win32.CurrentDirectory();
    Check(win32.SetCurrentDirectory(dir + L"\\a") && win32.CurrentDirectory() == dir + L"\\a",
          L"current folder");
    Check(!win32.SetCurrentDirectory(dir + L"\\missing"), L"missing current folder");
    win32.SetCurrentDirectory(before);
}

void CodePageChecks(Win32Platform& win32) {
    Check(win32.WideToAnsi(L"abc") == "abc" && win32.AnsiToWide("abc") == L"abc", L"ASCII");
    // The string is three characters long with a zero in the middle, so the conversion must use
    // the explicit length instead of stopping at the zero.
    Check(win32.AnsiToWide(std::string("a\0b", 3)) == std::wstring(L"a\0b", 3),
          L"embedded zero kept");
    // The GBK byte checks run only when the process ANSI code page is 936 and are skipped
    // everywhere else.
    if (::GetACP() == 936) {
        Check(win32.WideToAnsi(L"安装") == "\xB0\xB2\xD7\xB0", L"GBK out");
        Check(win32.AnsiToWide("\xB0\xB2\xD7\xB0") == L"安装", L"GBK in");
    }
}

}  // namespace

// files DIR: DIR must exist and be empty.
int FileChecks(Win32Platform& win32, const Args& args) {
    // Exit code 100 marks a wrong argument count; otherwise the exit code is the number of broken
    // expectations, so 0 means every check held.
    if (args.size() != 1)
        return 100;
    // The order matters: FolderChecks creates \a, FileContentChecks writes into \a, and
    // ProcessFolderChecks changes into \a.
    FolderChecks(win32, args[0]);
    FileContentChecks(win32, args[0]);
    ProcessFolderChecks(win32, args[0]);
    CodePageChecks(win32);
    return ProbeFailures();
}

// resource FILE: ZIP_RES 111 of this program holds FILE's bytes; 999 does not exist.
int ResourceChecks(Win32Platform& win32, const Args& args) {
    if (args.size() != 1)
        return 100;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    Check(win32.FindResourceBytes(L"ZIP_RES", 111, &data, &size), L"resource 111 found");
    // Resource 111 is looked up again after the failed lookup, so data and size come from a
    // successful call whatever the failed call left in them.
    Check(!win32.FindResourceBytes(L"ZIP_RES", 999, &data, &size), L"resource 999 missing");
    Check(win32.FindResourceBytes(L"ZIP_RES", 111, &data, &size), L"resource 111 found again");
    auto file = win32.OpenFile(args[0], FileAccess::kRead, platform::kShareRead,
                               FileDisposition::kOpenExisting, platform::kAttrNormal);
    // The file is read with one call of up to 65536 bytes, and resize trims the vector to the
    // bytes actually read; if the file did not open, read stays 0 and the vector ends up empty.
    std::vector<uint8_t> expected(1 << 16);
    uint32_t read = 0;
    Check(file && file->Read(expected.data(), static_cast<uint32_t>(expected.size()), &read),
          L"resource file read");
    expected.resize(read);
    Check(std::vector<uint8_t>(data, data + size) == expected, L"resource bytes equal the file");
    return ProbeFailures();
}
