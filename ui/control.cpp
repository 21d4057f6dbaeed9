/*
 * Holds the base state of a control (position, size limits, colours, borders, text and flags) and
 * fills it from textual attributes. ApplyAttributes splits a list into name/value pairs and routes
 * each through ApplyAttribute. ApplyAttribute parses the value and either stores it directly or
 * passes it to a setter that keeps a rule, for example the size setters, which drop negative
 * values. Difference keeps the sizes derived from a "pos" rectangle within int.
 */
#include "ui/control.h"

#include <climits>

#include "ui/value_grammar.h"

namespace ui {
namespace {

// a - b, kept within int (extreme positions in a layout must not overflow).
int Difference(int a, int b) {
    // The subtraction is done in 64 bits and then clamped, so INT_MAX minus -1 gives INT_MAX.
    long long difference = static_cast<long long>(a) - b;
    if (difference > INT_MAX)
        return INT_MAX;
    if (difference < INT_MIN)
        return INT_MIN;
    return static_cast<int>(difference);
}

}  // namespace

CControlUI::CControlUI() = default;
CControlUI::~CControlUI() = default;

// Derived classes answer their own names and fall back to this one, which returns null for any
// name but "Control".
void* CControlUI::InterfaceFor(const std::wstring& name) {
    if (name == L"Control")
        return this;
    return nullptr;
}

bool CControlUI::Trigger() {
    // A derived control's Trigger acts only when this says the control is both visible and
    // enabled.
    return IsVisible() && IsEnabled();
}

void CControlUI::AttachManager(CWindowManagerUI* manager, CControlUI* parent, bool initialise) {
    manager_ = manager;
    parent_ = parent;
    // Initialise runs only when it is asked for and a manager is given; attaching with a null
    // manager never initialises.
    if (initialise && manager)
        Initialise();
}

void CControlUI::ChangeText(const std::wstring& text) {
    if (text_ == text)
        return;
    text_ = text;
}

void CControlUI::SetFixedWidth(int width) {
    // A negative value is ignored and the old value is kept; each size setter below follows the
    // same rule.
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
    visible_ = visible;
    // Focus is dropped whenever the control ends up not visible by IsVisible.
    if (!IsVisible())
        focused_ = false;
}

void CControlUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    // Names matched by no branch below are ignored without error.
    if (name == L"pos") {
        Rect pos = ParseRect(value);
        // Each coordinate falls back to the right or bottom edge when the left or top is negative.
        // Example: "10,20,110,60" gives xy (10,20), width 100 and height 40. A negative difference
        // leaves the fixed size unchanged.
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
        // A single number sets one size for every side and zeroes the per-side sizes. A
        // comma-separated value sets only the per-side rectangle and leaves the single size as it
        // was.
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
        // Only the first character is kept; an empty value stores 0.
        shortcut_ = value.empty() ? 0 : value[0];
    } else if (name == L"virtualwnd") {
        virtual_window_ = value;
    }
}

void CControlUI::ApplyAttributes(const std::wstring& list) {
    // Pairs are applied in the order ParseAttributeList returns them, so a later pair for a name
    // overwrites what an earlier one stored.
    for (const auto& attribute : ParseAttributeList(list)) {
        ApplyAttribute(attribute.first, attribute.second);
    }
}

}  // namespace ui
