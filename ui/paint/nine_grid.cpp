/*
 * Splits a destination and a source rectangle into matching pieces: corners, edges and centre.
 * Each rectangle is inset by its own corner widths. The centre comes first unless `hole` leaves it
 * out, then the four corners, then the four edges. DrawImage draws each piece from its source cell
 * to its destination cell.
 */
#include "ui/paint/nine_grid.h"

namespace ui {
namespace {

// Column (or row) 0 runs from the outer edge to the inner one, 1 between the inner edges, 2 from
// the inner edge to the outer one.
Rect Cell(const Rect& outer, const Rect& inner, int column, int row) {
    // Cells read straight from these edge lists, so an inset wider than the rectangle makes
    // inverted middle cells, which the emptiness test later drops.
    const int xs[] = {outer.left, inner.left, inner.right, outer.right};
    const int ys[] = {outer.top, inner.top, inner.bottom, outer.bottom};
    return Rect{xs[column], ys[row], xs[column + 1], ys[row + 1]};
}

struct CellPosition {
    int column;
    int row;
};

// Corners, then edges.
constexpr CellPosition kBorderCells[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2},
                                         {1, 0}, {1, 2}, {0, 1}, {2, 1}};

}  // namespace

std::vector<NineGridPiece> NineGridPieces(const Rect& dest, const Rect& source, const Rect& corner,
                                          bool hole) {
    return NineGridPieces(dest, source, corner, corner, hole);
}

std::vector<NineGridPiece> NineGridPieces(const Rect& dest, const Rect& source, const Rect& corner,
                                          const Rect& source_corner, bool hole) {
    const Rect inner_dest = Deflated(dest, corner);
    const Rect inner_source = Deflated(source, source_corner);
    std::vector<NineGridPiece> pieces;
    auto add = [&](int column, int row) {
        NineGridPiece piece{Cell(dest, inner_dest, column, row),
                            Cell(source, inner_source, column, row), column == 1 && row == 1};
        // A piece is kept only when both of its cells are non-empty, so a zero-width source edge
        // also drops the matching destination edge.
        if (!piece.dest.IsEmpty() && !piece.source.IsEmpty())
            pieces.push_back(piece);
    };
    if (!hole)
        add(1, 1);
    for (const CellPosition& cell : kBorderCells) {
        // Side columns and rows depend only on positive destination insets. With corner {4, 0, 4,
        // 0}, only row 1 exists, giving a centre and the left and right edges: a three-slice.
        const bool column_present =
            cell.column == 1 || (cell.column == 0 ? corner.left > 0 : corner.right > 0);
        const bool row_present =
            cell.row == 1 || (cell.row == 0 ? corner.top > 0 : corner.bottom > 0);
        if (column_present && row_present)
            add(cell.column, cell.row);
    }
    return pieces;
}

}  // namespace ui
