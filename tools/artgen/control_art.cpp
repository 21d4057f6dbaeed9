// The action button, the path button and the progress bar.
#include "palette.h"
#include "shapes.h"
#include "skin_art.h"

namespace artgen {

using namespace palette;

namespace {

struct ButtonLook {
    Colour top;
    Colour bottom;
    float highlight;  // strength of the light inner top edge
    float inset;      // strength of the dark inner top edge of a pressed button
};

ButtonLook LookOf(ButtonState state) {
    switch (state) {
        case ButtonState::kHot:
            return {Colour::Hex(0xB3834A), Colour::Hex(0x976636), 0.30f, 0};
        case ButtonState::kPushed:
            return {Colour::Hex(0x6B4316), Colour::Hex(0x7A4D1D), 0, 0.28f};
        case ButtonState::kNormal:
        default:
            return {Colour::Hex(0x9A6A31), Colour::Hex(0x7F5120), 0.22f, 0};
    }
}

// A rounded brown button face filling a width x height image.
Canvas ButtonFace(int width, int height, float radius, ButtonState state) {
    const ButtonLook look = LookOf(state);
    Canvas canvas(width, height);
    const Distance face = RoundedRect(0, 0, width, height, radius);
    Fill(canvas, face, VerticalGradient(0, look.top, height, look.bottom));
    const Distance inner = RoundedRect(1, 1, width - 1, height - 1, radius - 1);
    if (look.highlight > 0) {
        Fill(canvas, Outline(inner, 1.2f),
             VerticalGradient(1, kWhite.WithAlpha(look.highlight), height * 0.45f,
                              kWhite.WithAlpha(0)));
    }
    if (look.inset > 0) {
        Fill(canvas, Outline(inner, 2.0f),
             VerticalGradient(1, kBlack.WithAlpha(look.inset), height * 0.4f, kBlack.WithAlpha(0)));
    }
    Fill(canvas, Outline(RoundedRect(0.5f, 0.5f, width - 0.5f, height - 0.5f, radius - 0.5f), 1),
         kBrownDeep.WithAlpha(0.55f));
    return canvas;
}

}  // namespace

Canvas ActionButton(ButtonState state) {
    return ButtonFace(174, 60, 8, state);
}

Canvas PathButton(ButtonState state) {
    Canvas canvas = ButtonFace(49, 47, 6, state);
    const float shift = state == ButtonState::kPushed ? 0.5f : 0;
    const Distance tab = RoundedRect(13.5f, 15 + shift, 23, 20 + shift, 1.5f);
    const Distance body = RoundedRect(13.5f, 18 + shift, 35.5f, 33 + shift, 2);
    Fill(canvas, Union(tab, body), kWhite.WithAlpha(0.95f));
    Fill(canvas, RoundedRect(13.5f, 21 + shift, 35.5f, 22 + shift, 0), kBrown.WithAlpha(0.35f));
    return canvas;
}

// The bar's ends are only slightly rounded: the uninstaller squeezes the whole fill image into
// the filled part, which leaves its ends square, and they must not stick out of the track.
constexpr int kBarWidth = 486;
constexpr int kBarHeight = 13;
constexpr float kBarRadius = 3.5f;

Canvas ProgressTrack() {
    Canvas canvas(kBarWidth, kBarHeight);
    const Distance bar = RoundedRect(0, 0, kBarWidth, kBarHeight, kBarRadius);
    Fill(canvas, bar, VerticalGradient(0, Colour::Hex(0xE3D9CD), kBarHeight, kTrack));
    Fill(
        canvas,
        Outline(RoundedRect(0.5f, 0.5f, kBarWidth - 0.5f, kBarHeight - 0.5f, kBarRadius - 0.5f), 1),
        kTrackEdge);
    return canvas;
}

Canvas ProgressFill() {
    Canvas canvas(kBarWidth, kBarHeight);
    const Distance bar = RoundedRect(0, 0, kBarWidth, kBarHeight, kBarRadius);
    // Mostly a top-to-bottom shade, so that squeezing it changes little; a little warmer at the
    // left, where the installer starts revealing it.
    Fill(canvas, bar, VerticalGradient(0, Colour::Hex(0xB5823F), kBarHeight, kBrown));
    Fill(canvas, bar,
         LinearGradient(0, 0, kCaramel.WithAlpha(0.35f), kBarWidth, 0, kCaramel.WithAlpha(0)));
    // A soft gloss over the upper half.
    Fill(canvas, Intersection(bar, RoundedRect(-1, -1, kBarWidth + 1, kBarHeight / 2.0f, 0)),
         VerticalGradient(0, kWhite.WithAlpha(0.28f), kBarHeight / 2.0f, kWhite.WithAlpha(0.05f)));
    Fill(
        canvas,
        Outline(RoundedRect(0.5f, 0.5f, kBarWidth - 0.5f, kBarHeight - 0.5f, kBarRadius - 0.5f), 1),
        kBrownDeep.WithAlpha(0.35f));
    return canvas;
}

}  // namespace artgen
