// The cells the tools work on, as plain functions of cells: a line, a
// rectangle, an ellipse, a move and a replace. No Qt, so a table tests them.
#pragma once

#include "level/level.h"

#include <vector>

// A run of cells down one column, top to bottom: shapes come as runs, so a
// filled 255 by 255 rectangle is 255 runs, not 65,025 cells.
struct ColumnRun {
    int col = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const ColumnRun &) const = default;
};

enum class Shape { line, rectangle, filled_rectangle, ellipse, filled_ellipse };

// The box with a and b at opposite corners.
CellArea box_of(CellPoint a, CellPoint b);

// Where the far end goes with Shift held: a line at a multiple of 45°, a
// square box for the others, kept within the level.
CellPoint constrained_end(Shape shape, CellPoint start, CellPoint end, CellArea level);

// The cells of the line between the two cells' centres: each cell the line
// passes nearest, 8-connected, the same cells whichever end it starts from.
std::vector<ColumnRun> line_runs(CellPoint a, CellPoint b);
std::vector<ColumnRun> rectangle_runs(CellArea box, bool filled);
// Symmetric about both axes of the box and touching its four sides; the
// outline is the filled shape's edge, closed between 8-neighbours.
std::vector<ColumnRun> ellipse_runs(CellArea box, bool filled);
std::vector<ColumnRun> shape_runs(Shape shape, CellPoint start, CellPoint end);

// How many cells the runs hold.
int cell_count(const std::vector<ColumnRun> &runs);

// The source's cells laid down offset by (dx, dy): with copy false the source
// becomes empty floor first. What lands outside the level is cut.
struct MovedCells {
    CellArea target; // where the cells landed, within the level; empty when none did
    bool cut = false;
};
MovedCells move_cells(Level &level, CellArea source, int dx, int dy, bool copy);

// The element a cell holds, to be chosen; nullptr for a byte that is none.
const Element *picked_element(const Level &level, CellPoint cell);

// Every cell of the area holding from now holds to; how many changed.
int replace_cells(Level &level, CellArea area, char from, char to);

// The area's cells mirrored, or (for a square area) transposed or turned, in place.
void transform_area(Level &level, CellArea area, Transform how);
