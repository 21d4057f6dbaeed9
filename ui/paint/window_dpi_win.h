#pragma once

// The DPI a window is shown at, and the message that tells a window its DPI has changed.

#include "platform/win32_api.h"

namespace ui {

// WM_DPICHANGED: the low word of wparam is the new DPI, lparam the RECT the system suggests.
constexpr UINT kWmDpiChanged = 0x02E0;

// The window's DPI: GetDpiForWindow where the system has it (Windows 10 1607 and later; looked up
// at run time, the programs run on older systems too), else the screen's LOGPIXELSY. 96 when
// neither answers.
int WindowDpi(HWND hwnd);

}  // namespace ui
