/*
 * Writes and reads the file list; ParseFileList scans the data two bytes at a time and cuts out
 * the text between 16-bit zero units.
 */
#include "setup/file_list.h"

#include "platform/platform.h"

namespace setup {

std::vector<uint8_t> FileListEntry(const std::wstring& path) {
    return platform::ToUtf16LeWithTerminator(path);
}

std::vector<uint8_t> FileListEnd() {
    return {0, 0};
}

std::vector<std::wstring> ParseFileList(const std::vector<uint8_t>& bytes) {
    std::vector<std::wstring> entries;
    // Integer division drops an odd final byte: 7 bytes give 3 units.
    const size_t units = bytes.size() / 2;
    size_t start = 0;
    for (size_t i = 0; i < units; ++i) {
        if (bytes[2 * i] != 0 || bytes[2 * i + 1] != 0)
            continue;
        if (i == start)
            break;  // the empty entry that ends the list
        entries.push_back(platform::FromUtf16Le(bytes.data() + 2 * start, i - start));
        start = i + 1;
    }
    return entries;
}

}  // namespace setup
