/*
 * Draws the fore image over the part of the item that stands for the value between minimum and
 * maximum. Each paint rebuilds a descriptor modifier from the current value and the item size, and
 * the base DrawImage applies it to the last image of fore_image_. Horizontal bars grow from the
 * left; vertical bars fill from the bottom up. Stretching squeezes the whole image into the filled
 * part; otherwise the matching part of the image is revealed.
 */
#include "ui/controls/progress.h"

#include <algorithm>
#include <climits>

#include "platform/number_text.h"
#include "ui/controls/attribute_table.h"
#include "ui/controls/value_grammar.h"

namespace ui {

CProgressUI::CProgressUI() {
    // By default the text is centred on one line and the bar is 12 high; attributes can change
    // both.
    text_style_ = kTextCenter | kTextSingleLine;
    fixed_height_ = 12;
}

void CProgressUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    static const AttributeSetter<CProgressUI> kAttributes[] = {
        {L"hor", StoreParsed<&CProgressUI::horizontal_, ParseBool>},
        {L"min", StoreParsed<&CProgressUI::minimum_, ParseInteger>},
        {L"max", StoreParsed<&CProgressUI::maximum_, ParseInteger>},
        {L"value", StoreParsed<&CProgressUI::value_, ParseInteger>},
        {L"isstretchfore", StoreParsed<&CProgressUI::stretch_fore_, ParseBool>},
        {L"foreimage", StoreText<&CProgressUI::fore_image_>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CLabelUI::ApplyAttribute(name, value);
}

void CProgressUI::SetProgress(int value) {
    // Values outside the range are ignored rather than clamped, and an unchanged value skips the
    // repaint.
    if (value == value_ || value < minimum_ || value > maximum_)
        return;
    value_ = value;
    Repaint();
}

std::wstring CProgressUI::ForeImageModifier() {
    // The stored range is normalised as a side effect: min 50 and max 50 become 50..51, and min
    // INT_MAX becomes INT_MAX-1..INT_MAX.
    if (minimum_ >= maximum_) {
        // Kept representable: the range must hold at least one step.
        if (minimum_ == INT_MAX)
            minimum_ = INT_MAX - 1;
        maximum_ = minimum_ + 1;
    }
    value_ = std::max(minimum_, std::min(value_, maximum_));
    // 64-bit products: a wide range must not overflow.
    const long long range = static_cast<long long>(maximum_) - minimum_;
    const long long width = item_rect_.Width();
    const long long height = item_rect_.Height();
    long long top = 0;
    long long right = width;
    if (horizontal_) {
        // E.g. width 243, range 0..100 and value 50 give right = 243*50/100 = 121, truncated. For
        // a vertical bar of height 13 and value 25, top = 13*75/100 = 9.
        right = width * (static_cast<long long>(value_) - minimum_) / range;
    } else {
        top = height * (static_cast<long long>(maximum_) - value_) / range;
    }
    // The rectangle is relative to the item and in device pixels, which is what DrawImage expects
    // from a modifier.
    const std::wstring rect = L"'0," + platform::DecimalText(top) + L"," +
                              platform::DecimalText(right) + L"," + platform::DecimalText(height) +
                              L"'";
    if (stretch_fore_)
        return L"dest=" + rect;
    return L"dest=" + rect + L" source=" + rect;
}

void CProgressUI::PaintStateImage(Painter& painter) {
    // The modifier is built before the empty check, so the range and value are normalised even
    // when there is no fore image.
    const std::wstring modifier = ForeImageModifier();
    if (fore_image_.empty())
        return;
    if (!DrawImage(painter, fore_image_, modifier))
        fore_image_.clear();
}

}  // namespace ui
