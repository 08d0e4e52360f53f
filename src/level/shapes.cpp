// The tools' cells.
#include "level/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>

CellArea box_of(CellPoint a, CellPoint b) {
    const int left = std::min(a.col, b.col), top = std::min(a.row, b.row);
    return {left, top, std::abs(a.col - b.col) + 1, std::abs(a.row - b.row) + 1};
}

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// How far one may go from start in the direction s along an axis, within [low, high].
int room(int start, int s, int low, int high) { return s > 0 ? high - start : s < 0 ? start - low : 1 << 20; }

} // namespace

CellPoint constrained_end(Shape shape, CellPoint start, CellPoint end, CellArea level) {
    int dx = end.col - start.col, dy = end.row - start.row;
    const int sx = sign(dx), sy = sign(dy);
    if (shape == Shape::line) {
        // tan 22.5° is about 0.4142: nearer the axis than the diagonal snaps to the axis.
        const long ax = std::abs(dx), ay = std::abs(dy);
        if (ay * 10000 < ax * 4142) return {end.col, start.row};
        if (ax * 10000 < ay * 4142) return {start.col, end.row};
    }
    int side = std::max(std::abs(dx), std::abs(dy));
    // Along an axis with no way yet the square grows on the side that has room.
    const int ux = sx ? sx : (start.col + side <= level.right() ? 1 : -1);
    const int uy = sy ? sy : (start.row + side <= level.bottom() ? 1 : -1);
    side = std::min({side, room(start.col, ux, level.left, level.right()), room(start.row, uy, level.top, level.bottom())});
    side = std::max(side, 0);
    return {start.col + ux * side, start.row + uy * side};
}

std::vector<ColumnRun> line_runs(CellPoint a, CellPoint b) {
    // Always drawn from the same end, so both directions give the same cells.
    if (b.col < a.col || (b.col == a.col && b.row < a.row)) std::swap(a, b);
    const int dx = b.col - a.col, dy = std::abs(b.row - a.row), sy = b.row >= a.row ? 1 : -1;
    std::vector<ColumnRun> runs;
    const auto add = [&](int col, int row) {
        if (!runs.empty() && runs.back().col == col && (row == runs.back().bottom + 1 || row == runs.back().top - 1)) {
            runs.back().top = std::min(runs.back().top, row);
            runs.back().bottom = std::max(runs.back().bottom, row);
        } else {
            runs.push_back({col, row, row});
        }
    };
    // Along the longer axis one cell a step; the other axis rounded to the
    // nearest cell, a tie going to the starting side's row or column.
    if (dx >= dy) {
        for (int i = 0; i <= dx; ++i) {
            const int off = dx == 0 ? 0 : (2 * i * dy + dx - 1) / (2 * dx);
            add(a.col + i, a.row + sy * off);
        }
    } else {
        for (int i = 0; i <= dy; ++i) {
            const int off = (2 * i * dx + dy - 1) / (2 * dy);
            add(a.col + off, a.row + sy * i);
        }
    }
    std::sort(runs.begin(), runs.end(), [](const ColumnRun &x, const ColumnRun &y) {
        return x.col != y.col ? x.col < y.col : x.top < y.top;
    });
    return runs;
}

std::vector<ColumnRun> rectangle_runs(CellArea box, bool filled) {
    std::vector<ColumnRun> runs;
    for (int c = box.left; c <= box.right(); ++c) {
        const bool side = c == box.left || c == box.right();
        if (filled || side || box.rows <= 2) {
            runs.push_back({c, box.top, box.bottom()});
        } else {
            runs.push_back({c, box.top, box.top});
            runs.push_back({c, box.bottom(), box.bottom()});
        }
    }
    return runs;
}

std::vector<ColumnRun> ellipse_runs(CellArea box, bool filled) {
    const int w = box.columns, h = box.rows;
    // Each column's half height, from the centre row out, in doubled units:
    // cell i's centre stands at 2i - (w - 1), symmetric about 0. The radii
    // reach an eighth of a cell short of the box's edge, so small boxes round.
    const double rx = w - 0.25, ry = h - 0.25;
    const int centre_y = (h - 1) % 2; // the smallest doubled distance from the middle a row has
    std::vector<int> reach(static_cast<std::size_t>(w)); // each column's largest doubled |y| inside
    for (int i = 0; i < w; ++i) {
        const int x = std::abs(2 * i - (w - 1));
        int y = -1;
        if (x <= 1) {
            y = h - 1; // the middle columns reach the top and the bottom
        } else {
            const double t = 1.0 - double(x) * x / (rx * rx);
            const double limit = t > 0 ? ry * std::sqrt(t) : 0.0;
            // The largest doubled distance a row has (of centre_y's parity) within the limit.
            y = std::min(h - 1, int(std::floor(limit + 1e-9)));
            if ((y - centre_y) % 2 != 0) --y;
            y = std::max(y, centre_y); // and every column reaches the middle rows
        }
        reach[std::size_t(i)] = y;
    }
    const auto top_of = [&](int i) { return box.top + (h - 1 - reach[std::size_t(i)]) / 2; };
    const auto bottom_of = [&](int i) { return box.top + (h - 1 + reach[std::size_t(i)]) / 2; };
    std::vector<ColumnRun> runs;
    for (int i = 0; i < w; ++i) {
        const int c = box.left + i, top = top_of(i), bottom = bottom_of(i);
        if (filled || i == 0 || i == w - 1) {
            runs.push_back({c, top, bottom});
            continue;
        }
        // The edge: cells with a side neighbour outside, left or right, or above and below.
        const int inner_top = std::max({top + 1, top_of(i - 1), top_of(i + 1)});
        const int inner_bottom = std::min({bottom - 1, bottom_of(i - 1), bottom_of(i + 1)});
        if (inner_top > inner_bottom) {
            runs.push_back({c, top, bottom});
        } else {
            runs.push_back({c, top, inner_top - 1});
            runs.push_back({c, inner_bottom + 1, bottom});
        }
    }
    return runs;
}

std::vector<ColumnRun> shape_runs(Shape shape, CellPoint start, CellPoint end) {
    switch (shape) {
    case Shape::line: return line_runs(start, end);
    case Shape::rectangle: return rectangle_runs(box_of(start, end), false);
    case Shape::filled_rectangle: return rectangle_runs(box_of(start, end), true);
    case Shape::ellipse: return ellipse_runs(box_of(start, end), false);
    case Shape::filled_ellipse: return ellipse_runs(box_of(start, end), true);
    }
    return {};
}

int cell_count(const std::vector<ColumnRun> &runs) {
    int n = 0;
    for (const ColumnRun &run : runs) n += run.bottom - run.top + 1;
    return n;
}

MovedCells move_cells(Level &level, CellArea source, int dx, int dy, bool copy) {
    const std::string lifted = cells_in(level, source);
    if (!copy) put_cells(level, source, std::string(lifted.size(), '.'));
    MovedCells moved;
    const int left = std::max(source.left + dx, 0), top = std::max(source.top + dy, 0);
    const int right = std::min(source.right() + dx, level.columns - 1), bottom = std::min(source.bottom() + dy, level.rows - 1);
    moved.target = {left, top, std::max(0, right - left + 1), std::max(0, bottom - top + 1)};
    if (moved.target.empty()) moved.target = {};
    moved.cut = moved.target.columns * moved.target.rows < source.columns * source.rows;
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            level.at(c, r) = lifted[std::size_t(c - dx - source.left) * std::size_t(source.rows) + std::size_t(r - dy - source.top)];
    return moved;
}

const Element *picked_element(const Level &level, CellPoint cell) {
    if (cell.col < 0 || cell.row < 0 || cell.col >= level.columns || cell.row >= level.rows) return nullptr;
    return element_of(level.at(cell.col, cell.row));
}

int replace_cells(Level &level, CellArea area, char from, char to) {
    if (from == to) return 0;
    int changed = 0;
    for (int c = area.left; c <= area.right(); ++c) {
        char *column = level.cells.data() + level.index(c, area.top);
        for (int r = 0; r < area.rows; ++r)
            if (column[r] == from) {
                column[r] = to;
                ++changed;
            }
    }
    return changed;
}

void transform_area(Level &level, CellArea area, Transform how) {
    Level part{area.columns, area.rows, cells_in(level, area)};
    const Level turned = transformed(part, how);
    put_cells(level, {area.left, area.top, turned.columns, turned.rows}, turned.cells);
}
