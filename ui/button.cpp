/*
 * CButtonUI and COptionUI turn skin attributes into image, colour and cursor fields, handing any
 * name they do not know to the next class up the chain: option, then button, then label.
 * InterfaceFor answers type queries by name along the same chain. The button derives its tab-stop
 * and cursor flags from its enabled state, and the option keeps its selected_ flag and the
 * kStateSelected bit in step.
 */
#include "ui/button.h"

#include "ui/value_grammar.h"

namespace ui {

CButtonUI::CButtonUI() {
    // Button text defaults to a single line, centred both ways.
    text_style_ = kTextSingleLine | kTextVCenter | kTextCenter;
}

void* CButtonUI::InterfaceFor(const std::wstring& name) {
    if (name == L"Button")
        return this;
    return CLabelUI::InterfaceFor(name);
}

uint32_t CButtonUI::ControlFlags() const {
    uint32_t flags = 0;
    // The button is a tab stop only while keyboard-enabled, and it asks to set the cursor only
    // when enabled and the hand attribute is set.
    if (IsKeyboardEnabled())
        flags |= kFlagTabStop;
    if (IsEnabled() && hand_cursor_)
        flags |= kFlagSetCursor;
    return flags;
}

void CButtonUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"normalimage") {
        normal_image_ = value;
    } else if (name == L"hotimage") {
        hot_image_ = value;
    } else if (name == L"pushedimage") {
        pushed_image_ = value;
    } else if (name == L"focusedimage") {
        focused_image_ = value;
    } else if (name == L"disabledimage") {
        disabled_image_ = value;
    } else if (name == L"foreimage") {
        fore_image_ = value;
    } else if (name == L"hotforeimage") {
        hot_fore_image_ = value;
    } else if (name == L"hotbkcolor") {
        hot_bk_colour_ = ParseColour(value);
    } else if (name == L"hottextcolor") {
        hot_text_colour_ = ParseColour(value);
    } else if (name == L"pushedtextcolor") {
        pushed_text_colour_ = ParseColour(value);
    } else if (name == L"focusedtextcolor") {
        focused_text_colour_ = ParseColour(value);
    } else if (name == L"hand") {
        hand_cursor_ = ParseBool(value);
    } else {
        CLabelUI::ApplyAttribute(name, value);
    }
}

void* COptionUI::InterfaceFor(const std::wstring& name) {
    if (name == L"Option")
        return this;
    return CButtonUI::InterfaceFor(name);
}

void COptionUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"group") {
        group_ = value;
    } else if (name == L"selected") {
        // "selected" goes through SetChecked, so the kStateSelected bit follows the flag.
        SetChecked(ParseBool(value));
    } else if (name == L"selectedimage") {
        selected_image_ = value;
    } else if (name == L"selectedhotimage") {
        selected_hot_image_ = value;
    } else if (name == L"selectedbkcolor") {
        selected_bk_colour_ = ParseColour(value);
    } else if (name == L"selectedtextcolor") {
        selected_text_colour_ = ParseColour(value);
    } else {
        CButtonUI::ApplyAttribute(name, value);
    }
}

void COptionUI::SetChecked(bool checked) {
    // An unchanged value returns early and leaves state_ untouched.
    if (selected_ == checked)
        return;
    selected_ = checked;
    if (checked) {
        state_ |= kStateSelected;
    } else {
        state_ &= ~kStateSelected;
    }
}

}  // namespace ui
