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

// Sharing counts both ways: an open that shares nothing keeps out every other open, a hold and a
// start included, and an open that lives keeps out one that would share nothing.
void SharingKeepsOthersOut(Scratch& s, Report& r) {
    const std::wstring folder = s.folder + L"shared";
    const std::wstring file = folder + L"\\file.txt";
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(folder));
    CONTRACT_EXPECT(r, MakeFile(s, file));
    std::wstring refused;
    {
        const auto other = s.elsewhere.OpenWithoutSharing(file);
        CONTRACT_EXPECT(r, other != nullptr);
        CONTRACT_EXPECT(r,
                        Open(s, file, FileAccess::kRead,
                             platform::kShareRead | platform::kShareWrite | platform::kShareDelete,
                             FileDisposition::kOpenExisting) == nullptr);
        CONTRACT_EXPECT(r, !s.platform.DeleteFile(file));
    }
    {
        const auto other = s.elsewhere.OpenWithoutSharing(folder);
        CONTRACT_EXPECT(r, other != nullptr);
        CONTRACT_EXPECT(r, s.platform.HoldFolders(folder, &refused) == nullptr);
        CONTRACT_EXPECT(r, refused == folder);
    }
    {
        const auto hold = s.platform.HoldFolders(folder, &refused);
        CONTRACT_EXPECT(r, hold != nullptr);
        CONTRACT_EXPECT(r, s.elsewhere.OpenWithoutSharing(folder) == nullptr);
        const auto reader =
            Open(s, file, FileAccess::kRead, platform::kShareRead, FileDisposition::kOpenExisting);
        CONTRACT_EXPECT(r, reader != nullptr);
        CONTRACT_EXPECT(r, Open(s, file, FileAccess::kWrite, platform::kShareRead,
                                FileDisposition::kOpenExisting) == nullptr);
    }
    {
        const auto other = s.elsewhere.OpenWithoutSharing(s.program);
        platform::LaunchRequest request;
        request.file = s.program;
        request.parameters = L"0";
        request.show = platform::kSwHide;
        CONTRACT_EXPECT(r, other == nullptr || s.platform.Launch(request) == nullptr);
    }
    CONTRACT_EXPECT(r, s.platform.DeleteFile(file));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(folder));
}

// What lies below a junction lies at its target; removing the junction removes it alone.
void JunctionsLeadElsewhere(Scratch& s, Report& r) {
    const std::wstring target = s.folder + L"target";
    const std::wstring link = s.users_folder + L"link";
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(target));
    CONTRACT_EXPECT(r, MakeFile(s, target + L"\\inside.txt"));
    CONTRACT_EXPECT(r, s.elsewhere.MakeJunction(link, target));
    CONTRACT_EXPECT(r, (s.platform.GetFileAttributes(link) & platform::kAttrReparsePoint) != 0);
    CONTRACT_EXPECT(r, Exists(s, link + L"\\inside.txt"));
    CONTRACT_EXPECT(r, MakeFile(s, link + L"\\through.txt"));
    CONTRACT_EXPECT(r, Exists(s, target + L"\\through.txt"));
    std::wstring refused;
    CONTRACT_EXPECT(r, s.platform.HoldFolders(link + L"\\", &refused) == nullptr);
    CONTRACT_EXPECT(r, refused == link);
    CONTRACT_EXPECT(r, !MakeFile(s, link));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(link));
    CONTRACT_EXPECT(r, !Exists(s, link));
    CONTRACT_EXPECT(r, Exists(s, target + L"\\inside.txt"));
    CONTRACT_EXPECT(r, Exists(s, target + L"\\through.txt"));
}

// What users may change: their own folders (the Start menu's Programs among them) and what is
// made there, the Windows temp folder, a drive's root; not what a protected or private folder
// holds. A folder's protection is its own and goes with it: a folder made again at the same
// path has what its parent hands down.
void WhatUsersMayChange(Scratch& s, Report& r) {
    std::wstring windows;
    CONTRACT_EXPECT(r, s.platform.GetSpecialFolder(platform::SpecialFolder::kWindows, &windows));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(windows + L"\\Temp"));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(windows.substr(0, 3)));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(windows));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(s.platform.TempPath()));
    std::wstring programs;
    CONTRACT_EXPECT(r, s.platform.GetSpecialFolder(platform::SpecialFolder::kPrograms, &programs));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(programs));
    CONTRACT_EXPECT(
        r, s.platform.GetSpecialFolder(platform::SpecialFolder::kCommonPrograms, &programs));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(programs));
    const std::wstring made = s.users_folder + L"made";
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(made));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(made));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(made));
    CONTRACT_EXPECT(r, s.platform.CreateProtectedFolder(made));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(made));
    CONTRACT_EXPECT(r, MakeFile(s, made + L"\\inside.txt"));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(made + L"\\inside.txt"));
    CONTRACT_EXPECT(r, s.platform.DeleteFile(made + L"\\inside.txt"));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(made));
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(made));
    CONTRACT_EXPECT(r, !s.platform.IsAdminOnly(made));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(made));
    std::wstring private_folder;
    CONTRACT_EXPECT(r, s.platform.CreatePrivateFolder(s.users_folder, &private_folder));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(private_folder.substr(0, private_folder.size() - 1)));
    CONTRACT_EXPECT(r, MakeFile(s, private_folder + L"copy.exe"));
    CONTRACT_EXPECT(r, s.platform.IsAdminOnly(private_folder + L"copy.exe"));
}

// The shell's delete takes what it can: an item held without delete sharing stays, and so does
// the folder that holds it; to the Recycle Bin or not, the item is gone from where it was.
void ShellDeleteTakesWhatItCan(Scratch& s, Report& r) {
    const std::wstring folder = s.folder + L"tree";
    CONTRACT_EXPECT(r, s.platform.CreateDirectory(folder));
    CONTRACT_EXPECT(r, MakeFile(s, folder + L"\\held.txt"));
    const uint32_t quiet =
        platform::kFofSilent | platform::kFofNoConfirmation | platform::kFofNoErrorUi;
    {
        const auto held = Open(s, folder + L"\\held.txt", FileAccess::kRead, platform::kShareRead,
                               FileDisposition::kOpenExisting);
        CONTRACT_EXPECT(r, s.platform.ShellFileOperation(platform::ShellOperation::kDelete, folder,
                                                         L"", quiet) != 0);
        CONTRACT_EXPECT(r, Exists(s, folder + L"\\held.txt"));
    }
    CONTRACT_EXPECT(r, s.platform.ShellFileOperation(platform::ShellOperation::kDelete, folder, L"",
                                                     quiet) == 0);
    CONTRACT_EXPECT(r, !Exists(s, folder));
}

// A path of a network share is that share's, never the same names on the current drive.
void NetworkPathsStayOnTheNetwork(Scratch& s, Report& r) {
    const std::wstring share = L"\\\\tavrix-no-such-server\\share";
    const std::wstring twin = s.folder.substr(0, 2) + L"\\tavrix-no-such-server";
    CONTRACT_EXPECT(r, s.platform.CreateDirectoryTree(twin + L"\\share") == 0);
    CONTRACT_EXPECT(r, !Exists(s, share));
    CONTRACT_EXPECT(r, !s.platform.CreateDirectory(share + L"\\made"));
    CONTRACT_EXPECT(r, !MakeFile(s, share + L"\\made.txt"));
    CONTRACT_EXPECT(r, !Exists(s, twin + L"\\share\\made"));
    CONTRACT_EXPECT(r, !Exists(s, twin + L"\\share\\made.txt"));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(twin + L"\\share"));
    CONTRACT_EXPECT(r, s.platform.RemoveDirectory(twin));
}

// The setup lock that another process holds is not taken, and the answer comes at once; once its
// holder has ended without letting it go, the next run takes it over.
void SetupLockHeldElsewhere(Scratch& s, Report& r) {
    auto other = s.elsewhere.HoldSetupLock();
    CONTRACT_EXPECT(r, other != nullptr);
    CONTRACT_EXPECT(r, !s.platform.AcquireSetupLock());
    other.reset();
    CONTRACT_EXPECT(r, s.platform.AcquireSetupLock());
}

constexpr char kNoAcls[] =
    "Wine does not enforce security descriptors: every item's owner and rights come from Unix";
constexpr char kNoJunctions[] = "Wine 8 makes no junctions";

}  // namespace

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"RegistryRightsOfAKey", nullptr, RegistryRightsOfAKey},
        {"FilesThatStay", nullptr, FilesThatStay},
        {"FoldersThatStay", nullptr, FoldersThatStay},
        {"StartsAndExitCodes", nullptr, StartsAndExitCodes},
        {"SharingKeepsOthersOut", nullptr, SharingKeepsOthersOut},
        {"JunctionsLeadElsewhere", kNoJunctions, JunctionsLeadElsewhere},
        {"WhatUsersMayChange", kNoAcls, WhatUsersMayChange},
        {"ShellDeleteTakesWhatItCan", nullptr, ShellDeleteTakesWhatItCan},
        {"NetworkPathsStayOnTheNetwork", nullptr, NetworkPathsStayOnTheNetwork},
        {"SetupLockHeldElsewhere", nullptr, SetupLockHeldElsewhere},
    };
    return cases;
}

}  // namespace contract
