// The edits on a level's cells as undo steps: each command stores only what it
// changed and applies itself to the grid, raising no select-cell.
#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <string>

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
