#include "ui/controls/container.h"

#include <algorithm>
#include <climits>

#include "ui/markup/value_grammar.h"
#include "ui/paint/painter.h"
#include "ui/window/window_manager.h"

namespace ui {

IContainerUI* AsContainer(CControlUI* control) {
    if (!control)
        return nullptr;
    return static_cast<IContainerUI*>(control->InterfaceFor(L"IContainer"));
}

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    RemoveAll();
}

void* CContainerUI::InterfaceFor(const std::wstring& name) {
    if (name == L"IContainer")
        return static_cast<IContainerUI*>(this);
    if (name == L"Container")
        return static_cast<CContainerUI*>(this);
    return CControlUI::InterfaceFor(name);
}

void CContainerUI::AttachManager(CWindowManagerUI* manager, CControlUI* parent, bool initialise) {
    for (CControlUI* item : items_)
        item->AttachManager(manager, this, initialise);
    CControlUI::AttachManager(manager, parent, initialise);
}

namespace {}  // namespace

Rect CContainerUI::InnerRect() const {
    Rect inner = Deflated(item_rect_, inset_);
    if (inner.right < inner.left)
        inner.right = inner.left;
    if (inner.bottom < inner.top)
        inner.bottom = inner.top;
    return inner;
}

void CContainerUI::PlaceFloating(CControlUI* child) {
    const Point& xy = child->FixedXY();
    Rect rect{Shifted(item_rect_.left, xy.x), Shifted(item_rect_.top, xy.y), 0, 0};
    rect.right = Shifted(rect.left, child->FixedWidth());
    rect.bottom = Shifted(rect.top, child->FixedHeight());
    child->Place(rect);
}

void CContainerUI::Place(const Rect& rect) {
    CControlUI::Place(rect);
    const Rect inner = InnerRect();
    for (CControlUI* item : items_) {
        if (!item->IsVisible())
            continue;
        if (item->IsFloat()) {
            PlaceFloating(item);
        } else {
            item->Place(inner);
        }
    }
}

void CContainerUI::Paint(Painter& painter, const Rect& update) {
    Rect paint;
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
    for (CControlUI* item : items_) {
        Rect meet;
        if (!item->IsVisible() || !IntersectRects(paint, item->ItemRect(), &meet))
            continue;
        if (item->IsFloat()) {
            ScopedClip clip(painter, paint);
            item->Paint(painter, paint);
        } else if (inner_visible && IntersectRects(inner_paint, item->ItemRect(), &meet)) {
            ScopedClip clip(painter, inner_paint);
            item->Paint(painter, inner_paint);
        }
    }
}

CControlUI* CContainerUI::SearchTree(FindControlProc proc, void* data, uint32_t flags) {
    if ((flags & kFindVisible) && !IsVisible())
        return nullptr;
    if ((flags & kFindEnabled) && !IsEnabled())
        return nullptr;
    if (flags & kFindHitTest) {
        const Point& point = *static_cast<const Point*>(data);
        if (!RectContains(item_rect_, point))
            return nullptr;
        if (!mouse_child_)
            return CControlUI::SearchTree(proc, data, flags);
    }
    if (flags & kFindMeFirst) {
        if (CControlUI* found = CControlUI::SearchTree(proc, data, flags))
            return found;
    }
    const Rect inner = InnerRect();
    auto visit = [&](CControlUI* item) -> CControlUI* {
        CControlUI* found = item->SearchTree(proc, data, flags);
        // A hit outside the inner area counts only for floating children.
        if (found && (flags & kFindHitTest) && !found->IsFloat() &&
            !RectContains(inner, *static_cast<const Point*>(data))) {
            return nullptr;
        }
        return found;
    };
    // The walk works on a copy: a callback may change the tree.
    std::vector<CControlUI*> items = items_;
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
    if (!(flags & kFindMeFirst))
        return CControlUI::SearchTree(proc, data, flags);
    return nullptr;
}

void CContainerUI::SetInternalVisible(bool visible) {
    CControlUI::SetInternalVisible(visible);
    for (CControlUI* item : items_)
        item->SetInternalVisible(IsVisible());
}

void CContainerUI::ChangeVisible(bool visible) {
    if (visible_ == visible)
        return;
    CControlUI::ChangeVisible(visible);
    for (CControlUI* item : items_)
        item->SetInternalVisible(IsVisible());
}

void CContainerUI::ApplyAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"inset") {
        inset_ = ParseRect(value);
    } else if (name == L"childpadding") {
        child_padding_ = ParseInteger(value);
    } else if (name == L"mousechild") {
        mouse_child_ = ParseBool(value);
    } else if (name == L"vscrollbar") {
        vertical_scroll_bar_ = ParseBool(value);
    } else if (name == L"hscrollbar") {
        horizontal_scroll_bar_ = ParseBool(value);
    } else if (name == L"vscrollbarstyle") {
        vertical_scroll_bar_style_ = value;
    } else if (name == L"hscrollbarstyle") {
        horizontal_scroll_bar_style_ = value;
    } else {
        CControlUI::ApplyAttribute(name, value);
    }
}

CControlUI* CContainerUI::ItemAt(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[index];
}

int CContainerUI::IndexOf(CControlUI* control) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[i] == control)
            return i;
    }
    return -1;
}

bool CContainerUI::MoveItemTo(CControlUI* control, int index) {
    int from = IndexOf(control);
    if (from < 0 || index < 0 || index >= Count())
        return false;
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + index, control);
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
    items_.insert(items_.begin() + index, control);
    control->SetInternalVisible(IsVisible());
    if (manager_) {
        // A control added to a live window joins it like the tree did.
        control->AttachManager(manager_, this, true);
        manager_->IndexTree(control);
    } else {
        control->AttachManager(nullptr, this, false);
    }
    RequestLayout();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    return RemoveAt(IndexOf(control));
}

bool CContainerUI::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return false;
    CControlUI* control = items_[index];
    items_.erase(items_.begin() + index);
    delete control;
    RequestLayout();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    items.swap(items_);
    for (CControlUI* item : items)
        delete item;
    if (!items.empty())
        RequestLayout();
}

}  // namespace ui
