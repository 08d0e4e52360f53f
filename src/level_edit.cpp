// The undo steps of the level's edits.
#include "level_edit.h"

#include "level_file.h"
#include "level_grid.h"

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
    grid->show_cell(QPoint(col, row));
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
