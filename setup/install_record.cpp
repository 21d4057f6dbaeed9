/*
 * Reads the installed-programs record through the registry helpers and compares file names. The
 * record's version decides whether it is complete; when there is no version, the result of opening
 * the key tells an absent record from an unfinished one.
 */
#include "setup/install_record.h"

#include <algorithm>
#include <memory>

#include "setup/registry_read.h"

namespace setup {

namespace {

constexpr uint32_t kVersionBufferBytes = 64;

}  // namespace

uint32_t ReadInstalledVersion(platform::Platform& platform) {
    return ReadMachineDword(platform, kRecordKey, L"Version", kVersionBufferBytes);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
    // Folds only ASCII a–z to upper case; any other character must match exactly.
    auto fold = [](wchar_t c) {
        return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    };
    // The sizes are compared first, so a name that merely begins with another never matches.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

bool IsNeededForRemoval(const std::wstring& name) {
    return SameFileName(name, kUninstallerName) || SameFileName(name, kDpinst64Name) ||
           SameFileName(name, kDpinst32Name);
}

RecordState ReadRecordState(platform::Platform& platform) {
    // Any nonzero version counts as complete; a stored 0 cannot be told apart from a missing
    // value.
    if (ReadInstalledVersion(platform) != 0)
        return RecordState::kComplete;
    std::unique_ptr<platform::RegistryKey> key;
    // A key that is there but cannot be opened may hold anything.
    return platform.OpenMachineKey(kRecordKey, platform::RegistryAccess::kRead, &key) ==
                   platform::kErrorFileNotFound
               ? RecordState::kNone
               : RecordState::kUnfinished;
}

std::wstring ReadUninstallString(platform::Platform& platform) {
    return ReadMachineString(platform, kRecordKey, L"UninstallString", kMaxPath);
}

}  // namespace setup
