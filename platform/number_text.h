#pragma once

// Numbers as text, without the C library's formatted output (which would bring its whole
// printf machinery, floating point included, into every program for a few integers).

#include <cstdint>
#include <string>

namespace platform {

// "-42", "0", "3010".
std::wstring DecimalText(long long value);
// `value` in upper-case hexadecimal, at least `digits` digits (zeros in front), no prefix:
// HexText(0x80010000, 8) is "80010000".
std::wstring HexText(uint32_t value, int digits);

}  // namespace platform
