// What a painter's tools add to the shapes: a brush of one to nine cells, the
// images of cells under a symmetry, and a level resized or cropped. Plain
// functions of cells, so a table tests them.
#pragma once

#include "level/shapes.h"

#include <vector>

inline constexpr int max_brush_size = 9;

struct Brush {
    int size = 1;       // cells across, 1 to max_brush_size
    bool round = false; // a disc rather than a square
    bool operator==(const Brush &) const = default;
};

// The cells the brush covers laid on cell, cut to the level. An even size
// reaches one cell further right and down than left and up.
std::vector<ColumnRun> brush_runs(Brush brush, CellPoint cell, CellArea level);
// The brush laid on every cell of the line from a to b, so a fast stroke leaves no gap.
std::vector<ColumnRun> stroke_runs(Brush brush, CellPoint a, CellPoint b, CellArea level);
// Sorted by column and top, runs that touch or overlap joined.
std::vector<ColumnRun> merged_runs(std::vector<ColumnRun> runs);

enum class Symmetry { off, left_right, top_bottom, both, four_fold };
inline constexpr int symmetry_count = 5;

// A symmetry and where its axes stand, doubled so an axis can fall on a
// cell's centre or between two cells: the vertical axis lies at x2 / 2
// cells from the left edge, the horizontal one at y2 / 2 from the top, and
// a four-fold turn goes round the point where they cross.
struct Mirror {
    Symmetry mode = Symmetry::off;
    int x2 = 0;
    int y2 = 0;
    // Axes through the level's centre, or through the centre of a cell.
    static Mirror centred(Symmetry mode, CellArea level) { return {mode, level.columns, level.rows}; }
    static Mirror through(Symmetry mode, CellPoint cell) { return {mode, 2 * cell.col + 1, 2 * cell.row + 1}; }
    bool operator==(const Mirror &) const = default;
};

// The cell and its images in the level, the cell first, none twice; how many.
int images_of(const Mirror &mirror, CellPoint cell, CellArea level, CellPoint out[4]);
// The runs' cells and all their images in the level, merged.
std::vector<ColumnRun> with_images(const Mirror &mirror, const std::vector<ColumnRun> &runs, CellArea level);
// Each cell of the runs copied, as level holds it, onto its images; the area round what changed.
CellArea copy_to_images(const Mirror &mirror, Level &level, const std::vector<ColumnRun> &runs);

// The cells of a box as runs, one a column.
std::vector<ColumnRun> area_runs(CellArea area);
// The smallest area holding the runs.
CellArea bound_of(const std::vector<ColumnRun> &runs);

// Where the old cells go in a level resized: 0, 1 or 2 across (left, centre,
// right) and down (top, middle, bottom), as a 3x3 grid of anchors shows it.
struct Anchor {
    int across = 1;
    int down = 1;
};
// The level made columns by rows; the old cells kept where the anchor puts
// them, the new ones fill.
Level resized(const Level &level, int columns, int rows, Anchor anchor, char fill);
// Where resized() puts the old level's top left cell.
CellPoint resize_offset(const Level &level, int columns, int rows, Anchor anchor);
// The area's cells alone, as a level of the area's size.
Level cropped(const Level &level, CellArea area);
