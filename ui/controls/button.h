#pragma once

// Buttons and their selectable relatives: options (alone or in a group) and check boxes.

#include "ui/controls/label.h"

namespace ui {

// Button state bits.
constexpr uint32_t kStateFocused = 0x01;
constexpr uint32_t kStateSelected = 0x02;
constexpr uint32_t kStateDisabled = 0x04;
constexpr uint32_t kStateHot = 0x08;
constexpr uint32_t kStatePushed = 0x10;
constexpr uint32_t kStateCaptured = 0x40;

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    std::wstring ClassName() const override { return L"ButtonUI"; }
    uint32_t ControlFlags() const override;
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Sends "click" when the button is visible and enabled.
    bool Trigger() override;
    // The press/drag/release state machine that produces "click".
    void HandleEvent(TEventUI& event) override;
    // Without a fixed height: the height of a line of its font plus 8.
    Size PreferredSize(const Size& available) override;
    void PaintStateImage(Painter& painter) override;
    // The text with the stored style as it is (single-line is not added).
    void PaintLabelText(Painter& painter) override;

    uint32_t State() const { return state_; }
    const std::wstring& NormalImage() const { return normal_image_; }
    const std::wstring& HotImage() const { return hot_image_; }
    const std::wstring& HotForeImage() const { return hot_fore_image_; }
    const std::wstring& PushedImage() const { return pushed_image_; }
    const std::wstring& PushedForeImage() const { return pushed_fore_image_; }
    void SetPushedForeImage(const std::wstring& image) { pushed_fore_image_ = image; }
    const std::wstring& FocusedImage() const { return focused_image_; }
    const std::wstring& DisabledImage() const { return disabled_image_; }
    const std::wstring& ForeImage() const { return fore_image_; }
    uint32_t HotBackgroundColour() const { return hot_bk_colour_; }
    uint32_t HotTextColour() const { return hot_text_colour_; }
    uint32_t PushedTextColour() const { return pushed_text_colour_; }
    uint32_t FocusedTextColour() const { return focused_text_colour_; }
    bool ShowsHandCursor() const { return hand_cursor_; }

protected:
    // Draws `*image` (clearing it when it cannot be loaded); false when nothing was drawn.
    bool DrawStateImage(Painter& painter, std::wstring* image);

    uint32_t state_ = 0;
    std::wstring normal_image_;
    std::wstring hot_image_;
    std::wstring hot_fore_image_;
    std::wstring pushed_image_;
    std::wstring pushed_fore_image_;
    std::wstring focused_image_;
    std::wstring disabled_image_;
    std::wstring fore_image_;
    uint32_t hot_bk_colour_ = 0;
    uint32_t hot_text_colour_ = 0;
    uint32_t pushed_text_colour_ = 0;
    uint32_t focused_text_colour_ = 0;
    bool hand_cursor_ = false;
};

class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    std::wstring ClassName() const override { return L"OptionUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Joins its group in the manager when attached with initialisation.
    void AttachManager(ControlHost* manager, CControlUI* parent, bool initialise) override;
    // "click" first (with the old state), then an ungrouped option toggles and a grouped one
    // becomes selected.
    bool Trigger() override;
    void PaintStateImage(Painter& painter) override;

    bool IsChecked() const { return selected_; }
    // Selects or clears the option. Selecting a grouped option clears the others of its group
    // (silently) and sends "selectchanged"; an ungrouped option sends it on every change.
    virtual void SetChecked(bool checked);
    const std::wstring& Group() const { return group_; }
    void SetGroup(const std::wstring& group);
    const std::wstring& SelectedImage() const { return selected_image_; }
    const std::wstring& SelectedHotImage() const { return selected_hot_image_; }
    uint32_t SelectedBackgroundColour() const { return selected_bk_colour_; }
    uint32_t SelectedTextColour() const { return selected_text_colour_; }

protected:
    bool selected_ = false;
    std::wstring group_;
    std::wstring selected_image_;
    std::wstring selected_hot_image_;
    uint32_t selected_bk_colour_ = 0;
    uint32_t selected_text_colour_ = 0;
};

// A check box is an option without a group; it answers the button's class name.
class CCheckBoxUI : public COptionUI {
public:
    std::wstring ClassName() const override { return L"ButtonUI"; }
};

}  // namespace ui
