#pragma once

// The one test of UTF-8 that the reader and the packer share.

#include <string>

namespace archive {

// True when `text` is well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(const std::string& text);

}  // namespace archive
