// The page backgrounds: a light warm page with a phone joined to a laptop by a cable.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "shapes.h"
#include "skin_art.h"

namespace artgen {

using namespace palette;

namespace {

// Sizes are in drawing units: under a DrawingScale the canvas gets more pixels, while every shape
// coordinate below stays in these units.
constexpr int kPageWidth = 553;
constexpr int kPageHeight = 331;
// Below this line the pages carry texts, the buttons and the progress bar.
constexpr float kMotifBottom = 165;
// The rings in DrawPaper circle this point, and the ground shadow shares its x.
constexpr Point kMotifCentre = {279, 92};

// An ellipse, approximately: exact on the axes, good enough for soft shapes.
Distance Ellipse(float centreX, float centreY, float radiusX, float radiusY) {
    // Computes the normalised radius minus one, times the smaller radius, which is negative inside
    // and zero on the outline. With radii 150 and 9, a point 4.5 below the centre gives -4.5,
    // which is the true distance, but a point 75 to the side also gives -4.5.
    return [=](float x, float y) {
        const float dx = (x - centreX) / radiusX, dy = (y - centreY) / radiusY;
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(radiusX, radiusY);
    };
}

// Fades a colour out towards the calm lower part of the page.
Paint FadingTowardsText(Colour colour) {
    // The alpha factor is full above y = 110 and falls linearly to zero at kMotifBottom (165); for
    // example it is one half at y = 137.5.
    return [=](float, float y) {
        return colour.WithAlpha(colour.a * std::clamp((kMotifBottom - y) / 55, 0.0f, 1.0f));
    };
}

void DrawPaper(Canvas& canvas) {
    const Distance all = RoundedRect(-1, -1, kPageWidth + 1, kPageHeight + 1, 0);
    Fill(canvas, all, VerticalGradient(0, kCream, 200, kPaper));
    // These circles are centred outside the page, so only parts of them show, as soft patches near
    // the corners.
    Fill(canvas, Circle(-40, 380, 120), Colour::Hex(0xFAF5EF));
    Fill(canvas, Circle(600, 365, 100), Colour::Hex(0xFBF7F2));
    Fill(canvas, Circle(575, -25, 95), Colour::Hex(0xF6ECDF).WithAlpha(0.8f));
    // The rings fade towards the text area, so their lower parts vanish below y = 165.
    for (float radius : {78.0f, 108.0f, 140.0f, 174.0f}) {
        Fill(canvas, Outline(Circle(kMotifCentre.x, kMotifCentre.y, radius), 1.3f),
             FadingTowardsText(kSand.WithAlpha(0.55f)));
    }
}

// Drawn before the cable and the devices so that they cover it; the gradient reaches zero 150
// units out, at the ellipse's long ends.
void DrawGroundShadow(Canvas& canvas) {
    const Point centre = {kMotifCentre.x, 146};
    Fill(canvas, Ellipse(centre.x, centre.y, 150, 9),
         RadialGradient(centre.x, centre.y, 150, Colour::Hex(0x8A6A48).WithAlpha(0.16f),
                        Colour::Hex(0x8A6A48).WithAlpha(0)));
}

// A small plug sign: a body with two contacts.
void DrawPlugSign(Canvas& canvas, Point centre, Colour colour) {
    // The body is 18 wide and runs from centre.y - 3 to centre.y + 9, with two prongs above it and
    // a cord running 6 units down.
    Fill(canvas, RoundedRect(centre.x - 9, centre.y - 3, centre.x + 9, centre.y + 9, 3), colour);
    Fill(canvas, RoundedRect(centre.x - 6, centre.y - 10, centre.x - 2, centre.y - 3, 1), colour);
    Fill(canvas, RoundedRect(centre.x + 2, centre.y - 10, centre.x + 6, centre.y - 3, 1), colour);
    Fill(canvas, Segment({centre.x, centre.y + 9}, {centre.x, centre.y + 15}, 3), colour);
}

void DrawPhone(Canvas& canvas) {
    const float left = 152, top = 40, right = 208, bottom = 138;
    Fill(canvas, RoundedRect(left, top, right, bottom, 10),
         LinearGradient(left, top, Colour::Hex(0x946330), right, bottom, kBrownDeep));
    // The insets leave room for the slot above and the button ring below; the gradient spans the
    // whole phone height, not just the screen.
    const Distance screen = RoundedRect(left + 5, top + 13, right - 5, bottom - 15, 3);
    Fill(canvas, screen, VerticalGradient(top, Colour::Hex(0xFFF8F0), bottom, kSand));
    Fill(canvas, Segment({172, top + 6.5f}, {188, top + 6.5f}, 2.5f), kBrownDeep);
    Fill(canvas, Outline(Circle(180, bottom - 7.5f, 3.5f), 1.2f), kSand.WithAlpha(0.8f));
    DrawPlugSign(canvas, {180, 82}, kBrownLight.WithAlpha(0.85f));
    // The cable's connector at the bottom.
    Fill(canvas, RoundedRect(174, bottom - 1, 186, bottom + 6, 2), Colour::Hex(0x5C3A13));
}

void DrawLaptop(Canvas& canvas) {
    // The lid is 124 x 78. The base reaches 18 units further than the lid on each side, and the
    // notch at 312..348 is centred on the lid's centre x of 330.
    const float left = 268, top = 50, right = 392, bottom = 128;
    Fill(canvas, RoundedRect(left, top, right, bottom, 6),
         LinearGradient(left, top, Colour::Hex(0x946330), right, bottom, kBrownDeep));
    Fill(canvas, RoundedRect(left + 5, top + 5, right - 5, bottom - 5, 2),
         VerticalGradient(top, Colour::Hex(0xFFF8F0), bottom, kSand));
    // Base with a thumb notch and a lighter hinge edge.
    Fill(canvas, RoundedRect(250, bottom, 410, bottom + 9, 4),
         VerticalGradient(bottom, kBrownLight, bottom + 9, Colour::Hex(0x7C4F1E)));
    Fill(canvas, RoundedRect(312, bottom, 348, bottom + 3, 1.5f), kBrownDeep.WithAlpha(0.6f));
}

// The window shown on the laptop's screen: a title strip and a few lines of content.
void DrawScreenWindow(Canvas& canvas) {
    Fill(canvas, RoundedRect(280, 62, 380, 70, 2), kBrownLight.WithAlpha(0.55f));
    Fill(canvas, Circle(285, 66, 1.8f), kWhite);
}

void DrawCable(Canvas& canvas, bool flowing) {
    // The curve starts under the phone's connector, which ends at y = 144, and ends at the laptop
    // plug, which is centred on y = 133. Both pages draw the cable before the devices, so the
    // device bodies hide its ends.
    const std::vector<Point> path = Bezier({180, 145}, {180, 178}, {220, 134}, {244, 133});
    Fill(canvas, Polyline(path, 4.5f), Colour::Hex(0x5C3A13));
    Fill(canvas, Polyline(path, 1.6f), kBrownLight.WithAlpha(0.6f));
    // The laptop end's plug.
    Fill(canvas, RoundedRect(240, 129.5f, 252, 136.5f, 2), Colour::Hex(0x5C3A13));
    if (flowing) {
        // Places a dot on every ninth curve point, starting from the sixth, and stops once fewer
        // than five points remain so that no dot lands on the plug end. How many dots appear
        // depends on how many points Bezier returns.
        for (size_t i = 6; i + 4 < path.size(); i += 9) {
            Fill(canvas, Circle(path[i].x, path[i].y, 3.2f), kCaramel);
            Fill(canvas, Circle(path[i].x, path[i].y, 1.5f), kWhite.WithAlpha(0.9f));
        }
    }
}

// Only the start page shows these lines; the progress page draws a gear and a bar in their place.
void DrawContentLines(Canvas& canvas) {
    const Colour line = kBrownLight.WithAlpha(0.35f);
    Fill(canvas, RoundedRect(282, 80, 352, 85, 2.5f), line);
    Fill(canvas, RoundedRect(282, 91, 372, 96, 2.5f), line);
    Fill(canvas, RoundedRect(282, 102, 338, 107, 2.5f), line);
}

// A gear with eight teeth.
void DrawGear(Canvas& canvas, Point centre, float radius, Colour colour) {
    // Builds a core circle of 0.78 times the radius plus eight round segments set an eighth of a
    // turn apart and turned 0.2 radians off the axes. With radius 12, the core is 9.36, the teeth
    // run from 7.2 to 10.5, and the hole is 4.08.
    Distance gear = Circle(centre.x, centre.y, radius * 0.78f);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = tooth * 3.14159265f / 4 + 0.2f;
        const float c = std::cos(angle), s = std::sin(angle);
        const float inner = radius * 0.6f, outer = radius;
        gear = Union(gear, Segment({centre.x + c * inner, centre.y + s * inner},
                                   {centre.x + c * (outer - 1.5f), centre.y + s * (outer - 1.5f)},
                                   radius * 0.32f));
    }
    Fill(canvas, Without(gear, Circle(centre.x, centre.y, radius * 0.34f)), colour);
}

void DrawProgressLine(Canvas& canvas) {
    // A track 60 wide with its first 40, two thirds, filled over it.
    Fill(canvas, RoundedRect(300, 106, 360, 111, 2.5f), kBrownLight.WithAlpha(0.25f));
    Fill(canvas, RoundedRect(300, 106, 340, 111, 2.5f), kBrownLight.WithAlpha(0.75f));
}

}  // namespace

Canvas StartPageBackground() {
    Canvas canvas(kPageWidth, kPageHeight);
    DrawPaper(canvas);
    DrawGroundShadow(canvas);
    DrawCable(canvas, false);
    DrawPhone(canvas);
    DrawLaptop(canvas);
    DrawScreenWindow(canvas);
    DrawContentLines(canvas);
    return canvas;
}

Canvas ProgressPageBackground() {
    Canvas canvas(kPageWidth, kPageHeight);
    DrawPaper(canvas);
    DrawGroundShadow(canvas);
    DrawCable(canvas, true);
    DrawPhone(canvas);
    DrawLaptop(canvas);
    DrawScreenWindow(canvas);
    DrawGear(canvas, {330, 89}, 12, kBrownLight.WithAlpha(0.85f));
    DrawProgressLine(canvas);
    return canvas;
}

}  // namespace artgen
