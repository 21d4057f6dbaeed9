#include "platform/start_environment.h"

#include <algorithm>

namespace platform {

namespace {

std::wstring UpperAscii(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

// The name of "NAME=value"; a leading '=' belongs to the name ("=C:=C:\dir").
std::wstring NameOf(const std::wstring& variable) {
    const size_t equals = variable.find(L'=', 1);
    return equals == std::wstring::npos ? variable : variable.substr(0, equals);
}

std::wstring ReplaceVariable(std::wstring text, const std::wstring& name,
                             const std::wstring& value) {
    const std::wstring marker = L"%" + name + L"%";
    for (size_t at = UpperAscii(text).find(marker); at != std::wstring::npos;
         at = UpperAscii(text).find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

std::wstring MachineSearchPath(const std::wstring& windows, const std::wstring& stored) {
    std::wstring path;
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find(L';', start);
        if (end == std::wstring::npos)
            end = stored.size();
        std::wstring folder = stored.substr(start, end - start);
        folder =
            ReplaceVariable(ReplaceVariable(folder, L"SYSTEMROOT", windows), L"WINDIR", windows);
        if (!folder.empty() && folder.find(L'%') == std::wstring::npos)
            path += (path.empty() ? L"" : L";") + folder;
        start = end + 1;
    }
    if (path.empty())
        path = windows + L"\\system32;" + windows + L";" + windows + L"\\System32\\Wbem";
    return path;
}

}  // namespace

std::vector<std::wstring> StartEnvironment(const std::vector<std::wstring>& current,
                                           const std::wstring& windows,
                                           const std::wstring& machine_path) {
    const std::wstring temp = windows + L"\\Temp";
    const std::vector<std::pair<std::wstring, std::wstring>> machine = {
        {L"Path", MachineSearchPath(windows, machine_path)},
        {L"SystemRoot", windows},
        {L"TEMP", temp},
        {L"TMP", temp},
        {L"windir", windows},
    };
    std::vector<std::wstring> environment;
    for (const std::wstring& variable : current) {
        const std::wstring name = UpperAscii(NameOf(variable));
        const bool replaced = std::any_of(machine.begin(), machine.end(), [&](const auto& entry) {
            return UpperAscii(entry.first) == name;
        });
        if (!replaced && !variable.empty())
            environment.push_back(variable);
    }
    for (const auto& entry : machine)
        environment.push_back(entry.first + L"=" + entry.second);
    std::sort(environment.begin(), environment.end(),
              [](const std::wstring& a, const std::wstring& b) {
                  return UpperAscii(NameOf(a)) < UpperAscii(NameOf(b));
              });
    return environment;
}

}  // namespace platform
