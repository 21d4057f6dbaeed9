#pragma once

// The focus cue of the skins: a thin rounded outline just inside the focused control, in the
// cream of the pages' background, which reads on the brown of the title bar and of the big
// buttons alike. Lengths are pixels at 96 DPI, scaled like the layouts' lengths.

#include <cstdint>

#include "ui/paint/dpi_scale.h"
#include "ui/paint/geometry.h"

namespace ui {

struct FocusCueStyle {
    int inset;      // from the control's rectangle to the outline's outer edge
    int thickness;  // of the outline
    Size round;     // ellipse of the outline's corners
    uint32_t colour;
};

constexpr FocusCueStyle kFocusCue{3, 1, Size{3, 3}, 0xFFFFF4E3};

// Where the cue of a control placed at `item` (device pixels) in a window at `dpi` lies; empty
// when the control is too small for it.
inline Rect FocusCueRect(const Rect& item, int dpi) {
    const int inset = ScaleLength(kFocusCue.inset, dpi);
    return Deflated(item, Rect{inset, inset, inset, inset});
}

}  // namespace ui
