/*
 * A progress bar control built on the label: it reads its direction, range, value, foreground
 * image and whether that image stretches from skin attributes, and SetProgress accepts only values
 * inside the range.
 */
#include "ui/progress.h"

#include "ui/value_grammar.h"

namespace ui {

CProgressUI::CProgressUI() {
    text_style_ = kTextCenter | kTextSingleLine;
    fixed_height_ = 12;
}

void* CProgressUI::InterfaceFor(const std::wstring& name) {
    if (name == L"Progress")
        return this;
    return CLabelUI::InterfaceFor(name);
}

// Names it does not know go to the label, so a progress bar also takes every label attribute.
void CProgressUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"hor") {
        horizontal_ = ParseBool(value);
    } else if (name == L"min") {
        minimum_ = ParseInteger(value);
    } else if (name == L"max") {
        maximum_ = ParseInteger(value);
    } else if (name == L"value") {
        value_ = ParseInteger(value);
    } else if (name == L"isstretchfore") {
        stretch_fore_ = ParseBool(value);
    } else if (name == L"foreimage") {
        fore_image_ = value;
    } else {
        CLabelUI::ApplyAttribute(name, value);
    }
}

// Ignores a value equal to the current one or outside minimum_ to maximum_ instead of clamping it:
// with a range of 0 to 100, SetProgress(150) leaves value_ as it was, while 0 and 100 are both
// accepted.
void CProgressUI::SetProgress(int value) {
    if (value == value_ || value < minimum_ || value > maximum_)
        return;
    value_ = value;
}

}  // namespace ui
