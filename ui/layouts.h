#pragma once

// The layout containers of the skins: children stacked top to bottom, left to right, or shown one
// page at a time.

#include "ui/container.h"

namespace ui {

class CVerticalLayoutUI : public CContainerUI {
public:
    std::wstring ClassName() const override { return L"VerticalLayoutUI"; }
    void* InterfaceFor(const std::wstring& name) override;
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;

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
    void* InterfaceFor(const std::wstring& name) override;
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;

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
    void* InterfaceFor(const std::wstring& name) override;
    void ApplyAttribute(const std::wstring& name, const std::wstring& value) override;

    // The first visible page added becomes current; pages added later are hidden.
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    // Index of the page shown; -1 when there is none.
    int CurrentPage() const { return current_; }
    // Shows page `index` and hides the others; false for an index outside the pages.
    bool ShowPage(int index);

private:
    int current_ = -1;
};

}  // namespace ui
