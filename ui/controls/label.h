#pragma once

// A control that shows one text: its font, colours, padding and text style.

#include "ui/controls/control.h"

namespace ui {

// Text style flags, with the values of the Win32 DrawText flags they stand for.
constexpr uint32_t kTextLeft = 0x0000;
constexpr uint32_t kTextTop = 0x0000;
constexpr uint32_t kTextCenter = 0x0001;
constexpr uint32_t kTextRight = 0x0002;
constexpr uint32_t kTextVCenter = 0x0004;
constexpr uint32_t kTextBottom = 0x0008;
constexpr uint32_t kTextWordBreak = 0x0010;
constexpr uint32_t kTextSingleLine = 0x0020;
constexpr uint32_t kTextNoPrefix = 0x0800;
constexpr uint32_t kTextEndEllipsis = 0x8000;

class CLabelUI : public CControlUI {
public:
    std::wstring ClassName() const override { return L"LabelUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Without a fixed height: the height of a line of its font plus 4.
    Size PreferredSize(const Size& available) override;
    // The text in one line (always single-line, no prefix), in the text colour or, disabled, the
    // disabled text colour.
    void PaintLabelText(Painter& painter) override;

    // Font index into the window's font list; -1 = the default font.
    int Font() const { return font_; }
    uint32_t TextStyle() const { return text_style_; }
    void SetTextStyle(uint32_t style) { text_style_ = style; }
    // 0 = the window's default colour.
    uint32_t TextColour() const { return text_colour_; }
    uint32_t DisabledTextColour() const { return disabled_text_colour_; }
    Rect TextPadding() const { return Scaled(text_padding_); }
    bool ShowsHtml() const { return show_html_; }

protected:
    // The text colour to use now (the window's defaults for unset colours).
    uint32_t CurrentTextColour() const;
    // The item rectangle minus the text padding.
    Rect TextRect() const;
    void DrawLabelText(Painter& painter, uint32_t colour, uint32_t style);

    int font_ = -1;
    uint32_t text_style_ = kTextVCenter;
    uint32_t text_colour_ = 0;
    uint32_t disabled_text_colour_ = 0;
    Rect text_padding_;
    bool show_html_ = false;
};

}  // namespace ui
