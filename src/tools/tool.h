// A tool: turns gestures on the grid's cells into a preview and, at their
// end, one undo step on the document. The grid hands it presses, drags,
// releases, navigation keys and wheel notches, each already in cells.
#pragma once

#include "level_render.h"
#include "tools/geometry.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class EditorState;
class LevelDocument;
class LevelGrid;
class QKeyEvent;

// What a tool works with: the grid it moves the current cell of, the document
// it changes, and the chosen element.
struct ToolContext {
    LevelGrid *grid;
    LevelDocument *document;
    EditorState *state;
};

class Tool : public QObject {
    Q_OBJECT

public:
    Tool(const ToolContext &context, QObject *parent);

    // The left button pressed on a cell, dragged onto another (the cell held
    // within the level), let go.
    virtual void press(QPoint cell, Qt::KeyboardModifiers mods) = 0;
    virtual void drag(QPoint cell, Qt::KeyboardModifiers mods) { static_cast<void>(cell), static_cast<void>(mods); }
    virtual void release(QPoint cell, Qt::KeyboardModifiers mods) { static_cast<void>(cell), static_cast<void>(mods); }
    // A navigation key lands on to; extend with Shift, repeat for a held key.
    // Unless the tool says otherwise, the current cell or the range's far corner moves there, unpainted.
    virtual void navigate(QPoint from, QPoint to, bool extend, bool repeat);
    // Whether wheel notches are the tool's; otherwise they scroll the view.
    virtual bool takes_wheel() const { return false; }
    // One notch: a row down (1) or up (-1); false once it can go no further.
    virtual bool wheel(int step) { return static_cast<void>(step), false; }
    // A key the tool takes before anything else does (Space, Enter while a
    // shape is drawn from the keyboard); whether it took it.
    virtual bool wants_key(const QKeyEvent *event) const { return static_cast<void>(event), false; }
    virtual void key(QKeyEvent *event) { static_cast<void>(event); }
    // A gesture goes on: Escape and the right button end it through cancel().
    virtual bool busy() const { return false; }
    // Ends the gesture, changing nothing.
    virtual void cancel() {}
    // The size of what the gesture would make, for the status line; empty when none.
    virtual QSize extent() const { return {}; }
    // Drawn over the level while a gesture goes on.
    const Overlay *overlay() const { return shown.empty() ? nullptr : &shown; }

signals:
    // The gesture's extent changed, or it began or ended.
    void progressed();
    // A sentence for the status line.
    void said(const QString &text);

protected:
    // Shows next as the overlay, repainting only the cells whose look changed.
    void show_overlay();
    void clear_overlay();
    // Readied for the level's size: drawn into, then shown with show_overlay().
    Overlay &next_overlay();
    // Shows the runs' cells marked in code's look. From one set of runs to
    // the next only the cells that came or went are touched and repainted,
    // so a move costs the shape's columns, not its cells.
    void show_runs(std::vector<ColumnRun> runs, char code);

    ToolContext context;

private:
    Overlay shown, next;
    std::vector<ColumnRun> shown_runs; // what show_runs() last showed, in code
    char runs_code = 0;
};
