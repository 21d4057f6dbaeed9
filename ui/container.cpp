/*
 * Keeps a control's children in an ordered list of raw pointers and deletes them itself when they
 * are removed or the container is destroyed. The manager, the parent link and visibility flow down
 * the tree: AttachManager and the visibility methods repeat themselves on every child, with this
 * container as the parent. Container attributes are parsed here, and every other name goes to the
 * control's own ApplyAttribute.
 */
#include "ui/container.h"

#include "ui/value_grammar.h"

namespace ui {

// A null control gives null instead of a call through it.
IContainerUI* AsContainer(CControlUI* control) {
    if (!control)
        return nullptr;
    return static_cast<IContainerUI*>(control->InterfaceFor(L"IContainer"));
}

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    RemoveAll();
}

// A container answers "IContainer" and "Container" and leaves every other name to the base class.
void* CContainerUI::InterfaceFor(const std::wstring& name) {
    if (name == L"IContainer")
        return static_cast<IContainerUI*>(this);
    if (name == L"Container")
        return static_cast<CContainerUI*>(this);
    return CControlUI::InterfaceFor(name);
}

void CContainerUI::AttachManager(CWindowManagerUI* manager, CControlUI* parent, bool initialise) {
    // Children are attached before the container itself, each with this container as its parent.
    for (CControlUI* item : items_)
        item->AttachManager(manager, this, initialise);
    CControlUI::AttachManager(manager, parent, initialise);
}

void CContainerUI::SetInternalVisible(bool visible) {
    CControlUI::SetInternalVisible(visible);
    // Children take the container's resulting IsVisible, so a hidden container hides every child
    // whatever the child's own flag is.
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
    // The target index is checked against the count before the erase. Example: moving A in [A,B,C]
    // to 2 erases to [B,C] and then inserts to give [B,C,A].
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
    // A control whose parent is already this container is refused only if it is in the list; any
    // other control is refused when it has any parent.
    if (control->ParentControl() == this ? IndexOf(control) >= 0
                                         : control->ParentControl() != nullptr) {
        return false;
    }
    // Passing false means Initialise is not run here.
    control->AttachManager(manager_, this, false);
    control->SetInternalVisible(IsVisible());
    items_.insert(items_.begin() + index, control);
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    return RemoveAt(IndexOf(control));
}

bool CContainerUI::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return false;
    // On success the control is deleted, so the caller's pointer no longer points to a live
    // control. A missing control (IndexOf gives -1) just returns false.
    CControlUI* control = items_[index];
    items_.erase(items_.begin() + index);
    delete control;
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // Swapping first leaves items_ empty while the children are deleted.
    items.swap(items_);
    for (CControlUI* item : items)
        delete item;
}

}  // namespace ui
