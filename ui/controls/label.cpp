/*
 * Label attributes from the layout are parsed into font, colours, padding and text-style flags,
 * and painting draws the text on one line. ApplyAttribute tries the label table first and passes
 * unknown names to the base control. The align keywords edit the style word in place, so the
 * result depends on the order the attributes arrive in. For example, "vcenter" followed by "left"
 * clears the centre, vertical-centre and single-line flags that "vcenter" set. Without a fixed
 * height, the preferred height follows the font, and unset text colours fall back to the host's
 * defaults.
 */
#include "ui/controls/label.h"

#include "ui/controls/attribute_table.h"
#include "ui/controls/control_host.h"
#include "ui/controls/value_grammar.h"
#include "ui/paint/painter.h"

namespace ui {
namespace {

// `style` after the "align" value `align`; an unknown value leaves it as it is.
uint32_t AlignedStyle(uint32_t style, const std::wstring& align) {
    // kTextLeft and kTextTop are 0, so OR-ing them in changes nothing; only the clearing decides
    // left or top.
    if (align == L"left") {
        style &= ~(kTextCenter | kTextRight | kTextVCenter | kTextSingleLine);
        style |= kTextLeft;
    } else if (align == L"center") {
        style &= ~kTextRight;
        style |= kTextCenter;
    } else if (align == L"right") {
        style &= ~(kTextCenter | kTextVCenter | kTextSingleLine);
        style |= kTextRight;
    } else if (align == L"top") {
        style &= ~(kTextVCenter | kTextBottom);
        style |= kTextTop | kTextSingleLine;
    } else if (align == L"vcenter") {
        style &= ~kTextBottom;
        // "vcenter" also sets horizontal centring, not only vertical.
        style |= kTextCenter | kTextVCenter | kTextSingleLine;
    } else if (align == L"bottom") {
        style &= ~kTextVCenter;
        style |= kTextBottom | kTextSingleLine;
    }
    return style;
}

}  // namespace

void CLabelUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    using Value = const std::wstring&;
    static const AttributeSetter<CLabelUI> kAttributes[] = {
        {L"align", [](CLabelUI& label,
                      Value text) { label.text_style_ = AlignedStyle(label.text_style_, text); }},
        {L"endellipsis",
         [](CLabelUI& label, Value text) {
             // Any value that ParseBool reads as false clears the flag.
             if (ParseBool(text)) {
                 label.text_style_ |= kTextEndEllipsis;
             } else {
                 label.text_style_ &= ~kTextEndEllipsis;
             }
         }},
        {L"font", StoreParsed<&CLabelUI::font_, ParseInteger>},
        {L"textcolor", StoreParsed<&CLabelUI::text_colour_, ParseColour>},
        {L"disabledtextcolor", StoreParsed<&CLabelUI::disabled_text_colour_, ParseColour>},
        {L"textpadding", StoreParsed<&CLabelUI::text_padding_, ParseRect>},
        {L"showhtml", StoreParsed<&CLabelUI::show_html_, ParseBool>},
    };
    // The text-effect attributes ("enabledeffect", "strokecolor", ...) are accepted and ignored
    // like any other unknown name.
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CControlUI::ApplyAttribute(name, value);
}

Size CLabelUI::PreferredSize(const Size& available) {
    // With no fixed height and a host, the height is the font's line height plus a DPI-scaled 4,
    // summed in 64 bits. Without a host it is 0, which the stacking layouts treat as stretchable.
    if (fixed_height_ == 0 && manager_)
        return Size{FixedWidth(),
                    Narrow(manager_->FontHeight(font_) + static_cast<long long>(Scaled(4)))};
    if (fixed_height_ == 0)
        return Size{FixedWidth(), 0};
    return CControlUI::PreferredSize(available);
}

uint32_t CLabelUI::CurrentTextColour() const {
    // Enabled: the label's own colour, else the host's default, else 0 without a host; disabled
    // follows the same order with the disabled colours. A colour of 0 counts as unset.
    if (IsEnabled())
        return text_colour_ ? text_colour_ : (manager_ ? manager_->DefaultFontColour() : 0);
    if (disabled_text_colour_)
        return disabled_text_colour_;
    return manager_ ? manager_->DefaultDisabledColour() : 0;
}

Rect CLabelUI::TextRect() const {
    return Deflated(item_rect_, TextPadding());
}

void CLabelUI::DrawLabelText(Painter& painter, uint32_t colour, uint32_t style) {
    // Nothing is drawn for empty text or without a host, since the font comes from the host's font
    // list.
    if (text_.empty() || !manager_)
        return;
    // The inline-markup renderer is not part of this build: marked-up text is drawn as it is.
    painter.DrawText(TextRect(), text_, colour, manager_->Fonts().At(font_), style);
}

void CLabelUI::PaintLabelText(Painter& painter) {
    // Single-line and no-prefix are added whatever the stored style holds.
    DrawLabelText(painter, CurrentTextColour(), text_style_ | kTextSingleLine | kTextNoPrefix);
}

}  // namespace ui
