/*
 * Implements NativeWindow over one bound HWND by calling Win32 and the common-controls tooltip.
 * Painting goes through painter_'s offscreen frame and is then presented to the window DC. A
 * transparent window's frame is first seeded from a one-time snapshot of what lay under it. Bind
 * must come before any call that uses hwnd_. The tooltip window and the font heights are created
 * lazily and then reused.
 */
#include "ui/window/win32_window_win.h"

#include <commctrl.h>

#include "platform/dll_search_win.h"

namespace ui {

namespace {

RECT ToRECT(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

Rect ToRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

// The tooltip is created with hwnd_ as its owner, and Windows destroys owned windows along with
// their owner, so the handle may already be gone by now.
Win32Window::~Win32Window() {
    if (tooltip_ != nullptr && ::IsWindow(tooltip_))
        ::DestroyWindow(tooltip_);
}

void Win32Window::Resize(int cx, int cy) {
    if (hwnd_ != nullptr)
        ::SetWindowPos(hwnd_, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

const void* Win32Window::NativeParentOf(const void* handle) const {
    return ::GetParent(static_cast<HWND>(const_cast<void*>(handle)));
}

Rect Win32Window::ClientRect() const {
    RECT r = {};
    if (hwnd_ != nullptr)
        ::GetClientRect(hwnd_, &r);
    return ToRect(r);
}

// The FALSE erase flag sends no WM_ERASEBKGND, because every pixel is painted through the
// offscreen frame.
void Win32Window::Invalidate(const Rect& rect) {
    RECT r = ToRECT(rect);
    ::InvalidateRect(hwnd_, &r, FALSE);
}

bool Win32Window::GetUpdateRect(Rect* update) {
    RECT r = {};
    if (!::GetUpdateRect(hwnd_, &r, FALSE))
        return false;
    *update = ToRect(r);
    return true;
}

void Win32Window::CaptureBackground(HDC window_dc, const Rect& client) {
    void* bits = nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.Width();
    // A negative height makes the DIB top-down, so row 0 is the top row, as in client coordinates.
    info.bmiHeader.biHeight = -client.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Deselects the old bitmap before the DC and the bitmap it refers to are replaced.
    background_selection_.reset();
    background_dc_.reset(::CreateCompatibleDC(window_dc));
    background_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!background_dc_ || !background_)
        return;
    background_selection_.emplace(background_dc_.get(), background_.get());
    ::BitBlt(background_dc_.get(), 0, 0, client.Width(), client.Height(), window_dc, 0, 0, SRCCOPY);
}

// The background is captured only at the first transparent paint and reused afterwards. Each later
// paint copies just the update rectangle: for an update of (10,10)-(50,30), a 40×20 block is
// copied from the same position.
void Win32Window::PaintUpdate(bool background_transparent,
                              const std::function<void(ui::Painter&, const Rect&)>& paint) {
    PAINTSTRUCT ps = {};
    HDC window_dc = ::BeginPaint(hwnd_, &ps);
    if (window_dc == nullptr)
        return;
    const Rect client = ClientRect();
    const Rect update = ToRect(ps.rcPaint);
    // With an empty client area, an empty update or a failed frame, nothing is drawn, but EndPaint
    // still runs to match BeginPaint.
    if (!client.IsEmpty() && !update.IsEmpty() &&
        painter_.BeginFrame(client.Width(), client.Height())) {
        if (background_transparent) {
            if (!background_)
                CaptureBackground(window_dc, client);
            if (background_)
                ::BitBlt(painter_.Dc(), update.left, update.top, update.Width(), update.Height(),
                         background_dc_.get(), update.left, update.top, SRCCOPY);
        }
        {
            // The clip is scoped so that it is removed before Present copies the update rectangle
            // out.
            ScopedClip clip(painter_, update);
            paint(painter_, update);
        }
        painter_.Present(window_dc, update);
    }
    ::EndPaint(hwnd_, &ps);
}

bool Win32Window::SetTimer(uint32_t id, uint32_t interval_ms) {
    return ::SetTimer(hwnd_, id, interval_ms, nullptr) != 0;
}

void Win32Window::KillTimer(uint32_t id) {
    ::KillTimer(hwnd_, id);
}

void Win32Window::CaptureMouse() {
    ::SetCapture(hwnd_);
}

void Win32Window::ReleaseMouse() {
    // Releases the capture only when this window holds it, so a capture taken by another window
    // stays in place.
    if (::GetCapture() == hwnd_)
        ::ReleaseCapture();
}

bool Win32Window::HasMouseCapture() const {
    return hwnd_ != nullptr && ::GetCapture() == hwnd_;
}

void Win32Window::TrackMouse(uint32_t hover_ms) {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    // The tracking ends after it delivers a hover or leave message, so it has to be requested
    // again to get more.
    track.dwFlags = TME_LEAVE | TME_HOVER;
    track.hwndTrack = hwnd_;
    track.dwHoverTime = hover_ms;
    ::TrackMouseEvent(&track);
}

bool Win32Window::HasFocus() const {
    return hwnd_ != nullptr && ::GetFocus() == hwnd_;
}

void Win32Window::TakeFocus() {
    ::SetFocus(hwnd_);
}

void Win32Window::FocusOwner() {
    if (HWND owner = ::GetWindow(hwnd_, GW_OWNER))
        ::SetFocus(owner);
}

uint32_t Win32Window::TickCount() const {
    return ::GetTickCount();
}

bool Win32Window::IsKeyDown(uint32_t vk) const {
    // GetKeyState sets the high bit of its result for a pressed key, which makes the SHORT
    // negative.
    return ::GetKeyState(static_cast<int>(vk)) < 0;
}

void Win32Window::SetCursor(CursorShape shape) {
    // Only the hand shape has its own cursor; every other shape shows the arrow.
    const wchar_t* cursor = shape == CursorShape::kHand ? IDC_HAND : IDC_ARROW;
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

void Win32Window::ShowTooltip(const std::wstring& text, const Rect& rect, int width) {
    // The text is kept in a member so that lpszText points at storage that outlives this call.
    tooltip_text_ = text;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = hwnd_;
    // With TTF_IDISHWND the tool is identified by the window handle; HideTooltip builds the same
    // identity.
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.hinst = ::GetModuleHandleW(nullptr);
    tool.lpszText = const_cast<wchar_t*>(tooltip_text_.c_str());
    tool.rect = ToRECT(rect);
    // The tool is added once, when the window is created; later calls only update its text, width
    // and rectangle.
    if (tooltip_ == nullptr) {
        // COMCTL32.DLL is not a known DLL: the system folder's copy, never one beside the
        // program. Under a manifest that asks for the common controls 6, the window system
        // loads those by itself for the first tooltip.
        static const auto init_common_controls =
            platform::SystemDllFunction<decltype(&::InitCommonControlsEx)>(L"comctl32.dll",
                                                                           "InitCommonControlsEx");
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        if (init_common_controls)
            init_common_controls(&controls);
        tooltip_ =
            ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, tool.hinst, nullptr);
        // On failure tooltip_ stays null, so the next call tries to create the window again.
        if (tooltip_ == nullptr)
            return;
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, width);
    ::SendMessageW(tooltip_, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Win32Window::HideTooltip() {
    if (tooltip_ == nullptr)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    ::SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

uint32_t Win32Window::TooltipDelay() const {
    if (tooltip_ == nullptr)
        return 0;
    return static_cast<uint32_t>(::SendMessageW(tooltip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
}

bool Win32Window::PostToSelf(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return ::PostMessageW(hwnd_, message, wparam, lparam) != FALSE;
}

int Win32Window::FontHeight(const FontInfo& font) const {
    // Heights are cached per face, size, bold, underline and italic. A failed measurement is not
    // cached and is tried again next time.
    auto key = std::make_tuple(font.face, font.size, font.bold, font.underline, font.italic);
    auto found = font_heights_.find(key);
    if (found != font_heights_.end())
        return found->second;
    HFONT handle = painter_.FontFor(font);
    platform::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (handle == nullptr || !dc)
        return NativeWindow::FontHeight(font);
    // Declared after dc, so it is destroyed first and restores the DC's original font before the
    // DC is deleted.
    platform::ScopedDcState state(dc.get());
    ::SelectObject(dc.get(), handle);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc.get(), &metrics);
    font_heights_.emplace(key, metrics.tmHeight);
    return metrics.tmHeight;
}

}  // namespace ui
