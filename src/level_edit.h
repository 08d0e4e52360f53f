// The edits on a level's cells as undo steps: each command stores only what it
// changed and applies itself to the grid, raising no select-cell.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LevelGrid;

// A whole level, its cells column after column as the grid keeps them.
struct Level {
    int columns = 1;
    int rows = 1;
    std::string cells = ".";
};

struct LevelRows;

Level level_of(const LevelGrid &grid);
// A file's rows turned into the grid's order.
Level level_from_rows(const LevelRows &rows);

// The cells of an area, column after column, and their replacement.
std::string cells_in(const Level &level, QRect area);
void put_cells(Level &level, QRect area, std::string_view cells);

// The area as plain text: one line per row, left to right, each ended by LF.
std::string range_text(const Level &level, QRect area);

// A paste's lines: tab and space are floor; CR LF, LF and CR end a line.
// Throws LevelFileError naming the first character that is no element code.
std::vector<std::string> paste_lines(const QString &text);
// Lays the lines down from at, dropping what falls outside; the area touched.
QRect paste(Level &level, QPoint at, const std::vector<std::string> &lines);

// Paints start and every cell joined to it by edges that held start's code;
// the smallest area holding every cell changed (empty when none changed).
QRect flood_fill(Level &level, QPoint start, char code);

enum class Transform { transpose, mirror_left_right, mirror_top_bottom, rotate_clockwise };
Level transformed(const Level &level, Transform how);
// Where a cell of a level of that size goes (or, inverse, comes from).
QPoint transformed(QPoint cell, int columns, int rows, Transform how, bool inverse = false);

// Cells of one area changed (fill, clear, paste, flood): the area's cells before and after.
class ChangeCells : public QUndoCommand {
public:
    ChangeCells(LevelGrid *grid, QRect area, std::string before, std::string after);
    void undo() override;
    void redo() override;

private:
    LevelGrid *grid;
    QRect area;
    std::string before, after;
};

// The level transposed, mirrored or turned: the level before is kept, the
// current cell follows its cell.
class TransformLevel : public QUndoCommand {
public:
    TransformLevel(LevelGrid *grid, Transform how);
    void undo() override;
    void redo() override;

private:
    // Puts level in the grid; the current cell and the range's far corner follow their cells.
    void put(const Level &level, bool inverse);

    LevelGrid *grid;
    Transform how;
    Level before;
};

// One cell painted: the cell and its codes before and after, a few bytes.
class PaintCell : public QUndoCommand {
public:
    PaintCell(LevelGrid *grid, int col, int row, char before, char after);
    void undo() override;
    void redo() override;

private:
    LevelGrid *grid;
    short col, row;
    char before, after;
    bool pushed = false; // the first redo paints the cell the user is on: no scrolling
};

// The level replaced by another (New, Open): the one replaced is kept whole, and
// the file name the level goes by is brought along. An empty after.cells stands
// for a level of empty floor, so a New keeps only the level it replaced.
class ReplaceLevel : public QUndoCommand {
public:
    using NameChanged = std::function<void(const QString &)>;
    ReplaceLevel(LevelGrid *grid, Level after, QString after_name, QString before_name, NameChanged name_changed,
                 bool to_top_left);
    void undo() override;
    void redo() override;

private:
    LevelGrid *grid;
    Level before, after;
    QString before_name, after_name;
    NameChanged name_changed;
    bool to_top_left; // the first time only: an opened level starts at (0, 0)
};
