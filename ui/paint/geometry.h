#pragma once

// Plain rectangles, sizes and points in client pixels, as the layouts and the controls use them.

#include <cstdint>

namespace ui {

// Clamps a wide sum back into int range: sizes from markup may sit near the int limits.
inline int Narrow(long long value) {
    return static_cast<int>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int cx = 0;
    int cy = 0;
};

inline bool operator==(const Size& a, const Size& b) {
    return a.cx == b.cx && a.cy == b.cy;
}
inline bool operator!=(const Size& a, const Size& b) {
    return !(a == b);
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Saturated: markup may put the edges at opposite int limits.
    int Width() const { return Narrow(static_cast<long long>(right) - left); }
    int Height() const { return Narrow(static_cast<long long>(bottom) - top); }
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// value + by, kept within int.
inline int Shifted(int value, long long by) {
    return Narrow(value + by);
}

// `rect` with each edge moved inwards by the matching edge of `by` (outwards where negative),
// kept within int.
inline Rect Deflated(const Rect& rect, const Rect& by) {
    return Rect{Shifted(rect.left, by.left), Shifted(rect.top, by.top),
                Shifted(rect.right, -static_cast<long long>(by.right)),
                Shifted(rect.bottom, -static_cast<long long>(by.bottom))};
}

// `rect` moved by dx, dy, kept within int.
inline Rect Offset(const Rect& rect, int dx, int dy) {
    return Rect{Shifted(rect.left, dx), Shifted(rect.top, dy), Shifted(rect.right, dx),
                Shifted(rect.bottom, dy)};
}

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace ui
