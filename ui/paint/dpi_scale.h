#pragma once

// Layouts give their lengths at 96 DPI; a window shows them at its own DPI. These are the only
// conversions from layout lengths to device pixels: value * dpi / 96, rounded half away from
// zero (553 at 144 DPI is 829.5, shown as 830).

#include "ui/paint/geometry.h"

namespace ui {

// The DPI layouts and 1x images are made for.
constexpr int kLayoutDpi = 96;

// `length` at `dpi`; a DPI that is not positive counts as 96. Kept within int.
int ScaleLength(int length, int dpi);
// A length measured at `from_dpi` measured at `to_dpi` (length * to / from), rounded the same
// way; DPIs that are not positive count as 96.
int ConvertLength(int length, int from_dpi, int to_dpi);
// Each edge or side scaled on its own.
Rect ScaleRect(const Rect& rect, int dpi);
Size ScaleSize(const Size& size, int dpi);
Point ScalePoint(const Point& point, int dpi);

}  // namespace ui
