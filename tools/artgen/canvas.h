#pragma once

#include <string>
#include <vector>

namespace artgen {

// A colour with straight (not premultiplied) channels in 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    static Colour Hex(unsigned rgb, float alpha = 1.0f);
    Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Linear mix: t = 0 gives from, t = 1 gives to.
Colour Mix(const Colour& from, const Colour& to, float t);

// While one lives, new canvases are made for a higher DPI: a canvas asked for as width x height
// drawing units gets that many pixels scaled by dpi / 96 (rounded as the programs round layout
// lengths), and shapes filled into it are drawn at that scale.
class DrawingScale {
public:
    explicit DrawingScale(int dpi);
    ~DrawingScale();
    DrawingScale(const DrawingScale&) = delete;
    DrawingScale& operator=(const DrawingScale&) = delete;

private:
    int previous_;
};

// An RGBA image that shapes are composited onto, premultiplied internally.
class Canvas {
public:
    // width x height drawing units, at the DrawingScale in force.
    Canvas(int width, int height);

    // In pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per drawing unit.
    float scale() const { return scale_; }

    // Composites colour over the pixel, scaled by coverage (0..1).
    void Blend(int x, int y, const Colour& colour, float coverage);
    // The pixel with straight channels.
    Colour Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Colour& colour);

    // Every pixel's alpha multiplied by mask(x, y).
    template <typename Mask>
    void MultiplyAlpha(Mask mask) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                float* p = At(x, y);
                const float m = mask(x, y);
                for (int c = 0; c < 4; ++c) {
                    p[c] *= m;
                }
            }
        }
    }

    // Draws source stretched into the rectangle [left, right) x [top, bottom), sampled
    // bilinearly from the part of source given by the source rectangle.
    void DrawStretched(const Canvas& source, int left, int top, int right, int bottom,
                       float sourceLeft, float sourceTop, float sourceRight, float sourceBottom);
    void DrawStretched(const Canvas& source, int left, int top, int right, int bottom);

    // 8-bit straight RGBA; true when written.
    bool WritePng(const std::string& path) const;

private:
    float* At(int x, int y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    const float* At(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    // Premultiplied sample between pixel centres, clamped at the edges.
    void Sample(float x, float y, float out[4]) const;

    int width_;
    int height_;
    float scale_;
    std::vector<float> pixels_;
};

}  // namespace artgen
