#pragma once

// What the window manager asks of the native window it is bound to. The window base implements
// it over Win32; tests implement it in memory.

namespace ui {

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // Resizes the window without moving or activating it.
    virtual void Resize(int cx, int cy) = 0;
};

}  // namespace ui
