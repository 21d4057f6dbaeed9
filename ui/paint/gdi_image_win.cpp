// Skin images on the GDI painter: nine-grid, tiling, fading and the hole.
#include <algorithm>
#include <cstring>

#include "ui/paint/gdi_painter_win.h"
#include "ui/paint/nine_grid.h"

namespace ui {

// The cache is keyed by the ImageInfo's address. A mismatching entry is erased before the checks
// below, so an image that now fails them leaves nothing cached.
HBITMAP GdiPainter::ImageBitmap(const ImageInfo& image) {
    auto found = image_bitmaps_.find(&image);
    if (found != image_bitmaps_.end()) {
        const ImageBitmapEntry& entry = found->second;
        if (entry.pixels == image.pixels.data() && entry.width == image.width &&
            entry.height == image.height) {
            return entry.bitmap.get();
        }
        image_bitmaps_.erase(found);
    }
    // Too few bytes for width * height * 4 gives no bitmap and so no drawing. The product is taken
    // in size_t.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        return nullptr;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the DIB top-down, the same row order as ImageInfo pixels, so one
    // memcpy copies the picture unchanged.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    platform::UniqueHbitmap bitmap(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr)
        return nullptr;
    std::memcpy(bits, image.pixels.data(), static_cast<size_t>(image.width) * image.height * 4);
    // The handle is read before the move hands ownership to the map.
    HBITMAP result = bitmap.get();
    image_bitmaps_.emplace(&image, ImageBitmapEntry{image.pixels.data(), image.width, image.height,
                                                    std::move(bitmap)});
    return result;
}

// With `blend`, GdiAlphaBlend uses each pixel's own premultiplied alpha together with `fade` as
// the constant alpha. Otherwise a same-size copy uses BitBlt, and a size change uses StretchBlt
// under the HALFTONE mode that DrawImage sets.
void GdiPainter::Blit(HDC image_dc, const ImageInfo&, const Rect& dest, const Rect& source,
                      uint8_t fade, bool blend) {
    if (dest.IsEmpty() || source.IsEmpty())
        return;
    if (blend) {
        BLENDFUNCTION function{AC_SRC_OVER, 0, fade, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc_.get(), dest.left, dest.top, dest.Width(), dest.Height(), image_dc,
                        source.left, source.top, source.Width(), source.Height(), function);
    } else if (dest.Width() == source.Width() && dest.Height() == source.Height()) {
        ::BitBlt(dc_.get(), dest.left, dest.top, dest.Width(), dest.Height(), image_dc, source.left,
                 source.top, SRCCOPY);
    } else {
        ::StretchBlt(dc_.get(), dest.left, dest.top, dest.Width(), dest.Height(), image_dc,
                     source.left, source.top, source.Width(), source.Height(), SRCCOPY);
    }
}

void GdiPainter::Tile(HDC image_dc, const ImageInfo& image, const Rect& dest, const Rect& source,
                      uint8_t fade, bool blend, bool xtiled, bool ytiled) {
    if (dest.IsEmpty() || source.IsEmpty())
        return;
    // Along a tiled axis the step is the source size, so the source repeats at its own scale.
    // Along an untiled axis the step is the whole destination, giving a single stretched span.
    // Example: a source 10 wide tiled over a destination 25 wide gives tiles at 0, 10 and 20, the
    // last only 5 wide.
    const int step_x = xtiled ? source.Width() : dest.Width();
    const int step_y = ytiled ? source.Height() : dest.Height();
    for (int y = dest.top; y < dest.bottom; y += step_y) {
        const int tile_height = std::min(step_y, dest.bottom - y);
        // A cut last tile shows the matching part of the source, not a squeezed whole.
        const int source_height = ytiled ? tile_height : source.Height();
        for (int x = dest.left; x < dest.right; x += step_x) {
            const int tile_width = std::min(step_x, dest.right - x);
            const int source_width = xtiled ? tile_width : source.Width();
            Blit(image_dc, image, Rect{x, y, x + tile_width, y + tile_height},
                 Rect{source.left, source.top, source.left + source_width,
                      source.top + source_height},
                 fade, blend);
        }
    }
}

void GdiPainter::DrawImage(const ImageInfo& image, const ImageDrawParams& draw) {
    // A fade of 0 draws nothing, and before BeginFrame there is no device context to draw into.
    if (!dc_ || draw.fade == 0)
        return;
    const Rect& dest = draw.dest;
    if (dest.IsEmpty())
        return;
    HBITMAP bitmap = ImageBitmap(image);
    if (bitmap == nullptr)
        return;

    // An empty source at the origin, such as the default all-zero rectangle, stands for the whole
    // image. An empty source placed elsewhere is kept and stops the drawing at the check below.
    Rect source = draw.source;
    if (source.IsEmpty() && source.left == 0 && source.top == 0)
        source = Rect{0, 0, image.width, image.height};
    // The source is cut only at the image's right and bottom edges.
    source.right = std::min(source.right, image.width);
    source.bottom = std::min(source.bottom, image.height);
    if (source.IsEmpty())
        return;

    platform::UniqueMemoryDc image_dc(::CreateCompatibleDC(dc_.get()));
    if (!image_dc)
        return;
    platform::ScopedSelection select_image(image_dc.get(), bitmap);
    // The brush origin is reset after HALFTONE is chosen, as GDI needs for half-tone stretching.
    // The state object saves the context's settings so they can be put back.
    platform::ScopedDcState state(dc_.get());
    ::SetStretchBltMode(dc_.get(), HALFTONE);
    ::SetBrushOrgEx(dc_.get(), 0, 0, nullptr);

    // Only an opaque image drawn at full fade is copied directly; alpha or any fade below 255
    // sends every piece through alpha blending.
    const bool blend = image.has_alpha || draw.fade < 255;
    const bool tiled = draw.xtiled || draw.ytiled;
    // An all-zero source_corner means the source insets are the same as the destination's.
    const Rect source_corner = draw.source_corner == Rect{} ? draw.corner : draw.source_corner;
    for (const NineGridPiece& piece :
         NineGridPieces(dest, source, draw.corner, source_corner, draw.hole)) {
        // Only the centre piece tiles; corners and edges always go through Blit.
        if (piece.centre && tiled) {
            Tile(image_dc.get(), image, piece.dest, piece.source, draw.fade, blend, draw.xtiled,
                 draw.ytiled);
        } else {
            Blit(image_dc.get(), image, piece.dest, piece.source, draw.fade, blend);
        }
    }
}

}  // namespace ui
