/*
 * Caches decoded images under keys made of the name and the preferred variant DPI. A DPI change
 * therefore picks other entries without dropping the old ones. Images come only through the loader
 * function, and a failed load is not stored, so each Load retries it.
 */
#include "ui/paint/image_table.h"

#include "platform/number_text.h"
#include "ui/paint/image_variants.h"

namespace ui {

std::wstring ImageTable::Key(const std::wstring& name) const {
    // The 1x image keeps its plain name.
    const int variant = PreferredImageVariant(dpi_);
    return variant == kLayoutDpi ? name : name + L'|' + platform::DecimalText(variant);
}

const ImageInfo* ImageTable::Load(const std::wstring& name, const std::wstring& restype,
                                  uint32_t mask) {
    const std::wstring key = Key(name);
    auto found = images_.find(key);
    if (found != images_.end())
        return found->second.get();
    auto image = std::make_unique<ImageInfo>();
    if (!loader_ || !loader_(name, restype, mask, dpi_, image.get()))
        return nullptr;
    return images_.emplace(key, std::move(image)).first->second.get();
}

const ImageInfo* ImageTable::Cached(const std::wstring& name) const {
    // Cached never calls the loader, so it finds only images that a Load at a DPI with the same
    // variant has stored.
    auto found = images_.find(Key(name));
    return found == images_.end() ? nullptr : found->second.get();
}

}  // namespace ui
