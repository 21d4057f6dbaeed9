/*
 * Reads one value under HKEY_LOCAL_MACHINE through the platform into a buffer of the caller's
 * size, then decodes it either as a little-endian number or as UTF-16LE text.
 */
#include "setup/registry_read.h"

#include <memory>
#include <vector>

namespace setup {

namespace {

bool ReadMachineValue(platform::Platform& platform, const std::wstring& key_path,
                      const std::wstring& name, uint32_t buffer_bytes, std::vector<uint8_t>* data) {
    std::unique_ptr<platform::RegistryKey> key;
    // A failing open and an open that succeeds without giving a key both end the read.
    if (platform.OpenMachineKey(key_path, platform::RegistryAccess::kRead, &key) !=
            platform::kErrorSuccess ||
        !key)
        return false;
    uint32_t type = 0;
    return key->QueryValue(name, buffer_bytes, data, &type) == platform::kErrorSuccess;
}

}  // namespace

uint32_t ReadMachineDword(platform::Platform& platform, const std::wstring& key_path,
                          const std::wstring& name, uint32_t buffer_bytes) {
    std::vector<uint8_t> data;
    if (!ReadMachineValue(platform, key_path, name, buffer_bytes, &data))
        return 0;
    uint32_t value = 0;
    // Bytes are combined low byte first; data shorter than four bytes leaves the high bytes zero:
    // bytes 01 02 give 0x0201.
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= uint32_t{data[i]} << (8 * i);
    return value;
}

std::wstring ReadMachineString(platform::Platform& platform, const std::wstring& key_path,
                               const std::wstring& name, size_t buffer_units) {
    std::vector<uint8_t> data;
    // The size is given in bytes, two per UTF-16 unit.
    if (!ReadMachineValue(platform, key_path, name, static_cast<uint32_t>(buffer_units * 2),
                          &data)) {
        return {};
    }
    const size_t units = data.size() / 2;
    size_t length = 0;
    // Scans whole units for the first zero one; an odd trailing byte is not looked at.
    while (length < units && (data[2 * length] != 0 || data[2 * length + 1] != 0))
        ++length;
    // Data that fills the whole buffer without a NUL is as unusable as data that does not fit.
    if (length == buffer_units)
        return {};
    // Only the units before the NUL are converted.
    return platform::FromUtf16Le(data.data(), length);
}

}  // namespace setup
