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

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace ui
