/*
 * Implements the GDI painter over one offscreen buffer. BeginFrame creates the memory device
 * context and a 32-bit top-down DIB of the client size and selects it in. The drawing calls render
 * into that context, and Present copies a clipped region of it to the window. Fonts are cached per
 * description for the painter's lifetime, while pens, brushes and blend pixels are made per call.
 * Clip pushes and pops pair up on a stack, each entry restoring the region from before its push.
 */
#include "ui/paint/gdi_painter_win.h"

#include <algorithm>
#include <memory>

namespace ui {

namespace {

// Drops alpha and reorders into COLORREF's red-green-blue form: 0x80FF0000 gives RGB(255, 0, 0).
COLORREF ToColorRef(uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

uint8_t AlphaOf(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 24);
}

RECT ToRECT(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Disjoint inputs give an inverted rectangle, which IsEmpty reports as empty.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// A 32-bit top-down DIB section of `width` x `height`.
HBITMAP CreateTopDownDib(int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

GdiPainter::~GdiPainter() = default;

bool GdiPainter::BeginFrame(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    // The device context is created once and kept across frames. The buffer is remade only when
    // the size changes.
    if (!dc_) {
        dc_.reset(::CreateCompatibleDC(nullptr));
        if (!dc_)
            return false;
    }
    if (buffer_ && width == width_ && height == height_)
        return true;
    void* bits = nullptr;
    platform::UniqueHbitmap buffer(CreateTopDownDib(width, height, &bits));
    // On failure the previous buffer stays selected and usable, and false is returned.
    if (!buffer || bits == nullptr)
        return false;
    // The old buffer leaves the device context before the new one goes in, and is deleted after.
    buffer_selection_.emplace(dc_.get(), buffer.get());
    buffer_ = std::move(buffer);
    pixels_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void GdiPainter::Present(HDC target, const Rect& update) const {
    if (!dc_ || !buffer_)
        return;
    // Clipping the update to the buffer keeps the copy within the pixels that exist.
    const Rect r = Intersect(update, Rect{0, 0, width_, height_});
    if (r.IsEmpty())
        return;
    ::BitBlt(target, r.left, r.top, r.Width(), r.Height(), dc_.get(), r.left, r.top, SRCCOPY);
}

void GdiPainter::FillRect(const Rect& rect, uint32_t colour) {
    if (!dc_)
        return;
    if (rect.IsEmpty() || AlphaOf(colour) == 0)
        return;
    // Alpha 0 was skipped above; 255 uses a plain solid brush, and anything in between is blended.
    if (AlphaOf(colour) == 255) {
        RECT r = ToRECT(rect);
        platform::UniqueHbrush brush(::CreateSolidBrush(ToColorRef(colour)));
        ::FillRect(dc_.get(), &r, brush.get());
        return;
    }
    // One premultiplied pixel, stretched over the rectangle by the blend.
    void* bits = nullptr;
    platform::UniqueHbitmap pixel(CreateTopDownDib(1, 1, &bits));
    platform::UniqueMemoryDc pixel_dc(::CreateCompatibleDC(dc_.get()));
    if (!pixel || !pixel_dc)
        return;
    const uint32_t a = AlphaOf(colour);
    // The channels are premultiplied as AC_SRC_ALPHA expects: 0x80FF0000 has a = 128 and r = 255 *
    // 128 / 255 = 128, stored as 0x80800000.
    const uint32_t r = ((colour >> 16) & 0xFF) * a / 255;
    const uint32_t g = ((colour >> 8) & 0xFF) * a / 255;
    const uint32_t b = (colour & 0xFF) * a / 255;
    *static_cast<uint32_t*>(bits) = a << 24 | r << 16 | g << 8 | b;
    platform::ScopedSelection select(pixel_dc.get(), pixel.get());
    // A constant alpha of 255 leaves the blend to the pixel's own alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc_.get(), rect.left, rect.top, rect.Width(), rect.Height(), pixel_dc.get(), 0,
                    0, 1, 1, blend);
}

void GdiPainter::FillGradient(const Rect& rect, uint32_t from, uint32_t to, bool vertical) {
    if (!dc_ || rect.IsEmpty())
        return;
    // The colours' alpha is ignored: each vertex is written opaque. The 8-bit channels widen to
    // GDI's 16-bit ones by a shift, so 0xFF becomes 0xFF00.
    auto vertex = [](int x, int y, uint32_t c) {
        TRIVERTEX v;
        v.x = x;
        v.y = y;
        v.Red = static_cast<COLOR16>(((c >> 16) & 0xFF) << 8);
        v.Green = static_cast<COLOR16>(((c >> 8) & 0xFF) << 8);
        v.Blue = static_cast<COLOR16>((c & 0xFF) << 8);
        v.Alpha = static_cast<COLOR16>(0xFF00);
        return v;
    };
    // The two vertices span the rectangle from top left to bottom right. `vertical` chooses
    // whether the colour changes top to bottom or left to right.
    TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, from),
                             vertex(rect.right, rect.bottom, to)};
    GRADIENT_RECT mesh{0, 1};
    ::GdiGradientFill(dc_.get(), vertices, 2, &mesh, 1,
                      vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void GdiPainter::FrameRect(const Rect& rect, int pen_size, uint32_t colour) {
    if (rect.IsEmpty() || pen_size <= 0)
        return;
    // The strip width is capped at the rectangle's smaller side. For a 20 x 10 rectangle and pen
    // 2, the top and bottom strips are 2 rows across the full width, and the side strips cover
    // only the 6 rows between them.
    const int size = std::min(pen_size, std::min(rect.Width(), rect.Height()));
    FillRect(Rect{rect.left, rect.top, rect.right, rect.top + size}, colour);
    FillRect(Rect{rect.left, rect.bottom - size, rect.right, rect.bottom}, colour);
    FillRect(Rect{rect.left, rect.top + size, rect.left + size, rect.bottom - size}, colour);
    FillRect(Rect{rect.right - size, rect.top + size, rect.right, rect.bottom - size}, colour);
}

void GdiPainter::FrameRoundRect(const Rect& rect, int pen_size, const Size& round,
                                uint32_t colour) {
    if (!dc_ || rect.IsEmpty() || pen_size <= 0 || AlphaOf(colour) == 0)
        return;
    // PS_INSIDEFRAME keeps the pen's width inside the rectangle, and the hollow brush leaves the
    // interior untouched. Any nonzero alpha draws the colour at full strength, because ToColorRef
    // drops it.
    platform::UniqueHpen pen(::CreatePen(PS_SOLID | PS_INSIDEFRAME, pen_size, ToColorRef(colour)));
    if (!pen)
        return;
    // The state object is declared before the selections, so it is destroyed after them.
    platform::ScopedDcState state(dc_.get());
    platform::ScopedSelection select_pen(dc_.get(), pen.get());
    platform::ScopedSelection select_brush(dc_.get(), ::GetStockObject(HOLLOW_BRUSH));
    ::RoundRect(dc_.get(), rect.left, rect.top, rect.right, rect.bottom, round.cx, round.cy);
}

void GdiPainter::DrawLine(const Point& from, const Point& to, int pen_size, uint32_t colour,
                          int pen_style) {
    if (!dc_ || pen_size <= 0 || AlphaOf(colour) == 0)
        return;
    // `pen_style` is passed to CreatePen as it stands.
    platform::UniqueHpen pen(::CreatePen(pen_style, pen_size, ToColorRef(colour)));
    if (!pen)
        return;
    platform::ScopedDcState state(dc_.get());
    platform::ScopedSelection select_pen(dc_.get(), pen.get());
    ::MoveToEx(dc_.get(), from.x, from.y, nullptr);
    ::LineTo(dc_.get(), to.x, to.y);
}

// The cache key is the whole description. A font that fails to create is not cached and returns
// null, so it is tried again on the next call.
HFONT GdiPainter::FontFor(const FontInfo& font) {
    FontKey key{font.face, font.size, font.bold, font.underline, font.italic};
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second.get();
    // Starting from the stock GUI font's LOGFONT lets an empty face or a zero size keep that
    // font's values.
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (!font.face.empty()) {
        const size_t length = std::min(font.face.size(), kMaxFaceName);
        // The face is cut to kMaxFaceName characters and terminated, which fits the 32-character
        // lfFaceName.
        std::copy_n(font.face.c_str(), length, lf.lfFaceName);
        lf.lfFaceName[length] = 0;
    }
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative lfHeight asks GDI for character height rather than cell height, matching
    // FontInfo::size.
    if (font.size > 0)
        lf.lfHeight = -font.size;
    if (font.bold)
        lf.lfWeight += FW_BOLD;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    platform::UniqueHfont handle(::CreateFontIndirectW(&lf));
    HFONT result = handle.get();
    if (handle)
        fonts_.emplace(key, std::move(handle));
    return result;
}

void GdiPainter::DrawText(const Rect& rect, const std::wstring& text, uint32_t colour,
                          const FontInfo& font, uint32_t style) {
    if (!dc_ || text.empty() || rect.IsEmpty())
        return;
    platform::ScopedDcState state(dc_.get());
    ::SetBkMode(dc_.get(), TRANSPARENT);
    ::SetTextColor(dc_.get(), ToColorRef(colour));
    // The text colour loses its alpha through ToColorRef. The transparent background mode leaves
    // the buffer's pixels behind the glyphs.
    platform::ScopedSelection select_font(dc_.get(), FontFor(font));
    RECT r = ToRECT(rect);
    ::DrawTextW(dc_.get(), text.c_str(), static_cast<int>(text.size()), &r, style);
}

Size GdiPainter::MeasureText(const std::wstring& text, const FontInfo& font, uint32_t style,
                             int width) {
    // Measuring works before BeginFrame as well, using a temporary memory device context.
    HDC dc = dc_ ? dc_.get() : nullptr;
    platform::UniqueMemoryDc own;
    if (dc == nullptr) {
        own.reset(::CreateCompatibleDC(nullptr));
        dc = own.get();
    }
    platform::ScopedSelection select_font(dc, FontFor(font));
    // DT_CALCRECT makes DrawTextW only measure. A width of 0 or less lets the text run to 9999
    // pixels before it wraps.
    RECT r{0, 0, width > 0 ? width : 9999, 9999};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, style | DT_CALCRECT);
    return Size{r.right - r.left, r.bottom - r.top};
}

void GdiPainter::PushClip(const Rect& rect) {
    // The saved region is pushed even without a device context, so every later PopClip still
    // matches a push.
    clips_.push_back(std::make_unique<platform::ScopedClipRegion>(dc_.get()));
    if (dc_)
        ::IntersectClipRect(dc_.get(), rect.left, rect.top, rect.right, rect.bottom);
}

void GdiPainter::PushRoundClip(const Rect& rect, const Size& round) {
    clips_.push_back(std::make_unique<platform::ScopedClipRegion>(dc_.get()));
    if (!dc_)
        return;
    // The same outline as a rounded window region of the rectangle.
    platform::UniqueHrgn region(::CreateRoundRectRgn(rect.left, rect.top, rect.right + 1,
                                                     rect.bottom + 1, round.cx, round.cy));
    // RGN_AND narrows the current clip, so nested pushes intersect.
    if (region)
        ::ExtSelectClipRgn(dc_.get(), region.get(), RGN_AND);
}

void GdiPainter::PopClip() {
    // A PopClip with nothing pushed does nothing.
    if (!clips_.empty())
        clips_.pop_back();
}

}  // namespace ui
