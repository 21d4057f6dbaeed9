/*
 * Serves a window's client area to screen readers as one COM IAccessible object over its
 * AccessibleModel: child ids 1 and up map to the model's fresh snapshot, and CHILDID_SELF stands
 * for the client itself, partly answered by the system's standard client object. AccessibleWindow
 * creates that object on the first WM_GETOBJECT and keeps one reference to it in object_.
 * Disconnect clears the object's model pointer, so objects that readers still hold answer
 * CO_E_OBJNOTCONNECTED instead of reaching the window. A reader's default action is only queued
 * and signalled by posting kWmAccessibleAction, and AnnounceChanges turns the model's diffs into
 * WinEvents.
 */
#include "ui/access/accessible_window_win.h"

#include <ole2.h>
#include <oleacc.h>

#include <string>

#include "platform/dll_search_win.h"
#include "ui/window/messages.h"
#include "ui/window/window_manager.h"

namespace ui {

namespace {

using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

// Looked up once, through a function-local static; callers treat a null result as oleacc being
// unavailable and decline the request.
LresultFromObjectFunction LresultFromObjectInSystem() {
    static const auto function =
        platform::SystemDllFunction<LresultFromObjectFunction>(L"oleacc.dll", "LresultFromObject");
    return function;
}

// When this is null or creation fails, standard_ stays null and the client answers its own role,
// state and navigation without the system object.
CreateStdAccessibleObjectFunction CreateStdAccessibleObjectInSystem() {
    static const auto function = platform::SystemDllFunction<CreateStdAccessibleObjectFunction>(
        L"oleacc.dll", "CreateStdAccessibleObject");
    return function;
}

// `text` as a new BSTR, or S_FALSE with none when it is empty.
HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    // S_FALSE with a null BSTR tells the reader that the property has no value, which is distinct
    // from an error.
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // The length is passed explicitly, so the BSTR holds exactly text.size() characters.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Used both for child ids and for role and state numbers, which MSAA all carries as VT_I4.
void SetChildVariant(VARIANT* out, LONG child) {
    out->vt = VT_I4;
    out->lVal = child;
}

}  // namespace

// The client object readers hold. Its state lives in the window; once the window is gone the
// object stays valid for its holders and answers that it is not connected. Readers reach it
// through COM's marshalling on the window's thread; a call on any other thread is refused.
class AccessibleClientObject final : public IAccessible {
public:
    // The creating thread is recorded so that Usable can refuse calls that arrive on any other
    // thread.
    AccessibleClientObject(AccessibleModel* model, HWND hwnd)
        : model_(model), hwnd_(hwnd), thread_(::GetCurrentThreadId()) {
        // The standard object is made for OBJID_CLIENT of the same window, so it describes the
        // same client area that this object stands for.
        if (auto create = CreateStdAccessibleObjectInSystem()) {
            void* standard = nullptr;
            if (SUCCEEDED(create(hwnd, OBJID_CLIENT, __uuidof(IAccessible), &standard)))
                standard_ = static_cast<IAccessible*>(standard);
        }
    }

    // Called by the window, on its thread, as it goes.
    void Disconnect() {
        // Once model_ is null, Usable fails every later call, while the references readers hold
        // keep this object itself alive.
        model_ = nullptr;
        if (standard_) {
            standard_->Release();
            standard_ = nullptr;
        }
    }

    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // All three interfaces map to the IAccessible pointer, since IAccessible derives from
        // IDispatch, which derives from IUnknown.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // The count is changed with interlocked operations because COM may add or release references
    // from any thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&references_);
        // The last Release deletes the object; its destructor disconnects, which releases
        // standard_.
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information; readers use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        // The parent comes from the system object; without that object the client reports no
        // parent.
        return standard_ ? standard_->get_accParent(parent) : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        *count = static_cast<LONG>(model_->Children().size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        AccessibleNode node;
        // Asking for the object itself (S_FALSE) is refused with E_INVALIDARG, like an unknown id.
        if (HRESULT found = Find(child, &node); found != S_OK)
            return FAILED(found) ? found : E_INVALIDARG;
        // The children are simple elements, answered by this object with their child ids.
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The window's own name is the system object's (its title).
        if (name && standard_ && child.vt == VT_I4 && child.lVal == CHILDID_SELF &&
            SUCCEEDED(Usable())) {
            return standard_->get_accName(child, name);
        }
        // For the client itself, ChildText returns S_FALSE with no text.
        return ChildText(child, name, &AccessibleNode::name);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return ChildText(child, value, &AccessibleNode::value);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return ChildText(child, description, &AccessibleNode::description);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        role->vt = VT_EMPTY;
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (FAILED(found))
            return found;
        // The role values equal the MSAA codes, so a push button is reported as 0x2B; the client
        // itself is reported as ROLE_SYSTEM_CLIENT.
        SetChildVariant(role, found == S_FALSE ? ROLE_SYSTEM_CLIENT : static_cast<LONG>(node.role));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        state->vt = VT_EMPTY;
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (FAILED(found))
            return found;
        // The fallback for the client itself, when there is no system object, is focusable, plus
        // focused while the window holds the keyboard focus.
        if (found == S_FALSE) {
            if (standard_)
                return standard_->get_accState(child, state);
            LONG states = STATE_SYSTEM_FOCUSABLE;
            if (::GetFocus() == hwnd_)
                states |= STATE_SYSTEM_FOCUSED;
            SetChildVariant(state, states);
            return S_OK;
        }
        // The state bits equal the STATE_SYSTEM flags, so they pass through unchanged. A focused
        // button's 0x00100004 becomes 0x00100000 while another window has the keyboard.
        LONG states = static_cast<LONG>(node.states);
        // The control has the window's focus; it has the keyboard only while the window does.
        if (::GetFocus() != hwnd_)
            states &= ~STATE_SYSTEM_FOCUSED;
        SetChildVariant(state, states);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help)
            *help = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return ChildText(child, shortcut, &AccessibleNode::shortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus)
            return E_POINTER;
        focus->vt = VT_EMPTY;
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        // No focus is reported while the window lacks the keyboard. A FocusedChild of 0 reports
        // the client itself, since CHILDID_SELF is 0.
        if (::GetFocus() != hwnd_)
            return S_FALSE;
        SetChildVariant(focus, model_->FocusedChild());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection)
            return E_POINTER;
        selection->vt = VT_EMPTY;
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        // No child is ever selectable, so the selection is always empty after the usable check.
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return ChildText(child, action, &AccessibleNode::default_action);
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (FAILED(found))
            return found;
        // Only SELFLAG_TAKEFOCUS on its own is honoured; any other flag, or a combination, is
        // refused.
        if (found == S_FALSE || flags != SELFLAG_TAKEFOCUS)
            return DISP_E_MEMBERNOTFOUND;
        // child.lVal is a valid VT_I4 id here because Find returned S_OK.
        return model_->FocusChild(child.lVal) ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (FAILED(found))
            return found;
        RECT rect = {};
        // The client itself covers the whole client rectangle.
        if (found == S_FALSE) {
            ::GetClientRect(hwnd_, &rect);
        } else {
            rect = RECT{node.rect.left, node.rect.top, node.rect.right, node.rect.bottom};
        }
        // Only the top-left corner is moved to screen coordinates; the size is kept. A node rect
        // of (10,20,110,50) gives width 100 and height 30.
        POINT origin{rect.left, rect.top};
        ::ClientToScreen(hwnd_, &origin);
        *left = origin.x;
        *top = origin.y;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end)
            return E_POINTER;
        end->vt = VT_EMPTY;
        AccessibleNode node;
        HRESULT found = Find(start, &node);
        if (FAILED(found))
            return found;
        // The count comes from the current snapshot, the same one Find checked the start id
        // against.
        const LONG count = static_cast<LONG>(model_->Children().size());
        LONG target = 0;
        if (found == S_FALSE) {
            // From the client itself, the first child is 1 or none when count is 0, and the last
            // child is count, which gives S_FALSE when it is 0. Other directions go to the system
            // object.
            if (direction == NAVDIR_FIRSTCHILD)
                target = count > 0 ? 1 : 0;
            else if (direction == NAVDIR_LASTCHILD)
                target = count;
            else
                return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
        } else if (direction == NAVDIR_NEXT) {
            // Moving past the last child yields 0 and so S_FALSE: with count 3, Next from 3 gives
            // 0.
            target = start.lVal < count ? start.lVal + 1 : 0;
        } else if (direction == NAVDIR_PREVIOUS) {
            // Previous from child 1 gives 0, which is reported as no neighbour.
            target = start.lVal - 1;
        } else if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            // Children are simple elements with no children of their own. Spatial directions leave
            // target at 0 and answer S_FALSE.
            return E_INVALIDARG;
        }
        if (target <= 0)
            return S_FALSE;
        SetChildVariant(end, target);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit)
            return E_POINTER;
        hit->vt = VT_EMPTY;
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        // x and y arrive in screen coordinates; the model works in client coordinates.
        POINT point{x, y};
        ::ScreenToClient(hwnd_, &point);
        RECT client = {};
        ::GetClientRect(hwnd_, &client);
        if (!::PtInRect(&client, point))
            return S_FALSE;
        // A point inside the client but over no child gets 0 from ChildAt, which reports the
        // client itself.
        SetChildVariant(hit, model_->ChildAt(Point{point.x, point.y}));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (FAILED(found))
            return found;
        // The client itself has no default action.
        if (found == S_FALSE)
            return DISP_E_MEMBERNOTFOUND;
        // A disabled window (a modal chooser is open) takes no press, as it takes no click.
        if (!::IsWindowEnabled(hwnd_))
            return E_FAIL;
        // The action runs once this call has returned: a click may start anything, even a modal
        // dialog, and the reader must not wait on it.
        if (!model_->QueueDefaultAction(child.lVal))
            return DISP_E_MEMBERNOTFOUND;
        ::PostMessageW(hwnd_, kWmAccessibleAction, 0, 0);
        // S_OK means the action was queued, not that it has run; it runs when the window handles
        // the posted message.
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The destructor is private, so only the last Release can destroy the object.
    ~AccessibleClientObject() { Disconnect(); }

    // S_OK while the window is there and the call comes on its thread.
    HRESULT Usable() const {
        // IsWindow is checked as well, because the HWND may be destroyed before the window calls
        // Disconnect.
        if (!model_ || !::IsWindow(hwnd_))
            return CO_E_OBJNOTCONNECTED;
        if (::GetCurrentThreadId() != thread_)
            return RPC_E_WRONG_THREAD;
        return S_OK;
    }

    // A text of the child `child` (S_FALSE for none, and for the object itself).
    HRESULT ChildText(const VARIANT& child, BSTR* out, std::wstring AccessibleNode::*text) const {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        AccessibleNode node;
        HRESULT found = Find(child, &node);
        if (found != S_OK)
            return found;
        return ReturnText(node.*text, out);
    }

    // S_OK with the child's node for a child id, S_FALSE for the object itself, an error for
    // anything else or when the window is gone.
    HRESULT Find(const VARIANT& child, AccessibleNode* node) const {
        if (HRESULT state = Usable(); FAILED(state))
            return state;
        // Only VT_I4 child ids are accepted.
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF)
            return S_FALSE;
        // An id outside 1..count of the current snapshot is refused with E_INVALIDARG.
        return model_->Child(child.lVal, node) ? S_OK : E_INVALIDARG;
    }

    // The creator's reference, which AccessibleWindow holds in object_ and gives up in Disconnect.
    LONG references_ = 1;
    AccessibleModel* model_;
    HWND hwnd_;
    DWORD thread_;
    IAccessible* standard_ = nullptr;  // the system's object for the client, for the window's own
                                       // name, state, parent and navigation
};

// hwnd_ stays null until Bind, so announcements do nothing before then.
AccessibleWindow::AccessibleWindow(CWindowManagerUI& manager) : model_(manager) {}

AccessibleWindow::~AccessibleWindow() {
    // Disconnecting first means objects that readers still hold never reach model_ after it is
    // destroyed.
    Disconnect();
}

// Returning false leaves the message to the default procedure, as for other object ids or a window
// that is gone.
bool AccessibleWindow::HandleGetObject(WPARAM wparam, LPARAM lparam, LRESULT* result) {
    // The object id is a 32-bit value, whatever the width of the parameter.
    if (static_cast<DWORD>(lparam) != static_cast<DWORD>(OBJID_CLIENT) || !::IsWindow(hwnd_))
        return false;
    auto lresult_from_object = LresultFromObjectInSystem();
    if (!lresult_from_object)
        return false;
    // One object is created and reused for every request, so all readers share it.
    if (!object_)
        object_ = new AccessibleClientObject(&model_, hwnd_);
    *result = lresult_from_object(__uuidof(IAccessible), wparam, object_);
    return true;
}

void AccessibleWindow::AnnounceChanges() {
    if (!hwnd_)
        return;
    // TakeChanges returns nothing on its first call, so the first announcement only records the
    // starting state.
    for (const AccessibleEvent& event : model_.TakeChanges()) {
        DWORD kind = EVENT_OBJECT_REORDER;
        switch (event.kind) {
            case AccessibleEvent::kReorder:
                kind = EVENT_OBJECT_REORDER;
                break;
            case AccessibleEvent::kNameChange:
                kind = EVENT_OBJECT_NAMECHANGE;
                break;
            case AccessibleEvent::kValueChange:
                kind = EVENT_OBJECT_VALUECHANGE;
                break;
            case AccessibleEvent::kStateChange:
                kind = EVENT_OBJECT_STATECHANGE;
                break;
        }
        ::NotifyWinEvent(kind, hwnd_, OBJID_CLIENT, event.child);
    }
}

void AccessibleWindow::AnnounceFocus(const CControlUI* control) {
    if (!hwnd_)
        return;
    // Readers learn of a new page before they are told which of its children has the focus.
    AnnounceChanges();
    // A focus event is raised only while the window holds the keyboard focus.
    if (::GetFocus() != hwnd_)
        return;
    // A null control, or one that is not among the children, gives id 0, so the focus is reported
    // on the client itself.
    const LONG child = AccessibleChildId(model_.Children(), control);
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, child);
}

// Calling this twice does nothing more, because object_ is cleared. A null hwnd_ also stops later
// announcements.
void AccessibleWindow::Disconnect() {
    if (object_) {
        object_->Disconnect();
        // This drops only the window's reference; the object lives on while readers still hold it.
        object_->Release();
        object_ = nullptr;
    }
    hwnd_ = nullptr;
}

}  // namespace ui
