/*
 * Keeps a window's fonts twice over: the 96-DPI sizes the layout gives, and FontInfo copies scaled
 * to the current DPI. Register and SetDefault scale on entry and record the layout size in a
 * parallel vector at the same index. SetDpi then rescales every font from those layout sizes.
 * Registered fonts live on the heap, so pointers handed out stay valid across rescaling and later
 * registrations.
 */
#include "ui/paint/font_table.h"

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

const FontInfo* FontTable::Register(const std::wstring& face, int size, bool bold, bool underline,
                                    bool italic) {
    fonts_.push_back(std::make_unique<FontInfo>(
        MakeFont(face, ScaleLength(size, dpi_), bold, underline, italic)));
    font_sizes_.push_back(size);
    return fonts_.back().get();
}

void FontTable::SetDefault(const std::wstring& face, int size, bool bold, bool underline,
                           bool italic) {
    default_font_ = MakeFont(face, ScaleLength(size, dpi_), bold, underline, italic);
    default_font_size_ = size;
}

const FontInfo& FontTable::At(int index) const {
    if (index < 0 || index >= Count())
        return default_font_;
    return *fonts_[index];
}

void FontTable::SetDpi(int dpi) {
    dpi_ = dpi;
    for (size_t i = 0; i < fonts_.size(); ++i)
        fonts_[i]->size = ScaleLength(font_sizes_[i], dpi_);
    default_font_.size = ScaleLength(default_font_size_, dpi_);
}

}  // namespace ui
