// The Paint tool.
#include "tools/paint.h"

#include "editor_state.h"
#include "level_document.h"
#include "level_grid.h"

#include <QScopedValueRollback>

PaintTool::PaintTool(const ToolContext &context, QObject *parent) : Tool(context, parent) {}

void PaintTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    LevelGrid *grid = context.grid;
    if (mods & Qt::ShiftModifier) return grid->extend_to(cell);
    // Raised even for the current cell: pressing it again repaints it.
    const QScopedValueRollback flood(flooding, bool(mods & Qt::ControlModifier));
    if (grid->raise_select_cell(cell)) grid->move_current(cell);
}

void PaintTool::drag(QPoint cell, Qt::KeyboardModifiers) {
    // A drag only extends the range: no cell is painted on the way.
    if (cell != context.grid->range_end_cell()) context.grid->extend_to(cell);
}

void PaintTool::navigate(QPoint from, QPoint to, bool extend, bool repeat) {
    if (to == from) return;
    // A held key paints its trail as one stroke, as a drag would.
    bool selected = false;
    {
        const QScopedValueRollback stroke(repeating, repeat);
        selected = context.grid->raise_select_cell(to);
    }
    if (!selected) return;
    if (extend) context.grid->extend_to(to);
    else context.grid->move_current(to);
}

bool PaintTool::wheel(int step) {
    const QPoint current = context.grid->current_cell();
    const QPoint to(current.x(), current.y() + step);
    if (to.y() < 0 || to.y() >= context.grid->row_count()) return false;
    if (context.grid->raise_select_cell(to)) context.grid->move_current(to);
    return true;
}

void PaintTool::select_cell(int col, int row) {
    const char code = context.state->element();
    if (flooding) context.document->flood(QPoint(col, row), code);
    else context.document->paint(QPoint(col, row), code, repeating);
}
