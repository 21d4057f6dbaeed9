#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Parameters of a dialog's drop shadow; the defaults are a fresh CWndShadow's values.
struct ShadowParams {
    int8_t size = 0;         // how far the shadow reaches beyond the dialog on each side
    uint8_t sharpness = 5;   // width of the blurred border
    uint8_t darkness = 150;  // alpha of the fully dark part
    int8_t xOffset = 5;
    int8_t yOffset = 5;
    uint32_t colour = 0;  // 0x00BBGGRR
};

// Answers whether a point, in window coordinates, lies inside the dialog's window region.
using RegionTest = std::function<bool(int x, int y)>;

// The rounded window region a borderless dialog sets on itself:
// CreateRoundRectRgn(0, 0, width + 1, height + 1, ellipseWidth, ellipseHeight).
class RoundRectRegion {
public:
    RoundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight);

    bool Contains(int x, int y) const;
    RegionTest AsTest() const;

private:
    // Pixels cut off each end of a line, for the first lines of the top (and bottom) corners.
    int InsetOfCornerLine(int line) const;

    int width_;
    int height_;
    std::vector<int> cornerInsets_;
};

// A computed shadow: width x height premultiplied 32-bit pixels (alpha<<24 | R<<16 | G<<8 | B),
// bottom-up like a device-independent bitmap with positive height.
struct ShadowBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // The pixel at column x of line y counted from the top.
    uint32_t At(int x, int y) const { return pixels[size_t(height - 1 - y) * width + x]; }
};

// Width and height of the shadow window of a dialog (dialog size + 2 * shadow size; 0 when
// a negative shadow size leaves nothing).
int ShadowExtent(int dialogExtent, const ShadowParams& params);

// Fills bits (ShadowExtent(width) x ShadowExtent(height) pixels, zeroed by the caller) with the
// shadow of a dialog of width x height whose window region is inRegion.
void ComputeShadowBitmap(uint32_t* bits, int dialogWidth, int dialogHeight,
                         const RegionTest& inRegion, const ShadowParams& params);

// Convenience form that allocates the bitmap.
ShadowBitmap ComputeShadowBitmap(int dialogWidth, int dialogHeight, const RegionTest& inRegion,
                                 const ShadowParams& params);
