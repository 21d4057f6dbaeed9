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
    // Where each step ends: every folder above `folder` (a link there carries everything below
    // it elsewhere too), the folder itself, then every name below it up to the item. The drive
    // root, or a network path's share, is where the walk starts.
    std::vector<size_t> ends;
    size_t start = 0;
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) {
        start = 3;
    } else if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const size_t server_end = path.find_first_of(L"\\/", 2);
        const size_t share_end = server_end == std::wstring::npos
                                     ? server_end
                                     : path.find_first_of(L"\\/", server_end + 1);
        start = share_end == std::wstring::npos ? path.size() : share_end + 1;
    }
    for (size_t i = std::max<size_t>(start, 1); i < path.size(); ++i) {
        if (IsSeparator(path[i]) && !IsSeparator(path[i - 1]))
            ends.push_back(i);
    }
    if (path.size() > folder.size() && !IsSeparator(path.back()))
        ends.push_back(path.size());

    for (size_t end : ends) {
        const std::wstring prefix = path.substr(0, end);
        const uint32_t attributes = platform.GetFileAttributes(prefix);
        if (attributes == platform::kInvalidAttributes) {
            // Nothing below a missing name exists either; a name that is there but whose
            // attributes cannot be read may be anything, and counts as a link.
            std::vector<platform::FindEntry> entries;
            if (platform.FindFiles(prefix, &entries) && !entries.empty()) {
                *link = prefix;
                return true;
            }
            return false;
        }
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
