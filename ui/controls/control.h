#pragma once

// The base of every control of a skinned window: identity, place in the tree, the common state
// that the layouts' attributes set, and the attribute vocabulary shared by all controls.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/control_event.h"
#include "ui/paint/geometry.h"

namespace ui {

class ControlHost;
class Painter;
class CControlUI;

// The test of a tree search: true accepts the control and ends the search.
using ControlMatch = std::function<bool(CControlUI&)>;

// Tree search flags.
constexpr uint32_t kFindVisible = 0x00000001;
constexpr uint32_t kFindEnabled = 0x00000002;
constexpr uint32_t kFindHitTest = 0x00000004;
constexpr uint32_t kFindTopFirst = 0x00000008;
constexpr uint32_t kFindMeFirst = 0x80000000;

// Which controls a tree search visits, and in which order: the kFind* flags and, with
// kFindHitTest, the point the controls must contain.
struct TreeSearch {
    uint32_t flags = 0;
    Point point;
};

// Rectangle helpers of the layout and painting code.
// The intersection of `a` and `b` in `*out`; false when it is empty.
bool IntersectRects(const Rect& a, const Rect& b, Rect* out);
bool RectContains(const Rect& rect, const Point& point);

// Control flags a control answers for hit-testing and focus.
constexpr uint32_t kFlagTabStop = 0x01;
constexpr uint32_t kFlagSetCursor = 0x02;

// Size limits a control starts with.
constexpr int kDefaultMaxSize = 9999;

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Name given by the layout ("name"); controls are found by it.
    virtual const std::wstring& ControlName() const { return name_; }
    virtual void Rename(const std::wstring& name) { name_ = name; }
    // Class name, e.g. "ButtonUI".
    virtual std::wstring ClassName() const { return L"ControlUI"; }
    // This control as a `Control` (one of its classes or interfaces, e.g. CTabLayoutUI or
    // IContainerUI), or null when it is not one.
    template <typename Control>
    Control* As() {
        return dynamic_cast<Control*>(this);
    }
    template <typename Control>
    const Control* As() const {
        return dynamic_cast<const Control*>(this);
    }
    virtual uint32_t ControlFlags() const { return 0; }
    // Activates the control; fails unless it is visible and enabled.
    virtual bool Trigger();
    virtual ControlHost* Manager() const { return manager_; }
    // Joins (or, with a null manager, leaves) a window; `initialise` runs Initialise.
    virtual void AttachManager(ControlHost* manager, CControlUI* parent, bool initialise);
    virtual CControlUI* ParentControl() const { return parent_; }
    virtual const std::wstring& Text() const { return text_; }
    virtual void ChangeText(const std::wstring& text);

    // Geometry. The item rectangle is in device pixels; the lengths the layout gives (sizes,
    // limits, paddings, borders) are kept as it gives them, at 96 DPI, set in those units and
    // read scaled to the window's DPI (see Scaled).
    const Rect& ItemRect() const { return item_rect_; }
    // Sets the item rectangle; containers lay their children out in it.
    virtual void Place(const Rect& rect);
    Rect Padding() const { return Scaled(padding_); }
    void SetPadding(const Rect& padding) { padding_ = padding; }
    int FixedWidth() const { return Scaled(fixed_width_); }
    int FixedHeight() const { return Scaled(fixed_height_); }
    void SetFixedWidth(int width);
    void SetFixedHeight(int height);
    int MinWidth() const { return Scaled(min_width_); }
    int MinHeight() const { return Scaled(min_height_); }
    int MaxWidth() const { return Scaled(max_width_); }
    int MaxHeight() const { return Scaled(max_height_); }
    void SetMinWidth(int width);
    void SetMinHeight(int height);
    void SetMaxWidth(int width);
    void SetMaxHeight(int height);
    bool IsFloat() const { return float_; }
    Point FixedXY() const;
    const Rect& RelativePos() const { return relative_pos_; }

    // Visibility and state.
    bool IsVisible() const { return visible_ && internal_visible_; }
    bool IsOwnVisible() const { return visible_; }
    virtual void ChangeVisible(bool visible);
    // Visibility handed down by a container (a hidden page hides its whole subtree).
    virtual void SetInternalVisible(bool visible);
    bool IsEnabled() const { return enabled_; }
    virtual void ChangeEnabled(bool enabled);
    bool IsMouseEnabled() const { return mouse_enabled_; }
    bool IsKeyboardEnabled() const { return keyboard_enabled_; }
    bool IsFocused() const { return focused_; }
    // Asks the manager for keyboard focus.
    virtual void TakeFocus();
    bool HasContextMenu() const { return context_menu_; }
    bool WantsTab() const { return want_tab_; }
    wchar_t Shortcut() const { return shortcut_; }

    // Texts.
    const std::wstring& Tooltip() const { return tooltip_; }
    int TooltipWidth() const { return Scaled(tooltip_width_); }
    const std::wstring& UserData() const { return user_data_; }
    const std::wstring& VirtualWindow() const { return virtual_window_; }

    // Appearance.
    uint32_t BackgroundColour() const { return bk_colour_; }
    uint32_t BackgroundColour2() const { return bk_colour2_; }
    uint32_t BackgroundColour3() const { return bk_colour3_; }
    uint32_t BorderColour() const { return border_colour_; }
    uint32_t FocusBorderColour() const { return focus_border_colour_; }
    bool UsesColourHsl() const { return colour_hsl_; }
    int BorderSize() const { return Scaled(border_size_); }
    Rect BorderSides() const { return Scaled(border_sides_); }
    int BorderStyle() const { return border_style_; }
    Size BorderRound() const { return Scaled(border_round_); }
    const std::wstring& BackgroundImage() const { return bk_image_; }

    // Applies one layout attribute; names a control does not know are ignored.
    virtual void ApplyAttribute(const std::wstring& name, const std::wstring& value);
    // Applies an attribute list (name="value" pairs) in order.
    void ApplyAttributes(const std::wstring& list);

    // The first control of the tree, among and in the order `search` gives, that `match`
    // accepts; null when none does.
    virtual CControlUI* FindControl(const ControlMatch& match, const TreeSearch& search);
    // Calls `visit` for every control of the tree that passes `flags`, in the search's order.
    void ForEachControl(const std::function<void(CControlUI&)>& visit, uint32_t flags);

    // Runs OnInitialise, then the initialisation delegates (when the window attaches the tree).
    void Initialise();
    virtual void OnInitialise() {}

    // Event delegates run first; one that returns false vetoes HandleEvent.
    virtual void DispatchEvent(TEventUI& event);
    virtual void HandleEvent(TEventUI& event);

    // What the control asks of its layout; 0 on the layout's axis means "stretch".
    virtual Size PreferredSize(const Size& available);

    // Paints the control where it meets `update`: background colour, background image, state
    // image, text, frame, focus cue; all inside the rounded clip when "borderround" is set.
    virtual void Paint(Painter& painter, const Rect& update);
    virtual void PaintBackgroundColour(Painter& painter);
    virtual void PaintBackgroundImage(Painter& painter);
    virtual void PaintStateImage(Painter& painter);
    virtual void PaintLabelText(Painter& painter);
    virtual void PaintFrame(Painter& painter);
    // The focus cue, on a focused tab stop once the window shows keyboard cues.
    void PaintFocusCue(Painter& painter);
    // Draws the image `descriptor` (lengths at 96 DPI, rectangles in the 1x image) with the
    // control's `modifier` over it: a "dest" and "source" in device pixels that replace the
    // descriptor's. False when the image cannot be loaded (the caller then clears the attribute).
    bool DrawImage(Painter& painter, const std::wstring& descriptor,
                   const std::wstring& modifier = {});

    // Invalidates the control's rectangle as far as its ancestors show it.
    void Repaint();
    // Marks the control for layout, invalidates it and tells the manager.
    void RequestLayout();
    void RequestParentLayout();
    bool IsUpdateNeeded() const { return update_needed_; }

    // Delegates: run before the control's own handling.
    std::vector<std::function<bool(TEventUI&)>> event_delegates;
    std::vector<std::function<bool(TNotificationUI&)>> notify_delegates;
    std::vector<std::function<void(CControlUI*)>> init_delegates;

    // A layout length (given at 96 DPI) in device pixels at the DPI of the control's window; as
    // it is while the control belongs to no window.
    int Scaled(int length) const;
    Rect Scaled(const Rect& rect) const;
    Size Scaled(const Size& size) const;

protected:
    // The part of the item rectangle being painted (valid during Paint).
    Rect paint_rect_;
    bool update_needed_ = true;

    ControlHost* manager_ = nullptr;
    CControlUI* parent_ = nullptr;
    std::wstring name_;
    std::wstring text_;
    std::wstring tooltip_;
    std::wstring user_data_;
    std::wstring virtual_window_;
    Rect item_rect_;
    Rect padding_;
    int fixed_width_ = 0;
    int fixed_height_ = 0;
    int min_width_ = 0;
    int min_height_ = 0;
    int max_width_ = kDefaultMaxSize;
    int max_height_ = kDefaultMaxSize;
    bool float_ = false;
    Point fixed_xy_;
    Rect relative_pos_;
    bool visible_ = true;
    bool internal_visible_ = true;
    bool enabled_ = true;
    bool mouse_enabled_ = true;
    bool keyboard_enabled_ = true;
    bool focused_ = false;
    bool context_menu_ = false;
    bool want_tab_ = false;
    wchar_t shortcut_ = 0;
    uint32_t bk_colour_ = 0;
    uint32_t bk_colour2_ = 0;
    uint32_t bk_colour3_ = 0;
    uint32_t border_colour_ = 0;
    uint32_t focus_border_colour_ = 0;
    bool colour_hsl_ = false;
    int border_size_ = 0;
    Rect border_sides_;
    int border_style_ = 0;
    Size border_round_;
    std::wstring bk_image_;
    int tooltip_width_ = 300;
};

}  // namespace ui
