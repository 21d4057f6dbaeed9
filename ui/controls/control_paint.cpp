// Painting of the common control: background colour and gradients, background image, frame,
// and the image descriptors every control draws with.

#include <algorithm>

#include "ui/controls/control.h"
#include "ui/controls/control_host.h"
#include "ui/controls/focus_cue.h"
#include "ui/controls/value_grammar.h"
#include "ui/paint/dpi_scale.h"
#include "ui/paint/painter.h"

namespace ui {

// Paints a control in layers inside the part of the update area it covers. The layers are
// background colour or gradient, background image, state image, label text, frame, then the
// keyboard focus cue. Paint stores the overlap in paint_rect_, which the solid fill and DrawImage
// read, while gradients and frames work on the whole item rectangle. With a rounded border, every
// layer runs under a rounded clip. DrawImage turns an image descriptor into one or more images,
// loads each through the host's image cache and scales dest, source and corners for DPI. It
// reports whether every image loaded, so callers can drop a descriptor that fails.
void CControlUI::Paint(Painter& painter, const Rect& update) {
    // Nothing is painted when the control misses the update area; otherwise paint_rect_ becomes
    // the overlap that the layers below read.
    if (!IntersectRects(update, item_rect_, &paint_rect_))
        return;
    // The call order is the z-order: each layer draws over the one before, so the frame and the
    // focus cue end up on top.
    auto layers = [&] {
        PaintBackgroundColour(painter);
        PaintBackgroundImage(painter);
        PaintStateImage(painter);
        PaintLabelText(painter);
        PaintFrame(painter);
        PaintFocusCue(painter);
    };
    const Size round = BorderRound();
    // The clip lives as long as `clip`, so it covers exactly the layer calls, the square
    // background fill included.
    if (round.cx > 0 || round.cy > 0) {
        ScopedClip clip(painter, item_rect_, round);
        layers();
    } else {
        layers();
    }
}

void CControlUI::PaintBackgroundColour(Painter& painter) {
    // A zero first colour means no background at all; the second and third colours matter only
    // when the first is set.
    if (bk_colour_ == 0)
        return;
    // Two colours give one gradient over the item. Three give first to second over the upper half
    // and second to third over the lower half, e.g. top 10 and bottom 31 split at 20. The sum is
    // taken in 64 bits so large coordinates cannot overflow.
    if (bk_colour2_ != 0) {
        if (bk_colour3_ != 0) {
            Rect upper = item_rect_;
            upper.bottom = Narrow((static_cast<long long>(item_rect_.top) + item_rect_.bottom) / 2);
            painter.FillGradient(upper, bk_colour_, bk_colour2_, true);
            Rect lower = item_rect_;
            lower.top = upper.bottom;
            painter.FillGradient(lower, bk_colour2_, bk_colour3_, true);
        } else {
            painter.FillGradient(item_rect_, bk_colour_, bk_colour2_, true);
        }
        return;
    }
    // The solid fill happens only when the top byte of the colour is non-zero, and only over
    // paint_rect_.
    if ((bk_colour_ >> 24) != 0)
        painter.FillRect(paint_rect_, bk_colour_);
}

void CControlUI::PaintBackgroundImage(Painter& painter) {
    if (bk_image_.empty())
        return;
    // A descriptor whose images do not all load is cleared, so later paints do not retry it.
    if (!DrawImage(painter, bk_image_))
        bk_image_.clear();
}

// Empty here; derived controls override these two layers to draw their state image and text.
void CControlUI::PaintStateImage(Painter& /*painter*/) {}

void CControlUI::PaintLabelText(Painter& /*painter*/) {}

void CControlUI::PaintFocusCue(Painter& painter) {
    // Only a control the keyboard reaches shows it: a mouse press may focus any control.
    if (!focused_ || !manager_ || !manager_->ShowsKeyboardCues() ||
        !(ControlFlags() & kFlagTabStop)) {
        return;
    }
    const int dpi = manager_->Dpi();
    const Rect cue = FocusCueRect(item_rect_, dpi);
    if (cue.IsEmpty())
        return;
    painter.FrameRoundRect(cue, ScaleLength(kFocusCue.thickness, dpi),
                           ScaleSize(kFocusCue.round, dpi), kFocusCue.colour);
}

void CControlUI::PaintFrame(Painter& painter) {
    if (border_colour_ == 0 && focus_border_colour_ == 0)
        return;
    // The focus colour is used only while focused and only when it is set.
    const bool focus_colour = IsFocused() && focus_border_colour_ != 0;
    const int border_size = BorderSize();
    const Size round = BorderRound();
    // A rounded border is drawn as a whole outline at border_size; per-side widths are not used on
    // this path.
    if (border_size > 0 && (round.cx > 0 || round.cy > 0)) {
        painter.FrameRoundRect(item_rect_, border_size, round,
                               focus_colour ? focus_border_colour_ : border_colour_);
        return;
    }
    // Focused, with a focus colour and a square border: a full frame, again without the per-side
    // widths.
    if (focus_colour && border_size > 0) {
        painter.FrameRect(item_rect_, border_size, focus_border_colour_);
        return;
    }
    const Rect& r = item_rect_;
    const Rect sides = BorderSides();
    // Any per-side width takes precedence over border_size, and without a border colour nothing is
    // drawn here, even when a focus colour is set.
    if (sides.left > 0 || sides.top > 0 || sides.right > 0 || sides.bottom > 0) {
        if (border_colour_ == 0)
            return;
        // Each side as a line centred on its strip along the edge.
        if (sides.left > 0) {
            // Left and top lines move width/2 inward; right and bottom lines move (width+1)/2
            // inward. So a right side 3 wide with right=100 is centred at 98, and one 2 wide at
            // 99.
            int x = Shifted(r.left, sides.left / 2);
            painter.DrawLine(Point{x, r.top}, Point{x, r.bottom}, sides.left, border_colour_,
                             border_style_);
        }
        if (sides.top > 0) {
            int y = Shifted(r.top, sides.top / 2);
            painter.DrawLine(Point{r.left, y}, Point{r.right, y}, sides.top, border_colour_,
                             border_style_);
        }
        if (sides.right > 0) {
            int x = Shifted(r.right, -(static_cast<long long>(sides.right) + 1) / 2);
            painter.DrawLine(Point{x, r.top}, Point{x, r.bottom}, sides.right, border_colour_,
                             border_style_);
        }
        if (sides.bottom > 0) {
            int y = Shifted(r.bottom, -(static_cast<long long>(sides.bottom) + 1) / 2);
            painter.DrawLine(Point{r.left, y}, Point{r.right, y}, sides.bottom, border_colour_,
                             border_style_);
        }
        return;
    }
    // Only reached with no per-side widths and no focus colour in use: a plain frame of
    // border_size.
    if (border_size > 0 && border_colour_ != 0)
        painter.FrameRect(item_rect_, border_size, border_colour_);
}

// Returns false at once without a host or descriptor. Otherwise it returns false if any image has
// no name, fails to load or has no size, even when the others were drawn.
bool CControlUI::DrawImage(Painter& painter, const std::wstring& descriptor,
                           const std::wstring& modifier) {
    if (!manager_ || descriptor.empty())
        return false;
    std::vector<ImageDrawSettings> drawn_first;
    // Anything DescribeImage appends to drawn_first comes earlier in the vector than the image it
    // returns, which is pushed last.
    drawn_first.push_back(DescribeImage(descriptor, {}, &drawn_first));
    // The control's own dest and source, already in device pixels; they apply to the last image.
    ImageDrawSettings own;
    if (!modifier.empty())
        ParseImageDescriptor(modifier, &own, nullptr);
    const int dpi = manager_->Dpi();
    bool all_loaded = true;
    for (size_t i = 0; i < drawn_first.size(); ++i) {
        const ImageDrawSettings& settings = drawn_first[i];
        // Only the last image takes the modifier's dest and source.
        const bool modified = i + 1 == drawn_first.size();
        if (settings.name.empty()) {
            all_loaded = false;
            continue;
        }
        const ImageInfo* image =
            manager_->Images().Load(settings.name, settings.restype, settings.mask);
        if (!image || image->width <= 0 || image->height <= 0) {
            all_loaded = false;
            continue;
        }
        // The layout's dest is a length at 96 DPI; its source and corners are pixels of the 1x
        // image, found in the variant drawn at its own scale.
        Rect dest = item_rect_;
        // A dest is relative to the item's top-left and is cut at its right and bottom; without
        // one the image fills the item. E.g. item at 50,20 and dest 0,0,30,15 give 50,20,80,35.
        if (settings.has_dest || (modified && own.has_dest)) {
            const Rect relative =
                modified && own.has_dest ? own.dest : ScaleRect(settings.dest, dpi);
            dest = Offset(relative, item_rect_.left, item_rect_.top);
            dest.right = std::min(dest.right, item_rect_.right);
            dest.bottom = std::min(dest.bottom, item_rect_.bottom);
        }
        Rect source = ScaleRect(settings.source, image->dpi);
        // The modifier's source is in device pixels at the window DPI, so it is converted to the
        // image variant's DPI instead of being scaled from 96.
        if (modified && own.source != Rect{}) {
            const Rect& s = own.source;
            source = Rect{
                ConvertLength(s.left, dpi, image->dpi), ConvertLength(s.top, dpi, image->dpi),
                ConvertLength(s.right, dpi, image->dpi), ConvertLength(s.bottom, dpi, image->dpi)};
        }
        // An all-zero source means the whole image.
        if (source == Rect{}) {
            source = Rect{0, 0, image->width, image->height};
        } else {
            // Never outside the image, whatever the layout says.
            source.left = std::max(source.left, 0);
            source.top = std::max(source.top, 0);
            source.right = std::min(source.right, image->width);
            source.bottom = std::min(source.bottom, image->height);
        }
        Rect visible;
        // The image is skipped when its dest misses the item or the update area, or when the
        // clamped source is empty. A skipped image still counts as loaded.
        if (!IntersectRects(dest, item_rect_, &visible) ||
            !IntersectRects(dest, paint_rect_, &visible) || source.IsEmpty()) {
            continue;
        }
        ImageDrawParams params;
        params.dest = dest;
        params.source = source;
        // Corners are scaled to the window DPI for the destination and to the image's DPI for the
        // source, so each side uses its own scale.
        params.corner = ScaleRect(settings.corner, dpi);
        params.source_corner = ScaleRect(settings.corner, image->dpi);
        // Fade is clamped to 0..255 so that an out-of-range value cannot wrap when it is narrowed
        // to a byte.
        params.fade = static_cast<uint8_t>(std::clamp(settings.fade, 0, 255));
        params.hole = settings.hole;
        params.xtiled = settings.xtiled;
        params.ytiled = settings.ytiled;
        painter.DrawImage(*image, params);
    }
    return all_loaded;
}

}  // namespace ui
