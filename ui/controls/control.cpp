#include "ui/controls/control.h"

#include <algorithm>
#include <climits>

#include "ui/markup/value_grammar.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"
#include "ui/window/window_manager.h"

namespace ui {
namespace {

// a - b, kept within int (extreme positions in a layout must not overflow).
int Difference(int a, int b) {
    long long difference = static_cast<long long>(a) - b;
    if (difference > INT_MAX)
        return INT_MAX;
    if (difference < INT_MIN)
        return INT_MIN;
    return static_cast<int>(difference);
}

}  // namespace

bool IntersectRects(const Rect& a, const Rect& b, Rect* out) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty()) {
        *out = Rect{};
        return false;
    }
    *out = r;
    return true;
}

bool RectContains(const Rect& rect, const Point& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    if (manager_)
        manager_->ForgetControl(this);
}

bool CControlUI::Trigger() {
    return IsVisible() && IsEnabled();
}

void CControlUI::AttachManager(CWindowManagerUI* manager, CControlUI* parent, bool initialise) {
    manager_ = manager;
    parent_ = parent;
    if (initialise && manager)
        Initialise();
}

void CControlUI::ChangeText(const std::wstring& text) {
    if (text_ == text)
        return;
    text_ = text;
    Repaint();
}

void CControlUI::Place(const Rect& rect) {
    Rect placed = rect;
    if (placed.right < placed.left)
        placed.right = placed.left;
    if (placed.bottom < placed.top)
        placed.bottom = placed.top;
    if (placed == item_rect_) {
        update_needed_ = false;
        return;
    }
    // Both the old and the new place need painting.
    Repaint();
    item_rect_ = placed;
    update_needed_ = false;
    Repaint();
}

void CControlUI::SetInternalVisible(bool visible) {
    bool was_visible = IsVisible();
    internal_visible_ = visible;
    if (was_visible && !IsVisible() && manager_ && manager_->FocusControl() == this)
        manager_->SetFocusControl(nullptr);
}

void CControlUI::ChangeEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Repaint();
}

void CControlUI::TakeFocus() {
    if (manager_)
        manager_->SetFocusControl(this);
}

void CControlUI::Initialise() {
    OnInitialise();
    for (auto& delegate : init_delegates)
        delegate(this);
}

CControlUI* CControlUI::FindControl(const ControlMatch& match, const TreeSearch& search) {
    if ((search.flags & kFindVisible) && !IsVisible())
        return nullptr;
    if ((search.flags & kFindEnabled) && !IsEnabled())
        return nullptr;
    if ((search.flags & kFindHitTest) &&
        (!mouse_enabled_ || !RectContains(item_rect_, search.point))) {
        return nullptr;
    }
    return match(*this) ? this : nullptr;
}

void CControlUI::ForEachControl(const std::function<void(CControlUI&)>& visit, uint32_t flags) {
    FindControl(
        [&visit](CControlUI& control) {
            visit(control);
            return false;
        },
        TreeSearch{flags, Point{}});
}

void CControlUI::DispatchEvent(TEventUI& event) {
    for (auto& delegate : event_delegates) {
        if (!delegate(event))
            return;
    }
    HandleEvent(event);
}

void CControlUI::HandleEvent(TEventUI& event) {
    switch (event.kind) {
        case EventKind::kSetCursor:
            if (manager_ && manager_->Window())
                manager_->Window()->SetCursor(CursorShape::kArrow);
            return;
        case EventKind::kSetFocus:
            focused_ = true;
            Repaint();
            return;
        case EventKind::kKillFocus:
            focused_ = false;
            Repaint();
            return;
        case EventKind::kTimer:
            if (manager_)
                manager_->SendNotification(this, L"timer", event.wparam, event.lparam);
            return;
        case EventKind::kContextMenu:
            if (context_menu_ && manager_) {
                manager_->SendNotification(this, L"menu", event.wparam,
                                           reinterpret_cast<intptr_t>(this));
                return;
            }
            break;
        default:
            break;
    }
    if (parent_)
        parent_->HandleEvent(event);
}

Size CControlUI::PreferredSize(const Size& /*available*/) {
    return Size{fixed_width_, fixed_height_};
}

void CControlUI::Repaint() {
    if (!manager_)
        return;
    Rect rect = item_rect_;
    for (CControlUI* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (!IntersectRects(rect, ancestor->item_rect_, &rect))
            return;
    }
    if (!rect.IsEmpty())
        manager_->Invalidate(rect);
}

void CControlUI::RequestLayout() {
    if (!IsVisible())
        return;
    update_needed_ = true;
    Repaint();
    if (manager_)
        manager_->NeedUpdate();
}

void CControlUI::RequestParentLayout() {
    if (parent_) {
        parent_->RequestLayout();
    } else {
        RequestLayout();
    }
}

void CControlUI::SetFixedWidth(int width) {
    if (width >= 0)
        fixed_width_ = width;
}

void CControlUI::SetFixedHeight(int height) {
    if (height >= 0)
        fixed_height_ = height;
}

void CControlUI::SetMinWidth(int width) {
    if (width >= 0)
        min_width_ = width;
}

void CControlUI::SetMinHeight(int height) {
    if (height >= 0)
        min_height_ = height;
}

void CControlUI::SetMaxWidth(int width) {
    if (width >= 0)
        max_width_ = width;
}

void CControlUI::SetMaxHeight(int height) {
    if (height >= 0)
        max_height_ = height;
}

void CControlUI::ChangeVisible(bool visible) {
    if (visible_ == visible)
        return;
    bool was_visible = IsVisible();
    visible_ = visible;
    if (!IsVisible() && manager_ && manager_->FocusControl() == this)
        manager_->SetFocusControl(nullptr);
    if (IsVisible() != was_visible) {
        // Hidden controls take no space: the parent lays out again (and repaints the old place).
        Repaint();
        if (parent_) {
            parent_->RequestLayout();
        } else if (manager_) {
            update_needed_ = true;
            manager_->NeedUpdate();
        }
    }
}

void CControlUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"pos") {
        Rect pos = ParseRect(value);
        fixed_xy_ =
            Point{pos.left >= 0 ? pos.left : pos.right, pos.top >= 0 ? pos.top : pos.bottom};
        SetFixedWidth(Difference(pos.right, pos.left));
        SetFixedHeight(Difference(pos.bottom, pos.top));
    } else if (name == L"relativepos") {
        relative_pos_ = ParseRect(value);
    } else if (name == L"padding") {
        padding_ = ParseRect(value);
    } else if (name == L"bkcolor" || name == L"bkcolor1") {
        bk_colour_ = ParseColour(value);
    } else if (name == L"bkcolor2") {
        bk_colour2_ = ParseColour(value);
    } else if (name == L"bkcolor3") {
        bk_colour3_ = ParseColour(value);
    } else if (name == L"bordercolor") {
        border_colour_ = ParseColour(value);
    } else if (name == L"focusbordercolor") {
        focus_border_colour_ = ParseColour(value);
    } else if (name == L"colorhsl") {
        colour_hsl_ = ParseBool(value);
    } else if (name == L"bordersize") {
        if (value.find(L',') == std::wstring::npos) {
            border_size_ = ParseInteger(value);
            border_sides_ = Rect{};
        } else {
            border_sides_ = ParseRect(value);
        }
    } else if (name == L"leftbordersize") {
        border_sides_.left = ParseInteger(value);
    } else if (name == L"topbordersize") {
        border_sides_.top = ParseInteger(value);
    } else if (name == L"rightbordersize") {
        border_sides_.right = ParseInteger(value);
    } else if (name == L"bottombordersize") {
        border_sides_.bottom = ParseInteger(value);
    } else if (name == L"borderstyle") {
        border_style_ = ParseInteger(value);
    } else if (name == L"borderround") {
        border_round_ = ParseSize(value);
    } else if (name == L"bkimage") {
        bk_image_ = value;
    } else if (name == L"width") {
        SetFixedWidth(ParseInteger(value));
    } else if (name == L"height") {
        SetFixedHeight(ParseInteger(value));
    } else if (name == L"minwidth") {
        SetMinWidth(ParseInteger(value));
    } else if (name == L"minheight") {
        SetMinHeight(ParseInteger(value));
    } else if (name == L"maxwidth") {
        SetMaxWidth(ParseInteger(value));
    } else if (name == L"maxheight") {
        SetMaxHeight(ParseInteger(value));
    } else if (name == L"name") {
        Rename(value);
    } else if (name == L"text") {
        ChangeText(value);
    } else if (name == L"tooltip") {
        tooltip_ = value;
    } else if (name == L"userdata") {
        user_data_ = value;
    } else if (name == L"enabled") {
        ChangeEnabled(ParseBool(value));
    } else if (name == L"mouse") {
        mouse_enabled_ = ParseBool(value);
    } else if (name == L"keyboard") {
        keyboard_enabled_ = ParseBool(value);
    } else if (name == L"visible") {
        ChangeVisible(ParseBool(value));
    } else if (name == L"float") {
        float_ = ParseBool(value);
    } else if (name == L"menu") {
        context_menu_ = ParseBool(value);
    } else if (name == L"wanttab") {
        want_tab_ = ParseBool(value);
    } else if (name == L"shortcut") {
        shortcut_ = value.empty() ? 0 : value[0];
    } else if (name == L"virtualwnd") {
        virtual_window_ = value;
    }
}

void CControlUI::ApplyAttributes(const std::wstring& list) {
    for (const auto& attribute : ParseAttributeList(list)) {
        ApplyAttribute(attribute.first, attribute.second);
    }
}

}  // namespace ui
