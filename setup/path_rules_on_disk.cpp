/*
 * Answers questions about names on disk through the Platform interface: whether a name is there,
 * whether it is a link itself, whether a program and its folder are admin-only, whether a folder
 * is empty, and one spelling of a path. WithoutTrailingSeparator shapes names before their
 * attributes are asked for. PathExists falls back to a listing when attributes cannot be read, and
 * HoldFoldersOn and IsLinkItself use it to tell a missing name from one that is there but
 * unreadable. The hold that HoldFoldersOn returns belongs to the caller, who keeps it while acting
 * on the path.
 */
#include "setup/path_rules.h"

#include <algorithm>
#include <vector>

namespace setup {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

std::wstring WithoutTrailingSeparator(std::wstring path) {
    // Only one separator goes, and only past three characters, so a drive root keeps its own:
    // "C:\" stays, "C:\Tools\" becomes "C:\Tools".
    if (path.size() > 3 && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

bool PathExists(platform::Platform& platform, const std::wstring& path) {
    const std::wstring item = WithoutTrailingSeparator(path);
    // When the attributes cannot be read, a listing that finds any entry for the name still counts
    // as existing.
    if (platform.GetFileAttributes(item) != platform::kInvalidAttributes)
        return true;
    std::vector<platform::FindEntry> entries;
    return platform.FindFiles(item, &entries) && !entries.empty();
}

std::unique_ptr<platform::FolderHold> HoldFoldersOn(platform::Platform& platform,
                                                    const std::wstring& path, std::wstring* link) {
    const size_t end = path.find_last_of(L"\\/");
    // The folder keeps its trailing separator: "C:\App\run.exe" holds "C:\App\". A path without a
    // separator is held as a whole.
    const std::wstring folder = end == std::wstring::npos ? path : path.substr(0, end + 1);
    std::wstring refused;
    std::unique_ptr<platform::FolderHold> hold = platform.HoldFolders(folder, &refused);
    if (hold) {
        link->clear();
        return hold;
    }
    *link = PathExists(platform, refused) ? refused : std::wstring();
    return nullptr;
}

bool IsLinkItself(platform::Platform& platform, const std::wstring& path) {
    const std::wstring item = WithoutTrailingSeparator(path);
    const uint32_t attributes = platform.GetFileAttributes(item);
    if (attributes == platform::kInvalidAttributes)
        return PathExists(platform, item);
    return (attributes & platform::kAttrReparsePoint) != 0;
}

bool IsSafeToStart(platform::Platform& platform, const std::wstring& program, std::wstring* why) {
    // For a program with no separator, npos + 1 wraps to 0 and the folder is empty.
    const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
    // The folder is checked before the program, and the first one that is not admin-only goes to
    // *why.
    for (const std::wstring& item : {WithoutTrailingSeparator(folder), program}) {
        if (!platform.IsAdminOnly(item)) {
            *why = item;
            return false;
        }
    }
    return true;
}

bool IsFolderEmpty(platform::Platform& platform, const std::wstring& folder) {
    std::vector<platform::FindEntry> entries;
    // The pattern is appended as is, so `folder` must already end in a separator.
    if (!platform.FindFiles(folder + L"*.*", &entries)) {
        // A folder that is not there holds nothing; one that is there but cannot be listed may.
        return platform.GetFileAttributes(WithoutTrailingSeparator(folder)) ==
               platform::kInvalidAttributes;
    }
    // Only the folder's own entries: ".cache" or "..data" is content like any other name.
    for (const platform::FindEntry& entry : entries) {
        if (entry.name != L"." && entry.name != L"..")
            return false;
    }
    return true;
}

std::wstring CanonicalPath(platform::Platform& platform, const std::wstring& path) {
    std::wstring slashes = path;
    for (wchar_t& c : slashes) {
        if (c == L'/')
            c = L'\\';
    }
    // Slashes become backslashes first, because the walk below splits only on '\'.
    const std::wstring resolved = platform.LongPathName(slashes);
    // Windows ignores trailing dots and blanks of a name: "Driver. " is "Driver".
    std::wstring canonical;
    size_t name_start = 0;
    // The loop runs one past the end to flush the last name; a trailing separator leaves an empty
    // last name, so the separator stays. "C:\Driver. \a.txt" becomes "C:\Driver\a.txt".
    for (size_t i = 0; i <= resolved.size(); ++i) {
        if (i < resolved.size() && resolved[i] != L'\\')
            continue;
        std::wstring name = resolved.substr(name_start, i - name_start);
        // Drive names, "." and ".." are kept as they are; trimming dots would empty "..".
        const bool drive = name.size() == 2 && name[1] == L':';
        if (!drive && name != L"." && name != L"..") {
            while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
                name.pop_back();
        }
        canonical += name;
        if (i < resolved.size())
            canonical += L'\\';
        name_start = i + 1;
    }
    return canonical;
}

}  // namespace setup
