/*
 * Holds the attribute tables of the three layouts and the page bookkeeping of the tab layout.
 * CTabLayoutUI keeps current_ as the index of the page shown, or -1. Every add, remove and
 * ShowPage keeps current_ on the same page as indexes shift. Place positions floating children and
 * the current page only. ShowPage switches visibility, re-places the layout, asks the parent for
 * layout, moves focus and notifies the host.
 */
#include "ui/controls/layouts.h"

#include <algorithm>
#include <climits>

#include "ui/controls/attribute_table.h"
#include "ui/controls/control_host.h"
#include "ui/controls/value_grammar.h"

namespace ui {

void CVerticalLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    static const AttributeSetter<CVerticalLayoutUI> kAttributes[] = {
        {L"sepheight", StoreParsed<&CVerticalLayoutUI::separator_, ParseInteger>},
        {L"sepimm", StoreParsed<&CVerticalLayoutUI::separator_immediate_, ParseBool>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CContainerUI::ApplyAttribute(name, value);
}

void CHorizontalLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    static const AttributeSetter<CHorizontalLayoutUI> kAttributes[] = {
        {L"sepwidth", StoreParsed<&CHorizontalLayoutUI::separator_, ParseInteger>},
        {L"sepimm", StoreParsed<&CHorizontalLayoutUI::separator_immediate_, ParseBool>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CContainerUI::ApplyAttribute(name, value);
}

void CTabLayoutUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    // "selectedid" goes through ShowPage, so with a host it also moves focus and sends
    // "tabselect".
    static const AttributeSetter<CTabLayoutUI> kAttributes[] = {
        {L"selectedid", CallParsed<&CTabLayoutUI::ShowPage, ParseInteger>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CContainerUI::ApplyAttribute(name, value);
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index))
        return false;
    // The first page added while visible becomes current; any other page is hidden. Inserting at
    // or before the current index moves current_ up, e.g. current 2 and an insert at 1 give 3.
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
    // Removing the current page makes the first remaining page current and visible; removing a
    // page before it shifts current_ down by one.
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
    // current_ is reset before the base clears the children.
    current_ = -1;
    CContainerUI::RemoveAll();
}

void CTabLayoutUI::Place(const Rect& rect) {
    CControlUI::Place(rect);
    const Rect inner = InnerRect();
    for (int i = 0; i < Count(); ++i) {
        CControlUI* page = items_[i].get();
        if (!page->IsVisible())
            continue;
        if (page->IsFloat()) {
            PlaceFloating(page);
            continue;
        }
        if (i != current_)
            continue;
        const Rect pad = page->Padding();
        // Sums saturate to the int range so that large paddings or coordinates cannot wrap.
        auto shifted = [](int value, long long by) {
            return static_cast<int>(
                std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value + by)));
        };
        Rect area{shifted(inner.left, pad.left), shifted(inner.top, pad.top),
                  shifted(inner.right, -static_cast<long long>(pad.right)),
                  shifted(inner.bottom, -static_cast<long long>(pad.bottom))};
        Size available{std::max(0, shifted(area.right, -static_cast<long long>(area.left))),
                       std::max(0, shifted(area.bottom, -static_cast<long long>(area.top)))};
        Size size = page->PreferredSize(available);
        // A zero preferred size means fill the available size on that axis. The min and max limits
        // then apply, and the minimum wins when they conflict.
        if (size.cx == 0)
            size.cx = std::max(0, available.cx);
        if (size.cy == 0)
            size.cy = std::max(0, available.cy);
        size.cx = std::max(page->MinWidth(), std::min(size.cx, page->MaxWidth()));
        size.cy = std::max(page->MinHeight(), std::min(size.cy, page->MaxHeight()));
        // The page is anchored at the top-left of the padded area, not centred.
        page->Place(
            Rect{area.left, area.top, shifted(area.left, size.cx), shifted(area.top, size.cy)});
    }
}

bool CTabLayoutUI::ShowPage(int index) {
    if (index < 0 || index >= Count())
        return false;
    // Already current: returns true with no re-layout and no notification.
    if (index == current_)
        return true;
    const int old = current_;
    current_ = index;
    // All other pages are hidden before the new page is shown.
    for (int i = 0; i < Count(); ++i) {
        if (i != index)
            ItemAt(i)->ChangeVisible(false);
    }
    CControlUI* page = ItemAt(index);
    page->ChangeVisible(true);
    page->TakeFocus();
    // The layout is re-placed with its current rectangle, and the parent is asked to re-layout,
    // since the new page's preferred size may differ.
    Place(item_rect_);
    RequestParentLayout();
    if (manager_) {
        manager_->MoveFocus(true);
        // The notification carries the new index and the old one, which is -1 when no page was
        // shown.
        manager_->SendNotification(this, L"tabselect", static_cast<uintptr_t>(index), old);
    }
    return true;
}

}  // namespace ui
