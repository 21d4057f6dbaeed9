#include "ui/markup/skin_zip.h"

#include "archive/zip_archive.h"

namespace ui {

ZipArchive* OpenSkinZipFile(const std::wstring& path) {
    return OpenZipArchive(path.c_str(), 0, kZipFile);
}

ZipArchive* OpenSkinZipMemory(const uint8_t* bytes, uint32_t length) {
    return OpenZipArchive(bytes, length, kZipMemory);
}

void CloseSkinZip(ZipArchive* archive) {
    if (archive)
        CloseZipArchive(archive);
}

bool FindSkinZipMember(ZipArchive* archive, const std::wstring& path, int* index, uint32_t* size) {
    ZipMemberInfo info;
    *index = -1;
    if (FindZipMember(archive, path.c_str(), true, index, &info) != kZipOk || *index < 0) {
        return false;
    }
    *size = info.uncompressed_size;
    return true;
}

bool ReadSkinZipMember(ZipArchive* archive, int index, uint8_t* buffer, uint32_t size) {
    ZipResult result = ReadZipMember(archive, index, buffer, size, kZipMemory);
    return result == kZipOk || result == kZipMoreData;
}

}  // namespace ui
