#pragma once

// What passes between controls and their window: the input events the window manager hands to
// controls (DispatchEvent / HandleEvent) and the notifications controls send to the window.

#include <cstdint>
#include <string>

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

enum class CursorShape { kArrow, kHand };

// Modifier keys held during an event.
constexpr uint32_t kModifierShift = 0x01;
constexpr uint32_t kModifierControl = 0x02;
constexpr uint32_t kModifierAlt = 0x04;
constexpr uint32_t kModifierLButton = 0x08;
constexpr uint32_t kModifierRButton = 0x10;

// Virtual-key codes.
constexpr uint32_t kVkTab = 0x09;
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkShift = 0x10;
constexpr uint32_t kVkControl = 0x11;
constexpr uint32_t kVkMenu = 0x12;
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkSpace = 0x20;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkDown = 0x28;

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

// One notification, as listeners receive it.
struct TNotificationUI {
    std::wstring type;            // "click", "tabselect", ...
    std::wstring virtual_window;  // the sender's virtual window; empty unless in use
    CControlUI* sender = nullptr;
    uint32_t timestamp = 0;  // tick count when sent
    Point mouse;             // last mouse position seen by the manager (client coordinates)
    uintptr_t wparam = 0;    // type-specific
    intptr_t lparam = 0;     // type-specific
};

}  // namespace ui
