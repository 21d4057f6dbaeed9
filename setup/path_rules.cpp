#include "setup/path_rules.h"

namespace setup {

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t FoldAsciiCase(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// A name Windows accepts for a file or folder, and one that stays where it stands: not empty, not
// made of dots and blanks only (Windows trims trailing ones, so "..", ". ." or "..." may climb or
// name the folder itself), without wildcards or other characters that are not allowed in names.
bool IsPlainComponent(const std::wstring& text, size_t begin, size_t end) {
    if (begin == end)
        return false;
    bool only_dots_and_blanks = true;
    for (size_t i = begin; i < end; ++i) {
        wchar_t c = text[i];
        if (c < 0x20 || c == L'*' || c == L'?' || c == L'<' || c == L'>' || c == L'"' ||
            c == L'|' || c == L':') {
            return false;
        }
        if (c != L'.' && c != L' ')
            only_dots_and_blanks = false;
    }
    return !only_dots_and_blanks;
}

// Checks every separator-delimited component of text[begin, end); `trailing_separator` allows
// one separator at the very end. At least one component is required.
bool ArePlainComponents(const std::wstring& text, size_t begin, size_t end,
                        bool trailing_separator) {
    if (trailing_separator && end > begin && IsSeparator(text[end - 1]))
        --end;
    if (begin == end)
        return false;
    size_t component = begin;
    for (size_t i = begin; i <= end; ++i) {
        if (i == end || IsSeparator(text[i])) {
            if (!IsPlainComponent(text, component, i))
                return false;
            component = i + 1;
        }
    }
    return true;
}

// Length of the root of an absolute path: "X:\" or "\\server\share\"; 0 when there is none.
size_t RootLength(const std::wstring& path) {
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        return 3;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t server_end = path.find_first_of(L"\\/", 2);
        if (server_end == std::wstring::npos || server_end == 2)
            return 0;
        size_t share_end = path.find_first_of(L"\\/", server_end + 1);
        if (share_end == std::wstring::npos || share_end == server_end + 1)
            return 0;
        return share_end + 1;
    }
    return 0;
}

}  // namespace

bool IsAbsolutePath(const std::wstring& path) {
    return RootLength(path) != 0;
}

bool IsRootFolder(const std::wstring& path) {
    size_t root = RootLength(path);
    return root != 0 && root == path.size();
}

bool IsUsableInstallFolder(const std::wstring& folder) {
    size_t root = RootLength(folder);
    if (root == 0 || folder.back() != L'\\')
        return false;
    return root == folder.size() || ArePlainComponents(folder, root, folder.size(), true);
}

bool IsPlainAbsolutePath(const std::wstring& path) {
    const size_t root = RootLength(path);
    return root != 0 && (root == path.size() || ArePlainComponents(path, root, path.size(), true));
}

bool IsPathInsideFolder(const std::wstring& folder, const std::wstring& path) {
    if (path.size() <= folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (FoldAsciiCase(path[i]) != FoldAsciiCase(folder[i]))
            return false;
    }
    return ArePlainComponents(path, folder.size(), path.size(), true);
}

bool IsContainedMemberName(const std::wstring& name) {
    if (name.empty() || name[0] == L'/' || name[0] == L'\\')
        return false;
    if (name.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = name.size();
        if (name.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace setup
