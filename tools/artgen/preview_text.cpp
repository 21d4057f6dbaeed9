/*
 * Loads a TrueType file into memory and renders UTF-8 strings into a Canvas with stb_truetype.
 * Draw makes two passes over the decoded code points. The first sums the advances to get the width
 * used for centring. The second rasterises each glyph at its fractional pen position and blends
 * its coverage into the canvas, clipped to the given rectangle.
 */
#include "preview_text.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace artgen {

// The bytes are kept beside the stbtt_fontinfo because stb_truetype reads the font out of that
// buffer rather than copying it, so the buffer must live as long as info.
struct PreviewFont::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info;
};

namespace {

// No validation: a stray continuation byte becomes its own code point, and a sequence cut off at
// the end yields a partial value. Example: 0xC3 0xA9 gives (0xC3 & 0x1F) << 6 | 0x29 = 0xE9.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The lead-byte mask keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i) {
            c = c << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

// Null for an unreadable or empty file, or when stb_truetype rejects the data; only the first face
// of a collection is used.
std::unique_ptr<PreviewFont> PreviewFont::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(file), {});
    if (face->bytes.empty() ||
        !stbtt_InitFont(&face->info, face->bytes.data(),
                        stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
        return nullptr;
    }
    std::unique_ptr<PreviewFont> font(new PreviewFont);
    font->face_ = std::move(face);
    return font;
}

PreviewFont::~PreviewFont() = default;

void PreviewFont::Draw(Canvas& canvas, const std::string& text, int left, int top, int right,
                       int bottom, int pixelSize, Colour colour, Align align) const {
    const stbtt_fontinfo& info = face_->info;
    // Scaling the em to pixelSize matches a Windows font of negative height, whose height is the
    // em size rather than the cell.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const std::u32string glyphs = DecodeUtf8(text);
    float width = 0;
    for (char32_t c : glyphs) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, int(c), &advance, &bearing);
        width += advance * scale;
    }
    // descent is negative, so this is the full ascent-to-descent height. Example: top 0, bottom
    // 40, height 20, scaled ascent 16 gives baseline (40 - 20) / 2 + 16 = 26.
    const float lineHeight = (ascent - descent) * scale;
    const int baseline = int(std::lround((top + bottom - lineHeight) / 2 + ascent * scale));
    float x = align == Align::kCentre ? (left + right - width) / 2 : float(left);
    for (char32_t c : glyphs) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, int(c), &advance, &bearing);
        int w = 0, h = 0, xOff = 0, yOff = 0;
        // The fractional part of x is passed as a subpixel shift, so fractional advances add up
        // without rounding drift between glyphs.
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(
            &info, scale, scale, x - std::floor(x), 0, int(c), &w, &h, &xOff, &yOff);
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const int px = int(std::floor(x)) + xOff + col, py = baseline + yOff + row;
                // Ink outside the rectangle is dropped, so text too long for it is cut off rather
                // than wrapped.
                if (px >= left && px < right && py >= top && py < bottom) {
                    canvas.Blend(px, py, colour, bitmap[row * w + col] / 255.0f);
                }
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        // Advances are added without kerning, as in the measuring pass, so the centred width
        // matches what is drawn.
        x += advance * scale;
    }
}

}  // namespace artgen
