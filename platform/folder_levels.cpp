/*
 * Splits a Windows path into its root (a drive root with its separator, or \\server\share) and
 * each deeper folder prefix, in order from the root down; Win32Platform::HoldFolders opens these
 * in that order, and any other path form gives an empty list.
 */
#include "platform/folder_levels.h"

namespace platform {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

std::vector<std::wstring> FolderLevels(const std::wstring& folder) {
    std::vector<std::wstring> levels;
    size_t start = 0;
    if (folder.size() >= 3 && folder[1] == L':' && IsSeparator(folder[2])) {
        levels.push_back(folder.substr(0, 3));
        start = 3;
    } else if (folder.size() > 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
        const size_t server_end = folder.find_first_of(L"\\/", 2);
        // A path with no separator after the server name, or with an empty server name ("\\\x"),
        // has no share root.
        if (server_end == std::wstring::npos || server_end == 2)
            return {};
        size_t share_end = folder.find_first_of(L"\\/", server_end + 1);
        if (share_end == std::wstring::npos)
            share_end = folder.size();
        if (share_end == server_end + 1)
            return {};
        levels.push_back(folder.substr(0, share_end));
        start = share_end + 1;
    } else {
        return {};
    }
    // The loop runs to i == size so that a last name with no trailing separator still counts, and
    // a separator right after another adds nothing: "C:\a\\b" gives "C:\", "C:\a", "C:\a\\b".
    for (size_t i = start; i <= folder.size(); ++i) {
        if ((i == folder.size() || IsSeparator(folder[i])) && i > start &&
            !IsSeparator(folder[i - 1])) {
            levels.push_back(folder.substr(0, i));
        }
    }
    return levels;
}

}  // namespace platform
