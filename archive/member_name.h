#pragma once

// How a member's stored name becomes text: the encodings that the tools writing ZIP archives
// use, told apart by what each entry carries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/zip_format.h"
#include "platform/platform.h"

namespace archive {

// The name of a directory entry: UTF-8 when flagged (bit 11); else the UTF-8 name of a Unicode
// Path block written for this very name; else UTF-8 when the entry was made on Unix or macOS and
// the name is valid UTF-8; else the ANSI code page of `system`. False for a name flagged UTF-8
// that is not: it is refused rather than read as another name.
bool DecodeMemberName(platform::Platform& system, const zipformat::CentralHeader& central,
                      const std::string& stored, const uint8_t* central_extra, size_t extra_length,
                      std::wstring* name);

}  // namespace archive
