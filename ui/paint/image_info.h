#pragma once

// A decoded image in the form the painter blends: 32-bit top-down pixels in B,G,R,A byte order
// with the colour channels premultiplied by alpha.

#include <cstdint>
#include <vector>

namespace ui {

struct ImageInfo {
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    int width = 0;
    int height = 0;
    // Some pixel is not opaque or was keyed out by the mask colour.
    bool has_alpha = false;
    // The DPI the picture is drawn for: 96 for the 1x image, 144 or 192 for a larger variant
    // (ui/paint/image_variants.h). Rectangles the layout gives in the image scale with it.
    int dpi = 96;
};

}  // namespace ui
