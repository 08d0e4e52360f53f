// The Select tool and the moves it starts.
#include "tools/select.h"

#include "level_document.h"
#include "level_grid.h"

#include <algorithm>

SelectTool::SelectTool(const ToolContext &context, QObject *parent) : Tool(context, parent) {}

void SelectTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    LevelGrid *grid = context.grid;
    if (mods & Qt::ShiftModifier) return grid->extend_to(cell);
    // Inside a range (the current cell alone is none): its cells are lifted.
    if (grid->has_range() && grid->selection().contains(cell)) {
        moving.lift(context.document->level(), grid->selection(), cell);
        carried = false;
        show_moved(mods & Qt::ControlModifier);
        emit progressed();
        return;
    }
    grid->move_current(cell);
}

void SelectTool::drag(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!moving.lifted()) {
        if (cell != context.grid->range_end_cell()) context.grid->extend_to(cell);
        return;
    }
    const bool copy = mods & Qt::ControlModifier;
    if (!moving.carry(cell) && copy == copying) return;
    carried = true;
    show_moved(copy);
    context.grid->show_cell(cell);
    emit progressed();
}

void SelectTool::show_moved(bool copy) {
    copying = copy;
    Overlay &next = next_overlay();
    moving.draw(next, context.document->columns(), context.document->rows(), copy);
    show_overlay();
}

void SelectTool::release(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!moving.lifted()) return;
    LevelGrid *grid = context.grid;
    // A click inside the range, with no drag: that cell becomes current.
    const bool moved_here = moving.carry(cell);
    if (!carried && !moved_here) {
        cancel();
        return grid->move_current(cell);
    }
    const QPoint by = moving.moved_by();
    const QPoint current = grid->current_cell() + by, end = grid->range_end_cell() + by;
    const MoveGesture::Dropped dropped = moving.drop(*context.document, mods & Qt::ControlModifier);
    clear_overlay();
    emit progressed();
    if (dropped.cut) emit said(tr("The cells moved past the level's edge were cut."));
    if (dropped.target.isEmpty()) return;
    // The range stands on the moved cells.
    const auto inside = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), dropped.target.left(), dropped.target.right()),
                      std::clamp(p.y(), dropped.target.top(), dropped.target.bottom()));
    };
    grid->set_current_unpainted(inside(current), inside(end));
}

void SelectTool::cancel() {
    if (!moving.lifted()) return;
    moving.put_back();
    clear_overlay();
    emit progressed();
}

QSize SelectTool::extent() const { return moving.lifted() ? moving.range().size() : QSize(); }
