#pragma once

// The drawing surface every control paints through.
//
// Who implements what: the Win32 window layer implements Painter over GDI (an offscreen DIB of
// the client size, GdiAlphaBlend/StretchBlt for images, DrawTextW for text); the native tests use
// RecordingPainter (ui/paint/recording_painter.h), which records every call. Controls and the
// window manager only ever see this interface.
//
// Colours are 32-bit AARRGGBB values. Rectangles are client pixels, right and bottom exclusive.

#include <cstdint>
#include <string>

#include "ui/paint/font_info.h"
#include "ui/paint/geometry.h"
#include "ui/paint/image_info.h"

namespace ui {

// How one image is drawn (the settings of an image descriptor after the control has resolved its
// destination).
struct ImageDrawParams {
    Rect dest;    // client coordinates
    Rect source;  // part of the image, already clipped to its size; never empty
    Rect corner;  // nine-grid borders: corners unscaled, edges stretched one way, centre both
    // The nine-grid borders in the image's pixels; all zero: the same as `corner`.
    Rect source_corner;
    uint8_t fade = 255;   // overall opacity
    bool hole = false;    // leave the nine-grid's centre out
    bool xtiled = false;  // tile the centre horizontally instead of stretching it
    bool ytiled = false;  // tile the centre vertically instead of stretching it
};

// Pen styles of DrawLine (those of Win32 CreatePen).
constexpr int kPenSolid = 0;
constexpr int kPenDash = 1;
constexpr int kPenDot = 2;

// Colour of the outline "showdirty" draws around each repainted rectangle (RGB 220,0,0).
constexpr uint32_t kDirtyOutlineColour = 0xFFDC0000;

class Painter {
public:
    virtual ~Painter() = default;

    // Fills `rect`: alpha 0 draws nothing, alpha FF fills, any other alpha blends.
    virtual void FillRect(const Rect& rect, uint32_t argb) = 0;
    // Two-colour gradient, from top to bottom when `vertical`, else from left to right.
    virtual void FillGradient(const Rect& rect, uint32_t from, uint32_t to, bool vertical) = 0;

    // Draws `image` as `params` say: images with alpha or a fade below 255 are blended, others
    // copied (stretched with half-tone when the sizes differ).
    virtual void DrawImage(const ImageInfo& image, const ImageDrawParams& params) = 0;

    // Draws `text` transparently inside `rect` with `font`. `style` holds DrawText flag values
    // (kText* in ui/controls/label.h): horizontal centre/right, vertical centre/bottom only
    // together with single-line, word break, no prefix, end ellipsis. The alpha byte of `argb` is
    // ignored.
    virtual void DrawText(const Rect& rect, const std::wstring& text, uint32_t argb,
                          const FontInfo& font, uint32_t style) = 0;
    // Size `text` takes with `font` and `style`, broken to `width` pixels when it word-breaks.
    virtual Size MeasureText(const std::wstring& text, const FontInfo& font, uint32_t style,
                             int width) = 0;

    // Outlines `rect` with a pen `pen_size` pixels wide, inside the rectangle.
    virtual void FrameRect(const Rect& rect, int pen_size, uint32_t argb) = 0;
    // Outlines `rect` with corners rounded by an ellipse of `round`.
    virtual void FrameRoundRect(const Rect& rect, int pen_size, const Size& round,
                                uint32_t argb) = 0;
    // A straight line from `from` to `to`.
    virtual void DrawLine(const Point& from, const Point& to, int pen_size, uint32_t argb,
                          int pen_style) = 0;

    // Restricts drawing to `rect` within the current clip until the matching PopClip.
    virtual void PushClip(const Rect& rect) = 0;
    // Restricts drawing to the rounded rectangle within the current clip.
    virtual void PushRoundClip(const Rect& rect, const Size& round) = 0;
    virtual void PopClip() = 0;
};

// Pushes a clip for the lifetime of the object.
class ScopedClip {
public:
    ScopedClip(Painter& painter, const Rect& rect) : painter_(painter) { painter.PushClip(rect); }
    ScopedClip(Painter& painter, const Rect& rect, const Size& round) : painter_(painter) {
        painter.PushRoundClip(rect, round);
    }
    ~ScopedClip() { painter_.PopClip(); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    Painter& painter_;
};

}  // namespace ui
