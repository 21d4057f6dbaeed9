#pragma once

// A window's fonts, addressed by their position in the layout, and its default font. Sizes are
// kept as the layout gives them (96 DPI); the fonts handed out have them scaled to the table's DPI.

#include <memory>
#include <string>
#include <vector>

#include "ui/paint/dpi_scale.h"
#include "ui/paint/font_info.h"

namespace ui {

class FontTable {
public:
    // Adds a font at the end of the list; the face name is cut to kMaxFaceName characters.
    const FontInfo* Register(const std::wstring& face, int size, bool bold, bool underline,
                             bool italic);
    void SetDefault(const std::wstring& face, int size, bool bold, bool underline, bool italic);
    const FontInfo& Default() const { return default_font_; }
    // Font `index`; an index outside the list gives the default font.
    const FontInfo& At(int index) const;
    int Count() const { return static_cast<int>(fonts_.size()); }

    // Scales every font to `dpi` (the registered ones keep their addresses).
    void SetDpi(int dpi);

private:
    int dpi_ = kLayoutDpi;
    FontInfo default_font_;
    int default_font_size_ = 0;  // as the layout gives it
    std::vector<std::unique_ptr<FontInfo>> fonts_;
    std::vector<int> font_sizes_;  // as the layout gives them
};

}  // namespace ui
