#pragma once

// A painter that records what it is asked to draw, for tests (and previews) that check painting
// without a screen.

#include <string>
#include <vector>

#include "ui/paint/painter.h"

namespace ui {

struct PaintOp {
    enum Kind {
        kFill,
        kGradient,
        kImage,
        kText,
        kFrame,
        kRoundFrame,
        kLine,
        kPushClip,
        kPushRoundClip,
        kPopClip,
    };
    Kind kind = kFill;
    Rect rect;  // the rectangle filled, framed, drawn into or clipped to (image: destination)
    uint32_t colour = 0;
    uint32_t colour2 = 0;  // gradient end colour
    bool vertical = false;
    const ImageInfo* image = nullptr;
    ImageDrawParams params;
    std::wstring text;
    FontInfo font;
    uint32_t style = 0;
    int pen_size = 0;
    Size round;
    Point from;
    Point to;
};

class RecordingPainter : public Painter {
public:
    void FillRect(const Rect& rect, uint32_t argb) override;
    void FillGradient(const Rect& rect, uint32_t from, uint32_t to, bool vertical) override;
    void DrawImage(const ImageInfo& image, const ImageDrawParams& params) override;
    void DrawText(const Rect& rect, const std::wstring& text, uint32_t argb, const FontInfo& font,
                  uint32_t style) override;
    // Every character as wide as half the font size, one line as high as the font size.
    Size MeasureText(const std::wstring& text, const FontInfo& font, uint32_t style,
                     int width) override;
    void FrameRect(const Rect& rect, int pen_size, uint32_t argb) override;
    void FrameRoundRect(const Rect& rect, int pen_size, const Size& round, uint32_t argb) override;
    void DrawLine(const Point& from, const Point& to, int pen_size, uint32_t argb,
                  int pen_style) override;
    void PushClip(const Rect& rect) override;
    void PushRoundClip(const Rect& rect, const Size& round) override;
    void PopClip() override;

    const std::vector<PaintOp>& Ops() const { return ops_; }
    // The operations of one kind, in order.
    std::vector<PaintOp> OpsOf(PaintOp::Kind kind) const;
    // Clips pushed and not yet popped.
    int ClipDepth() const { return clip_depth_; }
    void Clear() { ops_.clear(); }

private:
    std::vector<PaintOp> ops_;
    int clip_depth_ = 0;
};

}  // namespace ui
