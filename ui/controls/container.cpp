/*
 * Holds child controls in an ordered list of unique pointers, so the container owns each child and
 * destroys it on removal or along with itself. Layout gives each visible child either the inner
 * rect (the item rect less the inset) or, for a floating child, a rect at its own fixed offset and
 * size. Painting and hit-testing walk the same list with matching clips and bounds. Adding a child
 * links it to the container's manager, and adding or removing a child asks for a new layout.
 */
#include "ui/controls/container.h"

#include <algorithm>
#include <climits>

#include "ui/controls/attribute_table.h"
#include "ui/controls/control_host.h"
#include "ui/controls/value_grammar.h"
#include "ui/paint/painter.h"

namespace ui {

IContainerUI* AsContainer(CControlUI* control) {
    if (!control)
        return nullptr;
    return control->As<IContainerUI>();
}

CControlUI* IContainerUI::Add(std::unique_ptr<CControlUI> control) {
    // Ownership passes only when the raw Add succeeds. On refusal the unique_ptr still owns the
    // control and destroys it at return, and null comes back.
    if (!Add(control.get()))
        return nullptr;
    return control.release();
}

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    RemoveAll();
}

void CContainerUI::AttachManager(ControlHost* manager, CControlUI* parent, bool initialise) {
    // Children are attached before the container itself, each with this container as its parent.
    for (const auto& item : items_)
        item->AttachManager(manager, this, initialise);
    CControlUI::AttachManager(manager, parent, initialise);
}

Rect CContainerUI::InnerRect() const {
    Rect inner = Deflated(item_rect_, Inset());
    // An edge that would cross its opposite edge is raised to meet it, so the size becomes zero
    // instead of negative. Example: if Deflated gives left 8 and right 2, right becomes 8.
    if (inner.right < inner.left)
        inner.right = inner.left;
    if (inner.bottom < inner.top)
        inner.bottom = inner.top;
    return inner;
}

void CContainerUI::PlaceFloating(CControlUI* child) {
    const Point xy = child->FixedXY();
    // Floating children are placed from the item rect's corner, not the inner rect's, using their
    // own fixed position and size.
    Rect rect{Shifted(item_rect_.left, xy.x), Shifted(item_rect_.top, xy.y), 0, 0};
    rect.right = Shifted(rect.left, child->FixedWidth());
    rect.bottom = Shifted(rect.top, child->FixedHeight());
    child->Place(rect);
}

void CContainerUI::Place(const Rect& rect) {
    CControlUI::Place(rect);
    const Rect inner = InnerRect();
    for (const auto& item : items_) {
        if (!item->IsVisible())
            continue;
        if (item->IsFloat()) {
            PlaceFloating(item.get());
        } else {
            // Each visible non-floating child gets the whole inner rect; hidden children keep
            // their last rect.
            item->Place(inner);
        }
    }
}

void CContainerUI::Paint(Painter& painter, const Rect& update) {
    Rect paint;
    // Nothing is painted outside the overlap of the update area and the item rect; the container's
    // own painting is clipped to that overlap.
    if (!IntersectRects(update, item_rect_, &paint))
        return;
    {
        ScopedClip own(painter, paint);
        CControlUI::Paint(painter, update);
    }
    if (items_.empty())
        return;
    Rect inner_paint;
    const bool inner_visible = IntersectRects(paint, InnerRect(), &inner_paint);
    for (const auto& item : items_) {
        Rect meet;
        if (!item->IsVisible() || !IntersectRects(paint, item->ItemRect(), &meet))
            continue;
        // Floating children are clipped to the painted area and the others to the part of it
        // inside the inner rect, so they cannot draw over the inset.
        if (item->IsFloat()) {
            ScopedClip clip(painter, paint);
            item->Paint(painter, paint);
        } else if (inner_visible && IntersectRects(inner_paint, item->ItemRect(), &meet)) {
            ScopedClip clip(painter, inner_paint);
            item->Paint(painter, inner_paint);
        }
    }
}

CControlUI* CContainerUI::FindControl(const ControlMatch& match, const TreeSearch& search) {
    const uint32_t flags = search.flags;
    // Checks run in order: visibility, enablement, and then, for hit tests, whether the point lies
    // inside the item rect.
    if ((flags & kFindVisible) && !IsVisible())
        return nullptr;
    if ((flags & kFindEnabled) && !IsEnabled())
        return nullptr;
    if (flags & kFindHitTest) {
        if (!RectContains(item_rect_, search.point))
            return nullptr;
        // With mouse_child_ off, a hit test never reaches the children; only the container itself
        // can match.
        if (!mouse_child_)
            return CControlUI::FindControl(match, search);
    }
    if (flags & kFindMeFirst) {
        if (CControlUI* found = CControlUI::FindControl(match, search))
            return found;
    }
    const Rect inner = InnerRect();
    auto visit = [&](CControlUI* item) -> CControlUI* {
        CControlUI* found = item->FindControl(match, search);
        // A hit outside the inner area counts only for floating children.
        if (found && (flags & kFindHitTest) && !found->IsFloat() &&
            !RectContains(inner, search.point)) {
            return nullptr;
        }
        return found;
    };
    // The walk works on a copy: a callback may change the tree.
    std::vector<CControlUI*> items;
    for (const auto& item : items_)
        items.push_back(item.get());
    // Top-first walks from the last child, which Paint draws last.
    if (flags & kFindTopFirst) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (CControlUI* found = visit(*it))
                return found;
        }
    } else {
        for (CControlUI* item : items) {
            if (CControlUI* found = visit(item))
                return found;
        }
    }
    // Without kFindMeFirst the container itself is tried after all its children. With that flag it
    // was already tried above, so null is returned.
    if (!(flags & kFindMeFirst))
        return CControlUI::FindControl(match, search);
    return nullptr;
}

void CContainerUI::SetInternalVisible(bool visible) {
    CControlUI::SetInternalVisible(visible);
    // Children take the container's resulting IsVisible, so hiding the container hides each child.
    for (const auto& item : items_)
        item->SetInternalVisible(IsVisible());
}

void CContainerUI::ChangeVisible(bool visible) {
    // An unchanged flag returns before any child is touched.
    if (visible_ == visible)
        return;
    CControlUI::ChangeVisible(visible);
    for (const auto& item : items_)
        item->SetInternalVisible(IsVisible());
}

void CContainerUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    static const AttributeSetter<CContainerUI> kAttributes[] = {
        {L"inset", StoreParsed<&CContainerUI::inset_, ParseRect>},
        {L"childpadding", StoreParsed<&CContainerUI::child_padding_, ParseInteger>},
        {L"mousechild", StoreParsed<&CContainerUI::mouse_child_, ParseBool>},
        {L"vscrollbar", StoreParsed<&CContainerUI::vertical_scroll_bar_, ParseBool>},
        {L"hscrollbar", StoreParsed<&CContainerUI::horizontal_scroll_bar_, ParseBool>},
        {L"vscrollbarstyle", StoreText<&CContainerUI::vertical_scroll_bar_style_>},
        {L"hscrollbarstyle", StoreText<&CContainerUI::horizontal_scroll_bar_style_>},
    };
    if (!ApplyFromTable(kAttributes, *this, name, value))
        CControlUI::ApplyAttribute(name, value);
}

CControlUI* CContainerUI::ItemAt(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[index].get();
}

int CContainerUI::IndexOf(CControlUI* control) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[i].get() == control)
            return i;
    }
    return -1;
}

bool CContainerUI::MoveItemTo(CControlUI* control, int index) {
    int from = IndexOf(control);
    if (from < 0 || index < 0 || index >= Count())
        return false;
    // The pointer is moved out first, so the erase does not destroy the control. Example: moving A
    // in [A,B,C] to 2 gives [B,C], then [B,C,A].
    std::unique_ptr<CControlUI> moving = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + index, std::move(moving));
    return true;
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, Count());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // A control has one owner: one already placed here or elsewhere is refused.
    if (!control || index < 0 || index > Count())
        return false;
    if (control->ParentControl() == this ? IndexOf(control) >= 0
                                         : control->ParentControl() != nullptr) {
        return false;
    }
    // The container takes ownership here, before the child is attached. After either refusal
    // above, the caller still owns the control.
    items_.insert(items_.begin() + index, std::unique_ptr<CControlUI>(control));
    control->SetInternalVisible(IsVisible());
    if (manager_) {
        // A control added to a live window joins it like the tree did.
        control->AttachManager(manager_, this, true);
        manager_->IndexTree(control);
    } else {
        control->AttachManager(nullptr, this, false);
    }
    // Each change to the list asks for a new layout.
    RequestLayout();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    return RemoveAt(IndexOf(control));
}

bool CContainerUI::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return false;
    std::unique_ptr<CControlUI> control = std::move(items_[index]);
    // The child is destroyed only after it has left items_, so IndexOf no longer finds it while it
    // is being destroyed.
    items_.erase(items_.begin() + index);
    control.reset();
    RequestLayout();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<std::unique_ptr<CControlUI>> items;
    // Swapping leaves items_ empty before any child is destroyed; layout is requested only if
    // something was removed.
    items.swap(items_);
    // In order, first to last.
    for (auto& item : items)
        item.reset();
    if (!items.empty())
        RequestLayout();
}

}  // namespace ui
