/*
 * Shapes are signed distance closures that combine by min and max, and paints are colour closures.
 * Fill samples both at each canvas pixel centre, first converting that centre to drawing units by
 * dividing by the canvas scale. It then turns the distance back into pixels to get a one-pixel
 * anti-aliased ramp at every edge. Combinators capture their operands by value, so a composed
 * Distance stays valid after the pieces go out of scope.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// t is the projection of p onto ab, clamped so points beyond either end measure to that endpoint;
// a zero-length segment measures to a.
float DistanceToSegment(float px, float py, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(px - (a.x + t * dx), py - (a.y + t * dy));
}

}  // namespace

// q is the offset beyond the rectangle shrunk by radius. Outside, the distance is Euclidean to the
// rounded corner; inside, it is the larger, negative, axis offset. Example: 0..10 square, radius
// 2, point (5, 5): qx = qy = -3, giving 0 - 3 - 2 = -5.
Distance RoundedRect(float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float halfW = (right - left) / 2, halfH = (bottom - top) / 2;
    // A radius larger than half a side is cut down, so an oversized radius gives a stadium or
    // circle.
    radius = std::min({radius, halfW, halfH});
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (halfW - radius);
        const float qy = std::abs(y - cy) - (halfH - radius);
        const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Distance Circle(float centreX, float centreY, float radius) {
    return [=](float x, float y) { return Length(x - centreX, y - centreY) - radius; };
}

Distance Segment(Point from, Point to, float width) {
    return [=](float x, float y) { return DistanceToSegment(x, y, from, to) - width / 2; };
}

// With fewer than two points no segment is measured and the distance stays near 1e9, so nothing is
// drawn.
Distance Polyline(std::vector<Point> points, float width) {
    return [points = std::move(points), width](float x, float y) {
        float best = 1e9f;
        for (size_t i = 1; i < points.size(); ++i) {
            best = std::min(best, DistanceToSegment(x, y, points[i - 1], points[i]));
        }
        return best - width / 2;
    };
}

// The magnitude is the distance to the nearest edge. The sign comes from an even-odd count of
// edges crossed by a ray to the right of the point.
Distance Polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point a = corners[j], b = corners[i];
            best = std::min(best, DistanceToSegment(x, y, a, b));
            // An edge counts only when it straddles y, which also keeps horizontal edges out of
            // the division.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

// The absolute value turns the boundary into a band of the given width centred on it.
Distance Outline(Distance shape, float width) {
    return [=](float x, float y) { return std::abs(shape(x, y)) - width / 2; };
}

Distance Grown(Distance shape, float amount) {
    return [=](float x, float y) { return shape(x, y) - amount; };
}

Distance Union(Distance a, Distance b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Distance Intersection(Distance a, Distance b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// Subtracting means intersecting with the negated cut, which is the outside of the cut.
Distance Without(Distance shape, Distance cut) {
    return [=](float x, float y) { return std::max(shape(x, y), -cut(x, y)); };
}

std::vector<Point> Bezier(Point p0, Point p1, Point p2, Point p3, int steps) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        // Bernstein weights of the cubic; i runs to steps inclusive, so both endpoints are
        // included in steps + 1 points.
        const float t = float(i) / steps, u = 1 - t;
        const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        points.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                          w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
    return points;
}

Paint Solid(Colour colour) {
    return [=](float, float) { return colour; };
}

Paint LinearGradient(float x0, float y0, Colour c0, float x1, float y1, Colour c1) {
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps coincident endpoints from dividing by zero; t is then 0 and the colour is c0
    // everywhere.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0f, 1.0f);
        return Mix(c0, c1, t);
    };
}

Paint VerticalGradient(float top, Colour topColour, float bottom, Colour bottomColour) {
    return LinearGradient(0, top, topColour, 0, bottom, bottomColour);
}

Paint RadialGradient(float centreX, float centreY, float radius, Colour inner, Colour outer) {
    return [=](float x, float y) {
        const float t = std::clamp(Length(x - centreX, y - centreY) / radius, 0.0f, 1.0f);
        return Mix(inner, outer, t);
    };
}

void Fill(Canvas& canvas, const Distance& shape, const Paint& paint) {
    // Shapes are given in drawing units; coverage is measured in the canvas's pixels.
    const float scale = canvas.scale();
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float px = (x + 0.5f) / scale, py = (y + 0.5f) / scale;
            // Distance in drawing units times scale is pixels. Example: scale 2 and distance -0.1
            // give 0.5 + 0.2 = 0.7 coverage.
            const float coverage = std::clamp(0.5f - shape(px, py) * scale, 0.0f, 1.0f);
            // Pixels with no coverage are left untouched, but the shape is still evaluated at
            // every pixel of the canvas.
            if (coverage > 0) {
                canvas.Blend(x, y, paint(px, py), coverage);
            }
        }
    }
}

void Fill(Canvas& canvas, const Distance& shape, Colour colour) {
    Fill(canvas, shape, Solid(colour));
}

}  // namespace artgen
