#pragma once

// "SeupFileList.Data", the list of every path the installer extracted, which the uninstaller
// works through: UTF-16LE paths, each ended by a 16-bit zero, the list ended by an empty entry.

#include <cstdint>
#include <string>
#include <vector>

namespace setup {

// One entry: the path as UTF-16LE followed by a UTF-16 NUL.
std::vector<uint8_t> FileListEntry(const std::wstring& path);

// The empty entry that ends the list.
std::vector<uint8_t> FileListEnd();

// The entries of a list: consecutive strings up to the first empty one or the end of the data.
// An odd final byte and a last string whose terminator is missing (a cut-off file) are left
// out.
std::vector<std::wstring> ParseFileList(const std::vector<uint8_t>& bytes);

}  // namespace setup
