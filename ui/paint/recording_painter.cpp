/*
 * RecordingPainter implements Painter by appending one PaintOp per drawing call to ops_, setting
 * only the fields that call carries and leaving the rest at their defaults. The clip calls also
 * move clip_depth_ up or down, so a test can check that pushes and pops balance. MeasureText draws
 * nothing and records nothing; it returns a fixed size worked out from the font alone. Clear
 * empties the recorded operations but leaves the clip depth as it is.
 */
#include "ui/paint/recording_painter.h"

namespace ui {

void RecordingPainter::FillRect(const Rect& rect, uint32_t argb) {
    PaintOp op;
    op.kind = PaintOp::kFill;
    op.rect = rect;
    op.colour = argb;
    ops_.push_back(op);
}

void RecordingPainter::FillGradient(const Rect& rect, uint32_t from, uint32_t to, bool vertical) {
    PaintOp op;
    op.kind = PaintOp::kGradient;
    op.rect = rect;
    op.colour = from;
    op.colour2 = to;
    op.vertical = vertical;
    ops_.push_back(op);
}

// Only a pointer to `image` is kept, so the ImageInfo must outlive any look at the recorded op.
// The whole params are copied, and op.rect repeats params.dest so every kind can be checked
// through rect.
void RecordingPainter::DrawImage(const ImageInfo& image, const ImageDrawParams& params) {
    PaintOp op;
    op.kind = PaintOp::kImage;
    op.rect = params.dest;
    op.image = &image;
    op.params = params;
    ops_.push_back(op);
}

void RecordingPainter::DrawText(const Rect& rect, const std::wstring& text, uint32_t argb,
                                const FontInfo& font, uint32_t style) {
    PaintOp op;
    op.kind = PaintOp::kText;
    op.rect = rect;
    op.text = text;
    op.colour = argb;
    op.font = font;
    op.style = style;
    ops_.push_back(op);
}

Size RecordingPainter::MeasureText(const std::wstring& text, const FontInfo& font,
                                   uint32_t /*style*/, int /*width*/) {
    // Style and width are ignored, so word-breaking text always measures as one line. For example,
    // 4 characters at height 16 give {4*16/2, 16} = {32, 16}; 3 characters at 15 give 45/2 = 22
    // wide (integer division).
    int size = FallbackFontHeight(font);
    return Size{static_cast<int>(text.size()) * size / 2, size};
}

void RecordingPainter::FrameRect(const Rect& rect, int pen_size, uint32_t argb) {
    PaintOp op;
    op.kind = PaintOp::kFrame;
    op.rect = rect;
    op.pen_size = pen_size;
    op.colour = argb;
    ops_.push_back(op);
}

void RecordingPainter::FrameRoundRect(const Rect& rect, int pen_size, const Size& round,
                                      uint32_t argb) {
    PaintOp op;
    op.kind = PaintOp::kRoundFrame;
    op.rect = rect;
    op.pen_size = pen_size;
    op.round = round;
    op.colour = argb;
    ops_.push_back(op);
}

void RecordingPainter::DrawLine(const Point& from, const Point& to, int pen_size, uint32_t argb,
                                int pen_style) {
    PaintOp op;
    op.kind = PaintOp::kLine;
    op.from = from;
    op.to = to;
    op.pen_size = pen_size;
    op.colour = argb;
    // The pen style goes into the shared style field.
    op.style = static_cast<uint32_t>(pen_style);
    ops_.push_back(op);
}

void RecordingPainter::PushClip(const Rect& rect) {
    PaintOp op;
    op.kind = PaintOp::kPushClip;
    op.rect = rect;
    ops_.push_back(op);
    ++clip_depth_;
}

void RecordingPainter::PushRoundClip(const Rect& rect, const Size& round) {
    PaintOp op;
    op.kind = PaintOp::kPushRoundClip;
    op.rect = rect;
    op.round = round;
    ops_.push_back(op);
    ++clip_depth_;
}

void RecordingPainter::PopClip() {
    PaintOp op;
    op.kind = PaintOp::kPopClip;
    ops_.push_back(op);
    // There is no check here: an extra PopClip drives ClipDepth below zero instead of failing.
    --clip_depth_;
}

// Returns copies in recording order; an empty vector if no op of that kind was recorded.
std::vector<PaintOp> RecordingPainter::OpsOf(PaintOp::Kind kind) const {
    std::vector<PaintOp> found;
    for (const PaintOp& op : ops_) {
        if (op.kind == kind)
            found.push_back(op);
    }
    return found;
}

}  // namespace ui
