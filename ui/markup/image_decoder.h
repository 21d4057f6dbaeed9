#pragma once

// Skin images decoded into the form the painter blends: 32-bit top-down pixels in B,G,R,A byte
// order with the colour channels premultiplied by alpha.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct ImageInfo {
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    int width = 0;
    int height = 0;
    // Some pixel is not opaque or was keyed out by the mask colour.
    bool has_alpha = false;
    // The DPI the picture is drawn for: 96 for the 1x image, 144 or 192 for a larger variant
    // (ui/markup/image_variants.h). Rectangles the layout gives in the image scale with it.
    int dpi = 96;
};

// Images with more pixels than this are refused rather than decoded.
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// Decodes PNG bytes; any other format is not an image. A pixel whose premultiplied value, read as
// AARRGGBB, equals `mask` is cleared to 0.
bool DecodeImage(const uint8_t* data, size_t size, uint32_t mask, ImageInfo* image);

// Reads the image `name` (see ReadImageBytes) and decodes it.
bool LoadImage(const std::wstring& name, const std::wstring& restype, uint32_t mask,
               ImageInfo* image);

}  // namespace ui
