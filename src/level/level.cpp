// The level and its edits.
#include "level/level.h"

#include <algorithm>

// Builds, measures and edits levels held as one string of cells, column after column, so a column
// of an area is a single unbroken stretch of bytes. A text paste runs in two steps: paste_lines
// turns the text into rows of element codes and throws before a level is touched, then paste lays
// the rows down and clips them at the right and bottom edges. The edits report the smallest area
// they touched, which united grows step by step from an empty one. The whole-level transforms rest
// on the mapping of a single cell.
CellArea united(CellArea a, CellArea b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left + 1, std::max(a.bottom(), b.bottom()) - top + 1};
}

Level empty_level(int columns, int rows) {
    return {columns, rows, std::string(std::size_t(columns) * std::size_t(rows), '.')};
}

// The pointer leads into the constant element table, so it stays valid and the caller frees
// nothing.
const Element *element_of(char code) {
    const auto found = std::find_if(elements.begin(), elements.end(), [code](const Element &e) { return e.code == code; });
    return found == elements.end() ? nullptr : &*found;
}

CodeCounts count_codes(std::string_view cells) {
    // Four tallies side by side: a run of one code would otherwise wait on
    // its own count at every cell.
    std::array<CodeCounts, 4> tally{};
    std::size_t i = 0;
    // Ten cells make two rounds of four; the two left over go to the first tally below. The cast
    // to unsigned char keeps bytes from 128 up from becoming negative indexes.
    for (; i + 4 <= cells.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) ++tally[k][static_cast<unsigned char>(cells[i + k])];
    for (; i < cells.size(); ++i) ++tally[0][static_cast<unsigned char>(cells[i])];
    CodeCounts counts{};
    for (std::size_t code = 0; code < counts.size(); ++code)
        counts[code] = tally[0][code] + tally[1][code] + tally[2][code] + tally[3][code];
    return counts;
}

// The area must lie within the level, as nothing is clipped here.
std::string cells_in(const Level &level, CellArea area) {
    std::string out;
    out.reserve(std::size_t(area.columns) * std::size_t(area.rows));
    for (int c = area.left; c <= area.right(); ++c) out.append(level.cells, level.index(c, area.top), std::size_t(area.rows));
    return out;
}

// Expects cells in the order cells_in gives, columns times rows of them. With left 5 and 3 rows,
// column 7 is read from byte 6 on.
void put_cells(Level &level, CellArea area, std::string_view cells) {
    for (int c = area.left; c <= area.right(); ++c)
        std::copy_n(cells.begin() + std::ptrdiff_t(c - area.left) * area.rows, area.rows,
                    level.cells.begin() + std::ptrdiff_t(level.index(c, area.top)));
}

std::string range_text(const Level &level, CellArea area) {
    std::string text;
    text.reserve(std::size_t(area.columns + 1) * std::size_t(area.rows));
    for (int r = area.top; r <= area.bottom(); ++r) {
        for (int c = area.left; c <= area.right(); ++c) text += level.at(c, r);
        text += '\n';
    }
    return text;
}

std::vector<std::string> paste_lines(std::u16string_view text) {
    std::vector<std::string> lines(1);
    int line = 1, column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            // CR LF is taken as one line end; otherwise it would add an empty row.
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
            ++line;
            column = 0;
            continue;
        }
        ++column;
        // The test for under 128 comes before the narrowing to char: U+0177 would otherwise shrink
        // to 0x77 and pass as 'w'.
        if (ch == u' ' || ch == u'\t') {
            lines.back() += '.';
        } else if (ch < 128 && element_of(char(ch))) {
            lines.back() += char(ch);
        } else {
            LevelFileError error(LevelFileError::Kind::paste_character);
            error.line = line;
            error.column = column;
            error.character = ch;
            throw error;
        }
    }
    // "wp\n" gives one line and an empty text none, but a blank line in the middle stays and keeps
    // its row, where paste changes nothing.
    if (lines.back().empty()) lines.pop_back(); // the end of the last line
    return lines;
}

CellArea paste(Level &level, CellPoint at, const std::vector<std::string> &lines) {
    CellArea touched;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = at.row + int(i);
        if (r >= level.rows) break;
        // Five codes laid at column 8 of a level 10 wide leave a width of 2. From a column past
        // the right edge the width is negative and the row is skipped.
        const int width = std::min(int(lines[i].size()), level.columns - at.col);
        for (int k = 0; k < width; ++k) level.at(at.col + k, r) = lines[i][std::size_t(k)];
        if (width > 0) touched = united(touched, {at.col, r, width, 1});
    }
    return touched;
}

CellArea flood_fill(Level &level, CellPoint start, char code) {
    const char from = level.at(start.col, start.row);
    // Without this return, painted cells would still match from and be queued again without end.
    if (from == code) return {};
    // An explicit stack: a level of 65,025 joined cells must not deepen the call stack.
    std::vector<CellPoint> todo{start};
    level.at(start.col, start.row) = code;
    int left = start.col, right = start.col, top = start.row, bottom = start.row;
    while (!todo.empty()) {
        const CellPoint p = todo.back();
        todo.pop_back();
        left = std::min(left, p.col), right = std::max(right, p.col);
        top = std::min(top, p.row), bottom = std::max(bottom, p.row);
        for (const CellPoint n : {CellPoint{p.col + 1, p.row}, CellPoint{p.col - 1, p.row}, CellPoint{p.col, p.row + 1},
                                  CellPoint{p.col, p.row - 1}}) {
            if (n.col < 0 || n.row < 0 || n.col >= level.columns || n.row >= level.rows || level.at(n.col, n.row) != from)
                continue;
            level.at(n.col, n.row) = code; // marked as it is queued, so queued once
            todo.push_back(n);
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

CellPoint transformed(CellPoint cell, int columns, int rows, Transform how, bool inverse) {
    switch (how) {
    case Transform::transpose:
        return {cell.row, cell.col};
    case Transform::mirror_left_right:
        return {columns - 1 - cell.col, cell.row};
    case Transform::mirror_top_bottom:
        return {cell.col, rows - 1 - cell.row};
    // In a level of 4 columns and 3 rows, cell (1, 0) goes to (2, 1). The inverse is given the
    // turned level's 3 columns and leads back to (1, 0).
    case Transform::rotate_clockwise:
        // Clockwise, the first row becomes the last column; columns and rows
        // are those of the level the cell is in.
        return inverse ? CellPoint{cell.row, columns - 1 - cell.col} : CellPoint{rows - 1 - cell.row, cell.col};
    }
    return cell;
}

Level transformed(const Level &level, Transform how) {
    const bool turns = how == Transform::transpose || how == Transform::rotate_clockwise;
    // The cells are copied only for their length: the mapping is one to one, so the loop
    // overwrites each of them.
    Level out{turns ? level.rows : level.columns, turns ? level.columns : level.rows, level.cells};
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r) {
            const CellPoint to = transformed({c, r}, level.columns, level.rows, how);
            out.at(to.col, to.row) = level.at(c, r);
        }
    return out;
}

Level untransformed(const Level &after, Transform how) {
    // A transpose and the mirrors undo themselves; three quarter turns undo one.
    if (how != Transform::rotate_clockwise) return transformed(after, how);
    // Each turn takes its size from the level it is handed, so the sides swap correctly along the
    // way.
    return transformed(transformed(transformed(after, how), how), how);
}
