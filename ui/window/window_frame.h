#pragma once

// The arithmetic of a borderless skinned window's frame, kept apart from Win32 so that it can be
// checked on its own: which part of the window a point hits, the track sizes a window allows and
// the client area a maximised window keeps.

#include <functional>
#include <string>

#include "ui/paint/geometry.h"

namespace ui {

class CControlUI;

// Results of hit-testing, with the values of the Win32 HT* codes they stand for.
enum class HitArea {
    kClient = 1,
    kCaption = 2,
    kLeft = 10,
    kRight = 11,
    kTop = 12,
    kTopLeft = 13,
    kTopRight = 14,
    kBottom = 15,
    kBottomLeft = 16,
    kBottomRight = 17,
};

// What hit-testing needs to know about a window; all in client coordinates.
struct HitTestFrame {
    Rect client;
    Rect size_box;  // widths of the resize borders: left, top, right, bottom
    Rect caption;   // left and right are insets from the client's sides; top and bottom are rows
    bool maximised = false;
};

// The control under a point, or null.
using ControlAtPoint = std::function<CControlUI*(const Point&)>;

// Controls that keep the mouse for themselves inside the caption band, so pressing them does not
// drag the window: buttons, options and text controls.
bool KeepsMouseInCaption(const std::wstring& class_name);

// Which part of the window `point` hits: a resize border (never while maximised), the caption
// band when no control that keeps the mouse lies under the point, else the client area.
HitArea HitTestWindow(const HitTestFrame& frame, const Point& point,
                      const ControlAtPoint& control_at);

// Track sizes and the maximised placement, as the Win32 MINMAXINFO holds them.
struct TrackSizes {
    Point max_position;  // relative to the monitor
    Size max_size;
    Size min_track;
    Size max_track;
};

// What a window offers for a monitor: maximised into the work area, never larger than it, no
// smaller than the layout's minimum; then positive minimum and maximum sizes of the layout
// narrow the track sizes.
TrackSizes ComputeTrackSizes(const TrackSizes& system, const Rect& monitor, const Rect& work_area,
                             const Size& min_info, const Size& max_info);

// The client rectangle of a maximised borderless window: the proposed rectangle's origin with
// the size of the monitor's work area.
Rect MaximisedClientRect(const Rect& proposed, const Rect& work_area);

// The window rectangle of `size` that keeps the centre of `current` (a window moved to another
// DPI takes the size the system suggests and stays where it was).
Rect KeepingCentre(const Rect& current, const Size& size);

// Where a window of `size` goes when centred on `owner` (or on the work area when there is no
// owner), pushed back inside `work_area`.
Point CentredPosition(const Size& size, const Rect* owner, const Rect& work_area);

}  // namespace ui
