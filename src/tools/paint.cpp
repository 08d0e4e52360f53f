// The Paint tool.
#include "tools/paint.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"

#include <QScopedValueRollback>

const ToolInfo PaintTool::about{"paint", QT_TRANSLATE_NOOP("Tool", "Paint"), "paint", QKeyCombination(Qt::Key_B),
                                QT_TRANSLATE_NOOP("Tool", "A click or a key paints the cell it reaches; a drag makes a range")};

PaintTool::PaintTool(const ToolContext &context, QObject *parent) : Tool(about, context, parent) {}

void PaintTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    Selection *selection = context.selection;
    if (mods & Qt::ShiftModifier) return selection->extend_to(cell);
    // Raised even for the current cell: pressing it again repaints it.
    const QScopedValueRollback flood(flooding, bool(mods & Qt::ControlModifier));
    if (selection->raise_select_cell(cell)) selection->move_to(cell);
}

void PaintTool::drag(QPoint cell, Qt::KeyboardModifiers) {
    // A drag only extends the range: no cell is painted on the way.
    if (cell != context.selection->end()) context.selection->extend_to(cell);
}

void PaintTool::navigate(QPoint from, QPoint to, bool extend, bool repeat) {
    if (to == from) return;
    // A held key paints its trail as one stroke, as a drag would.
    bool selected = false;
    {
        const QScopedValueRollback stroke(repeating, repeat);
        selected = context.selection->raise_select_cell(to);
    }
    if (!selected) return;
    if (extend) context.selection->extend_to(to);
    else context.selection->move_to(to);
}

bool PaintTool::wheel(int step) {
    const QPoint current = context.selection->current();
    const QPoint to(current.x(), current.y() + step);
    if (to.y() < 0 || to.y() >= context.document->rows()) return false;
    if (context.selection->raise_select_cell(to)) context.selection->move_to(to);
    return true;
}

void PaintTool::select_cell(int col, int row) {
    const char code = context.state->element();
    if (flooding) context.document->flood(QPoint(col, row), code, mirror());
    else context.document->paint(QPoint(col, row), code, repeating, mirror());
}
