/*
 * Hit-tests and sizes a borderless skinned window using plain rectangle arithmetic. HitTestWindow
 * first checks the resize borders, which are skipped while the window is maximised. It then checks
 * the caption band, asking the ControlAtPoint callback what lies under the point.
 * ComputeTrackSizes, MaximisedClientRect, KeepingCentre and CentredPosition turn monitor and
 * work-area rectangles into the sizes and positions a window may take.
 */
#include "ui/window/window_frame.h"

#include <algorithm>
#include <cwctype>

#include "ui/controls/control.h"

namespace ui {

namespace {

// Compares without regard to case and requires `b` to be null-terminated. For example, "buttonui"
// matches L"ButtonUI", but "ButtonUIX" does not, because the loop stops at b's terminator with i
// == 8 while a.size() is 9.
bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    // Both strings must end together; a prefix match alone is not equality.
    return i == a.size() && b[i] == 0;
}

}  // namespace

bool KeepsMouseInCaption(const std::wstring& class_name) {
    return EqualsIgnoringCase(class_name, L"ButtonUI") ||
           EqualsIgnoringCase(class_name, L"OptionUI") || EqualsIgnoringCase(class_name, L"TextUI");
}

// Borders are tested before the caption, and corners take precedence over edges. With client
// {0,0,200,100} and size_box {4,4,4,4}, inner is {4,4,196,96}. Then (2,2) gives kTopLeft, (100,2)
// gives kTop, and (198,50) gives kRight.
HitArea HitTestWindow(const HitTestFrame& frame, const Point& point,
                      const ControlAtPoint& control_at) {
    const Rect& client = frame.client;
    // The size box and caption come from the layout and may hold any int.
    const Rect inner = Deflated(client, frame.size_box);
    if (!frame.maximised) {
        const bool left = point.x < inner.left;
        const bool right = point.x >= inner.right;
        if (point.y < inner.top) {
            if (left)
                return HitArea::kTopLeft;
            if (right)
                return HitArea::kTopRight;
            return HitArea::kTop;
        }
        if (point.y >= inner.bottom) {
            if (left)
                return HitArea::kBottomLeft;
            if (right)
                return HitArea::kBottomRight;
            return HitArea::kBottom;
        }
        if (left)
            return HitArea::kLeft;
        if (right)
            return HitArea::kRight;
    }

    const Rect& caption = frame.caption;
    // The caption's left and right are insets moved in from the client's sides. Its top and bottom
    // are used as absolute rows. The right inset is negated in long long, so negating the smallest
    // int cannot overflow.
    if (point.x >= Shifted(client.left, caption.left) &&
        point.x < Shifted(client.right, -static_cast<long long>(caption.right)) &&
        point.y >= caption.top && point.y < caption.bottom) {
        CControlUI* control = control_at ? control_at(point) : nullptr;
        // The caption is reported only when some control lies under the point and that control is
        // not a button, option or text control; with no control there, the point counts as client.
        if (control != nullptr && !KeepsMouseInCaption(control->ClassName()))
            return HitArea::kCaption;
    }
    return HitArea::kClient;
}

TrackSizes ComputeTrackSizes(const TrackSizes& system, const Rect& monitor, const Rect& work_area,
                             const Size& min_info, const Size& max_info) {
    TrackSizes sizes = system;
    sizes.max_position = Point{work_area.left - monitor.left, work_area.top - monitor.top};
    sizes.max_size = Size{work_area.Width(), work_area.Height()};
    sizes.max_track = sizes.max_size;
    // The minimum track size is always replaced by min_info, even a zero one. The maximum track
    // size is narrowed only along axes where max_info is positive.
    sizes.min_track = min_info;
    if (max_info.cx > 0)
        sizes.max_track.cx = max_info.cx;
    if (max_info.cy > 0)
        sizes.max_track.cy = max_info.cy;
    return sizes;
}

Rect MaximisedClientRect(const Rect& proposed, const Rect& work_area) {
    return Rect{proposed.left, proposed.top, proposed.left + work_area.Width(),
                proposed.top + work_area.Height()};
}

Rect KeepingCentre(const Rect& current, const Size& size) {
    // The centre is kept doubled in long long, so adding two ints cannot overflow or lose the half
    // pixel. For example, current {0,0,100,50} with size 40x20 gives left 30 and top 15, so the
    // result is {30,15,70,35}.
    const long long centre_x2 = static_cast<long long>(current.left) + current.right;
    const long long centre_y2 = static_cast<long long>(current.top) + current.bottom;
    const int left = Narrow((centre_x2 - size.cx) / 2);
    const int top = Narrow((centre_y2 - size.cy) / 2);
    return Rect{left, top, Shifted(left, size.cx), Shifted(top, size.cy)};
}

Point CentredPosition(const Size& size, const Rect* owner, const Rect& work_area) {
    const Rect& centre_on = owner != nullptr ? *owner : work_area;
    Point position{centre_on.left + (centre_on.Width() - size.cx) / 2,
                   centre_on.top + (centre_on.Height() - size.cy) / 2};
    // Keep the window's top-left corner on the monitor even when it is larger than the work area.
    position.x = std::max(work_area.left, std::min(position.x, work_area.right - size.cx));
    // For example, work area {0,0,1000,800} with no owner and a 1200-wide window: x = -100,
    // min(-100, -200) = -200, then max(0, -200) = 0. The left edge wins over the right.
    position.y = std::max(work_area.top, std::min(position.y, work_area.bottom - size.cy));
    return position;
}

}  // namespace ui
