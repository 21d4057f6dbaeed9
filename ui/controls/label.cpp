#include "ui/controls/label.h"

#include "ui/markup/value_grammar.h"
#include "ui/paint/painter.h"
#include "ui/window/window_manager.h"

namespace ui {

void CLabelUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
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

Size CLabelUI::PreferredSize(const Size& available) {
    if (fixed_height_ == 0 && manager_)
        return Size{fixed_width_, Narrow(manager_->FontHeight(font_) + 4LL)};
    if (fixed_height_ == 0)
        return Size{fixed_width_, 0};
    return CControlUI::PreferredSize(available);
}

uint32_t CLabelUI::CurrentTextColour() const {
    if (IsEnabled())
        return text_colour_ ? text_colour_ : (manager_ ? manager_->DefaultFontColour() : 0);
    if (disabled_text_colour_)
        return disabled_text_colour_;
    return manager_ ? manager_->DefaultDisabledColour() : 0;
}

Rect CLabelUI::TextRect() const {
    return Deflated(item_rect_, text_padding_);
}

void CLabelUI::DrawLabelText(Painter& painter, uint32_t colour, uint32_t style) {
    if (text_.empty() || !manager_)
        return;
    // The inline-markup renderer is not part of this build: marked-up text is drawn as it is.
    painter.DrawText(TextRect(), text_, colour, manager_->FontAt(font_), style);
}

void CLabelUI::PaintLabelText(Painter& painter) {
    DrawLabelText(painter, CurrentTextColour(), text_style_ | kTextSingleLine | kTextNoPrefix);
}

}  // namespace ui
