// The shape tools.
#include "tools/shape.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace {

// The five shape tools, by the shape each draws.
const ToolInfo &info_of(Shape shape) {
    // Built on the first call and kept for the program's life, so the reference handed back stays
    // valid.
    static const ToolInfo shapes[] = {
        {"line", QT_TRANSLATE_NOOP("Tool", "Line"), "line", QKeyCombination(Qt::Key_L),
         QT_TRANSLATE_NOOP("Tool", "A line from the cell pressed to the cell let go")},
        {"rectangle", QT_TRANSLATE_NOOP("Tool", "Rectangle"), "rectangle", QKeyCombination(Qt::Key_R),
         QT_TRANSLATE_NOOP("Tool", "A rectangle's outline between the two cells")},
        {"filled-rectangle", QT_TRANSLATE_NOOP("Tool", "Filled rectangle"), "filled-rectangle", Qt::SHIFT | Qt::Key_R,
         QT_TRANSLATE_NOOP("Tool", "A filled rectangle between the two cells")},
        {"ellipse", QT_TRANSLATE_NOOP("Tool", "Ellipse"), "ellipse", QKeyCombination(Qt::Key_E),
         QT_TRANSLATE_NOOP("Tool", "An ellipse's outline in the box between the two cells")},
        {"filled-ellipse", QT_TRANSLATE_NOOP("Tool", "Filled ellipse"), "filled-ellipse", Qt::SHIFT | Qt::Key_E,
         QT_TRANSLATE_NOOP("Tool", "A filled ellipse in the box between the two cells")},
    };
    // The enumerator's value is the index, so the rows above must stand in the order of Shape's
    // enumerators; a row moved alone would give a tool another one's id, key and picture.
    return shapes[std::size_t(shape)];
}

} // namespace

ShapeTool::ShapeTool(Shape shape, const ToolContext &context, QObject *parent)
    : Tool(info_of(shape), context, parent), shape(shape) {}

QString ShapeTool::step_text() const {
    switch (shape) {
    case Shape::line: return QCoreApplication::translate("UndoStep", "Line");
    case Shape::rectangle: return QCoreApplication::translate("UndoStep", "Rectangle");
    case Shape::filled_rectangle: return QCoreApplication::translate("UndoStep", "Filled rectangle");
    case Shape::ellipse: return QCoreApplication::translate("UndoStep", "Ellipse");
    case Shape::filled_ellipse: return QCoreApplication::translate("UndoStep", "Filled ellipse");
    }
    return {};
}

// by_keys must be cleared first, because reach() reads it to choose how the selection follows. The
// cell pressed is also the first far end, so a click without a drag still makes a shape, from the
// cell to itself.
void ShapeTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    by_keys = false;
    begin(cell);
    reach(cell, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
}

void ShapeTool::drag(QPoint cell, Qt::KeyboardModifiers mods) {
    if (drawing && !by_keys) reach(cell, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
}

void ShapeTool::release(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!drawing || by_keys) return;
    // No drag need have reported this cell or these modifiers, so the far end is brought up to
    // date before finish() draws from it.
    reach(cell, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    finish();
}

void ShapeTool::navigate(QPoint from, QPoint to, bool extend, bool repeat) {
    // A shape begun with Space takes the navigation for its far end, and extend stands in for
    // Shift. from_centre keeps its default of false, so a shape drawn by keys is not centred.
    if (drawing && by_keys) return reach(to, extend);
    Tool::navigate(from, to, extend, repeat);
}

bool ShapeTool::wants_key(const QKeyEvent *event) const {
    // The keypad flag is dropped so that Enter on the numeric pad counts; Shift may stay down, as
    // it is held to constrain the shape.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods & ~Qt::ShiftModifier) return false;
    switch (event->key()) {
    // Space is refused during any drawing and Enter unless the shape was begun with Space, so
    // neither key breaks into a pointer's drag.
    case Qt::Key_Space: return !drawing;
    case Qt::Key_Return:
    case Qt::Key_Enter: return drawing && by_keys;
    default: return false;
    }
}

void ShapeTool::key(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space) {
        by_keys = true;
        const QPoint at = context.selection->current();
        begin(at);
        reach(at, false);
    } else {
        finish();
    }
}

void ShapeTool::begin(QPoint cell) {
    drawing = true;
    start = end = cell;
    context.selection->set(cell, cell); // the range gives way to the shape
}

void ShapeTool::reach(QPoint cell, bool constrained, bool from_centre) {
    if (!drawing) return;
    // A line has no centred form. Ctrl is dropped before the comparison below, so pressing it over
    // a line does not count as a change.
    from_centre = from_centre && shape != Shape::line;
    // This has to compare with the old values before they are overwritten on the next lines.
    const bool moved = cell != end || constrained != square || from_centre != centred;
    end = cell;
    square = constrained;
    centred = from_centre;
    if (by_keys) context.selection->set(cell, cell);
    else context.selection->show(cell);
    // Right after begin() the far end equals the cell and moved may be false, but no overlay is up
    // yet, so the first preview is still drawn. Later calls that change nothing stop here.
    if (!moved && overlay()) return;
    show_runs(mirrored(shape_runs(shape, near_end(), far_end())), context.state->element());
    emit progressed();
}

// end keeps the cell as it was given and the constraint is worked out on each call, so letting go
// of Shift brings the shape back to that cell.
CellPoint ShapeTool::far_end() const {
    return square ? constrained_end(shape, to_cell(start), to_cell(end), context.document->level().area()) : to_cell(end);
}

CellPoint ShapeTool::near_end() const {
    if (!centred) return to_cell(start);
    const CellPoint far = far_end();
    const CellArea level = context.document->level().area();
    // The far end is reflected through the pressed cell: pressed at (5, 5) with the far end at (8,
    // 7), the near one is (2, 3). The clamp keeps it on the level: pressed at column 2 with the
    // far end at 7, 4 - 7 = -3 becomes 0, and the shape is then no longer centred on the pressed
    // cell.
    return {std::clamp(2 * start.x() - far.col, 0, level.columns - 1), std::clamp(2 * start.y() - far.row, 0, level.rows - 1)};
}

QSize ShapeTool::extent() const {
    if (!drawing) return {};
    const CellArea box = box_of(near_end(), far_end());
    return QSize(box.columns, box.rows);
}

void ShapeTool::finish() {
    if (!drawing) return;
    const CellPoint far = far_end(), near = near_end();
    // Cleared before the document changes, so whatever that change sets off already finds busy()
    // false and extent() empty.
    drawing = false;
    const char code = context.state->element();
    LevelDocument *document = context.document;
    const Mirror axes = mirror();
    if (shape == Shape::filled_rectangle && axes.mode == Symmetry::off) {
        // Every cell of the box: the range fill's own step.
        document->fill(to_rect(box_of(near, far)), code, step_text());
    } else {
        // Unlike the preview, these runs are handed over without their images, with the axes
        // beside them.
        document->draw(shape_runs(shape, near, far), code, step_text(), axes);
    }
    clear_overlay();
    emit progressed();
}

// The document is untouched until finish(), so taking the preview away is enough. progressed()
// goes out after drawing is false, which makes the reported extent empty.
void ShapeTool::cancel() {
    if (!drawing) return;
    drawing = false;
    clear_overlay();
    emit progressed();
}
