/*
 * Implements the manager's layout settings: default attribute lists, which are looked up through
 * the parent-manager chain, plus the initial size, the DPI and the opacity. It also supplies
 * NativeWindow's font height, which always falls back to FallbackFontHeight.
 */
#include "ui/window/window_manager.h"

#include "ui/controls/control.h"
#include "ui/window/messages.h"
#include "ui/window/native_window.h"

namespace ui {
CWindowManagerUI::CWindowManagerUI() = default;

void CWindowManagerUI::RegisterDefaultAttributes(const std::wstring& tag,
                                                 const std::wstring& list) {
    // std::map::emplace leaves an existing key untouched, so the first list registered for a tag
    // stays.
    default_attributes_.emplace(tag, list);
}

const std::wstring* CWindowManagerUI::DefaultAttributesFor(const std::wstring& tag) const {
    // Checks this manager first and then each parent in turn; the nearest manager with a list for
    // the tag wins.
    for (const CWindowManagerUI* manager = this; manager; manager = manager->parent_) {
        auto found = manager->default_attributes_.find(tag);
        if (found != manager->default_attributes_.end())
            return &found->second;
    }
    return nullptr;
}

void CWindowManagerUI::SetInitSize(int cx, int cy) {
    init_size_ = Size{cx, cy};
    const Size size = InitSize();
    // Only a bound window with no control tree is resized, and it gets the DPI-scaled size from
    // InitSize.
    if (!root_ && window_)
        window_->Resize(size.cx, size.cy);
}

void CWindowManagerUI::SetDpi(int dpi) {
    // A non-positive DPI falls back to the layout DPI.
    if (dpi <= 0)
        dpi = kLayoutDpi;
    // An unchanged DPI returns early, so no relayout or repaint is queued.
    if (dpi == dpi_)
        return;
    dpi_ = dpi;
    fonts_.SetDpi(dpi);
    images_.SetDpi(dpi);
    if (root_)
        root_->RequestLayout();
    update_needed_ = true;
    if (window_)
        window_->Invalidate(window_->ClientRect());
}

void CWindowManagerUI::SetOpacity(int opacity) {
    // Clamped to 0..255; for example, 300 becomes 255 and -5 becomes 0.
    opacity_ = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
}

}  // namespace ui

namespace ui {

int NativeWindow::FontHeight(const FontInfo& font) const {
    return FallbackFontHeight(font);
}

}  // namespace ui
