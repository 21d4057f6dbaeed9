/*
 * Implements the base control: placement with repaint of the old and new rectangles, visibility
 * and focus bookkeeping, event delegates followed by its own handling that bubbles up to the
 * parent, a leaf tree search, DPI scaling and the shared attribute table. AttachManager sets
 * manager_ and parent_, which most other methods read; without a manager, Repaint, TakeFocus,
 * Scaled and notifications do nothing or return the value unscaled. Subclasses extend the
 * behaviour by overriding the virtual methods.
 */
#include "ui/controls/control.h"

#include <algorithm>
#include <climits>

#include "ui/controls/attribute_table.h"
#include "ui/controls/control_host.h"
#include "ui/controls/value_grammar.h"

namespace ui {
namespace {

// a - b, kept within int (extreme positions in a layout must not overflow).
int Difference(int a, int b) {
    // Widening to long long keeps the subtraction itself from overflowing, e.g.
    // Difference(INT_MAX, -5) clamps to INT_MAX instead of wrapping negative.
    long long difference = static_cast<long long>(a) - b;
    if (difference > INT_MAX)
        return INT_MAX;
    if (difference < INT_MIN)
        return INT_MIN;
    return static_cast<int>(difference);
}

}  // namespace

// Takes the larger left/top and smaller right/bottom; an empty overlap writes a default Rect
// rather than the inverted one, so callers never see negative extents.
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

// Half-open test: the right and bottom edges are outside, so for {0,0,10,10} the point (10,5) is
// not contained.
bool RectContains(const Rect& rect, const Point& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

CControlUI::CControlUI() = default;

// Lets the window drop any reference it holds to this control before the control is destroyed.
CControlUI::~CControlUI() {
    if (manager_)
        manager_->ForgetControl(this);
}

bool CControlUI::Trigger() {
    return IsVisible() && IsEnabled();
}

// Only records the links and optionally initialises; this base version visits no children.
void CControlUI::AttachManager(ControlHost* manager, CControlUI* parent, bool initialise) {
    manager_ = manager;
    parent_ = parent;
    if (initialise && manager)
        Initialise();
}

void CControlUI::ChangeText(const std::wstring& text) {
    // Unchanged text is not repainted.
    if (text_ == text)
        return;
    text_ = text;
    Repaint();
}

// An inverted rectangle is clamped to zero size, e.g. {10,0,5,20} becomes {10,0,10,20}. An
// unchanged place only clears the update flag, with no repaint.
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

// Focus is dropped only on a real change from shown to hidden; unlike ChangeVisible, no repaint or
// layout is requested.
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
    // Delegates run after OnInitialise, in the order they were added.
    for (auto& delegate : init_delegates)
        delegate(this);
}

// Leaf search: checks visibility, enablement, then hit-testing (needs the mouse enabled and the
// point inside the item rectangle), and only then asks `match`. The order flags are not read here.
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

// The visitor always returns false, so the search never stops early and every control passing
// `flags` is visited.
void CControlUI::ForEachControl(const std::function<void(CControlUI&)>& visit, uint32_t flags) {
    FindControl(
        [&visit](CControlUI& control) {
            visit(control);
            return false;
        },
        TreeSearch{flags, Point{}});
}

void CControlUI::DispatchEvent(TEventUI& event) {
    // The first delegate returning false stops both the remaining delegates and HandleEvent.
    for (auto& delegate : event_delegates) {
        if (!delegate(event))
            return;
    }
    HandleEvent(event);
}

void CControlUI::HandleEvent(TEventUI& event) {
    // Handled kinds return; everything else, including a context menu on a control without "menu",
    // bubbles to the parent's HandleEvent, skipping the parent's event delegates.
    switch (event.kind) {
        case EventKind::kSetCursor:
            if (manager_)
                manager_->SetCursor(CursorShape::kArrow);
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

// `available` is ignored; an unset fixed size gives 0, which the layout reads as stretch.
Size CControlUI::PreferredSize(const Size& /*available*/) {
    return Size{FixedWidth(), FixedHeight()};
}

// The rectangle is clipped by each ancestor in turn, e.g. item {0,0,100,50} under a parent at
// {0,0,80,40} invalidates {0,0,80,40}; no overlap with any ancestor means nothing is invalidated.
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
    // A hidden control neither marks itself nor wakes the manager.
    if (!IsVisible())
        return;
    update_needed_ = true;
    Repaint();
    if (manager_)
        manager_->NeedUpdate();
}

void CControlUI::RequestParentLayout() {
    // A root control has no parent to lay it out, so it marks itself.
    if (parent_) {
        parent_->RequestLayout();
    } else {
        RequestLayout();
    }
}

int CControlUI::Scaled(int length) const {
    return manager_ ? manager_->Scaled(length) : length;
}

Rect CControlUI::Scaled(const Rect& rect) const {
    return manager_ ? ScaleRect(rect, manager_->Dpi()) : rect;
}

Size CControlUI::Scaled(const Size& size) const {
    return manager_ ? ScaleSize(size, manager_->Dpi()) : size;
}

Point CControlUI::FixedXY() const {
    return manager_ ? ScalePoint(fixed_xy_, manager_->Dpi()) : fixed_xy_;
}

// Negative values are ignored and the previous value stays; the other size setters below follow
// the same rule.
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
    // The effective visibility is compared, so changing visible_ while a container has hidden this
    // control causes no repaint or layout.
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
    using Value = const std::wstring&;
    // Built once and shared by every control; each entry writes to the control it is passed.
    static const AttributeSetter<CControlUI> kAttributes[] = {
        {L"pos",
         [](CControlUI& control, Value text) {
             // A negative left or top takes the position from right or bottom, e.g. "10,20,110,70"
             // gives position (10,20), width 100 and height 50, while "-1,0,50,30" gives x 50 and
             // width 51.
             Rect pos = ParseRect(text);
             control.fixed_xy_ =
                 Point{pos.left >= 0 ? pos.left : pos.right, pos.top >= 0 ? pos.top : pos.bottom};
             control.SetFixedWidth(Difference(pos.right, pos.left));
             control.SetFixedHeight(Difference(pos.bottom, pos.top));
         }},
        {L"relativepos", StoreParsed<&CControlUI::relative_pos_, ParseRect>},
        {L"padding", StoreParsed<&CControlUI::padding_, ParseRect>},
        {L"bkcolor", StoreParsed<&CControlUI::bk_colour_, ParseColour>},
        {L"bkcolor1", StoreParsed<&CControlUI::bk_colour_, ParseColour>},
        {L"bkcolor2", StoreParsed<&CControlUI::bk_colour2_, ParseColour>},
        {L"bkcolor3", StoreParsed<&CControlUI::bk_colour3_, ParseColour>},
        {L"bordercolor", StoreParsed<&CControlUI::border_colour_, ParseColour>},
        {L"focusbordercolor", StoreParsed<&CControlUI::focus_border_colour_, ParseColour>},
        {L"colorhsl", StoreParsed<&CControlUI::colour_hsl_, ParseBool>},
        {L"bordersize",
         [](CControlUI& control, Value text) {
             // Without a comma the value is one size for all sides and the per-side sizes are
             // cleared; with commas only the per-side sizes are set and border_size_ keeps its
             // value.
             if (text.find(L',') == std::wstring::npos) {
                 control.border_size_ = ParseInteger(text);
                 control.border_sides_ = Rect{};
             } else {
                 control.border_sides_ = ParseRect(text);
             }
         }},
        {L"leftbordersize",
         [](CControlUI& control, Value text) { control.border_sides_.left = ParseInteger(text); }},
        {L"topbordersize",
         [](CControlUI& control, Value text) { control.border_sides_.top = ParseInteger(text); }},
        {L"rightbordersize",
         [](CControlUI& control, Value text) { control.border_sides_.right = ParseInteger(text); }},
        {L"bottombordersize",
         [](CControlUI& control, Value text) {
             control.border_sides_.bottom = ParseInteger(text);
         }},
        {L"borderstyle", StoreParsed<&CControlUI::border_style_, ParseInteger>},
        {L"borderround", StoreParsed<&CControlUI::border_round_, ParseSize>},
        {L"bkimage", StoreText<&CControlUI::bk_image_>},
        {L"width", CallParsed<&CControlUI::SetFixedWidth, ParseInteger>},
        {L"height", CallParsed<&CControlUI::SetFixedHeight, ParseInteger>},
        {L"minwidth", CallParsed<&CControlUI::SetMinWidth, ParseInteger>},
        {L"minheight", CallParsed<&CControlUI::SetMinHeight, ParseInteger>},
        {L"maxwidth", CallParsed<&CControlUI::SetMaxWidth, ParseInteger>},
        {L"maxheight", CallParsed<&CControlUI::SetMaxHeight, ParseInteger>},
        {L"name", CallWithText<&CControlUI::Rename>},
        {L"text", CallWithText<&CControlUI::ChangeText>},
        {L"tooltip", StoreText<&CControlUI::tooltip_>},
        {L"userdata", StoreText<&CControlUI::user_data_>},
        {L"enabled", CallParsed<&CControlUI::ChangeEnabled, ParseBool>},
        {L"mouse", StoreParsed<&CControlUI::mouse_enabled_, ParseBool>},
        {L"keyboard", StoreParsed<&CControlUI::keyboard_enabled_, ParseBool>},
        {L"visible", CallParsed<&CControlUI::ChangeVisible, ParseBool>},
        {L"float", StoreParsed<&CControlUI::float_, ParseBool>},
        {L"menu", StoreParsed<&CControlUI::context_menu_, ParseBool>},
        {L"wanttab", StoreParsed<&CControlUI::want_tab_, ParseBool>},
        {L"shortcut",
         [](CControlUI& control, Value text) { control.shortcut_ = text.empty() ? 0 : text[0]; }},
        {L"virtualwnd", StoreText<&CControlUI::virtual_window_>},
    };
    // Names no class knows are ignored.
    ApplyFromTable(kAttributes, *this, name, value);
}

void CControlUI::ApplyAttributes(const std::wstring& list) {
    // Goes through the virtual ApplyAttribute so subclass attributes apply too; a name given twice
    // is applied twice, in list order.
    for (const auto& attribute : ParseAttributeList(list)) {
        ApplyAttribute(attribute.first, attribute.second);
    }
}

}  // namespace ui
