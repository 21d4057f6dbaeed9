#pragma once

// Painting of the skinned controls with GDI: everything goes into a 32-bit top-down DIB section
// of the window's client size and is copied to the window in one opaque blit, so a repaint never
// flickers. Skin images arrive premultiplied; those with alpha (or drawn faded) are alpha-blended,
// opaque ones are copied with half-tone stretching.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32_api.h"
#include "platform/win32_handle.h"
#include "ui/geometry.h"
#include "ui/image_decoder.h"
#include "ui/window_manager.h"

namespace ui {

// How one skin image is drawn, as its descriptor says (all rectangles in client pixels except
// `source` and `corner`, which are in image pixels).
struct ImageDraw {
    const ImageInfo* image = nullptr;
    Rect dest;
    Rect source;  // empty: the whole image
    Rect corner;  // nine-grid borders: corners unscaled, edges stretched one way
    uint8_t fade = 255;
    bool hole = false;    // leave the nine-grid's centre out
    bool xtiled = false;  // tile the centre horizontally instead of stretching
    bool ytiled = false;  // tile the centre vertically instead of stretching
};

class GdiPainter {
public:
    GdiPainter() = default;
    ~GdiPainter();
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    // Makes the offscreen buffer `width` x `height` (kept while the size stays); false when GDI
    // cannot make it.
    bool BeginFrame(int width, int height);
    // Copies `update` of the buffer to `target` at the same place.
    void Present(HDC target, const Rect& update) const;
    // The buffer's device context and pixels (B,G,R,A rows, top-down), for tests and seeding.
    HDC Dc() const { return dc_.get(); }
    uint32_t* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills with an AARRGGBB colour; a colour that is not opaque is blended.
    void FillRect(const Rect& rect, uint32_t colour);
    // Fills from `from` to `to`, top to bottom (`vertical`) or left to right.
    void GradientRect(const Rect& rect, uint32_t from, uint32_t to, bool vertical);
    // A border `size` pixels wide inside `rect`; with `round` non-zero a rounded outline.
    void FrameRect(const Rect& rect, int size, uint32_t colour, const Size& round = Size{});
    // Draws `draw.image` into `draw.dest`, limited to `paint`.
    void DrawImage(const ImageDraw& draw, const Rect& paint);
    // Draws `text` with DrawTextW style flags (the kText* values) in the font `font`.
    void DrawText(const Rect& rect, const std::wstring& text, uint32_t colour, const FontInfo& font,
                  uint32_t style);
    // Size `text` takes in `font` within `width` (0: one unbounded line).
    Size MeasureText(const std::wstring& text, const FontInfo& font, int width, uint32_t style);

    // Narrows drawing to `rect` (with `round` non-zero, to a rounded rectangle) until the
    // matching PopClip.
    void PushClip(const Rect& rect, const Size& round = Size{});
    void PopClip();

    // The GDI font for `font`, made once per description.
    HFONT FontFor(const FontInfo& font);

private:
    HBITMAP ImageBitmap(const ImageInfo& image);
    // Copies `source` of `image` onto `dest`, stretching when the sizes differ.
    void Blit(HDC image_dc, const ImageInfo& image, const Rect& dest, const Rect& source,
              uint8_t fade, bool blend);
    void Tile(HDC image_dc, const ImageInfo& image, const Rect& dest, const Rect& source,
              uint8_t fade, bool blend, bool xtiled, bool ytiled);

    platform::UniqueMemoryDc dc_;
    platform::UniqueHbitmap buffer_;
    HGDIOBJ original_bitmap_ = nullptr;
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> clip_states_;

    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, platform::UniqueHfont> fonts_;
    std::map<const ImageInfo*, platform::UniqueHbitmap> image_bitmaps_;
};

}  // namespace ui
