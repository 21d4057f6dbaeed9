/*
 * Handles interface queries and markup attributes for the label control. Alignment and ellipsis
 * names become bits of text_style_, while font, colours, padding and the HTML flag are parsed into
 * their own fields. Any name not handled here goes to CControlUI.
 */
#include "ui/label.h"

#include "ui/value_grammar.h"

namespace ui {

void* CLabelUI::InterfaceFor(const std::wstring& name) {
    // Only "Label" resolves to this object here. Every other name goes to CControlUI, so queries
    // for the base interfaces still succeed.
    if (name == L"Label")
        return this;
    return CControlUI::InterfaceFor(name);
}

void CLabelUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    // Each align value edits text_style_ in place rather than resetting it, so successive values
    // combine. For example, "center" then "top" leaves center, top and single-line set. Left and
    // right clear the vertical-centre and single-line bits, while top, vcenter and bottom set
    // single-line. An unrecognised value changes nothing.
    if (name == L"align") {
        if (value == L"left") {
            text_style_ &= ~(kTextCenter | kTextRight | kTextVCenter | kTextSingleLine);
            text_style_ |= kTextLeft;
        } else if (value == L"center") {
            text_style_ &= ~kTextRight;
            text_style_ |= kTextCenter;
        } else if (value == L"right") {
            text_style_ &= ~(kTextCenter | kTextVCenter | kTextSingleLine);
            text_style_ |= kTextRight;
        } else if (value == L"top") {
            text_style_ &= ~(kTextVCenter | kTextBottom);
            text_style_ |= kTextTop | kTextSingleLine;
        } else if (value == L"vcenter") {
            text_style_ &= ~kTextBottom;
            text_style_ |= kTextCenter | kTextVCenter | kTextSingleLine;
        } else if (value == L"bottom") {
            text_style_ &= ~kTextVCenter;
            text_style_ |= kTextBottom | kTextSingleLine;
        }
    } else if (name == L"endellipsis") {
        // Only the ellipsis bit is touched; the alignment bits stay as they were.
        if (ParseBool(value)) {
            text_style_ |= kTextEndEllipsis;
        } else {
            text_style_ &= ~kTextEndEllipsis;
        }
    } else if (name == L"font") {
        font_ = ParseInteger(value);
    } else if (name == L"textcolor") {
        text_colour_ = ParseColour(value);
    } else if (name == L"disabledtextcolor") {
        disabled_text_colour_ = ParseColour(value);
    } else if (name == L"textpadding") {
        text_padding_ = ParseRect(value);
    } else if (name == L"showhtml") {
        show_html_ = ParseBool(value);
    } else {
        // The text-effect attributes ("enabledeffect", "strokecolor", ...) are accepted and
        // ignored like any other unknown name.
        CControlUI::ApplyAttribute(name, value);
    }
}

}  // namespace ui
