#pragma once

// The per-window engine of the skinned UI. It keeps what a layout gives a window (settings, the
// font and image tables, default attribute lists) and the control tree with its name index; it
// turns the window's messages into control events, keeps focus, hover, capture and timers, paints
// the tree, and carries notifications from the controls to the window's listeners.
//
// The manager is single-threaded: every call comes from the thread that owns the window. Other
// threads reach it only by posting a message to the window (NativeWindow::PostToSelf).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/control_event.h"
#include "ui/controls/control_host.h"
#include "ui/paint/dpi_scale.h"
#include "ui/paint/font_table.h"
#include "ui/paint/geometry.h"
#include "ui/paint/image_table.h"
#include "ui/window/notify.h"

namespace ui {

class CControlUI;
class COptionUI;
class NativeWindow;
class Painter;

// A message as the message loop sees it, before dispatch.
struct NativeMessage {
    const void* window = nullptr;  // the native window it is addressed to
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

// First native timer identifier the manager hands out is kFirstTimerId + 1.
constexpr uint32_t kFirstTimerId = 0x1000;

class CWindowManagerUI : public ControlHost {
public:
    CWindowManagerUI();
    ~CWindowManagerUI() override;
    CWindowManagerUI(const CWindowManagerUI&) = delete;
    CWindowManagerUI& operator=(const CWindowManagerUI&) = delete;

    // The native window this manager serves (null: none yet); joins the process-wide list.
    void BindWindow(NativeWindow* window);
    NativeWindow* Window() const { return window_; }
    // Takes `root` and attaches the whole tree to this window, indexing its named controls; false
    // for a null root. An earlier root is queued for deletion (deleted when the manager's private
    // message arrives). Clears focus, hot, click and capture controls.
    bool AttachRoot(std::unique_ptr<CControlUI> root);
    CControlUI* Root() const override { return root_.get(); }
    // Forgets every control of the tree under `root` (the native window is gone); the tree stays
    // with its owner.
    void ForgetTree(CControlUI* root);

    // Controls.
    // Exact, case-sensitive lookup; of two controls with one name the one indexed last wins.
    CControlUI* FindControlByName(const std::wstring& name) const;
    // The topmost visible, hit-testable control containing `point`, or null.
    CControlUI* FindControlAt(const Point& point) const;
    // Clears every reference the manager holds to `control` (it leaves the tree).
    void ForgetControl(CControlUI* control) override;
    // Indexes the named controls of the tree under `root` (a tree joining the window).
    void IndexTree(CControlUI* root) override;
    // Keeps `control` until the manager's private message arrives, then destroys it.
    void DeleteLater(std::unique_ptr<CControlUI> control);

    // Focus, hover, capture.
    CControlUI* FocusControl() const override { return focus_; }
    void SetFocusControl(CControlUI* control) override;
    // Focus to the next (or previous) tab stop in tree order.
    void MoveFocus(bool forward) override;
    CControlUI* HotControl() const { return hot_; }
    CControlUI* ClickControl() const { return click_; }
    CControlUI* KeyControl() const { return key_; }
    CControlUI* CaptureControl() const { return capture_; }
    // The control that gets every mouse move until the button is released (null: none).
    void SetCaptureControl(CControlUI* control) override;
    const Point& MousePosition() const override { return mouse_; }
    // Whether the focused control shows its focus cue: off until the keyboard is used (Tab,
    // arrows, Return, Space, Alt) or the window is told to show focus (WM_UPDATEUISTATE), as
    // Windows hides focus rectangles until the keyboard is used; mouse use never turns it on.
    bool ShowsKeyboardCues() const override { return keyboard_cues_; }
    void ShowKeyboardCues(bool show);
    void SetCursor(CursorShape shape) override;

    // Layout and painting.
    // Marks the tree for a layout pass at the next paint.
    void NeedUpdate() override { update_needed_ = true; }
    bool IsUpdateNeeded() const { return update_needed_; }
    void Invalidate(const Rect& rect) override;
    // Paints the tree, then the post-paint controls, into `painter`, limited to `update` (the
    // paint message lays the tree out first).
    void Paint(Painter& painter, const Rect& update);
    // Controls painted after the tree.
    void AddPostPaint(CControlUI* control);
    void RemovePostPaint(CControlUI* control);
    // Height of a line of `font` (from the window's text metrics).
    int FontHeight(const FontInfo& font) const;
    int FontHeight(int index) const override { return FontHeight(fonts_.At(index)); }

    // Notifications.
    using ControlHost::SendNotification;
    void SendNotification(TNotificationUI& notification, bool async) override;
    bool AddListener(INotifyUI* listener);
    bool RemoveListener(INotifyUI* listener);
    bool AddPreFilter(IMessageFilterUI* filter);
    bool RemovePreFilter(IMessageFilterUI* filter);
    bool AddMessageFilter(IMessageFilterUI* filter);
    bool RemoveMessageFilter(IMessageFilterUI* filter);

    // Timers kept per control and key; native identifiers come from the manager.
    bool StartTimer(CControlUI* control, uint32_t key, uint32_t interval_ms);
    bool StopTimer(CControlUI* control, uint32_t key);
    void StopTimers(CControlUI* control);

    // Option groups.
    bool JoinOptionGroup(const std::wstring& group, COptionUI* option) override;
    // The options of `group`, or null when there is none.
    const std::vector<COptionUI*>* OptionGroup(const std::wstring& group) const override;
    void LeaveOptionGroup(const std::wstring& group, COptionUI* option) override;

    // Window messages. Returns whether the manager handled `message`; `*result` is its result.
    bool HandleWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
    // Sees a message before dispatch; true when it was consumed.
    bool PreTranslate(const NativeMessage& message);
    // Finds the manager of the message's window (or of its nearest ancestor that has one) and
    // lets it pre-translate the message.
    static bool TranslateForAll(const NativeMessage& message);

    // The manager of the window this one belongs to, for default attribute lists.
    void SetParentManager(CWindowManagerUI* parent) { parent_ = parent; }
    CWindowManagerUI* ParentManager() const { return parent_; }

    // The window's fonts and images, kept at the window's DPI.
    FontTable& Fonts() { return fonts_; }
    const FontTable& Fonts() const override { return fonts_; }
    ImageTable& Images() override { return images_; }
    const ImageTable& Images() const { return images_; }

    // Attribute lists applied to every control of a tag before its own attributes. The first list
    // registered for a tag is kept.
    void RegisterDefaultAttributes(const std::wstring& tag, const std::wstring& list);
    // This window's list for `tag`, else that of the parent manager chain; null when none.
    const std::wstring* DefaultAttributesFor(const std::wstring& tag) const;

    // The window's DPI. Everything the layout gives in lengths (window settings, fonts, the
    // controls' sizes, paddings and borders) is kept as the layout gives it, at 96 DPI, and shown
    // scaled to this DPI; images are taken in the variant for it. Changing it keeps the tree with
    // its state and lays it out again at the next paint.
    void SetDpi(int dpi);
    int Dpi() const override { return dpi_; }

    // Window settings from the layout's "Window" element; the getters give device pixels.
    // Initial size; resizes the window at once while no control tree is attached.
    void SetInitSize(int cx, int cy);
    Size InitSize() const { return ScaleSize(init_size_, dpi_); }
    void SetSizeBox(const Rect& box) { size_box_ = box; }
    Rect SizeBox() const { return ScaleRect(size_box_, dpi_); }
    void SetCaptionRect(const Rect& caption) { caption_ = caption; }
    Rect CaptionRect() const { return ScaleRect(caption_, dpi_); }
    void SetRoundCorner(int cx, int cy) { round_corner_ = Size{cx, cy}; }
    Size RoundCorner() const { return ScaleSize(round_corner_, dpi_); }
    void SetMinInfo(int cx, int cy) { min_info_ = Size{cx, cy}; }
    Size MinInfo() const { return ScaleSize(min_info_, dpi_); }
    void SetMaxInfo(int cx, int cy) { max_info_ = Size{cx, cy}; }
    Size MaxInfo() const { return ScaleSize(max_info_, dpi_); }
    void SetShowUpdateRect(bool show) { show_update_rect_ = show; }
    bool ShowsUpdateRect() const { return show_update_rect_; }
    // Whole-window opacity, 0..255.
    void SetOpacity(int opacity);
    int Opacity() const { return opacity_; }
    void SetBackgroundTransparent(bool transparent) { background_transparent_ = transparent; }
    bool IsBackgroundTransparent() const { return background_transparent_; }

    void SetDefaultDisabledColour(uint32_t colour) { default_disabled_colour_ = colour; }
    uint32_t DefaultDisabledColour() const override { return default_disabled_colour_; }
    void SetDefaultFontColour(uint32_t colour) { default_font_colour_ = colour; }
    uint32_t DefaultFontColour() const override { return default_font_colour_; }
    void SetDefaultLinkFontColour(uint32_t colour) { default_link_font_colour_ = colour; }
    uint32_t DefaultLinkFontColour() const { return default_link_font_colour_; }
    void SetDefaultLinkHoverFontColour(uint32_t colour) { default_link_hover_colour_ = colour; }
    uint32_t DefaultLinkHoverFontColour() const { return default_link_hover_colour_; }
    void SetDefaultSelectedBkColour(uint32_t colour) { default_selected_bk_colour_ = colour; }
    uint32_t DefaultSelectedBkColour() const { return default_selected_bk_colour_; }

private:
    struct TimerEntry {
        CControlUI* control;
        uint32_t key;
        const NativeWindow* window;
        uint32_t native_id;
        bool stopped;
    };

    // To the sender's delegates, then to every listener still registered.
    void DeliverNotification(TNotificationUI& notification);
    void DeliverQueuedNotifications();
    void DeleteQueuedControls();
    bool HandlePaint();
    void HandleMouseMove(const Point& point, uintptr_t wparam, intptr_t lparam);
    void HandleButtonDown(uint32_t message, const Point& point, uintptr_t wparam, intptr_t lparam);
    void HandleButtonUp(uint32_t message, const Point& point, uintptr_t wparam, intptr_t lparam);
    // HandleWindowMessage's groups of messages; each returns whether it handled the message.
    bool HandlePaintOrSizeMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    bool HandleMouseMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
    bool HandleKeyMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    // Turns the keyboard cues on for the keys that move or press focus.
    void NoteKeyboardUse(const NativeMessage& message);
    bool HandleTimerMessage(uintptr_t native_id);
    bool HandleOtherMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
    void HandleMouseHover(uintptr_t wparam, intptr_t lparam);
    void HandleMouseLeave();
    void HandleMouseWheel(uintptr_t wparam, intptr_t lparam);
    bool HandleSetCursor(uintptr_t wparam, intptr_t lparam, intptr_t* result);
    void HandleContextMenu(uintptr_t wparam, intptr_t lparam);
    void HandleClose();
    void ReleaseMouseCapture();
    TEventUI MakeEvent(EventKind kind, CControlUI* sender, uintptr_t wparam = 0,
                       intptr_t lparam = 0) const;
    void Dispatch(CControlUI* control, EventKind kind, uintptr_t wparam = 0, intptr_t lparam = 0);
    // `control` when it belongs to this manager, else null.
    CControlUI* Owned(CControlUI* control) const;
    uint32_t ModifierKeys() const;

    NativeWindow* window_ = nullptr;
    std::unique_ptr<CControlUI> root_;
    CWindowManagerUI* parent_ = nullptr;

    CControlUI* focus_ = nullptr;
    CControlUI* hot_ = nullptr;
    CControlUI* click_ = nullptr;
    CControlUI* key_ = nullptr;
    CControlUI* capture_ = nullptr;
    Point mouse_{-1, -1};
    bool first_layout_ = false;
    bool update_needed_ = false;
    bool focus_needed_ = false;
    bool focus_forward_ = true;
    bool mouse_tracking_ = false;  // a mouse-leave message is expected
    bool hover_armed_ = false;     // a mouse-hover message is expected
    bool mouse_captured_ = false;
    bool keyboard_cues_ = false;

    std::map<std::wstring, CControlUI*> names_;
    std::vector<TimerEntry> timers_;
    uint32_t last_timer_id_ = kFirstTimerId;
    std::vector<INotifyUI*> listeners_;
    std::vector<IMessageFilterUI*> pre_filters_;
    std::vector<IMessageFilterUI*> message_filters_;
    std::vector<CControlUI*> post_paint_;
    std::vector<std::unique_ptr<CControlUI>> delayed_deletes_;
    std::vector<TNotificationUI> async_notifications_;
    std::map<std::wstring, std::vector<COptionUI*>> option_groups_;

    int dpi_ = kLayoutDpi;
    FontTable fonts_;
    ImageTable images_;
    std::map<std::wstring, std::wstring> default_attributes_;

    Size init_size_;
    Rect size_box_;
    Rect caption_;
    Size round_corner_;
    Size min_info_;
    Size max_info_;
    bool show_update_rect_ = false;
    int opacity_ = 255;
    bool background_transparent_ = false;
    uint32_t default_disabled_colour_ = 0xFFA7A6AA;
    uint32_t default_font_colour_ = 0xFF000000;
    uint32_t default_link_font_colour_ = 0xFF0000FF;
    uint32_t default_link_hover_colour_ = 0xFFD3215F;
    uint32_t default_selected_bk_colour_ = 0xFFBAE4FF;
};

}  // namespace ui
