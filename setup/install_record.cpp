#include "setup/install_record.h"

#include "setup/registry_read.h"

namespace setup {

namespace {

constexpr uint32_t kVersionBufferBytes = 64;

}  // namespace

uint32_t ReadInstalledVersion(platform::Platform& platform) {
    return ReadMachineDword(platform, kRecordKey, L"Version", kVersionBufferBytes);
}

std::wstring ReadUninstallString(platform::Platform& platform) {
    return ReadMachineString(platform, kRecordKey, L"UninstallString", kMaxPath);
}

}  // namespace setup
