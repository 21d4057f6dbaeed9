#pragma once

// Controls that hold other controls: the container interface the builder adds children through,
// and the common container with its own attributes. A container owns its children.

#include <memory>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

class IContainerUI {
public:
    virtual ~IContainerUI() = default;
    virtual CControlUI* ItemAt(int index) const = 0;
    // Position of `control` among the children, or -1.
    virtual int IndexOf(CControlUI* control) const = 0;
    virtual bool MoveItemTo(CControlUI* control, int index) = 0;
    virtual int Count() const = 0;
    // Takes ownership of `control` when it returns true; on false the caller keeps it. A control
    // already in a tree is refused.
    virtual bool Add(CControlUI* control) = 0;
    virtual bool AddAt(CControlUI* control, int index) = 0;
    // Adds `control` last and returns it; null when it is refused (it is then destroyed).
    CControlUI* Add(std::unique_ptr<CControlUI> control);
    // Removes and destroys a child.
    virtual bool Remove(CControlUI* control) = 0;
    virtual bool RemoveAt(int index) = 0;
    virtual void RemoveAll() = 0;
};

// The container interface of `control`, or null when it holds no children.
IContainerUI* AsContainer(CControlUI* control);

class CContainerUI : public CControlUI, public IContainerUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    std::wstring ClassName() const override { return L"ContainerUI"; }
    void AttachManager(ControlHost* manager, CControlUI* parent, bool initialise) override;
    void SetInternalVisible(bool visible) override;
    void ChangeVisible(bool visible) override;
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    CControlUI* FindControl(const ControlMatch& match, const TreeSearch& search) override;
    // Places every child over the inner area (the layouts override this).
    void Place(const Rect& rect) override;
    // Paints the container, then its children clipped to the inner area.
    void Paint(Painter& painter, const Rect& update) override;

    CControlUI* ItemAt(int index) const override;
    int IndexOf(CControlUI* control) const override;
    bool MoveItemTo(CControlUI* control, int index) override;
    int Count() const override { return static_cast<int>(items_.size()); }
    using IContainerUI::Add;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    // In device pixels, like the control's own lengths (CControlUI::Scaled).
    Rect Inset() const { return Scaled(inset_); }
    void SetInset(const Rect& inset) { inset_ = inset; }
    int ChildPadding() const { return Scaled(child_padding_); }
    void SetChildPadding(int padding) { child_padding_ = padding; }
    bool ChildrenTakeMouse() const { return mouse_child_; }
    bool HasVerticalScrollBar() const { return vertical_scroll_bar_; }
    bool HasHorizontalScrollBar() const { return horizontal_scroll_bar_; }
    const std::wstring& VerticalScrollBarStyle() const { return vertical_scroll_bar_style_; }
    const std::wstring& HorizontalScrollBarStyle() const { return horizontal_scroll_bar_style_; }

    // The item rectangle minus the inset.
    Rect InnerRect() const;

protected:
    // Places a floating child by its "pos" relative to this container.
    void PlaceFloating(CControlUI* child);

    std::vector<std::unique_ptr<CControlUI>> items_;
    Rect inset_;
    int child_padding_ = 0;
    bool mouse_child_ = true;
    bool vertical_scroll_bar_ = false;
    bool horizontal_scroll_bar_ = false;
    std::wstring vertical_scroll_bar_style_;
    std::wstring horizontal_scroll_bar_style_;
};

}  // namespace ui
