#pragma once

// The few archive operations the skin loader needs, over the ZIP reader.

#include <cstdint>
#include <string>

namespace archive {
struct ZipArchive;
}

namespace ui {

archive::ZipArchive* OpenSkinZipFile(const std::wstring& path);
archive::ZipArchive* OpenSkinZipMemory(const uint8_t* bytes, uint32_t length);
void CloseSkinZip(archive::ZipArchive* archive);
// Looks the member up ignoring ASCII case ('\' matches '/'): true when it is there and can be
// read. *unsupported tells a member that is there but compressed with a method the reader lacks.
bool FindSkinZipMember(archive::ZipArchive* archive, const std::wstring& path, int* index,
                       uint32_t* size, bool* unsupported);
// Extracts the member into `buffer` of exactly its size.
bool ReadSkinZipMember(archive::ZipArchive* archive, int index, uint8_t* buffer, uint32_t size);

}  // namespace ui
