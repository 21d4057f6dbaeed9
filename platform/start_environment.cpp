#include "platform/start_environment.h"

#include <cwchar>
#include <iterator>

namespace platform {

namespace {

constexpr wchar_t kDefaultSearchPath[] =
    L"%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\System32\\Wbem";

wchar_t UpperAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// The length of the name of "NAME=value"; a leading '=' belongs to the name ("=C:=C:\dir").
size_t NameLength(const std::wstring& variable) {
    const size_t equals = variable.find(L'=', 1);
    return equals == std::wstring::npos ? variable.size() : equals;
}

// Compares the names of two variables without regard to ASCII case: <0, 0 or >0.
int CompareNames(const std::wstring& a, const std::wstring& b) {
    const size_t a_length = NameLength(a);
    const size_t b_length = NameLength(b);
    for (size_t i = 0; i < a_length && i < b_length; ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return UpperAscii(a[i]) < UpperAscii(b[i]) ? -1 : 1;
    }
    return a_length == b_length ? 0 : (a_length < b_length ? -1 : 1);
}

// True when `text` holds `%name%` (name in upper case) at `at`, without regard to ASCII case.
bool VariableAt(const std::wstring& text, size_t at, const wchar_t* name) {
    size_t i = at + 1;
    for (; *name; ++name, ++i) {
        if (i >= text.size() || UpperAscii(text[i]) != *name)
            return false;
    }
    return text[at] == L'%' && i < text.size() && text[i] == L'%';
}

// A folder of the stored search path with %SystemRoot% and %windir% filled in; empty when it
// names any other variable.
std::wstring ExpandFolder(const std::wstring& folder, const std::wstring& windows) {
    std::wstring expanded;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] != L'%') {
            expanded += folder[i];
        } else if (VariableAt(folder, i, L"SYSTEMROOT")) {
            expanded += windows;
            i += 11;
        } else if (VariableAt(folder, i, L"WINDIR")) {
            expanded += windows;
            i += 7;
        } else {
            return {};
        }
    }
    return expanded;
}

std::wstring MachineSearchPath(const std::wstring& windows, const std::wstring& stored) {
    std::wstring path;
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find(L';', start);
        if (end == std::wstring::npos)
            end = stored.size();
        const std::wstring folder = ExpandFolder(stored.substr(start, end - start), windows);
        if (!folder.empty())
            path += (path.empty() ? L"" : L";") + folder;
        start = end + 1;
    }
    if (path.empty() && stored != kDefaultSearchPath)
        return MachineSearchPath(windows, kDefaultSearchPath);
    return path;
}

}  // namespace

std::wstring StartEnvironment(const wchar_t* current, const std::wstring& windows,
                              const std::wstring& machine_path) {
    const std::wstring temp = windows + L"\\Temp";
    const std::wstring machine[] = {L"Path=" + MachineSearchPath(windows, machine_path),
                                    L"SystemRoot=" + windows, L"TEMP=" + temp, L"TMP=" + temp,
                                    L"windir=" + windows};
    // In the order the block keeps (by name, without regard to case), which Windows gives.
    std::wstring block;
    size_t placed = 0;
    for (; current && *current; current += std::wcslen(current) + 1) {
        const std::wstring variable = current;
        for (; placed < std::size(machine) && CompareNames(machine[placed], variable) < 0; ++placed)
            block += machine[placed] + L'\0';
        bool replaced = false;
        for (const std::wstring& entry : machine)
            replaced = replaced || CompareNames(entry, variable) == 0;
        if (!replaced)
            block += variable + L'\0';
    }
    for (; placed < std::size(machine); ++placed)
        block += machine[placed] + L'\0';
    return block + L'\0';
}

}  // namespace platform
