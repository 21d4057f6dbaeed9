#pragma once

// Win32 message numbers, virtual-key codes and related values as plain constants, so that the
// platform-neutral window manager speaks the window's messages without <windows.h>. The values
// are those of the Windows SDK; the window layer passes its messages through unchanged.

#include <cstdint>

#include "ui/controls/control_event.h"
#include "ui/paint/geometry.h"

namespace ui {

// Window messages.
constexpr uint32_t kWmCreate = 0x0001;
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmSize = 0x0005;
constexpr uint32_t kWmSetFocus = 0x0007;
constexpr uint32_t kWmKillFocus = 0x0008;
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmEraseBkgnd = 0x0014;
constexpr uint32_t kWmSetCursor = 0x0020;
constexpr uint32_t kWmGetMinMaxInfo = 0x0024;
constexpr uint32_t kWmNotify = 0x004E;
constexpr uint32_t kWmContextMenu = 0x007B;
constexpr uint32_t kWmNcHitTest = 0x0084;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmSysKeyDown = 0x0104;
constexpr uint32_t kWmSysKeyUp = 0x0105;
constexpr uint32_t kWmSysChar = 0x0106;
constexpr uint32_t kWmCommand = 0x0111;
constexpr uint32_t kWmSysCommand = 0x0112;
constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmUpdateUiState = 0x0128;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmRButtonDblClk = 0x0206;
constexpr uint32_t kWmMouseWheel = 0x020A;
constexpr uint32_t kWmMouseHover = 0x02A1;
constexpr uint32_t kWmMouseLeave = 0x02A3;
constexpr uint32_t kWmApp = 0x8000;

// The private message the manager posts to its own window: it deletes the controls queued for
// deletion when it arrives. Dialogs take their own private messages above it.
constexpr uint32_t kWmManagerPrivate = kWmApp + 1;
// The private message by which a window runs the default actions a screen reader asked for, on
// its own turn rather than inside the reader's call.
constexpr uint32_t kWmAccessibleAction = kWmApp + 2;
// First private message number free for the dialogs.
constexpr uint32_t kWmFirstDialogMessage = kWmApp + 0x100;

// WM_UPDATEUISTATE: the action in the low word of the first parameter, the flags in its high
// word.
constexpr uint32_t kUisSet = 1;
constexpr uint32_t kUisClear = 2;
constexpr uint32_t kUisfHideFocus = 0x1;

// Hit-test codes (WM_NCHITTEST results and WM_SETCURSOR's low word).
constexpr intptr_t kHtClient = 1;
constexpr intptr_t kHtCaption = 2;

// Mouse key state bits in the first parameter of mouse messages.
constexpr uintptr_t kMkLButton = 0x0001;
constexpr uintptr_t kMkRButton = 0x0002;
constexpr uintptr_t kMkShift = 0x0004;
constexpr uintptr_t kMkControl = 0x0008;

// The client point packed into a mouse message's second parameter (signed 16-bit halves).
inline int PointXFromParam(intptr_t lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uintptr_t>(lparam) & 0xFFFF));
}
inline int PointYFromParam(intptr_t lparam) {
    return static_cast<int16_t>(
        static_cast<uint16_t>((static_cast<uintptr_t>(lparam) >> 16) & 0xFFFF));
}
inline intptr_t ParamFromPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// The layout of WM_GETMINMAXINFO's MINMAXINFO (five POINTs of 32-bit LONGs).
struct MinMaxInfo {
    Point reserved;
    Point max_size;
    Point max_position;
    Point min_track_size;
    Point max_track_size;
};

}  // namespace ui
