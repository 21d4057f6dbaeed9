/*
 * Wraps the ZIP reader for the skin loader. The open calls go through the machine set by
 * SetSkinPlatform and return null before one is set. Lookups and reads turn the reader's result
 * codes into booleans, plus the member's index and uncompressed size.
 */
#include "ui/markup/skin_zip.h"

#include "archive/zip_archive.h"
#include "ui/markup/skin_files.h"

namespace ui {

archive::ZipArchive* OpenSkinZipFile(const std::wstring& path) {
    platform::Platform* system = SkinPlatform();
    return system ? archive::OpenZipArchive(*system, path.c_str(), 0, archive::kZipFile) : nullptr;
}

archive::ZipArchive* OpenSkinZipMemory(const uint8_t* bytes, uint32_t length) {
    platform::Platform* system = SkinPlatform();
    return system ? archive::OpenZipArchive(*system, bytes, length, archive::kZipMemory) : nullptr;
}

void CloseSkinZip(archive::ZipArchive* archive) {
    if (archive)
        archive::CloseZipArchive(archive);
}

bool FindSkinZipMember(archive::ZipArchive* archive, const std::wstring& path, int* index,
                       uint32_t* size, bool* unsupported) {
    archive::ZipMemberInfo info;
    *index = -1;
    const archive::ZipResult result =
        archive::FindZipMember(archive, path.c_str(), true, index, &info);
    *unsupported = result == archive::kZipUnsupportedMethod;
    if (result != archive::kZipOk || *index < 0)
        return false;
    *size = info.uncompressed_size;
    return true;
}

bool ReadSkinZipMember(archive::ZipArchive* archive, int index, uint8_t* buffer, uint32_t size) {
    archive::ZipResult result =
        archive::ReadZipMember(archive, index, buffer, size, archive::kZipMemory);
    return result == archive::kZipOk || result == archive::kZipMoreData;
}

}  // namespace ui
