#include "ui/window/window_manager.h"

#include "platform/number_text.h"
#include "ui/controls/control.h"
#include "ui/markup/image_variants.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"

namespace ui {
namespace {

FontInfo MakeFont(const std::wstring& face, int size, bool bold, bool underline, bool italic) {
    FontInfo font;
    font.face = face.substr(0, kMaxFaceName);
    font.size = size;
    font.bold = bold;
    font.underline = underline;
    font.italic = italic;
    return font;
}

}  // namespace

CWindowManagerUI::CWindowManagerUI() = default;

const FontInfo* CWindowManagerUI::RegisterFont(const std::wstring& face, int size, bool bold,
                                               bool underline, bool italic) {
    fonts_.push_back(
        std::make_unique<FontInfo>(MakeFont(face, Scaled(size), bold, underline, italic)));
    font_sizes_.push_back(size);
    return fonts_.back().get();
}

void CWindowManagerUI::SetDefaultFontSpec(const std::wstring& face, int size, bool bold,
                                          bool underline, bool italic) {
    default_font_ = MakeFont(face, Scaled(size), bold, underline, italic);
    default_font_size_ = size;
}

const FontInfo& CWindowManagerUI::FontAt(int index) const {
    if (index < 0 || index >= FontCount())
        return default_font_;
    return *fonts_[index];
}

std::wstring CWindowManagerUI::ImageKey(const std::wstring& name) const {
    // Windows at DPIs that take the same variant share it; the 1x image keeps its plain name.
    const int variant = PreferredImageVariant(dpi_);
    return variant == kLayoutDpi ? name : name + L'|' + platform::DecimalText(variant);
}

const ImageInfo* CWindowManagerUI::RegisterImage(const std::wstring& name,
                                                 const std::wstring& restype, uint32_t mask) {
    const std::wstring key = ImageKey(name);
    auto found = images_.find(key);
    if (found != images_.end())
        return found->second.get();
    auto image = std::make_unique<ImageInfo>();
    if (!LoadImageForDpi(name, restype, mask, dpi_, image.get()))
        return nullptr;
    return images_.emplace(key, std::move(image)).first->second.get();
}

const ImageInfo* CWindowManagerUI::ImageFor(const std::wstring& name, const std::wstring& restype,
                                            uint32_t mask) {
    return RegisterImage(name, restype, mask);
}

const ImageInfo* CWindowManagerUI::CachedImage(const std::wstring& name) const {
    auto found = images_.find(ImageKey(name));
    return found == images_.end() ? nullptr : found->second.get();
}

void CWindowManagerUI::RegisterDefaultAttributes(const std::wstring& tag,
                                                 const std::wstring& list) {
    default_attributes_.emplace(tag, list);
}

const std::wstring* CWindowManagerUI::DefaultAttributesFor(const std::wstring& tag) const {
    for (const CWindowManagerUI* manager = this; manager; manager = manager->parent_) {
        auto found = manager->default_attributes_.find(tag);
        if (found != manager->default_attributes_.end())
            return &found->second;
    }
    return nullptr;
}

void CWindowManagerUI::SetInitSize(int cx, int cy) {
    init_size_ = Size{cx, cy};
    const Size size = InitSize();
    if (!root_ && window_)
        window_->Resize(size.cx, size.cy);
}

void CWindowManagerUI::SetDpi(int dpi) {
    if (dpi <= 0)
        dpi = kLayoutDpi;
    if (dpi == dpi_)
        return;
    dpi_ = dpi;
    for (size_t i = 0; i < fonts_.size(); ++i)
        fonts_[i]->size = Scaled(font_sizes_[i]);
    default_font_.size = Scaled(default_font_size_);
    // Images are looked up again under the new DPI's key as they are drawn.
    if (root_)
        root_->RequestLayout();
    update_needed_ = true;
    if (window_)
        window_->Invalidate(window_->ClientRect());
}

void CWindowManagerUI::SetOpacity(int opacity) {
    opacity_ = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
}

}  // namespace ui

namespace ui {

int NativeWindow::FontHeight(const FontInfo& font) const {
    return FallbackFontHeight(font);
}

}  // namespace ui
