#include "setup/path_safety.h"

#include <algorithm>
#include <vector>

namespace setup {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

bool PassesThroughLink(platform::Platform& platform, const std::wstring& folder,
                       const std::wstring& path, std::wstring* link) {
    // Where each step ends: the folder itself (a drive root is no link), then every name below
    // it up to the item.
    std::vector<size_t> ends;
    if (folder.size() > 3 || (folder.size() == 3 && folder[1] != L':'))
        ends.push_back(folder.size() - 1);
    for (size_t i = std::max<size_t>(folder.size(), 1); i < path.size(); ++i) {
        if (IsSeparator(path[i]) && !IsSeparator(path[i - 1]))
            ends.push_back(i);
    }
    if (path.size() > folder.size() && !IsSeparator(path.back()))
        ends.push_back(path.size());

    for (size_t end : ends) {
        const std::wstring prefix = path.substr(0, end);
        const uint32_t attributes = platform.GetFileAttributes(prefix);
        if (attributes == platform::kInvalidAttributes)
            return false;  // nothing below it exists either
        if (attributes & platform::kAttrReparsePoint) {
            *link = prefix;
            return true;
        }
    }
    return false;
}

bool IsFolderEmpty(platform::Platform& platform, const std::wstring& folder) {
    std::vector<platform::FindEntry> entries;
    if (!platform.FindFiles(folder + L"*.*", &entries)) {
        // A folder that is not there holds nothing; one that is there but cannot be listed may.
        std::wstring item = folder;
        if (item.size() > 3 && item.back() == L'\\')
            item.pop_back();
        return platform.GetFileAttributes(item) == platform::kInvalidAttributes;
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
    const std::wstring resolved = platform.LongPathName(slashes);
    // Windows ignores trailing dots and blanks of a name: "Driver. " is "Driver".
    std::wstring canonical;
    size_t name_start = 0;
    for (size_t i = 0; i <= resolved.size(); ++i) {
        if (i < resolved.size() && resolved[i] != L'\\')
            continue;
        std::wstring name = resolved.substr(name_start, i - name_start);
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
