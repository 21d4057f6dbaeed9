// Stands in for the skin archive access while the build has no ZIP reader: every archive fails to
// open, so skins come from loose files only.
#include "ui/skin_zip.h"

namespace ui {

ZipArchive* OpenSkinZipFile(const std::wstring&) {
    return nullptr;
}

ZipArchive* OpenSkinZipMemory(const uint8_t*, uint32_t) {
    return nullptr;
}

void CloseSkinZip(ZipArchive*) {}

bool FindSkinZipMember(ZipArchive*, const std::wstring&, int* index, uint32_t*) {
    *index = -1;
    return false;
}

bool ReadSkinZipMember(ZipArchive*, int, uint8_t*, uint32_t) {
    return false;
}

}  // namespace ui
