// The undo steps of the level's edits.
#include "level_edit.h"

#include "level_file.h"
#include "level_grid.h"

#include <QObject>
#include <algorithm>

Level level_of(const LevelGrid &grid) {
    return {grid.col_count(), grid.row_count(), std::string(grid.cells_by_column())};
}

PaintCell::PaintCell(LevelGrid *grid, int col, int row, char before, char after)
    : grid(grid), col(short(col)), row(short(row)), before(before), after(after) {}

// Scrolled to first, so the cell is repainted where it then stands.
void PaintCell::undo() {
    grid->show_cell(QPoint(col, row));
    grid->set_cell(col, row, before);
}

void PaintCell::redo() {
    if (pushed) grid->show_cell(QPoint(col, row));
    pushed = true;
    grid->set_cell(col, row, after);
}

ReplaceLevel::ReplaceLevel(LevelGrid *grid, Level after, QString after_name, QString before_name,
                           NameChanged name_changed, bool to_top_left)
    : grid(grid), before(level_of(*grid)), after(std::move(after)), before_name(std::move(before_name)),
      after_name(std::move(after_name)), name_changed(std::move(name_changed)), to_top_left(to_top_left) {}

void ReplaceLevel::undo() {
    grid->restore(before.columns, before.rows, before.cells);
    name_changed(before_name);
}

void ReplaceLevel::redo() {
    grid->restore(after.columns, after.rows, after.cells); // no cells: all empty floor
    if (to_top_left) grid->reset_current();
    to_top_left = false;
    name_changed(after_name);
}

Level level_from_rows(const LevelRows &rows) {
    Level level{rows.columns, rows.rows, std::string(rows.cells.size(), '.')};
    char *out = level.cells.data();
    for (int c = 0; c < rows.columns; ++c)
        for (int r = 0; r < rows.rows; ++r) *out++ = rows.at(c, r);
    return level;
}

std::string cells_in(const Level &level, QRect area) {
    std::string out;
    out.reserve(std::size_t(area.width()) * std::size_t(area.height()));
    for (int c = area.left(); c <= area.right(); ++c)
        out.append(level.cells, std::size_t(c) * std::size_t(level.rows) + std::size_t(area.top()),
                   std::size_t(area.height()));
    return out;
}

void put_cells(Level &level, QRect area, std::string_view cells) {
    for (int c = area.left(); c <= area.right(); ++c)
        std::copy_n(cells.begin() + std::ptrdiff_t(c - area.left()) * area.height(), area.height(),
                    level.cells.begin() + std::ptrdiff_t(c) * level.rows + area.top());
}

std::string range_text(const Level &level, QRect area) {
    std::string text;
    text.reserve(std::size_t(area.width() + 1) * std::size_t(area.height()));
    for (int r = area.top(); r <= area.bottom(); ++r) {
        for (int c = area.left(); c <= area.right(); ++c)
            text += level.cells[std::size_t(c) * std::size_t(level.rows) + std::size_t(r)];
        text += '\n';
    }
    return text;
}

std::vector<std::string> paste_lines(const QString &text) {
    std::vector<std::string> lines(1);
    int line = 1, column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            ++line;
            column = 0;
            continue;
        }
        ++column;
        if (ch == ' ' || ch == '\t') {
            lines.back() += '.';
        } else if (ch.unicode() < 128 && std::string_view("wpbc.").find(char(ch.unicode())) != std::string_view::npos) {
            lines.back() += char(ch.unicode());
        } else {
            const QString shown = ch.isPrint() ? QStringLiteral("\"%1\"").arg(ch)
                                               : QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QChar('0')).toUpper();
            throw LevelFileError(QObject::tr("Cannot paste: %1 at line %2, column %3 is no level element")
                                     .arg(shown)
                                     .arg(line)
                                     .arg(column)
                                     .toStdString());
        }
    }
    if (lines.back().empty()) lines.pop_back(); // the end of the last line
    return lines;
}

QRect paste(Level &level, QPoint at, const std::vector<std::string> &lines) {
    QRect touched;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = at.y() + int(i);
        if (r >= level.rows) break;
        const int width = std::min(int(lines[i].size()), level.columns - at.x());
        for (int k = 0; k < width; ++k)
            level.cells[std::size_t(at.x() + k) * std::size_t(level.rows) + std::size_t(r)] = lines[i][std::size_t(k)];
        if (width > 0) touched |= QRect(at.x(), r, width, 1);
    }
    return touched;
}

QRect flood_fill(Level &level, QPoint start, char code) {
    const auto at = [&](int c, int r) -> char & {
        return level.cells[std::size_t(c) * std::size_t(level.rows) + std::size_t(r)];
    };
    const char from = at(start.x(), start.y());
    if (from == code) return {};
    // An explicit stack: a level of 65,025 joined cells must not deepen the call stack.
    std::vector<QPoint> todo{start};
    at(start.x(), start.y()) = code;
    int left = start.x(), right = start.x(), top = start.y(), bottom = start.y();
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= level.columns || n.y() >= level.rows || at(n.x(), n.y()) != from)
                continue;
            at(n.x(), n.y()) = code; // marked as it is queued, so queued once
            todo.push_back(n);
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint transformed(QPoint cell, int columns, int rows, Transform how, bool inverse) {
    switch (how) {
    case Transform::transpose:
        return cell.transposed();
    case Transform::mirror_left_right:
        return QPoint(columns - 1 - cell.x(), cell.y());
    case Transform::mirror_top_bottom:
        return QPoint(cell.x(), rows - 1 - cell.y());
    case Transform::rotate_clockwise:
        // Clockwise, the first row becomes the last column; columns and rows
        // are those of the level the cell is in.
        return inverse ? QPoint(cell.y(), columns - 1 - cell.x()) : QPoint(rows - 1 - cell.y(), cell.x());
    }
    return cell;
}

Level transformed(const Level &level, Transform how) {
    const bool turns = how == Transform::transpose || how == Transform::rotate_clockwise;
    Level out{turns ? level.rows : level.columns, turns ? level.columns : level.rows, level.cells};
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r) {
            const QPoint to = transformed(QPoint(c, r), level.columns, level.rows, how);
            out.cells[std::size_t(to.x()) * std::size_t(out.rows) + std::size_t(to.y())] =
                level.cells[std::size_t(c) * std::size_t(level.rows) + std::size_t(r)];
        }
    return out;
}

ChangeCells::ChangeCells(LevelGrid *grid, QRect area, std::string before, std::string after)
    : grid(grid), area(area), before(std::move(before)), after(std::move(after)) {}

void ChangeCells::undo() { grid->set_cells(area, before); }
void ChangeCells::redo() { grid->set_cells(area, after); }

TransformLevel::TransformLevel(LevelGrid *grid, Transform how) : grid(grid), how(how), before(level_of(*grid)) {}

void TransformLevel::redo() { put(transformed(before, how), false); }
void TransformLevel::undo() { put(before, true); }

void TransformLevel::put(const Level &level, bool inverse) {
    // The mapping goes by the size of the level the cells are in now.
    const int columns = grid->col_count(), rows = grid->row_count();
    const auto map = [&](QPoint p) { return transformed(p, columns, rows, how, inverse); };
    const QPoint current = map(grid->current_cell()), end = map(grid->range_end_cell());
    grid->restore(level.columns, level.rows, level.cells);
    grid->set_current_unpainted(current, end);
}
