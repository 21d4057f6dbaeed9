// The title bar and its two buttons.
#include <algorithm>

#include "palette.h"
#include "shapes.h"
#include "skin_art.h"

namespace artgen {

using namespace palette;

namespace {

// These match the 21 x 22 title-button images.
constexpr int kButtonWidth = 21;
constexpr int kButtonHeight = 22;

// The rounded plate behind a title-bar glyph while hot or pushed.
void DrawButtonPlate(Canvas& canvas, Colour colour) {
    // The plate is inset one unit from every edge, with corners of radius 4.
    Fill(canvas, RoundedRect(1, 1, kButtonWidth - 1, kButtonHeight - 1, 4), colour);
}

// A normal button has no plate and a slightly translucent glyph. A hot or pushed button gets its
// plate first, so the glyph is drawn over it.
Canvas TitleButton(ButtonState state, const Distance& glyph, Colour hotPlate, Colour pushedPlate) {
    Canvas canvas(kButtonWidth, kButtonHeight);
    if (state == ButtonState::kHot) {
        DrawButtonPlate(canvas, hotPlate);
    } else if (state == ButtonState::kPushed) {
        DrawButtonPlate(canvas, pushedPlate);
    }
    const float glyphAlpha = state == ButtonState::kNormal ? 0.88f : 1.0f;
    Fill(canvas, glyph, kWhite.WithAlpha(glyphAlpha));
    return canvas;
}

}  // namespace

Canvas TitleBar() {
    const int width = 549, height = 30;
    Canvas canvas(width, height);
    // The rectangle reaches one unit past every canvas edge, so border pixels get full gradient
    // coverage instead of an anti-aliased fade.
    const Distance all = RoundedRect(-1, -1, width + 1, height + 1, 0);
    Fill(canvas, all, VerticalGradient(0, Colour::Hex(0x95652D), height, Colour::Hex(0x7A4C1B)));
    // A faint sheen towards the right, where the window buttons sit.
    Fill(canvas, Circle(505, -38, 80),
         RadialGradient(505, -38, 80, kWhite.WithAlpha(0.0f), kWhite.WithAlpha(0.07f)));
    Fill(canvas, Circle(410, 52, 58), kWhite.WithAlpha(0.035f));
    // Light top edge, dark bottom edge.
    Fill(canvas, RoundedRect(-1, 0, width + 1, 1, 0), kWhite.WithAlpha(0.14f));
    Fill(canvas, RoundedRect(-1, height - 1, width + 1, height, 0), kBrownDeep.WithAlpha(0.7f));
    return canvas;
}

Canvas MinimiseButton(ButtonState state) {
    const Distance bar = RoundedRect(6, 11, 15, 12.7f, 0.8f);
    return TitleButton(state, bar, kWhite.WithAlpha(0.18f), kBlack.WithAlpha(0.2f));
}

Canvas CloseButton(ButtonState state) {
    // The two strokes cross at (10.5, 11), the centre of the 21 x 22 button.
    const Distance cross =
        Union(Segment({7, 7.5f}, {14, 14.5f}, 1.7f), Segment({14, 7.5f}, {7, 14.5f}, 1.7f));
    return TitleButton(state, cross, kCloseRed, Colour::Hex(0xA33621));
}

}  // namespace artgen
