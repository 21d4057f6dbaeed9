#pragma once

// The layout containers of the skins: children stacked top to bottom, left to right, or shown one
// page at a time.

#include "ui/controls/container.h"

namespace ui {

class CVerticalLayoutUI : public CContainerUI {
public:
    std::wstring ClassName() const override { return L"VerticalLayoutUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Stacks the visible children top to bottom; see the layout rules in layouts.cpp.
    void Place(const Rect& rect) override;

    // Height of the drag separator at the bottom (negative: at the top); 0 = none.
    int SeparatorHeight() const { return separator_; }
    bool SeparatorImmediate() const { return separator_immediate_; }

private:
    int separator_ = 0;
    bool separator_immediate_ = false;
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    std::wstring ClassName() const override { return L"HorizontalLayoutUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Lines the visible children up left to right.
    void Place(const Rect& rect) override;

    // Width of the drag separator at the right (negative: at the left); 0 = none.
    int SeparatorWidth() const { return separator_; }
    bool SeparatorImmediate() const { return separator_immediate_; }

private:
    int separator_ = 0;
    bool separator_immediate_ = false;
};

class CTabLayoutUI : public CContainerUI {
public:
    std::wstring ClassName() const override { return L"TabLayoutUI"; }
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;
    // Lays out only the current page, anchored top-left in the inner area.
    void Place(const Rect& rect) override;

    // The first visible page added becomes current; pages added later are hidden.
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    // Index of the page shown; -1 when there is none.
    int CurrentPage() const { return current_; }
    // Shows page `index` and hides the others, moves focus onto the page and sends "tabselect"
    // (new index, old index); false for an index outside the pages. The current page succeeds
    // without doing anything.
    bool ShowPage(int index);

private:
    int current_ = -1;
};

}  // namespace ui
