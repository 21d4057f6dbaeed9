#include "ui/paint/shadow_bitmap.h"

#include <algorithm>
#include <cmath>

RoundRectRegion::RoundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    ellipseWidth = std::min(std::abs(ellipseWidth), width_);
    ellipseHeight = std::min(std::abs(ellipseHeight), height_);
    if (ellipseWidth < 2 || ellipseHeight < 2) {
        return;  // too small to round: a plain rectangle
    }
    // The corner ellipse passes through the centres of the pixels at its ends.
    const double rx = (ellipseWidth - 1) / 2.0;
    const double ry = (ellipseHeight - 1) / 2.0;
    for (int line = 0; line < ry; ++line) {
        const double dy = (ry - line) / ry;
        const double halfWidth = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        cornerInsets_.push_back(int(std::ceil(rx - halfWidth - 1e-9)));
    }
}

int RoundRectRegion::InsetOfCornerLine(int line) const {
    const int fromEdge = std::min(line, height_ - 1 - line);
    return fromEdge < int(cornerInsets_.size()) ? cornerInsets_[fromEdge] : 0;
}

bool RoundRectRegion::Contains(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    const int inset = InsetOfCornerLine(y);
    return x >= inset && x < width_ - inset;
}

RegionTest RoundRectRegion::AsTest() const {
    return [region = *this](int x, int y) { return region.Contains(x, y); };
}

namespace {

// One line's extent [start, end); start >= end means the line is empty.
struct Span {
    int start;
    int end;
};

uint32_t Premultiplied(uint32_t colour, int alpha) {
    const uint32_t a = uint32_t(alpha) & 0xFF;
    const uint32_t r = (colour & 0xFF) * a / 255;
    const uint32_t g = ((colour >> 8) & 0xFF) * a / 255;
    const uint32_t b = ((colour >> 16) & 0xFF) * a / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

// The dialog line's first and last region points; empty is (width, 0). The end scan covers the
// whole line right of the start, so a line whose points all lie close to its first point still
// gets its true end.
Span FindLineExtent(const RegionTest& inRegion, int width, int y) {
    int x0 = 0;
    while (x0 < width && !inRegion(x0, y)) {
        ++x0;
    }
    if (x0 == width) {
        return {width, 0};
    }
    int x1 = width - 1;
    while (x1 > x0 && !inRegion(x1, y)) {
        --x1;
    }
    return {x0, x1 + 1};
}

void ErodeOnce(std::vector<Span>& spans, std::vector<Span>& work, int width) {
    const size_t last = spans.size() - 1;
    work[0] = work[last] = Span{width, 0};
    for (size_t j = 1; j < last; ++j) {
        work[j].start = std::max({spans[j - 1].start, spans[j].start, spans[j + 1].start}) + 1;
        work[j].end = std::min({spans[j - 1].end, spans[j].end, spans[j + 1].end}) - 1;
    }
    spans.swap(work);
}

// The blur disc: full darkness within the core, falling off linearly over sharpness + 1 pixels.
class ShadowKernel {
public:
    ShadowKernel(int radius, int core, const ShadowParams& params)
        : radius_(radius), side_(2 * radius + 1), cells_(size_t(side_) * side_, 0) {
        const int darkness = params.darkness;
        const double falloff = params.sharpness + 1.0;
        for (int a = -radius; a <= radius; ++a) {
            for (int b = -radius; b <= radius; ++b) {
                const int squared = a * a + b * b;
                int alpha = 0;
                if (squared < core * core) {
                    alpha = darkness;
                } else if (squared <= radius * radius) {
                    const double r = std::sqrt(double(squared));
                    // The small bias keeps results that are whole numbers in exact arithmetic
                    // from dropping by one through binary rounding.
                    alpha = int((1.0 - (r - core) / falloff) * darkness + 1e-9);
                }
                cells_[size_t(a + radius) * side_ + (b + radius)] =
                    Premultiplied(params.colour, alpha);
            }
        }
    }

    int radius() const { return radius_; }
    int side() const { return side_; }
    uint32_t cell(int row, int column) const { return cells_[size_t(row) * side_ + column]; }

private:
    int radius_;
    int side_;
    std::vector<uint32_t> cells_;
};

// Writes into the shadow by line counted from the top; everything outside is dropped.
class ShadowCanvas {
public:
    ShadowCanvas(uint32_t* bits, int width, int height)
        : bits_(bits), width_(width), height_(height) {}

    int width() const { return width_; }

    void Stamp(const ShadowKernel& kernel, int x, int line) {
        const int top = line - kernel.radius();
        const int left = x - kernel.radius();
        for (int k = 0; k < kernel.side(); ++k) {
            const int y = top + k;
            if (y < 0 || y >= height_) {
                continue;
            }
            uint32_t* row = Row(y);
            for (int l = std::max(0, -left); l < kernel.side() && left + l < width_; ++l) {
                row[left + l] = std::max(row[left + l], kernel.cell(k, l));
            }
        }
    }

    void Fill(int line, int from, int to, uint32_t value) {
        from = std::max(from, 0);
        to = std::min(to, width_);
        if (line < 0 || line >= height_ || from >= to) {
            return;
        }
        std::fill(Row(line) + from, Row(line) + to, value);
    }

private:
    uint32_t* Row(int line) { return bits_ + size_t(height_ - 1 - line) * width_; }

    uint32_t* bits_;
    int width_;
    int height_;
};

}  // namespace

int ShadowExtent(int dialogExtent, const ShadowParams& params) {
    return std::max(0, dialogExtent + 2 * params.size);
}

void ComputeShadowBitmap(uint32_t* bits, int dialogWidth, int dialogHeight,
                         const RegionTest& inRegion, const ShadowParams& params) {
    const int w = dialogWidth;
    const int h = dialogHeight;
    const int s = params.size;
    const int p = params.sharpness;
    const int W = ShadowExtent(w, params);
    const int H = ShadowExtent(h, params);
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) {
        return;
    }

    // Line spans of the dialog (O) and the same spans in shadow columns, one entry per shadow
    // line plus an empty guard line above and below (A).
    const int lineCount = std::max(h, H);
    const Span empty{w, 0};
    std::vector<Span> anchors(size_t(lineCount) + 2, empty);
    std::vector<Span> dialogSpans(size_t(h), empty);
    const int firstDialogIndex = 1 + std::max(s, 0);
    for (int y = 0; y < h; ++y) {
        const Span extent = FindLineExtent(inRegion, w, y);
        if (extent.start >= extent.end) {
            continue;
        }
        dialogSpans[y] = extent;
        anchors[size_t(firstDialogIndex + y)] = Span{extent.start + s, extent.end + s};
    }

    std::vector<Span> work(anchors.size());
    for (int pass = s; pass < p; ++pass) {
        ErodeOnce(anchors, work, w);
    }
    const int lineBase = 1 + std::max(-s, 0);
    auto lineSpan = [&](int i) { return anchors[size_t(i + lineBase)]; };

    const int radius = std::max(s, p);
    const int core = s > p ? s - p : 0;
    const ShadowKernel kernel(radius, core, params);
    ShadowCanvas canvas(bits, W, H);

    // Blurred border: the kernel runs along the left and right ends of each line, over the part
    // not covered by the neighbouring lines.
    for (int i = radius; i < H - radius; ++i) {
        const Span here = lineSpan(i);
        if (here.start >= here.end) {
            continue;
        }
        const Span above = lineSpan(i - 1);
        const Span below = lineSpan(i + 1);
        int x = here.start;
        for (; x < std::min(std::max(above.start, below.start) + 1, here.end); ++x) {
            canvas.Stamp(kernel, x, i);
        }
        for (x = std::max(x, std::min(above.end, below.end) - 1); x < here.end; ++x) {
            canvas.Stamp(kernel, x, i);
        }
    }

    // Dark interior, leaving out exactly where the dialog lies under the shadow window.
    const uint32_t centre = Premultiplied(params.colour, params.darkness);
    const int shiftX = s - params.xOffset;
    const int firstLine = std::min(radius, std::max(s - params.yOffset, 0));
    const int endLine = std::max(H - radius, std::min(h + s - params.yOffset, h + 2 * s));
    for (int i = firstLine; i < endLine; ++i) {
        const Span here = lineSpan(i);
        const int y = i - s + params.yOffset;
        if (y < 0 || y >= h) {
            canvas.Fill(i, here.start, here.end, centre);
            continue;
        }
        const Span dialog = dialogSpans[y];
        canvas.Fill(i, here.start, std::min(dialog.start + shiftX, here.end), centre);
        canvas.Fill(i, dialog.start + shiftX, dialog.end + shiftX, 0);
        canvas.Fill(i, std::max(dialog.end + shiftX, here.start), here.end, centre);
    }
}

ShadowBitmap ComputeShadowBitmap(int dialogWidth, int dialogHeight, const RegionTest& inRegion,
                                 const ShadowParams& params) {
    ShadowBitmap bitmap;
    bitmap.width = ShadowExtent(dialogWidth, params);
    bitmap.height = ShadowExtent(dialogHeight, params);
    bitmap.pixels.assign(size_t(bitmap.width) * bitmap.height, 0);
    if (!bitmap.pixels.empty()) {
        ComputeShadowBitmap(bitmap.pixels.data(), dialogWidth, dialogHeight, inRegion, params);
    }
    return bitmap;
}
