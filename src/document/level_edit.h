// The edits on a level's cells as undo steps: each command stores only what it
// changed and applies itself to the document, never to a view.
#pragma once

#include "level/level.h"
#include "level/level_diff.h"
#include "document/level_document.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <string>
#include <vector>

// What every step can say of itself, so that the history can be kept under
// a budget: the bytes it holds, and a copy of it to carry into a new history.
// A step that changes a conflict's cell resolves that conflict; its undo
// brings it back.
class LevelStep : public QUndoCommand {
public:
    LevelStep(LevelDocument *document, const QString &text, QUndoCommand *parent = nullptr)
        : QUndoCommand(text, parent), document(document) {}
    ~LevelStep() override;
    // Nothing while the history is rebuilt; else the step, and the conflicts it resolved.
    void redo() final;
    void undo() final;
    // About what the step costs in memory, its children's included.
    virtual std::size_t bytes() const = 0;
    // The same step, already done or undone as this one is.
    virtual LevelStep *clone() const = 0;

protected:
    virtual void forward() = 0;
    virtual void backward() = 0;
    // What the conflicts this step resolved cost; kept by the document, so a
    // lone paint stays a few bytes.
    std::size_t resolved_bytes() const;
    // A copy made by clone() keeps what this step resolved.
    LevelStep *keeping_resolved(LevelStep *copy) const;

    LevelDocument *document;
};

// Cells of one area changed (fill, clear, paste, flood): the area's cells before and after.
class ChangeCells : public LevelStep {
public:
    ChangeCells(LevelDocument *document, QRect area, std::string before, std::string after, const QString &text);
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    QRect area;
    std::string before, after;
};

// Cells here and there changed (a line, an outline, a move, a replace): only
// those that differ, each its place and its codes before and after.
class ChangeCellList : public LevelStep {
public:
    ChangeCellList(LevelDocument *document, std::vector<std::uint32_t> where, std::string before, std::string after,
                   const QString &text);
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    std::vector<std::uint32_t> where;
    std::string before, after;
};

// A merge's conflicts resolved: their cells take theirs (or keep ours), and
// they are conflicts no more; undo brings both back.
class ResolveConflicts : public LevelStep {
public:
    ResolveConflicts(LevelDocument *document, std::vector<Conflict> resolved, bool theirs);
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    // The resolved cells given one side's bytes.
    void set_cells(char Conflict::*side);
    std::vector<Conflict> chosen;
    bool theirs;
};

// A transform's undo step name.
QString transform_text(Transform how);

// The level transposed, mirrored or turned: nothing is kept, undo turns it back.
class TransformLevel : public LevelStep {
public:
    TransformLevel(LevelDocument *document, Transform how);
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    void turn(bool inverse);
    Transform how;
};

// One cell painted: the cell and its codes before and after, a few bytes. A
// paint that continues a stroke (a held arrow key) joins the step before it.
class PaintCell : public LevelStep {
public:
    // A stroke's later cells are kept as the first one's children, so a lone
    // paint stays a few bytes.
    PaintCell(LevelDocument *document, int col, int row, char before, char after, bool continues = false,
              QUndoCommand *stroke = nullptr);
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    short col, row;
    char before, after;
    bool continues;
    bool pushed = false; // the first redo paints the cell the user is on: nothing to show
};

// The level replaced by another (New, Open, Reload, Restore), with the file
// name it goes by, the file's warnings and its conflicts. A level of the
// same size keeps only the cells that differ; another size keeps the level
// replaced whole, and the new one unless it is all empty floor.
class ReplaceLevel : public LevelStep {
public:
    ReplaceLevel(LevelDocument *document, Level after, QString after_name, const QString &text,
                 LevelDocument::Findings after_findings);
    std::size_t bytes() const override;
    LevelStep *clone() const override;

private:
    void forward() override;
    void backward() override;
    struct Sides {
        LevelDocument *document;
        int before_columns, before_rows, after_columns, after_rows;
        // Same size: where the cells differ, and what they were and become.
        std::vector<std::uint32_t> changed;
        std::string was, now;
        // Another size, or so many cells differ that whole levels are smaller.
        bool whole = false;
        std::string before_cells, after_cells; // after_cells empty: all empty floor
        QString before_name, after_name;
        LevelDocument::Findings before_findings, after_findings;
    };
    ReplaceLevel(const QString &text, Sides sides) : LevelStep(sides.document, text), sides(std::move(sides)) {}
    // The level on the other side of the step from the one the document holds.
    Level other_side(bool undoing) const;

    Sides sides;
};
