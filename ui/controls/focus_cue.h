#pragma once

// The focus cue of the skins: a thin rounded outline just inside the focused control, in the
// cream of the pages' background, which reads on the brown of the title bar and of the big
// buttons alike. Lengths are pixels at the layout's scale.

#include <cstdint>

#include "ui/paint/geometry.h"

namespace ui {

struct FocusCueStyle {
    int inset;      // from the control's rectangle to the outline's outer edge
    int thickness;  // of the outline
    Size round;     // ellipse of the outline's corners
    uint32_t colour;
};

constexpr FocusCueStyle kFocusCue{3, 1, Size{3, 3}, 0xFFFFF4E3};

// Where the cue of a control placed at `item` lies; empty when the control is too small for it.
inline Rect FocusCueRect(const Rect& item) {
    const int inset = kFocusCue.inset;
    return Deflated(item, Rect{inset, inset, inset, inset});
}

}  // namespace ui
