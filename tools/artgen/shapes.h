#pragma once

#include <functional>
#include <vector>

#include "canvas.h"

namespace artgen {

struct Point {
    float x, y;
};

// Signed distance in pixels from a point to a shape's outline: negative inside. Pixel centres
// lie at half-pixel positions, and a pixel is covered by clamp(0.5 - distance, 0, 1), which
// gives anti-aliased edges.
using Distance = std::function<float(float x, float y)>;
// Colour of a filled shape at a point.
using Paint = std::function<Colour(float x, float y)>;

Distance RoundedRect(float left, float top, float right, float bottom, float radius);
Distance Circle(float centreX, float centreY, float radius);
// A straight stroke with round caps.
Distance Segment(Point from, Point to, float width);
// A stroke along connected points with round joins.
Distance Polyline(std::vector<Point> points, float width);
// A filled simple polygon.
Distance Polygon(std::vector<Point> corners);
// The outline of a shape as a stroke of the given width centred on it.
Distance Outline(Distance shape, float width);
// The shape grown (positive) or shrunk (negative) by amount.
Distance Grown(Distance shape, float amount);
Distance Union(Distance a, Distance b);
Distance Intersection(Distance a, Distance b);
Distance Without(Distance shape, Distance cut);

// Points along a cubic Bezier curve.
std::vector<Point> Bezier(Point p0, Point p1, Point p2, Point p3, int steps = 48);

Paint Solid(Colour colour);
// Gradient along the line from (x0, y0) to (x1, y1), constant beyond its ends.
Paint LinearGradient(float x0, float y0, Colour c0, float x1, float y1, Colour c1);
Paint VerticalGradient(float top, Colour topColour, float bottom, Colour bottomColour);
Paint RadialGradient(float centreX, float centreY, float radius, Colour inner, Colour outer);

void Fill(Canvas& canvas, const Distance& shape, const Paint& paint);
void Fill(Canvas& canvas, const Distance& shape, Colour colour);

}  // namespace artgen
