#pragma once

// Reading single values under HKEY_LOCAL_MACHINE into fixed-size buffers, with the rules both
// programs apply to the installation record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace setup {

// The first four bytes (little-endian) of value `name` read into a zero-filled buffer of
// `buffer_bytes`, whatever its type and length; 0 when the key or the value cannot be read or
// does not fit.
uint32_t ReadMachineDword(platform::Platform& platform, const std::wstring& key_path,
                          const std::wstring& name, uint32_t buffer_bytes);

// The text of value `name` up to its NUL, read into a buffer of `buffer_units` UTF-16 units;
// empty when the key or the value cannot be read, or when the data does not fit or fills the
// whole buffer without a NUL.
std::wstring ReadMachineString(platform::Platform& platform, const std::wstring& key_path,
                               const std::wstring& name, size_t buffer_units);

}  // namespace setup
