/*
 * Implements straight-alpha Colour helpers, a program-wide drawing DPI that DrawingScale sets and
 * restores, and Canvas, a float RGBA buffer kept premultiplied. A Canvas reads that DPI only in
 * its constructor, so the DrawingScale must be alive before the canvas is made. Blend and
 * DrawStretched composite over the existing pixels and SetPixel replaces them. Pixel and WritePng
 * convert back to straight channels.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "ui/paint/dpi_scale.h"

namespace artgen {

// Splits a 0xRRGGBB value into its three bytes; for example 0x336699 gives red 0.2, green 0.4 and
// blue 0.6.
Colour Colour::Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

Colour Mix(const Colour& from, const Colour& to, float t) {
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

namespace {

// Holds the layout DPI when no DrawingScale is alive, so canvases made then get exactly their unit
// size in pixels.
int g_drawing_dpi = ui::kLayoutDpi;

}  // namespace

// Keeping the replaced value lets nested scales unwind in reverse order.
DrawingScale::DrawingScale(int dpi) : previous_(g_drawing_dpi) {
    g_drawing_dpi = dpi;
}

DrawingScale::~DrawingScale() {
    g_drawing_dpi = previous_;
}

// Sizes are rounded by ui::ScaleLength but scale_ stays exact, for example 1.5 at 144 DPI. Pixels
// start as transparent black.
Canvas::Canvas(int width, int height)
    : width_(ui::ScaleLength(width, g_drawing_dpi)),
      height_(ui::ScaleLength(height, g_drawing_dpi)),
      scale_(float(g_drawing_dpi) / ui::kLayoutDpi),
      pixels_(size_t(width_) * height_ * 4, 0.0f) {}

// Premultiplied source-over; off-canvas pixels and non-positive coverage are skipped. Example: red
// at alpha 0.5 with coverage 0.5 gives a = 0.25, which turns an opaque white pixel into 1, 0.75,
// 0.75 with alpha 1.
void Canvas::Blend(int x, int y, const Colour& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) {
        return;
    }
    const float a = colour.a * std::min(coverage, 1.0f);
    float* p = At(x, y);
    const float keep = 1.0f - a;
    p[0] = colour.r * a + p[0] * keep;
    p[1] = colour.g * a + p[1] * keep;
    p[2] = colour.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

// Needs coordinates inside the canvas; a pixel with zero alpha returns transparent black rather
// than dividing by zero.
Colour Canvas::Pixel(int x, int y) const {
    const float* p = At(x, y);
    if (p[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::SetPixel(int x, int y, const Colour& colour) {
    float* p = At(x, y);
    p[0] = colour.r * colour.a;
    p[1] = colour.g * colour.a;
    p[2] = colour.b * colour.a;
    p[3] = colour.a;
}

void Canvas::Sample(float x, float y, float out[4]) const {
    x = std::clamp(x - 0.5f, 0.0f, float(width_ - 1));
    y = std::clamp(y - 0.5f, 0.0f, float(height_ - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float fx = x - x0, fy = y - y0;
    for (int c = 0; c < 4; ++c) {
        const float top = At(x0, y0)[c] * (1 - fx) + At(x1, y0)[c] * fx;
        const float bottom = At(x0, y1)[c] * (1 - fx) + At(x1, y1)[c] * fx;
        out[c] = top * (1 - fy) + bottom * fy;
    }
}

// Each destination pixel centre maps into the source rectangle. For example, 20 source pixels
// stretched into 10 give scaleX = 2, so the first pixel samples source x = 1, halfway between
// source pixels 0 and 1. Destination pixels that fall off this canvas are skipped.
void Canvas::DrawStretched(const Canvas& source, int left, int top, int right, int bottom,
                           float sourceLeft, float sourceTop, float sourceRight,
                           float sourceBottom) {
    if (right <= left || bottom <= top) {
        return;
    }
    const float scaleX = (sourceRight - sourceLeft) / float(right - left);
    const float scaleY = (sourceBottom - sourceTop) / float(bottom - top);
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
            float s[4];
            source.Sample(sourceLeft + (x - left + 0.5f) * scaleX,
                          sourceTop + (y - top + 0.5f) * scaleY, s);
            float* p = At(x, y);
            const float keep = 1.0f - s[3];
            for (int c = 0; c < 4; ++c) {
                p[c] = s[c] + p[c] * keep;
            }
        }
    }
}

void Canvas::DrawStretched(const Canvas& source, int left, int top, int right, int bottom) {
    DrawStretched(source, left, top, right, bottom, 0, 0, float(source.width()),
                  float(source.height()));
}

bool Canvas::WritePng(const std::string& path) const {
    std::vector<uint8_t> bytes(size_t(width_) * height_ * 4);
    auto toByte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Colour c = Pixel(x, y);
            uint8_t* out = &bytes[(size_t(y) * width_ + x) * 4];
            out[0] = toByte(c.r);
            out[1] = toByte(c.g);
            out[2] = toByte(c.b);
            out[3] = toByte(c.a);
        }
    }
    // Fully opaque images are stored without their alpha channel.
    bool opaque = true;
    for (size_t i = 3; i < bytes.size() && opaque; i += 4) {
        opaque = bytes[i] == 255;
    }
    int channels = 4;
    if (opaque) {
        channels = 3;
        // Works in place because the write index o never passes the read index i.
        for (size_t i = 0, o = 0; i < bytes.size(); i += 4, o += 3) {
            bytes[o] = bytes[i];
            bytes[o + 1] = bytes[i + 1];
            bytes[o + 2] = bytes[i + 2];
        }
    }
    return stbi_write_png(path.c_str(), width_, height_, channels, bytes.data(),
                          width_ * channels) != 0;
}

}  // namespace artgen
