#pragma once

// Painting of the skinned controls with GDI: everything goes into a 32-bit top-down DIB section
// of the window's client size and is copied to the window in one opaque blit, so a repaint never
// flickers. Skin images arrive premultiplied; those with alpha (or drawn faded) are alpha-blended,
// opaque ones are copied with half-tone stretching.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32_api.h"
#include "platform/win32_handle.h"
#include "ui/paint/font_info.h"
#include "ui/paint/geometry.h"
#include "ui/paint/image_info.h"
#include "ui/paint/painter.h"

namespace ui {

class GdiPainter : public Painter {
public:
    GdiPainter() = default;
    ~GdiPainter() override;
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

    void FillRect(const Rect& rect, uint32_t argb) override;
    void FillGradient(const Rect& rect, uint32_t from, uint32_t to, bool vertical) override;
    void DrawImage(const ImageInfo& image, const ImageDrawParams& params) override;
    void DrawText(const Rect& rect, const std::wstring& text, uint32_t argb, const FontInfo& font,
                  uint32_t style) override;
    Size MeasureText(const std::wstring& text, const FontInfo& font, uint32_t style,
                     int width) override;
    void FrameRect(const Rect& rect, int pen_size, uint32_t argb) override;
    void FrameRoundRect(const Rect& rect, int pen_size, const Size& round, uint32_t argb) override;
    void DrawLine(const Point& from, const Point& to, int pen_size, uint32_t argb,
                  int pen_style) override;
    void PushClip(const Rect& rect) override;
    void PushRoundClip(const Rect& rect, const Size& round) override;
    void PopClip() override;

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
    // Keeps buffer_ in dc_; goes before either of them.
    std::optional<platform::ScopedSelection> buffer_selection_;
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // One per PushClip not yet popped; each puts back the clip region from before its push.
    std::vector<std::unique_ptr<platform::ScopedClipRegion>> clips_;

    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, platform::UniqueHfont> fonts_;
    // A skin image as a DIB section, made at its first drawing; the pixel buffer and size tell
    // a reused ImageInfo address apart.
    struct ImageBitmapEntry {
        const uint8_t* pixels;
        int width;
        int height;
        platform::UniqueHbitmap bitmap;
    };
    std::map<const ImageInfo*, ImageBitmapEntry> image_bitmaps_;
};

}  // namespace ui
