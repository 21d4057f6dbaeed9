// The arithmetic of the vertical and horizontal layouts.
//
// Both make two passes over the visible, non-floating children. The first sums what is fixed:
// the sizes that are set (clamped to the child's limits), every child's paddings on the axis and
// the child paddings between them; what is left is shared by the stretchable children (size 0 on
// the axis). The second pass places the children in order. The last stretchable child takes the
// remaining space minus everything still counted as fixed, and since that count keeps every
// child's paddings and the child paddings, the last stretchable child comes out smaller than the
// share whenever paddings are present. The padding after a child lies inside its rectangle.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ui/controls/layouts.h"

namespace ui {
namespace {

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// One axis of a stacking layout, so the vertical and horizontal layouts share the passes.
struct Axis {
    bool vertical;

    int Along(const Size& size) const { return vertical ? size.cy : size.cx; }
    int Across(const Size& size) const { return vertical ? size.cx : size.cy; }
    Size MakeSize(int along, int across) const {
        return vertical ? Size{across, along} : Size{along, across};
    }
    int PadBefore(const Rect& pad) const { return vertical ? pad.top : pad.left; }
    int PadAfter(const Rect& pad) const { return vertical ? pad.bottom : pad.right; }
    int PadAcrossBefore(const Rect& pad) const { return vertical ? pad.left : pad.top; }
    int PadAcrossAfter(const Rect& pad) const { return vertical ? pad.right : pad.bottom; }
    int MinAlong(const CControlUI* c) const { return vertical ? c->MinHeight() : c->MinWidth(); }
    int MaxAlong(const CControlUI* c) const { return vertical ? c->MaxHeight() : c->MaxWidth(); }
    int MinAcross(const CControlUI* c) const { return vertical ? c->MinWidth() : c->MinHeight(); }
    int MaxAcross(const CControlUI* c) const { return vertical ? c->MaxWidth() : c->MaxHeight(); }
    int FixedAcross(const CControlUI* c) const {
        return vertical ? c->FixedWidth() : c->FixedHeight();
    }
};

// Lays out `items` along `axis` inside `inner`.
void StackChildren(const Axis& axis, const Rect& inner, int child_padding,
                   const std::vector<std::unique_ptr<CControlUI>>& items,
                   void (*place_floating)(CControlUI*, void*), void* context) {
    const Size available{inner.Width(), inner.Height()};
    const int along_available = axis.Along(available);
    const int across_available = axis.Across(available);

    int stretchable = 0;
    int counted = 0;
    long long fixed = 0;
    for (const std::unique_ptr<CControlUI>& owned : items) {
        CControlUI* item = owned.get();
        if (!item->IsVisible() || item->IsFloat())
            continue;
        int size = axis.Along(item->PreferredSize(available));
        if (size == 0) {
            ++stretchable;
        } else {
            fixed += Clamp(size, axis.MinAlong(item), axis.MaxAlong(item));
        }
        const Rect pad = item->Padding();
        fixed += static_cast<long long>(axis.PadBefore(pad)) + axis.PadAfter(pad);
        ++counted;
    }
    fixed += static_cast<long long>(counted - 1) * child_padding;
    int share = 0;
    if (stretchable > 0)
        share = Narrow(std::max<long long>(0, (along_available - fixed) / stretchable));

    long long position = axis.vertical ? inner.top : inner.left;
    long long remaining = along_available;
    long long fixed_left = fixed;
    int stretched = 0;
    for (const std::unique_ptr<CControlUI>& owned : items) {
        CControlUI* item = owned.get();
        if (!item->IsVisible())
            continue;
        if (item->IsFloat()) {
            place_floating(item, context);
            continue;
        }
        const Rect pad = item->Padding();
        remaining -= axis.PadBefore(pad);
        Size preferred = item->PreferredSize(axis.MakeSize(Narrow(remaining), across_available));
        int along = axis.Along(preferred);
        if (along == 0) {
            ++stretched;
            along = share;
            if (stretched == stretchable)
                along = Narrow(std::max<long long>(0, remaining - axis.PadAfter(pad) - fixed_left));
            along = Clamp(along, axis.MinAlong(item), axis.MaxAlong(item));
        } else {
            along = Clamp(along, axis.MinAlong(item), axis.MaxAlong(item));
            fixed_left -= along;
        }
        int across = axis.FixedAcross(item);
        if (across == 0) {
            across = Narrow(static_cast<long long>(across_available) - axis.PadAcrossBefore(pad) -
                            axis.PadAcrossAfter(pad));
        }
        across = Clamp(std::max(across, 0), axis.MinAcross(item), axis.MaxAcross(item));

        const long long before = axis.PadBefore(pad);
        const long long after = axis.PadAfter(pad);
        const int start = Narrow(position + before);
        const int end = Narrow(position + before + along + after);
        const long long side = axis.vertical ? static_cast<long long>(inner.left) + pad.left
                                             : static_cast<long long>(inner.top) + pad.top;
        Rect rect;
        if (axis.vertical) {
            rect = Rect{Narrow(side), start, Narrow(side + across), end};
        } else {
            rect = Rect{start, Narrow(side), end, Narrow(side + across)};
        }
        item->Place(rect);
        position += along + static_cast<long long>(child_padding) + before + after;
        remaining -= along + static_cast<long long>(child_padding) + after;
    }
}

}  // namespace

void CVerticalLayoutUI::Place(const Rect& rect) {
    CControlUI::Place(rect);
    StackChildren(
        Axis{true}, InnerRect(), ChildPadding(), items_,
        [](CControlUI* child, void* self) {
            static_cast<CVerticalLayoutUI*>(self)->PlaceFloating(child);
        },
        this);
}

void CHorizontalLayoutUI::Place(const Rect& rect) {
    CControlUI::Place(rect);
    StackChildren(
        Axis{false}, InnerRect(), ChildPadding(), items_,
        [](CControlUI* child, void* self) {
            static_cast<CHorizontalLayoutUI*>(self)->PlaceFloating(child);
        },
        this);
}

}  // namespace ui
