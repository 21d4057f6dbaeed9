#include "tests/platform/platform_contract.h"

#include <memory>

namespace contract {

void Report::Expect(bool ok, const char* condition, int line) {
    if (!ok)
        failures_.push_back("line " + std::to_string(line) + ": " + condition);
}

namespace {

using platform::FileAccess;
using platform::FileDisposition;

std::unique_ptr<platform::File> Open(Scratch& s, const std::wstring& path, FileAccess access,
                                     uint32_t share, FileDisposition disposition) {
    return s.platform.OpenFile(path, access, share, disposition, platform::kAttrNormal);
}

bool MakeFile(Scratch& s, const std::wstring& path) {
    return Open(s, path, FileAccess::kWrite, 0, FileDisposition::kCreateNew) != nullptr;
}

bool Exists(Scratch& s, const std::wstring& path) {
    return s.platform.GetFileAttributes(path) != platform::kInvalidAttributes;
}

// A query needs query rights, a change set-value rights: a key opened for one is refused the
// other (ERROR_ACCESS_DENIED).
void RegistryRightsOfAKey(Scratch& s, Report& r) {
    CONTRACT_EXPECT(r, s.platform.CreateMachineKey(s.key) == platform::kErrorSuccess);
    std::unique_ptr<platform::RegistryKey> key;
    std::vector<uint8_t> data;
    uint32_t type = 0;
    const std::vector<uint8_t> value = {7, 0, 0, 0};
    CONTRACT_EXPECT(r, s.platform.OpenMachineKey(s.key, platform::RegistryAccess::kWrite, &key) ==
                           platform::kErrorSuccess);
    if (!key)
        return;
    CONTRACT_EXPECT(r, key->SetValue(L"Number", platform::kRegDword, value) == 0);
    CONTRACT_EXPECT(r,
                    key->QueryValue(L"Number", 64, &data, &type) == platform::kErrorAccessDenied);
    CONTRACT_EXPECT(r, s.platform.OpenMachineKey(s.key, platform::RegistryAccess::kRead, &key) ==
                           platform::kErrorSuccess);
    CONTRACT_EXPECT(
        r, key->SetValue(L"Other", platform::kRegDword, value) == platform::kErrorAccessDenied);
    CONTRACT_EXPECT(r, key->DeleteValue(L"Number") == platform::kErrorAccessDenied);
    CONTRACT_EXPECT(r, key->QueryValue(L"Number", 64, &data, &type) == 0 && data == value &&
                           type == platform::kRegDword);
    CONTRACT_EXPECT(r, s.platform.OpenMachineKey(s.key, platform::RegistryAccess::kReadWrite,
                                                 &key) == platform::kErrorSuccess);
    CONTRACT_EXPECT(r, key->QueryValue(L"Number", 64, &data, &type) == 0);
    CONTRACT_EXPECT(r, key->DeleteValue(L"Number") == 0);
    CONTRACT_EXPECT(r, key->DeleteValue(L"Number") == platform::kErrorFileNotFound);
}

// CREATE_NEW never opens what is there; a file held without delete sharing can be neither deleted
// nor renamed; a read-only one not deleted.
void FilesThatStay(Scratch& s, Report& r) {
    const std::wstring file = s.folder + L"kept.txt";
    CONTRACT_EXPECT(r, MakeFile(s, file));
    CONTRACT_EXPECT(r, !MakeFile(s, file));
    {
        const auto held =
            Open(s, file, FileAccess::kRead, platform::kShareRead, FileDisposition::kOpenExisting);
        CONTRACT_EXPECT(r, held != nullptr);
        CONTRACT_EXPECT(r, !s.platform.DeleteFile(file));
        CONTRACT_EXPECT(r, !s.platform.MoveFile(file, s.folder + L"moved.txt"));
    }
    CONTRACT_EXPECT(r, s.platform.SetFileAttributes(file, platform::kAttrReadOnly));
    CONTRACT_EXPECT(r, !s.platform.DeleteFile(file));
    CONTRACT_EXPECT(r, s.platform.SetFileAttributes(file, platform::kAttrNormal));
    CONTRACT_EXPECT(r, s.platform.DeleteFile(file));
    CONTRACT_EXPECT(r, !Exists(s, file));
}

// A folder goes only when empty, and not while it is held.
void FoldersThatStay(Scratch& s, Report& r) {
    const std::wstring folder = s.folder + L"inner";
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(folder));
    CONTRACT_EXPECT(r, MakeFile(s, folder + L"\\file.txt"));
    CONTRACT_EXPECT(r, !s.platform.RemoveDirectory(folder));
    CONTRACT_EXPECT(r, s.platform.DeleteFile(folder + L"\\file.txt"));
    {
        std::wstring refused;
        const auto hold = s.platform.HoldFolders(folder, &refused);
        CONTRACT_EXPECT(r, hold != nullptr && refused.empty());
        CONTRACT_EXPECT(r, !s.platform.RemoveDirectory(folder));
    }
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(folder));
    CONTRACT_EXPECT(r, !Exists(s, folder));
}

// A start needs the program and, where one is named, its working folder (ERROR_DIRECTORY);
// the started program's exit code is read once it has ended.
void StartsAndExitCodes(Scratch& s, Report& r) {
    platform::LaunchRequest request;
    request.file = s.folder + L"missing.exe";
    request.parameters = L"3";
    request.show = platform::kSwHide;
    CONTRACT_EXPECT(r, s.platform.Launch(request) == nullptr);
    request.file = s.program;
    request.directory = s.folder + L"missing";
    CONTRACT_EXPECT(r, s.platform.Launch(request) == nullptr);
    request.directory = s.folder;
    const auto process = s.platform.Launch(request);
    CONTRACT_EXPECT(r, process != nullptr);
    if (!process)
        return;
    uint32_t code = 0;
    CONTRACT_EXPECT(r, process->Wait(60000));
    CONTRACT_EXPECT(r, process->ExitCode(&code) && code == 3);
}

}  // namespace

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"RegistryRightsOfAKey", nullptr, RegistryRightsOfAKey},
        {"FilesThatStay", nullptr, FilesThatStay},
        {"FoldersThatStay", nullptr, FoldersThatStay},
        {"StartsAndExitCodes", nullptr, StartsAndExitCodes},
    };
    return cases;
}

}  // namespace contract
