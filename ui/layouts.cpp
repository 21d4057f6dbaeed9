/*
 * Parses the separator attributes of the vertical and horizontal layouts and keeps the tab
 * layout's page index in step with its children. current_ is -1 or the index of the page shown.
 * AddAt, RemoveAt and RemoveAll adjust it after the base container has changed the list, and
 * ShowPage moves it and updates every page's visibility.
 */
#include "ui/layouts.h"

#include "ui/value_grammar.h"

namespace ui {

void* CVerticalLayoutUI::InterfaceFor(const std::wstring& name) {
    if (name == L"VerticalLayout")
        return this;
    return CContainerUI::InterfaceFor(name);
}

void CVerticalLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"sepheight") {
        separator_ = ParseInteger(value);
    } else if (name == L"sepimm") {
        separator_immediate_ = ParseBool(value);
    } else {
        CContainerUI::ApplyAttribute(name, value);
    }
}

void* CHorizontalLayoutUI::InterfaceFor(const std::wstring& name) {
    if (name == L"HorizontalLayout")
        return this;
    return CContainerUI::InterfaceFor(name);
}

void CHorizontalLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"sepwidth") {
        separator_ = ParseInteger(value);
    } else if (name == L"sepimm") {
        separator_immediate_ = ParseBool(value);
    } else {
        CContainerUI::ApplyAttribute(name, value);
    }
}

void* CTabLayoutUI::InterfaceFor(const std::wstring& name) {
    if (name == L"TabLayout")
        return this;
    return CContainerUI::InterfaceFor(name);
}

void CTabLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"selectedid") {
        // Goes through ShowPage, so an index outside the pages present is ignored.
        ShowPage(ParseInteger(value));
    } else {
        CContainerUI::ApplyAttribute(name, value);
    }
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index))
        return false;
    // Runs only after the base insert succeeded. The first visible page added while none is
    // current becomes current and stays visible. Any other page is hidden. For example, with
    // current_ 2, inserting at index 1 pushes the shown page to 3, so current_ becomes 3.
    if (current_ == -1 && control->IsOwnVisible()) {
        current_ = index;
    } else {
        if (current_ >= index)
            ++current_;
        control->ChangeVisible(false);
    }
    return true;
}

bool CTabLayoutUI::RemoveAt(int index) {
    if (!CContainerUI::RemoveAt(index))
        return false;
    // Removing the current page falls back to page 0 and shows it, or to -1 when no pages remain.
    // Removing an earlier page shifts current_ down, e.g. from 3 to 2.
    if (index == current_) {
        current_ = -1;
        if (Count() > 0) {
            current_ = 0;
            ItemAt(0)->ChangeVisible(true);
        }
    } else if (index < current_) {
        --current_;
    }
    return true;
}

void CTabLayoutUI::RemoveAll() {
    current_ = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::ShowPage(int index) {
    if (index < 0 || index >= Count())
        return false;
    // Reselecting the current page returns true without touching visibility.
    if (index == current_)
        return true;
    current_ = index;
    for (int i = 0; i < Count(); ++i)
        ItemAt(i)->ChangeVisible(i == index);
    return true;
}

}  // namespace ui
