/*
 * Shared named colours built with Colour::Hex, all of them opaque; drawings vary transparency per
 * use with WithAlpha. As inline variables, each has a single definition across every file that
 * includes this header.
 */
#pragma once

#include "canvas.h"

namespace artgen::palette {

// The warm brown of the dialogs' version labels, and its family.
inline const Colour kBrown = Colour::Hex(0x83531A);
inline const Colour kBrownDeep = Colour::Hex(0x6A4114);
inline const Colour kBrownLight = Colour::Hex(0xA5763D);
inline const Colour kCaramel = Colour::Hex(0xC69558);
inline const Colour kSand = Colour::Hex(0xEAD8C1);
inline const Colour kCream = Colour::Hex(0xFBF5EE);
inline const Colour kPaper = Colour::Hex(0xFFFFFF);
inline const Colour kTrack = Colour::Hex(0xECE5DD);
inline const Colour kTrackEdge = Colour::Hex(0xDDD2C5);
inline const Colour kCloseRed = Colour::Hex(0xC9462C);
inline const Colour kWhite = Colour::Hex(0xFFFFFF);
inline const Colour kBlack = Colour::Hex(0x000000);

}  // namespace artgen::palette
