#pragma once

// Input events the window manager hands to controls (DispatchEvent / HandleEvent).

#include <cstdint>

#include "ui/paint/geometry.h"

namespace ui {

class CControlUI;

enum class EventKind {
    kMouseMove,
    kMouseLeave,
    kMouseEnter,
    kMouseHover,
    kKeyDown,
    kKeyUp,
    kChar,
    kSysKey,
    kKillFocus,
    kSetFocus,
    kButtonDown,
    kButtonUp,
    kRButtonDown,
    kRButtonUp,
    kDoubleClick,
    kContextMenu,
    kScrollWheel,
    kTimer,
    kWindowSize,
    kSetCursor,
    kCaptureLost,
};

// Modifier keys held during an event.
constexpr uint32_t kModifierShift = 0x01;
constexpr uint32_t kModifierControl = 0x02;
constexpr uint32_t kModifierAlt = 0x04;
constexpr uint32_t kModifierLButton = 0x08;
constexpr uint32_t kModifierRButton = 0x10;

struct TEventUI {
    EventKind kind = EventKind::kMouseMove;
    CControlUI* sender = nullptr;
    uint32_t timestamp = 0;
    Point mouse;
    wchar_t key = 0;  // virtual key or character
    uint32_t modifiers = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

}  // namespace ui
