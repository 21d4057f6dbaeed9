/*
 * Runs a captionless skinned Win32 window. WM_CREATE strips the caption, binds the native window,
 * the manager and the accessibility object, then builds the control tree from the chosen skin
 * source and attaches it. ProcessMessage offers each message to its own handler, then to
 * HandleCustomMessage, then to the window manager, and last to CWindowWnd's default processing; a
 * stage passes a message on by clearing `handled`. Title-bar buttons arrive as "click"
 * notifications through the class notify map, and Escape reaches HandleDefaultKey through the
 * manager's pre-filter. OnWindowGone removes what creation registered.
 */
#include "ui/dialog/window_impl_base_win.h"

#include <cstdlib>

#include "platform/win32_handle.h"
#include "ui/controls/control.h"
#include "ui/markup/skin_files.h"
#include "ui/paint/window_dpi_win.h"
#include "ui/window/messages.h"
#include "ui/window/window_frame.h"

namespace ui {

namespace {

// "Failed to load the resource file".
const wchar_t kSkinLoadFailed[] = L"\u52a0\u8f7d\u8d44\u6e90\u6587\u4ef6\u5931\u8d25";
const wchar_t kSkinLoadFailedCaption[] = L"Quill";

Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

// MONITOR_DEFAULTTONEAREST means a window lying off every screen still gets a monitor and work
// area; cbSize must be set for GetMonitorInfoW to fill the structure.
MONITORINFO NearestMonitor(HWND hwnd) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

}  // namespace

WindowImplBase::~WindowImplBase() = default;

const NotifyMap* WindowImplBase::ClassMessageMap() {
    // Function-local statics build the table once, on first use, and the map names CNotifyPump's
    // map as its base.
    static const NotifyMapEntry kRows[] = {
        NotifyRow(L"click", L"closebtn", &WindowImplBase::OnSystemButtonClick),
        NotifyRow(L"click", L"minbtn", &WindowImplBase::OnSystemButtonClick),
        NotifyRow(L"click", L"maxbtn", &WindowImplBase::OnSystemButtonClick),
        NotifyRow(L"click", L"restorebtn", &WindowImplBase::OnSystemButtonClick),
        NotifyEnd(),
    };
    static const NotifyMap kMap = {CNotifyPump::ClassMessageMap(), kRows};
    return &kMap;
}

void WindowImplBase::OnSystemButtonClick(TNotificationUI& notification) {
    // A notification without a sender cannot be matched by name and is ignored.
    if (notification.sender == nullptr)
        return;
    const std::wstring& name = notification.sender->ControlName();
    // Close happens at once with result 1, the same as Escape; the other buttons post
    // WM_SYSCOMMAND, so the system acts on them after this notification returns.
    if (name == L"closebtn")
        CloseWithResult(1);
    else if (name == L"minbtn")
        PostMessageToWindow(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"maxbtn")
        PostMessageToWindow(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"restorebtn")
        PostMessageToWindow(WM_SYSCOMMAND, SC_RESTORE, 0);
}

bool WindowImplBase::HandleDefaultKey(WPARAM key) {
    if (key == VK_ESCAPE) {
        CloseWithResult(1);
        return true;
    }
    return false;
}

void WindowImplBase::Deliver(TNotificationUI& notification) {
    // Focus is announced to screen readers before the notification reaches the notify tables.
    if (notification.type == L"setfocus")
        accessible_.AnnounceFocus(notification.sender);
    NotifyPump(notification);
}

intptr_t WindowImplBase::FilterMessage(uint32_t message, uintptr_t wparam, intptr_t,
                                       bool* handled) {
    // Only Return and Escape reach HandleDefaultKey, and the base class handles only Escape, so
    // Return comes back with *handled false.
    if (message == WM_KEYDOWN && (wparam == VK_RETURN || wparam == VK_ESCAPE))
        *handled = HandleDefaultKey(wparam);
    return 0;
}

std::unique_ptr<CControlUI> WindowImplBase::MakeControl(const std::wstring&) {
    // The animated GIF button, the ring progress and the link button are not part of this
    // framework; their tags build nothing.
    return nullptr;
}

LONG WindowImplBase::WindowStyle() const {
    return ::GetWindowLongW(GetHWND(), GWL_STYLE) & ~WS_CAPTION;
}

LRESULT WindowImplBase::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Starts true so each case that calls a handler lets that handler clear it; the default case
    // clears it itself.
    bool handled = true;
    LRESULT result = 0;
    switch (message) {
        case WM_GETOBJECT:
            // When the accessibility object does not answer, WM_GETOBJECT goes on through the
            // later stages.
            if (accessible_.HandleGetObject(wparam, lparam, &result))
                return result;
            handled = false;
            break;
        case kWmAccessibleAction:
            // The accessibility object's queued actions run here, and this message is never passed
            // on.
            accessible_.RunQueuedActions();
            return 0;
        case WM_CREATE:
            result = OnCreate(message, wparam, lparam, handled);
            break;
        case WM_DESTROY:
            result = OnDestroy(message, wparam, lparam, handled);
            break;
        case WM_SIZE:
            result = OnSize(message, wparam, lparam, handled);
            break;
        case WM_SETFOCUS:
            result = OnSetFocus(message, wparam, lparam, handled);
            break;
        case WM_KILLFOCUS:
            result = OnKillFocus(message, wparam, lparam, handled);
            break;
        case WM_CLOSE:
            result = OnClose(message, wparam, lparam, handled);
            break;
        case WM_GETMINMAXINFO:
            result = OnGetMinMaxInfo(message, wparam, lparam, handled);
            break;
        case WM_NCCALCSIZE:
            result = OnNcCalcSize(message, wparam, lparam, handled);
            break;
        case WM_NCHITTEST:
            result = OnNcHitTest(message, wparam, lparam, handled);
            break;
        case WM_NCPAINT:
            result = OnNcPaint(message, wparam, lparam, handled);
            break;
        case WM_NCACTIVATE:
            result = OnNcActivate(message, wparam, lparam, handled);
            break;
        case WM_KEYDOWN:
            result = OnKeyDown(message, wparam, lparam, handled);
            break;
        case WM_CHAR:
            result = OnChar(message, wparam, lparam, handled);
            break;
        case WM_SYSCOMMAND:
            result = OnSysCommand(message, wparam, lparam, handled);
            break;
        case WM_MOUSEMOVE:
            result = OnMouseMove(message, wparam, lparam, handled);
            break;
        case WM_LBUTTONDOWN:
            result = OnLButtonDown(message, wparam, lparam, handled);
            break;
        case WM_LBUTTONUP:
            result = OnLButtonUp(message, wparam, lparam, handled);
            break;
        case WM_MOUSEWHEEL:
            result = OnMouseWheel(message, wparam, lparam, handled);
            break;
        case WM_MOUSEHOVER:
            result = OnMouseHover(message, wparam, lparam, handled);
            break;
        // Unlike the handler cases, a DPI change always counts as handled.
        case kWmDpiChanged:
            result = ApplyDpiChange(wparam, lparam);
            break;
        default:
            handled = false;
            break;
    }
    if (handled)
        return result;
    handled = false;
    result = HandleCustomMessage(message, wparam, lparam, handled);
    if (handled)
        return result;
    intptr_t manager_result = 0;
    if (manager_.HandleWindowMessage(message, wparam, lparam, &manager_result)) {
        // Whatever a reader should learn of has been painted by now.
        if (message == WM_PAINT)
            accessible_.AnnounceChanges();
        return manager_result;
    }
    // Only messages that no stage took reach the default window processing.
    return CWindowWnd::ProcessMessage(message, wparam, lparam);
}

// Defines the listed handlers as pass-through bodies that clear `handled`. HandleCustomMessage is
// one of them, so by default every message it sees goes on to the manager.
#define NOT_HANDLED_BY_DEFAULT(Handler)                                    \
    LRESULT WindowImplBase::Handler(UINT, WPARAM, LPARAM, bool& handled) { \
        handled = false;                                                   \
        return 0;                                                          \
    }
NOT_HANDLED_BY_DEFAULT(OnClose)
NOT_HANDLED_BY_DEFAULT(OnDestroy)
NOT_HANDLED_BY_DEFAULT(OnMouseWheel)
NOT_HANDLED_BY_DEFAULT(OnMouseHover)
NOT_HANDLED_BY_DEFAULT(OnChar)
NOT_HANDLED_BY_DEFAULT(OnKeyDown)
NOT_HANDLED_BY_DEFAULT(OnKillFocus)
NOT_HANDLED_BY_DEFAULT(OnSetFocus)
NOT_HANDLED_BY_DEFAULT(OnLButtonDown)
NOT_HANDLED_BY_DEFAULT(OnLButtonUp)
NOT_HANDLED_BY_DEFAULT(OnMouseMove)
NOT_HANDLED_BY_DEFAULT(HandleCustomMessage)
#undef NOT_HANDLED_BY_DEFAULT

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wparam, LPARAM, bool& handled) {
    // While the window is minimised, the message also goes on to the later stages. Otherwise it
    // stays handled and the system's own caption painting never runs. Deactivation (wparam 0)
    // returns TRUE, which lets it proceed.
    if (::IsIconic(GetHWND()))
        handled = false;
    return wparam == 0 ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM wparam, LPARAM lparam, bool&) {
    // With wparam non-zero, lparam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed one; otherwise lparam is the RECT itself.
    RECT* proposed = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                            : reinterpret_cast<RECT*>(lparam);
    // Returning 0 with the rectangle unchanged makes the whole window client area, so there is no
    // standard frame. Only a maximised window is trimmed, and only its right and bottom edges are
    // taken from MaximisedClientRect.
    if (!::IsZoomed(GetHWND()))
        return 0;
    const Rect client =
        MaximisedClientRect(ToRect(*proposed), ToRect(NearestMonitor(GetHWND()).rcWork));
    proposed->right = client.right;
    proposed->bottom = client.bottom;
    return WVR_REDRAW;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, bool&) {
    // Answering 0 as handled means no standard nonclient frame is painted.
    return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lparam, bool&) {
    // Screen coordinates are signed 16-bit values; casting through short keeps negative positions
    // on monitors left of or above the primary one.
    POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ::ScreenToClient(GetHWND(), &point);
    RECT client;
    ::GetClientRect(GetHWND(), &client);
    HitTestFrame frame;
    frame.client = ToRect(client);
    frame.size_box = manager_.SizeBox();
    frame.caption = manager_.CaptionRect();
    frame.maximised = ::IsZoomed(GetHWND()) != FALSE;
    // Whatever HitTestWindow returns goes back to the system as the WM_NCHITTEST code; the control
    // lookup is handed to it as a callback.
    const HitArea area = HitTestWindow(frame, Point{point.x, point.y}, [this](const Point& p) {
        return manager_.FindControlAt(p);
    });
    return static_cast<LRESULT>(area);
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lparam, bool& handled) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    const MONITORINFO monitor = NearestMonitor(GetHWND());
    // Only the system's minimum track size is passed in; the other TrackSizes fields keep their
    // defaults.
    TrackSizes system;
    system.min_track = Size{info->ptMinTrackSize.x, info->ptMinTrackSize.y};
    const TrackSizes sizes =
        ComputeTrackSizes(system, ToRect(monitor.rcMonitor), ToRect(monitor.rcWork),
                          manager_.MinInfo(), manager_.MaxInfo());
    info->ptMaxPosition = POINT{sizes.max_position.x, sizes.max_position.y};
    info->ptMaxSize = POINT{sizes.max_size.cx, sizes.max_size.cy};
    info->ptMaxTrackSize = POINT{sizes.max_track.cx, sizes.max_track.cy};
    info->ptMinTrackSize = POINT{sizes.min_track.cx, sizes.min_track.cy};
    // Cleared after the sizes are written, so the manager and default processing still see the
    // message with the adjusted values.
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, bool& handled) {
    const Size round = manager_.RoundCorner();
    // A non-zero round-corner size clips the window to a rounded region as large as the window
    // plus one pixel each way; minimised windows are skipped.
    if (!::IsIconic(GetHWND()) && (round.cx != 0 || round.cy != 0)) {
        RECT window;
        ::GetWindowRect(GetHWND(), &window);
        platform::UniqueHrgn region(::CreateRoundRectRgn(0, 0, window.right - window.left + 1,
                                                         window.bottom - window.top + 1, round.cx,
                                                         round.cy));
        // Once set, the window owns the region.
        if (region && ::SetWindowRgn(GetHWND(), region.get(), TRUE))
            region.release();
    }
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, bool&) {
    // The system uses the low four bits of the command, so they are masked off. Close from the
    // system menu or Alt+F4 becomes a WM_CLOSE sent back through the OnClose stage, and other
    // commands go straight to default processing.
    if ((wparam & 0xFFF0) == SC_CLOSE) {
        SendMessageToWindow(WM_CLOSE);
        return 0;
    }
    return CWindowWnd::ProcessMessage(message, wparam, lparam);
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM lparam, bool&) {
    HWND hwnd = GetHWND();
    ::SetWindowLongW(hwnd, GWL_STYLE, WindowStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    RECT client;
    ::GetClientRect(hwnd, &client);
    // The frame is re-applied at the client size; the window stays where it was made.
    ::SetWindowPos(hwnd, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The native window is bound first so the manager can bind to it, then accessibility; the
    // manager's DPI and pre-filter follow.
    native_.Bind(hwnd);
    manager_.BindWindow(&native_);
    accessible_.Bind(hwnd);
    // Before the layout is built: its window size is applied at once.
    manager_.SetDpi(WindowDpi(hwnd));
    // Makes this window's FilterMessage one of the manager's pre-filters, which is how Escape
    // reaches HandleDefaultKey.
    manager_.AddPreFilter(this);

    // A resource folder set beforehand is kept; otherwise it is the instance path plus
    // SkinFolder(), which CXMLWnd leaves empty.
    if (ResourceFolder().empty())
        SetResourceFolder(InstancePath() + SkinFolder());

    switch (SkinSource()) {
        case SKIN_ZIP:
            SetSkinArchive(SkinArchiveName(), true);
            break;
        case SKIN_ZIP_RESOURCE:
            // When the archive resource cannot be loaded, creation still goes on because WM_CREATE
            // returns 0. In that case no control tree is attached and InitWindow is never called.
            if (!LoadSkinArchiveResource(SkinResourceId()))
                return 0;
            break;
        default:
            break;
    }

    CLayoutBuilder builder;
    std::unique_ptr<CControlUI> root;
    if (SkinSource() == SKIN_RESOURCE) {
        // For SKIN_RESOURCE, SkinFile holds the numeric resource id as decimal text; wcstol gives
        // 0 when the text is not a number.
        root = builder.Build(static_cast<int>(std::wcstol(SkinFile().c_str(), nullptr, 10)), L"xml",
                             this, &manager_);
    } else {
        root = builder.Build(SkinFile(), this, &manager_);
    }
    // A failed build ends the whole process with exit code 1.
    if (root == nullptr) {
        // A window made invisible belongs to an unattended run, which must never wait on a box.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        if (create && (create->style & WS_VISIBLE))
            ::MessageBoxW(nullptr, kSkinLoadFailed, kSkinLoadFailedCaption, MB_OK | MB_ICONERROR);
        ::ExitProcess(1);
    }

    // The tree is attached and listening begins before InitWindow runs, so InitWindow can already
    // find controls by name.
    manager_.AttachRoot(std::move(root));
    manager_.AddListener(this);
    manager_.SetBackgroundTransparent(true);
    // The layout's whole-window opacity ("alpha").
    if (manager_.Opacity() < 255) {
        ::SetWindowLongW(hwnd, GWL_EXSTYLE, ::GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(manager_.Opacity()), LWA_ALPHA);
    }
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::ApplyDpiChange(WPARAM wparam, LPARAM lparam) {
    // WM_DPICHANGED carries the new DPI in the low word of wparam; the high word repeats it for
    // the other axis.
    manager_.SetDpi(LOWORD(wparam));
    const auto* suggested = reinterpret_cast<const RECT*>(lparam);
    RECT window;
    // Only the suggested size is used, not its position. KeepingCentre centres that size on the
    // current window: a 400x300 window at (100,100) growing to 600x450 is placed at (0,25).
    if (suggested != nullptr && ::GetWindowRect(GetHWND(), &window)) {
        const Rect placed = KeepingCentre(ToRect(window), Size{suggested->right - suggested->left,
                                                               suggested->bottom - suggested->top});
        ::SetWindowPos(GetHWND(), nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

void WindowImplBase::OnWindowGone() {
    // Removes the registrations made in OnCreate. The tree is forgotten only if one was attached,
    // and a failed archive-resource load leaves none.
    accessible_.Disconnect();
    manager_.RemovePreFilter(this);
    manager_.RemoveListener(this);
    if (manager_.Root() != nullptr)
        manager_.ForgetTree(manager_.Root());
}

}  // namespace ui
