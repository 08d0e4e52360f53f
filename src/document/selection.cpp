// The current cell and the range.
#include "document/selection.h"

#include "document/level_document.h"

#include <algorithm>

Selection::Selection(LevelDocument *document, QObject *parent) : QObject(parent), document(document) {
    connect(document, &LevelDocument::levelTransformed, this, &Selection::level_transformed);
    connect(document, &LevelDocument::levelReplaced, this, &Selection::level_replaced);
}

QRect Selection::range() const {
    return QRect(QPoint(std::min(now.x(), far.x()), std::min(now.y(), far.y())),
                 QPoint(std::max(now.x(), far.x()), std::max(now.y(), far.y())));
}

QRect Selection::range_or_level() const {
    return has_range() ? range() : QRect(0, 0, document->columns(), document->rows());
}

QPoint Selection::inside(QPoint cell) const {
    return QPoint(std::clamp(cell.x(), 0, document->columns() - 1), std::clamp(cell.y(), 0, document->rows() - 1));
}

void Selection::move_to(QPoint cell) {
    cell = inside(cell);
    place(cell, cell, cell);
}

void Selection::extend_to(QPoint cell) {
    cell = inside(cell);
    place(now, cell, cell);
}

void Selection::set(QPoint current, QPoint end) { place(inside(current), inside(end), inside(current)); }

void Selection::reset() {
    const QPoint was = now;
    const QRect was_range = range();
    now = far = QPoint(0, 0);
    emit wasReset();
    emit changed(was, was_range);
    emit currentChanged(now);
}

bool Selection::raise_select_cell(QPoint cell) {
    bool can_select = true;
    emit selectCell(cell.x(), cell.y(), can_select);
    return can_select;
}

// Brought into view first and then told, so no repaint is asked for at a
// place the scroll then moves.
void Selection::place(QPoint current, QPoint end, QPoint shown) {
    emit showRequested(shown);
    const QPoint was = now;
    const QRect was_range = range();
    now = current;
    far = end;
    if (now == was && range() == was_range) return;
    emit changed(was, was_range);
    if (now != was) emit currentChanged(now);
    if (range() != was_range) emit rangeChanged(range());
}

// A new level, perhaps of another size: the current cell inside.
void Selection::level_replaced() {
    const QPoint was = now;
    const QRect was_range = range();
    const auto held = [this](QPoint p) {
        return QPoint(std::min(p.x(), document->columns() - 1), std::min(p.y(), document->rows() - 1));
    };
    now = held(now);
    far = held(far);
    if (std::exchange(carried, false)) emit showRequested(now);
    emit changed(was, was_range);
    emit currentChanged(now);
}

// The current cell and the far corner follow their cells, by the size of
// the level they are in now.
void Selection::level_transformed(Transform how, bool inverse, int old_columns, int old_rows) {
    const auto map = [&](QPoint p) { return to_point(transformed(to_cell(p), old_columns, old_rows, how, inverse)); };
    now = map(now);
    far = map(far);
    carried = true;
}
