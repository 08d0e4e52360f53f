// Moving a range.
#include "tools/move.h"

#include "document/level_document.h"
#include "level/shapes.h"

#include <QCoreApplication>

// Holds a range of cells from the moment it is lifted until it is dropped or put back. Lifting
// copies the cells out of the level, drawing shows that copy at the current offset, and dropping
// redoes the move on a copy of the document's level. Until the drop only the overlay changes.
void MoveGesture::lift(const Level &level, QRect range, QPoint at) {
    source = range;
    grabbed = at;
    offset = {};
    cells = cells_in(level, to_area(range));
}

void MoveGesture::draw(Overlay &overlay, int columns, int rows, bool copy) const {
    if (!copy)
        for (int c = source.left(); c <= source.right(); ++c) overlay.set_run(c, source.top(), source.bottom(), '.', false);
    const QRect target = source.translated(offset) & QRect(0, 0, columns, rows);
    for (int c = target.left(); c <= target.right(); ++c) {
        // Finds the lifted column, then skips rows cut off above: with the source's top at 5 and
        // an offset of -6 the target starts at row 0, so copying begins at 0 + 6 - 5 = 1.
        const std::size_t column = std::size_t(c - offset.x() - source.left()) * std::size_t(source.height());
        overlay.set_column(c, target.top(), cells.data() + column + std::size_t(target.top() - offset.y() - source.top()),
                           target.height(), true);
    }
}

MoveGesture::Dropped MoveGesture::drop(LevelDocument &document, bool copy) {
    Level after = document.level();
    const MovedCells moved = move_cells(after, to_area(source), offset.x(), offset.y(), copy);
    const QRect target = to_rect(moved.target);
    // Both places count as changed, since a move also empties the source.
    document.change_to(after, source | target,
                       copy ? QCoreApplication::translate("UndoStep", "Copy")
                            : QCoreApplication::translate("UndoStep", "Move"));
    source = {};
    return {target, moved.cut};
}
