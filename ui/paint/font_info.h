#pragma once

// A font as a layout describes it; the painter makes the native font from it.

#include <cstddef>
#include <string>

namespace ui {

struct FontInfo {
    std::wstring face;  // empty: the system's default GUI font
    int size = 0;       // character height in pixels; 0: that of the default GUI font
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// Line height of `font` where no text metrics are at hand: its character height, or 13 pixels,
// that of the default GUI font.
inline int FallbackFontHeight(const FontInfo& font) {
    return font.size > 0 ? font.size : 13;
}

// Longest face name a font keeps (the 32-character face field with its terminator).
constexpr size_t kMaxFaceName = 31;

}  // namespace ui
