// The Pencil.
#include "tools/pencil.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Gathers a freehand stroke as runs of cells and gives it to the document in one draw when it
// ends. Pointer and keyboard share the same path: begin, extend for each new cell, then finish or
// cancel, with by_keys telling which of the two owns the stroke. The overlay shows the brush's
// footprint between strokes and the growing stroke during one. The kept runs leave out the mirror
// images, which are added for the overlay and again by the document.
const ToolInfo PencilTool::about{"pencil", QT_TRANSLATE_NOOP("Tool", "Pencil"), "pencil", QKeyCombination(Qt::Key_N),
                                 QT_TRANSLATE_NOOP("Tool", "A stroke paints every cell the brush passes")};

PencilTool::PencilTool(const ToolContext &context, QObject *parent) : Tool(about, context, parent) {
    connect(context.state, &EditorState::brushChanged, this, [this] {
        emit labelChanged();
        show_footprint();
    });
    connect(context.state, &EditorState::symmetryChanged, this, &PencilTool::show_footprint);
    connect(context.state, &EditorState::elementChanged, this, &PencilTool::show_footprint);
    // Forgetting the pointer's cell takes the footprint away when another tool is chosen; a stroke
    // under way keeps its picture.
    connect(context.state, &EditorState::toolChanged, this, [this](const QString &id) {
        if (id != QLatin1String(about.id) && !drawing) hovering = QPoint(-1, -1), show_footprint();
    });
}

QString PencilTool::step_text() { return QCoreApplication::translate("UndoStep", "Stroke"); }

QString PencilTool::label() const {
    const Brush brush = context.state->brush();
    return brush.round ? QCoreApplication::translate("Tool", "%1, round brush %2").arg(name()).arg(brush.size)
                       : QCoreApplication::translate("Tool", "%1, brush %2").arg(name()).arg(brush.size);
}

// With Shift, after a stroke that ended at (3, 2), a press at (9, 2) begins with the line between
// the two. The remembered cell is checked against the present size, as the level may have shrunk
// since.
void PencilTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    by_keys = false;
    // Shift: straight on from where the last stroke ended, while that cell is still in the level.
    const bool straight = (mods & Qt::ShiftModifier) && last_painted && last_painted->x() < context.document->columns() &&
                          last_painted->y() < context.document->rows();
    begin(straight ? *last_painted : cell, cell);
}

void PencilTool::drag(QPoint cell, Qt::KeyboardModifiers) {
    if (drawing && !by_keys) extend(cell);
}

// The last cell is added before the stroke ends, in case no drag reported it. The hover comes
// after finish(), since it does nothing while drawing.
void PencilTool::release(QPoint cell, Qt::KeyboardModifiers) {
    if (!drawing || by_keys) return;
    extend(cell);
    finish();
    hover(cell);
}

void PencilTool::hover(QPoint cell) {
    if (drawing) return;
    hovering = cell;
    show_footprint();
}

// Called for a new pointer cell as well as for a changed brush, symmetry or element. Outside the
// level it only removes what is shown.
void PencilTool::show_footprint() {
    if (drawing) return;
    const CellArea level = context.document->level().area();
    if (hovering.x() < 0 || hovering.x() >= level.columns || hovering.y() >= level.rows) {
        if (overlay()) clear_overlay();
        return;
    }
    show_runs(mirrored(brush_runs(context.state->brush(), to_cell(hovering), level)), context.state->element());
}

// During a keyboard stroke the current cell follows the line; otherwise the key gets the base
// tool's handling.
void PencilTool::navigate(QPoint from, QPoint to, bool extend_range, bool repeat) {
    if (!drawing || !by_keys) return Tool::navigate(from, to, extend_range, repeat);
    extend(to);
    context.selection->move_to(to);
}

bool PencilTool::wants_key(const QKeyEvent *event) const {
    // The keypad flag is ignored, so that the keypad's Enter counts; any other modifier leaves the
    // key to others.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (event->key()) {
    case Qt::Key_Space: return !drawing || by_keys;
    case Qt::Key_Return:
    case Qt::Key_Enter: return drawing && by_keys;
    default: return false;
    }
}

// Relies on wants_key() having let the key through: whatever is not a starting Space ends the
// stroke.
void PencilTool::key(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space && !drawing) {
        by_keys = true;
        const QPoint at = context.selection->current();
        begin(at, at);
    } else {
        finish();
    }
}

void PencilTool::begin(QPoint from, QPoint to) {
    if (overlay()) clear_overlay(); // the footprint gives way to the stroke
    drawing = true;
    // The first dab, or the straight line from the cell last painted.
    const std::vector<ColumnRun> first = stroke_runs(context.state->brush(), to_cell(from), to_cell(to), context.document->level().area());
    stroke = first;
    last = to;
    add_runs(mirrored(first), context.state->element());
    emit progressed();
}

// The segment starts again at the last cell, so runs overlap; merging sorts that out later.
void PencilTool::extend(QPoint to) {
    if (to == last) return;
    const std::vector<ColumnRun> segment =
        stroke_runs(context.state->brush(), to_cell(last), to_cell(to), context.document->level().area());
    last = to;
    stroke.insert(stroke.end(), segment.begin(), segment.end());
    // A long stroke is merged now and then, so what it keeps stays the size of its cells.
    if (stroke.size() > 4096) stroke = merged_runs(std::move(stroke));
    add_runs(mirrored(segment), context.state->element());
}

void PencilTool::finish() {
    if (!drawing) return;
    drawing = false;
    // Only the unmirrored runs are passed, together with the symmetry, for the document to apply.
    context.document->draw(merged_runs(std::move(stroke)), context.state->element(), step_text(), mirror());
    stroke.clear();
    // Set only by a finished stroke: after a cancel, Shift still continues from the one before.
    last_painted = last;
    clear_overlay();
    emit progressed();
}

void PencilTool::cancel() {
    if (!drawing) return;
    drawing = false;
    stroke.clear();
    clear_overlay();
    emit progressed();
}
