#pragma once

// The per-window engine of the skinned UI. This part keeps what a layout gives a window: its
// settings (size, caption band, track sizes, round corners, default colours), its fonts, images
// and default attribute lists, and the control tree.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/geometry.h"
#include "ui/image_decoder.h"

namespace ui {

class CControlUI;
class NativeWindow;

// A registered font, as a specification; the painter makes the native font from it.
struct FontInfo {
    std::wstring face;  // empty: the system's default GUI font
    int size = 0;       // character height in pixels; 0: that of the default GUI font
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// Longest face name a font keeps (the 32-character face field with its terminator).
constexpr size_t kMaxFaceName = 31;

class CWindowManagerUI {
public:
    CWindowManagerUI();
    ~CWindowManagerUI();
    CWindowManagerUI(const CWindowManagerUI&) = delete;
    CWindowManagerUI& operator=(const CWindowManagerUI&) = delete;

    // The native window this manager serves (null: none yet).
    void BindWindow(NativeWindow* window) { window_ = window; }
    NativeWindow* Window() const { return window_; }
    // Takes ownership of `root` (deleting an earlier root) and attaches the tree to this window.
    void AttachRoot(CControlUI* root);
    CControlUI* Root() const { return root_.get(); }

    // The manager of the window this one belongs to, for default attribute lists.
    void SetParentManager(CWindowManagerUI* parent) { parent_ = parent; }
    CWindowManagerUI* ParentManager() const { return parent_; }

    // Fonts, addressed by their position in the layout.
    const FontInfo* RegisterFont(const std::wstring& face, int size, bool bold, bool underline,
                                 bool italic);
    void SetDefaultFontSpec(const std::wstring& face, int size, bool bold, bool underline,
                            bool italic);
    const FontInfo& DefaultFont() const { return default_font_; }
    // Font `index`; an index outside the list gives the default font.
    const FontInfo& FontAt(int index) const;
    int FontCount() const { return static_cast<int>(fonts_.size()); }

    // Loads, decodes and caches the image `name`; null when it cannot be read or decoded.
    const ImageInfo* RegisterImage(const std::wstring& name, const std::wstring& restype,
                                   uint32_t mask);
    // The cached image, loading it on first use.
    const ImageInfo* ImageFor(const std::wstring& name, const std::wstring& restype, uint32_t mask);
    // The cached image or null, without loading.
    const ImageInfo* CachedImage(const std::wstring& name) const;

    // Attribute lists applied to every control of a tag before its own attributes. The first list
    // registered for a tag is kept.
    void RegisterDefaultAttributes(const std::wstring& tag, const std::wstring& list);
    // This window's list for `tag`, else that of the parent manager chain; null when none.
    const std::wstring* DefaultAttributesFor(const std::wstring& tag) const;

    // Window settings from the layout's "Window" element.
    // Initial size; resizes the window at once while no control tree is attached.
    void SetInitSize(int cx, int cy);
    const Size& InitSize() const { return init_size_; }
    void SetSizeBox(const Rect& box) { size_box_ = box; }
    const Rect& SizeBox() const { return size_box_; }
    void SetCaptionRect(const Rect& caption) { caption_ = caption; }
    const Rect& CaptionRect() const { return caption_; }
    void SetRoundCorner(int cx, int cy) { round_corner_ = Size{cx, cy}; }
    const Size& RoundCorner() const { return round_corner_; }
    void SetMinInfo(int cx, int cy) { min_info_ = Size{cx, cy}; }
    const Size& MinInfo() const { return min_info_; }
    void SetMaxInfo(int cx, int cy) { max_info_ = Size{cx, cy}; }
    const Size& MaxInfo() const { return max_info_; }
    void SetShowUpdateRect(bool show) { show_update_rect_ = show; }
    bool ShowsUpdateRect() const { return show_update_rect_; }
    // Whole-window opacity, 0..255.
    void SetOpacity(int opacity);
    int Opacity() const { return opacity_; }
    void SetBackgroundTransparent(bool transparent) { background_transparent_ = transparent; }
    bool IsBackgroundTransparent() const { return background_transparent_; }

    void SetDefaultDisabledColour(uint32_t colour) { default_disabled_colour_ = colour; }
    uint32_t DefaultDisabledColour() const { return default_disabled_colour_; }
    void SetDefaultFontColour(uint32_t colour) { default_font_colour_ = colour; }
    uint32_t DefaultFontColour() const { return default_font_colour_; }
    void SetDefaultLinkFontColour(uint32_t colour) { default_link_font_colour_ = colour; }
    uint32_t DefaultLinkFontColour() const { return default_link_font_colour_; }
    void SetDefaultLinkHoverFontColour(uint32_t colour) { default_link_hover_colour_ = colour; }
    uint32_t DefaultLinkHoverFontColour() const { return default_link_hover_colour_; }
    void SetDefaultSelectedBkColour(uint32_t colour) { default_selected_bk_colour_ = colour; }
    uint32_t DefaultSelectedBkColour() const { return default_selected_bk_colour_; }

private:
    NativeWindow* window_ = nullptr;
    std::unique_ptr<CControlUI> root_;
    CWindowManagerUI* parent_ = nullptr;

    FontInfo default_font_;
    std::vector<std::unique_ptr<FontInfo>> fonts_;
    std::map<std::wstring, std::unique_ptr<ImageInfo>> images_;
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
