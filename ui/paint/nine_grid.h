#pragma once

// A skin image drawn over a rectangle in nine pieces: the four corners copied unscaled, the four
// edges stretched along their length and the centre stretched (or tiled) both ways. The pieces
// are worked out here, away from any painter.

#include <vector>

#include "ui/paint/geometry.h"

namespace ui {

struct NineGridPiece {
    Rect dest;
    Rect source;
    bool centre = false;  // the middle piece, the one a tiled image repeats
};

// The pieces of `source` to draw onto `dest` with `corner` widths (left, top, right, bottom) kept
// unscaled, in drawing order: the centre (left out for an image with a hole), the corners (top
// left, top right, bottom left, bottom right), then the edges (top, bottom, left, right). A side
// whose corner width is not positive has no corner or edge piece; pieces with nothing to draw or
// nothing to draw from are left out. Corners wider than `dest` overlap. Edges are kept within int.
std::vector<NineGridPiece> NineGridPieces(const Rect& dest, const Rect& source, const Rect& corner,
                                          bool hole);
// The same with the corners measured apart in the destination (`corner`, screen pixels) and in
// the image (`source_corner`, the image's pixels): an image variant drawn for another DPI than
// the window's keeps its corners' look.
std::vector<NineGridPiece> NineGridPieces(const Rect& dest, const Rect& source, const Rect& corner,
                                          const Rect& source_corner, bool hole);

}  // namespace ui
