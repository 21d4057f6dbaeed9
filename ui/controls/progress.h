#pragma once

// A progress bar: a value between a minimum and a maximum shown by a fore image over the
// background.

#include "ui/controls/label.h"

namespace ui {

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    std::wstring ClassName() const override { return L"ProgressUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;

    bool IsHorizontal() const { return horizontal_; }
    bool StretchesFore() const { return stretch_fore_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    const std::wstring& ForeImage() const { return fore_image_; }
    // Changes the value when it differs and lies within [minimum, maximum].
    void SetProgress(int value);
    // The fore image over the filled part: squeezed into it (stretch-fore) or revealed.
    void PaintStateImage(Painter& painter) override;
    // The descriptor the fore image is drawn with now, e.g. "dest='0,0,243,13'".
    std::wstring ForeImageModifier();

private:
    bool horizontal_ = true;
    bool stretch_fore_ = true;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    std::wstring fore_image_;
};

}  // namespace ui
