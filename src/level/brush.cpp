// The brush, the symmetries and the resize.
#include "level/brush.h"

#include <algorithm>

namespace {

// Rounds down, for negative numbers too.
int floor_half(int twice) { return twice >= 0 ? twice / 2 : -((-twice + 1) / 2); }

// Both ends of a run are inclusive. A run wholly above or below the level ends up with its top
// past its bottom and is dropped: rows 12 to 14 in a level ending at row 9 become 12 to 9.
void add_clipped(std::vector<ColumnRun> &runs, int col, int top, int bottom, CellArea level) {
    if (col < level.left || col > level.right()) return;
    top = std::max(top, level.top);
    bottom = std::min(bottom, level.bottom());
    if (top <= bottom) runs.push_back({col, top, bottom});
}

} // namespace

std::vector<ColumnRun> brush_runs(Brush brush, CellPoint cell, CellArea level) {
    const int size = std::clamp(brush.size, 1, max_brush_size);
    // The division cuts towards zero, which gives an even size its extra cell on the right and
    // below: size 3 covers -1 to 1, size 4 covers -1 to 2.
    const int from = -(size - 1) / 2;
    std::vector<ColumnRun> runs;
    for (int i = 0; i < size; ++i) {
        int reach = size; // rows down the column, from the top of the square
        int skip = 0;
        if (brush.round) {
            // Cells whose centre lies within the disc, in doubled offsets from its centre;
            // the rim pulled in a little so a size of 3 is a plus, not a square.
            const int ox = 2 * i - (size - 1);
            // For size 3 the rim is 6: a corner at offsets (2, 2) gives 8 and falls out, the
            // middle of a side at (2, 0) gives 4 and stays.
            const int rim = size <= 2 ? size * size : size * size - size;
            // Stays at size if no cell of the column fits, which makes reach negative and drops
            // the column.
            skip = size;
            for (int j = 0; j < size; ++j) {
                const int oy = 2 * j - (size - 1);
                if (ox * ox + oy * oy <= rim) {
                    skip = j;
                    break;
                }
            }
            // The disc is the same above and below, so what was skipped at the top is left off at
            // the bottom too. For size 5 the outer columns skip 1 and keep 3 rows, the inner ones
            // keep all 5.
            reach = size - 2 * skip;
            if (reach <= 0) continue;
        }
        add_clipped(runs, cell.col + from + i, cell.row + from + skip, cell.row + from + skip + reach - 1, level);
    }
    return runs;
}

std::vector<ColumnRun> stroke_runs(Brush brush, CellPoint a, CellPoint b, CellArea level) {
    std::vector<ColumnRun> runs;
    for (const ColumnRun &run : line_runs(a, b))
        for (int r = run.top; r <= run.bottom; ++r) {
            const std::vector<ColumnRun> dab = brush_runs(brush, {run.col, r}, level);
            runs.insert(runs.end(), dab.begin(), dab.end());
        }
    // Neighbouring dabs overlap almost wholly; merging leaves each cell in one run only.
    return merged_runs(std::move(runs));
}

std::vector<ColumnRun> merged_runs(std::vector<ColumnRun> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const ColumnRun &x, const ColumnRun &y) { return x.col != y.col ? x.col < y.col : x.top < y.top; });
    std::vector<ColumnRun> out;
    for (const ColumnRun &run : runs) {
        // The sort makes it enough to look at the last run kept. The + 1 joins runs that only
        // touch, so rows 2 to 4 and 5 to 7 become 2 to 7; the max keeps a long run from being
        // shortened by one that lies inside it.
        if (!out.empty() && out.back().col == run.col && run.top <= out.back().bottom + 1)
            out.back().bottom = std::max(out.back().bottom, run.bottom);
        else
            out.push_back(run);
    }
    return out;
}

int images_of(const Mirror &mirror, CellPoint cell, CellArea level, CellPoint out[4]) {
    // With the axis doubled, the image is x2 - 1 - col: in a level 10 wide, centred, column 2 goes
    // to 7. With the axis through column 4, x2 is 9, and column 4 is its own image.
    const auto flip_x = [&](CellPoint p) { return CellPoint{mirror.x2 - 1 - p.col, p.row}; };
    const auto flip_y = [&](CellPoint p) { return CellPoint{p.col, mirror.y2 - 1 - p.row}; };
    // A quarter turn about the axes' crossing: the cell's centre offset
    // (dx, dy) goes to (-dy, dx), in doubled units.
    const auto turn = [&](CellPoint p) {
        // With x2 and y2 both 10, cell (2, 3) has dx -5 and dy -3 and goes to (6, 2). If one of x2
        // and y2 is odd and the other even, the turned cell falls between two cells and floor_half
        // takes the lower one.
        const int dx = 2 * p.col + 1 - mirror.x2, dy = 2 * p.row + 1 - mirror.y2;
        return CellPoint{floor_half(mirror.x2 - dy - 1), floor_half(mirror.y2 + dx - 1)};
    };
    CellPoint all[4] = {cell, cell, cell, cell};
    int n = 1;
    switch (mirror.mode) {
    case Symmetry::off: break;
    case Symmetry::left_right: all[n++] = flip_x(cell); break;
    case Symmetry::top_bottom: all[n++] = flip_y(cell); break;
    case Symmetry::both:
        all[n++] = flip_x(cell);
        all[n++] = flip_y(cell);
        all[n++] = flip_x(flip_y(cell));
        break;
    case Symmetry::four_fold:
        all[n++] = turn(cell);
        // Each turn starts from the one before, giving the quarter, half and three-quarter turns.
        all[n++] = turn(all[1]);
        all[n++] = turn(all[2]);
        break;
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const CellPoint p = all[i];
        // The cell itself is tested like its images, so it comes first in out only when it lies in
        // the level; a cell outside can give a count of 0.
        if (p.col < level.left || p.col > level.right() || p.row < level.top || p.row > level.bottom()) continue;
        // A cell on an axis or at the crossing meets itself again, and is kept once.
        if (std::find(out, out + kept, p) != out + kept) continue;
        out[kept++] = p;
    }
    return kept;
}

std::vector<ColumnRun> with_images(const Mirror &mirror, const std::vector<ColumnRun> &runs, CellArea level) {
    // With no symmetry the runs go back as given, neither sorted nor joined nor cut to the level.
    if (mirror.mode == Symmetry::off) return runs;
    std::vector<ColumnRun> out = runs;
    const bool turns = mirror.mode == Symmetry::four_fold;
    for (const ColumnRun &run : runs) {
        if (!turns) {
            // A mirror takes a column's run to a column's run.
            const int col = mirror.x2 - 1 - run.col;
            // Turned upside down, the run's ends change places: with y2 at 10, rows 1 to 3 become
            // 6 to 8.
            const int top = mirror.y2 - 1 - run.bottom, bottom = mirror.y2 - 1 - run.top;
            if (mirror.mode != Symmetry::top_bottom) add_clipped(out, col, run.top, run.bottom, level);
            if (mirror.mode != Symmetry::left_right) add_clipped(out, run.col, top, bottom, level);
            if (mirror.mode == Symmetry::both) add_clipped(out, col, top, bottom, level);
            continue;
        }
        // A quarter turn lays a column's run along a row, so it goes cell by cell, and the merge
        // at the end joins what it can.
        CellPoint images[4];
        for (int r = run.top; r <= run.bottom; ++r) {
            const int n = images_of(mirror, {run.col, r}, level, images);
            // Image 0 is the cell itself, already in out. This holds for runs that lie inside the
            // level.
            for (int i = 1; i < n; ++i) out.push_back({images[i].col, images[i].row, images[i].row});
        }
    }
    return merged_runs(std::move(out));
}

CellArea copy_to_images(const Mirror &mirror, Level &level, const std::vector<ColumnRun> &runs) {
    // Read before anything is written: a cell that is also another's image keeps its own code.
    std::string codes;
    // A level's cells lie column after column, so a run is one unbroken piece. The runs must lie
    // inside the level, as nothing is cut here.
    for (const ColumnRun &run : runs) codes.append(level.cells, level.index(run.col, run.top), std::size_t(run.bottom - run.top + 1));
    CellArea bound;
    CellPoint images[4];
    std::size_t i = 0;
    for (const ColumnRun &run : runs)
        for (int r = run.top; r <= run.bottom; ++r, ++i) {
            const int n = images_of(mirror, {run.col, r}, level.area(), images);
            for (int k = 0; k < n; ++k) {
                level.at(images[k].col, images[k].row) = codes[i];
                bound = united(bound, {images[k].col, images[k].row, 1, 1});
            }
        }
    // Puts the runs' own codes back. With columns 2 and 7 mirrored onto each other, the first pass
    // ends with column 7's code in both; this pass gives column 2 its own again.
    i = 0;
    for (const ColumnRun &run : runs)
        for (int r = run.top; r <= run.bottom; ++r) level.at(run.col, r) = codes[i++];
    return bound;
}

std::vector<ColumnRun> area_runs(CellArea area) {
    std::vector<ColumnRun> runs;
    if (area.empty()) return runs;
    for (int c = area.left; c <= area.right(); ++c) runs.push_back({c, area.top, area.bottom()});
    return runs;
}

CellArea bound_of(const std::vector<ColumnRun> &runs) {
    CellArea bound;
    for (const ColumnRun &run : runs) {
        bound = united(bound, {run.col, run.top, 1, run.bottom - run.top + 1});
    }
    return bound;
}

CellPoint resize_offset(const Level &level, int columns, int rows, Anchor anchor) {
    const auto offset = [](int old_side, int new_side, int where) {
        const int grown = new_side - old_side;
        // From 10 to 13 columns the offset is 0, 1 or 3. From 10 to 7 the centre gives -2, so two
        // columns go at the left and one at the right.
        return where == 0 ? 0 : where == 2 ? grown : floor_half(grown);
    };
    return {offset(level.columns, columns, anchor.across), offset(level.rows, rows, anchor.down)};
}

Level resized(const Level &level, int columns, int rows, Anchor anchor, char fill) {
    Level out;
    out.columns = columns;
    out.rows = rows;
    out.cells.assign(std::size_t(columns) * std::size_t(rows), fill);
    const CellPoint at = resize_offset(level, columns, rows, anchor);
    for (int c = 0; c < level.columns; ++c) {
        const int to = c + at.col;
        if (to < 0 || to >= columns) continue;
        // The rows that land inside, copied as one piece of the column.
        const int first = std::max(0, -at.row), last = std::min(level.rows, rows - at.row);
        if (first >= last) continue;
        std::copy(level.cells.begin() + std::ptrdiff_t(level.index(c, first)),
                  level.cells.begin() + std::ptrdiff_t(level.index(c, last - 1)) + 1,
                  out.cells.begin() + std::ptrdiff_t(out.index(to, first + at.row)));
    }
    return out;
}

// The area must lie inside the level: the columns are copied with no clipping.
Level cropped(const Level &level, CellArea area) {
    Level out;
    out.columns = area.columns;
    out.rows = area.rows;
    out.cells.resize(std::size_t(area.columns) * std::size_t(area.rows));
    for (int c = 0; c < area.columns; ++c)
        std::copy_n(level.cells.begin() + std::ptrdiff_t(level.index(area.left + c, area.top)), area.rows,
                    out.cells.begin() + std::ptrdiff_t(out.index(c, 0)));
    return out;
}
