// The edits on a level's cells as undo steps: each command stores only what it
// changed and applies itself to the document, never to a view.
#pragma once

#include "level.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUndoCommand>
#include <string>

class LevelDocument;

// Cells of one area changed (fill, clear, paste, flood): the area's cells before and after.
class ChangeCells : public QUndoCommand {
public:
    ChangeCells(LevelDocument *document, QRect area, std::string before, std::string after, const QString &text);
    void undo() override;
    void redo() override;

private:
    LevelDocument *document;
    QRect area;
    std::string before, after;
};

// The level transposed, mirrored or turned: the level before is kept.
class TransformLevel : public QUndoCommand {
public:
    TransformLevel(LevelDocument *document, Transform how);
    void undo() override;
    void redo() override;

private:
    LevelDocument *document;
    Transform how;
    Level before;
};

// One cell painted: the cell and its codes before and after, a few bytes. A
// paint that continues a stroke (a held arrow key) joins the step before it.
class PaintCell : public QUndoCommand {
public:
    // A stroke's later cells are kept as the first one's children, so a lone
    // paint stays a few bytes.
    PaintCell(LevelDocument *document, int col, int row, char before, char after, bool continues = false,
              QUndoCommand *stroke = nullptr);
    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    LevelDocument *document;
    short col, row;
    char before, after;
    bool continues;
    bool pushed = false; // the first redo paints the cell the user is on: nothing to show
};

// The level replaced by another (New, Open): the one replaced is kept whole, and
// the file name the level goes by is brought along. An empty after.cells stands
// for a level of empty floor, so a New keeps only the level it replaced.
class ReplaceLevel : public QUndoCommand {
public:
    ReplaceLevel(LevelDocument *document, Level after, QString after_name, const QString &text);
    void undo() override;
    void redo() override;

private:
    LevelDocument *document;
    Level before, after;
    QString before_name, after_name;
};
