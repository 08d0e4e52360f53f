// The Select tool and the moves it starts.
#include "tools/select.h"

#include "document/level_document.h"
#include "document/selection.h"

#include <algorithm>

// Turns presses and drags into a range, or into a move when the press lands inside an existing
// range. Whether cells are lifted decides which of the two a drag or release serves. A move is
// redrawn in the overlay on each change and reaches the document only on release; cancelling just
// drops the lifted cells and the picture.
const ToolInfo SelectTool::about{"select", QT_TRANSLATE_NOOP("Tool", "Select"), "select", QKeyCombination(Qt::Key_S),
                                 QT_TRANSLATE_NOOP("Tool", "A click or a drag makes a range, painting nothing; a drag "
                                                           "inside a range moves its cells")};

SelectTool::SelectTool(const ToolContext &context, QObject *parent) : Tool(about, context, parent) {}

void SelectTool::press(QPoint cell, Qt::KeyboardModifiers mods) {
    Selection *selection = context.selection;
    if (mods & Qt::ShiftModifier) return selection->extend_to(cell);
    // Inside a range (the current cell alone is none): its cells are lifted.
    if (selection->has_range() && selection->range().contains(cell)) {
        moving.lift(context.document->level(), selection->range(), cell);
        // Cleared for each lift, so that release() can tell a plain click from a drag.
        carried = false;
        show_moved(mods & Qt::ControlModifier);
        emit progressed();
        return;
    }
    selection->move_to(cell);
}

void SelectTool::drag(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!moving.lifted()) {
        if (cell != context.selection->end()) context.selection->extend_to(cell);
        return;
    }
    const bool copy = mods & Qt::ControlModifier;
    // carry() comes first because it also stores the new offset. Pressing or letting go of Ctrl
    // redraws even on the same cell, as the source then empties or fills again.
    if (!moving.carry(cell) && copy == copying) return;
    carried = true;
    show_moved(copy);
    context.selection->show(cell);
    emit progressed();
}

// The shift is announced only between two pictures of the same kind. Going from an offset of (2,
// 0) to (3, 1), it names the range's old place, cut to the level, and the step (1, 1).
void SelectTool::show_moved(bool copy) {
    const QRect level(0, 0, context.document->columns(), context.document->rows());
    // The lifted cells look the same wherever they are: their picture moves with them.
    if (shown && copy == copying && moving.moved_by() != shown_by)
        emit overlayShifted(moving.range().translated(shown_by) & level, moving.moved_by() - shown_by);
    copying = copy;
    Overlay &next = next_overlay();
    moving.draw(next, level.width(), level.height(), copy);
    show_overlay();
    shown = true;
    shown_by = moving.moved_by();
}

void SelectTool::release(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!moving.lifted()) return;
    Selection *selection = context.selection;
    // A click inside the range, with no drag: that cell becomes current.
    const bool moved_here = moving.carry(cell);
    // A drag that came back to its start still counts as carried and is dropped, not treated as a
    // click.
    if (!carried && !moved_here) {
        cancel();
        return selection->move_to(cell);
    }
    const QPoint by = moving.moved_by();
    const QPoint current = selection->current() + by, end = selection->end() + by;
    const MoveGesture::Dropped dropped = moving.drop(*context.document, mods & Qt::ControlModifier);
    // The next lift must not announce a shift from this picture.
    shown = false;
    clear_overlay();
    emit progressed();
    if (dropped.cut) emit said(tr("The cells moved past the level's edge were cut."));
    if (dropped.target.isEmpty()) return;
    // The range stands on the moved cells.
    const auto inside = [&](QPoint p) {
        // Cells cut at the edge may include the current one: column 9 with a target ending at 7
        // becomes 7.
        return QPoint(std::clamp(p.x(), dropped.target.left(), dropped.target.right()),
                      std::clamp(p.y(), dropped.target.top(), dropped.target.bottom()));
    };
    selection->set(inside(current), inside(end));
}

void SelectTool::cancel() {
    if (!moving.lifted()) return;
    moving.put_back();
    shown = false;
    clear_overlay();
    emit progressed();
}

QSize SelectTool::extent() const { return moving.lifted() ? moving.range().size() : QSize(); }
