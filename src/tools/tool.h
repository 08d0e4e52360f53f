// A tool: turns gestures on the grid's cells into a preview and, at their
// end, one undo step on the document. The grid hands it presses, drags,
// releases, navigation keys and wheel notches, each already in cells; it
// works on the document and the selection alone, so it runs without a window.
#pragma once

#include "level/brush.h"
#include "level/shapes.h"
#include "tools/gestures.h"
#include "tools/overlay.h"

#include <QObject>
#include <QRect>
#include <functional>
#include <QPoint>
#include <QSize>
#include <QString>

class EditorState;
class LevelDocument;
class QKeyEvent;
class Selection;

// What a tool says of itself: all that makes its button, its radio action,
// its menu entry and its place in the settings.
struct ToolInfo {
    const char *id;    // in the settings and the command registry ("tool." and the id)
    const char *name;  // as the user reads it, marked for translation in the "Tool" context
    const char *glyph; // the picture's resource name, under :/glyphs/
    QKeyCombination key;
    const char *hint;  // one sentence on what it does, marked for translation
};

// What a tool works with: the document it changes, the selection it moves,
// and the chosen element; and, when a view shows the level, the cells it
// shows, so that a preview works out only what is in view.
struct ToolContext {
    LevelDocument *document;
    Selection *selection;
    EditorState *state;
    std::function<QRect()> shown_cells = {};
};

class Tool : public QObject, public Gestures {
    Q_OBJECT

public:
    Tool(const ToolInfo &info, const ToolContext &context, QObject *parent = nullptr);

    const ToolInfo &info() const { return about; }
    QString name() const;
    QString hint() const;

    void drag(QPoint cell, Qt::KeyboardModifiers mods) override { static_cast<void>(cell), static_cast<void>(mods); }
    void release(QPoint cell, Qt::KeyboardModifiers mods) override { static_cast<void>(cell), static_cast<void>(mods); }
    void hover(QPoint cell) override { static_cast<void>(cell); }
    // Unless the tool says otherwise, the current cell or the range's far corner moves there, unpainted.
    void navigate(QPoint from, QPoint to, bool extend, bool repeat) override;
    bool takes_wheel() const override { return false; }
    bool wheel(int step) override { return static_cast<void>(step), false; }
    bool wants_key(const QKeyEvent *event) const override { return static_cast<void>(event), false; }
    void key(QKeyEvent *event) override { static_cast<void>(event); }
    bool busy() const override { return false; }
    void cancel() override {}
    QSize extent() const override { return {}; }
    const Overlay *overlay() const override { return shown.empty() ? nullptr : &shown; }
    // What the status line names the tool by: its name, and what it is set to.
    virtual QString label() const { return name(); }

signals:
    // The gesture's extent changed, or it began or ended.
    void progressed();
    // A sentence for the status line.
    void said(const QString &text);
    // The cells whose look the overlay changed: views repaint them.
    void overlayChanged(const QRegion &cells);
    // Told just before the overlayChanged of a move: the cells of kept look
    // now as they did before, moved by; a view may shift their picture
    // rather than draw those cells again.
    void overlayShifted(const QRect &kept, QPoint by);
    void labelChanged();

protected:
    // Shows next as the overlay, repainting only the cells whose look changed.
    void show_overlay();
    // The same, repainting the box round both: cheaper for a small, busy
    // picture that moves (a stamp), whose cells nearly all change.
    void show_overlay_boxed();
    void clear_overlay();
    // Readied for the level's size: drawn into, then shown with show_overlay().
    Overlay &next_overlay();
    // Shows the runs' cells marked in code's look. From one set of runs to
    // the next only the cells that came or went are touched and repainted,
    // so a move costs the shape's columns, not its cells.
    void show_runs(std::vector<ColumnRun> runs, char code);
    // Adds the runs' cells to what the overlay shows, repainting the new ones
    // only: a stroke's move costs its brush, not the stroke.
    void add_runs(const std::vector<ColumnRun> &runs, char code);

    // The state's symmetry on this level, and the runs with their images under it.
    Mirror mirror() const;
    std::vector<ColumnRun> mirrored(const std::vector<ColumnRun> &runs) const;

    // The cells a preview is worked out in: those in view, or the whole level.
    QRect shown_cells() const;

    ToolContext context;

private:
    ToolInfo about;
    Overlay shown, next;
    std::vector<ColumnRun> shown_runs; // what show_runs() last showed, in code
    char runs_code = 0;
};
