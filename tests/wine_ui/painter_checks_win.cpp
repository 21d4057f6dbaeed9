// The GDI painter drawing into its offscreen buffer: fills, blending, gradients, frames, images
// (nine-grid, hole, tiling, fade, stretching), rounded clipping and text.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/paint/gdi_painter_win.h"
#include "window_probe.h"

namespace window_probe {

namespace {

using ui::GdiPainter;
using ui::ImageDrawParams;
using ui::ImageInfo;
using ui::Rect;

// The colours are AARRGGBB values with full alpha.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Pixels are stored row by row with Width() pixels per row; the alpha byte is masked off, so
// results compare as 0xRRGGBB.
uint32_t Rgb(const GdiPainter& painter, int x, int y) {
    return painter.Pixels()[y * painter.Width() + x] & 0xFFFFFF;
}

// Each of the three colour bytes is compared separately; the tolerance absorbs rounding in blends
// and stretching.
bool Near(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (rgb >> shift) & 0xFF;
        const int b = (expected >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// An image of premultiplied AARRGGBB pixels, row by row.
ImageInfo MakeImage(int width, int height, const std::vector<uint32_t>& argb) {
    // Each uint32 is stored as B, G, R, A bytes; has_alpha becomes true as soon as any pixel's
    // alpha is not 0xFF.
    ImageInfo image;
    image.width = width;
    image.height = height;
    image.pixels.resize(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        image.pixels[i * 4 + 0] = argb[i] & 0xFF;
        image.pixels[i * 4 + 1] = (argb[i] >> 8) & 0xFF;
        image.pixels[i * 4 + 2] = (argb[i] >> 16) & 0xFF;
        image.pixels[i * 4 + 3] = argb[i] >> 24;
        if ((argb[i] >> 24) != 0xFF)
            image.has_alpha = true;
    }
    return image;
}

ImageDrawParams Params(const ImageInfo& image, const Rect& dest) {
    ImageDrawParams params;
    params.dest = dest;
    params.source = Rect{0, 0, image.width, image.height};
    return params;
}

}  // namespace

int CheckPainter() {
    Checks checks("painter");
    GdiPainter painter;
    // When BeginFrame fails there is no buffer, and the function returns early because Rgb would
    // read pixels that do not exist.
    checks.Expect(painter.BeginFrame(120, 80), "no offscreen buffer");
    if (checks.Failures() != 0)
        return checks.Failures();
    painter.FillRect(Rect{0, 0, 120, 80}, kWhite);
    checks.Expect(Rgb(painter, 60, 40) == 0xFFFFFF, "opaque fill");

    // Colours that are not opaque blend; alpha 0 draws nothing.
    painter.FillRect(Rect{0, 0, 10, 10}, 0x80FF0000);
    // Red at alpha 0x80 over white keeps red at 255 and gives 255 × (1 − 128/255) = 127 for green
    // and blue, which is 0xFF7F7F.
    checks.Expect(Near(Rgb(painter, 5, 5), 0xFF7F7F, 2), "half-transparent fill blends");
    painter.FillRect(Rect{10, 0, 20, 10}, 0x00000000);
    checks.Expect(Rgb(painter, 15, 5) == 0xFFFFFF, "transparent fill draws nothing");

    // Passing false makes the colour run from left to right across x = 0..99, as the three samples
    // at x = 0, 50 and 99 show.
    painter.FillGradient(Rect{0, 70, 100, 80}, 0xFF000000, kWhite, false);
    checks.Expect(Near(Rgb(painter, 0, 75), 0x000000, 4), "gradient starts with its first colour");
    checks.Expect(Near(Rgb(painter, 99, 75), 0xFFFFFF, 6), "gradient ends with its second colour");
    checks.Expect(Near(Rgb(painter, 50, 75), 0x808080, 6), "gradient is halfway in the middle");

    // With width 2 inside 100..120, columns 100 and 101 are blue and column 102 stays white.
    painter.FrameRect(Rect{100, 0, 120, 20}, 2, kBlue);
    checks.Expect(Rgb(painter, 101, 10) == 0x0000FF && Rgb(painter, 102, 10) == 0xFFFFFF,
                  "frame is drawn inside the rectangle, two pixels wide");

    // Nine-grid: 6x6 image with red corners, green edges and a blue centre, borders of 2.
    std::vector<uint32_t> grid(36);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Columns and rows 0–1 and 4–5 are border, so a pixel in both a border column and a
            // border row is a corner, in just one it is an edge, and otherwise it is the centre.
            const bool edge_x = x < 2 || x >= 4;
            const bool edge_y = y < 2 || y >= 4;
            grid[y * 6 + x] = edge_x && edge_y ? kRed : (edge_x || edge_y ? kGreen : kBlue);
        }
    }
    ImageInfo nine = MakeImage(6, 6, grid);
    // The 6×6 image is drawn into 40×30: the 2-pixel corners keep their size, so (59,29) is red,
    // (22,0) lies on the top edge and (21,15) on the left edge, both green, and (40,15) is blue
    // centre.
    ImageDrawParams params = Params(nine, Rect{20, 0, 60, 30});
    params.corner = Rect{2, 2, 2, 2};
    painter.DrawImage(nine, params);
    checks.Expect(Rgb(painter, 20, 0) == 0xFF0000 && Rgb(painter, 59, 29) == 0xFF0000,
                  "nine-grid corners stay unscaled");
    checks.Expect(Rgb(painter, 22, 0) == 0x00FF00 && Rgb(painter, 40, 1) == 0x00FF00 &&
                      Rgb(painter, 21, 15) == 0x00FF00,
                  "nine-grid edges stretch along their length");
    checks.Expect(Rgb(painter, 40, 15) == 0x0000FF, "nine-grid centre stretches");
    // The area is refilled with white so that the hole check can see the background where the
    // centre is left out.
    painter.FillRect(Rect{20, 0, 60, 30}, kWhite);
    params.hole = true;
    painter.DrawImage(nine, params);
    checks.Expect(Rgb(painter, 40, 15) == 0xFFFFFF && Rgb(painter, 40, 1) == 0x00FF00,
                  "a hole leaves the centre out");

    // Premultiplied half-black blends to grey; an opaque image with a fade blends too.
    ImageInfo shade = MakeImage(1, 1, {0x80000000});
    // Black premultiplied at alpha 0x80 leaves 255 × (1 − 128/255) = 127 of the white, which gives
    // 0x7F7F7F.
    painter.DrawImage(shade, Params(shade, Rect{0, 20, 10, 30}));
    checks.Expect(Near(Rgb(painter, 5, 25), 0x7F7F7F, 2), "premultiplied alpha blends");
    ImageInfo red = MakeImage(1, 1, {kRed});
    ImageDrawParams faded = Params(red, Rect{10, 20, 20, 30});
    // A fade of 128 on opaque red blends like alpha 128, so the result is again 0xFF7F7F.
    faded.fade = 128;
    painter.DrawImage(red, faded);
    checks.Expect(Near(Rgb(painter, 15, 25), 0xFF7F7F, 2), "fade blends an opaque image");

    // An opaque image is copied, stretched when the sizes differ.
    ImageInfo pair = MakeImage(2, 1, {kRed, kBlue});
    // Two pixels are stretched over 40 columns, and the wide tolerance allows interpolation; x = 1
    // lies near the red end and x = 38 near the blue end.
    painter.DrawImage(pair, Params(pair, Rect{0, 40, 40, 50}));
    checks.Expect(
        Near(Rgb(painter, 1, 45), 0xFF0000, 40) && Near(Rgb(painter, 38, 45), 0x0000FF, 40),
        "opaque image stretches");

    // Tiling repeats the image; a cut last tile shows the image's start.
    ImageInfo stripes = MakeImage(4, 1, {kRed, kRed, kGreen, kGreen});
    // Tiles of 4 pixels start at x = 60, 64 and 68, so x = 64 is red, x = 66 is green, and the cut
    // tile at 68–69 shows red; x = 70 lies outside the destination.
    ImageDrawParams tiled = Params(stripes, Rect{60, 40, 70, 50});
    tiled.xtiled = true;
    painter.DrawImage(stripes, tiled);
    checks.Expect(Rgb(painter, 64, 45) == 0xFF0000 && Rgb(painter, 66, 45) == 0x00FF00 &&
                      Rgb(painter, 69, 45) == 0xFF0000,
                  "horizontal tiling");
    checks.Expect(Rgb(painter, 70, 45) == 0xFFFFFF, "tiling stays inside the destination");

    // Rounded clipping cuts the corners.
    painter.PushRoundClip(Rect{80, 40, 100, 60}, ui::Size{10, 10});
    painter.FillRect(Rect{0, 0, 120, 80}, 0xFF000000);
    painter.PopClip();
    checks.Expect(Rgb(painter, 80, 40) == 0xFFFFFF, "rounded clip cuts the corner");
    checks.Expect(Rgb(painter, 90, 50) == 0x000000, "rounded clip keeps the inside");
    checks.Expect(Rgb(painter, 79, 50) == 0xFFFFFF, "nothing is drawn outside the clip");

    // Text: dark pixels inside its rectangle only.
    painter.FillRect(Rect{0, 0, 120, 80}, kWhite);
    ui::FontInfo arial{L"Arial", 15, false, false, false};
    const Rect text_rect{10, 10, 110, 40};
    painter.DrawText(text_rect, L"Setup", 0xFF000000, arial, 0x25);  // centre, vcentre, single
    int inside = 0;
    int outside = 0;
    // Every non-white pixel is counted as inside or outside; right and bottom are exclusive
    // bounds.
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (Rgb(painter, x, y) == 0xFFFFFF)
                continue;
            const bool in = x >= text_rect.left && x < text_rect.right && y >= text_rect.top &&
                            y < text_rect.bottom;
            (in ? inside : outside)++;
        }
    }
    checks.Expect(inside > 20, "text is drawn");
    checks.Expect(outside == 0, "text stays in its rectangle");
    // The bounds are loose because glyph rasterisation varies from one font installation to
    // another.
    const ui::Size measured = painter.MeasureText(L"Setup", arial, 0x20, 0);
    checks.Expect(measured.cx > 20 && measured.cx < 60 && measured.cy >= 14 && measured.cy <= 20,
                  "text measure of a 15-pixel font");
    return checks.Failures();
}

}  // namespace window_probe
