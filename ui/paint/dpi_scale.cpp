/*
 * Converts lengths between DPIs in 64-bit integer arithmetic, rounding halves away from zero and
 * clamping the result back to int. ScaleLength and the Rect, Size and Point helpers all go from
 * the 96-DPI layout unit through ConvertLength, so every scaled edge rounds the same way.
 */
#include "ui/paint/dpi_scale.h"

namespace ui {

int ScaleLength(int length, int dpi) {
    return ConvertLength(length, kLayoutDpi, dpi);
}

int ConvertLength(int length, int from_dpi, int to_dpi) {
    const long long from = from_dpi > 0 ? from_dpi : kLayoutDpi;
    const long long to = to_dpi > 0 ? to_dpi : kLayoutDpi;
    if (from == to)
        return length;
    // Half of `from` rounds up for odd DPIs too: 2 * |product| >= from * (2 * quotient + 1).
    const long long product = static_cast<long long>(length) * to;
    // Rounding works on the magnitude so that negative lengths mirror positive ones: -5 at 144 DPI
    // gives product -720, then 720 / 96 = 7 remainder 48, and 2 * 48 >= 96 lifts it to 8, returned
    // as -8.
    const long long magnitude = product >= 0 ? product : -product;
    long long quotient = magnitude / from;
    if (2 * (magnitude % from) >= from)
        ++quotient;
    return Narrow(product >= 0 ? quotient : -quotient);
}

Rect ScaleRect(const Rect& rect, int dpi) {
    return Rect{ScaleLength(rect.left, dpi), ScaleLength(rect.top, dpi),
                ScaleLength(rect.right, dpi), ScaleLength(rect.bottom, dpi)};
}

Size ScaleSize(const Size& size, int dpi) {
    return Size{ScaleLength(size.cx, dpi), ScaleLength(size.cy, dpi)};
}

Point ScalePoint(const Point& point, int dpi) {
    return Point{ScaleLength(point.x, dpi), ScaleLength(point.y, dpi)};
}

}  // namespace ui
