// The level grid: storage, drawing, and when a cell is selected (and so painted).
#include "level_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

// A text colour per element code, so a level reads at a glance.
QColor code_colour(char code, const QPalette &palette) {
    switch (code) {
    case 'w': return QColor(0x40, 0x40, 0x40);
    case 'p': return QColor(0x00, 0x80, 0x00);
    case 'b': return QColor(0xc0, 0x00, 0x00);
    case 'c': return QColor(0xa0, 0x70, 0x00);
    case '.': return QColor(0x80, 0x80, 0x80);
    default: return palette.color(QPalette::Text);
    }
}

} // namespace

LevelGrid::LevelGrid(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    // The paint event covers every pixel it is asked for, so Qt neither fills
    // the background first nor repaints what a scroll only moves.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    update_scroll_bars();
}

void LevelGrid::set_col_count(int count) {
    count = std::max(count, 1);
    if (count == columns) return;
    columns = count;
    storage.resize(std::size_t(columns) * std::size_t(rows), '.');
    keep_inside();
}

void LevelGrid::set_row_count(int count) {
    count = std::max(count, 1);
    if (count == rows) return;
    std::string resized(std::size_t(columns) * std::size_t(count), '.');
    const auto kept = std::size_t(std::min(rows, count));
    for (int c = 0; c < columns; ++c)
        std::copy_n(storage.begin() + std::ptrdiff_t(index(c, 0)), kept,
                    resized.begin() + std::ptrdiff_t(std::size_t(c) * std::size_t(count)));
    rows = count;
    storage = std::move(resized);
    keep_inside();
}

void LevelGrid::set_cell(int col, int row, char text) {
    storage[index(col, row)] = text;
    update_cell(col, row);
}

void LevelGrid::restore(int new_columns, int new_rows, std::string_view cells_by_column) {
    columns = std::max(new_columns, 1);
    rows = std::max(new_rows, 1);
    storage.assign(cells_by_column.substr(0, std::size_t(columns) * std::size_t(rows)));
    storage.resize(std::size_t(columns) * std::size_t(rows), '.');
    keep_inside();
}

void LevelGrid::reset_current() {
    current = range_end = QPoint(0, 0);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QRect LevelGrid::selection() const {
    return QRect(QPoint(std::min(current.x(), range_end.x()), std::min(current.y(), range_end.y())),
                 QPoint(std::max(current.x(), range_end.x()), std::max(current.y(), range_end.y())));
}

QRect LevelGrid::cell_rect(int col, int row) const {
    return QRect((col - horizontalScrollBar()->value()) * pitch,
                 (row - verticalScrollBar()->value()) * pitch, cell_size, cell_size);
}

void LevelGrid::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QPalette &pal = palette();
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // The level's part of the view: the grid lines are the background showing
    // between its tiles; beyond it, the window's own colour.
    const QRect level_area(0, 0, (columns - left) * pitch, (rows - top) * pitch);
    const QRect range = selection();
    for (const QRect &dirty : event->region()) {
        const QRect inside = dirty & level_area;
        for (const QRect &outside : QRegion(dirty).subtracted(inside))
            painter.fillRect(outside, pal.color(QPalette::Window));
        if (inside.isEmpty()) continue;
        painter.fillRect(inside, pal.color(QPalette::Mid));
        const int last_col = std::min(columns - 1, left + inside.right() / pitch);
        const int last_row = std::min(rows - 1, top + inside.bottom() / pitch);
        for (int c = left + inside.left() / pitch; c <= last_col; ++c) {
            const char *column = storage.data() + index(c, 0);
            for (int r = top + inside.top() / pitch; r <= last_row; ++r) {
                const bool highlighted = range.contains(c, r) && QPoint(c, r) != current;
                painter.drawPixmap((c - left) * pitch, (r - top) * pitch, tile(column[r], highlighted));
            }
        }
    }

    const QRect current_box = cell_rect(current.x(), current.y());
    if (event->region().intersects(current_box)) {
        QPen pen(pal.color(QPalette::Highlight), hasFocus() ? 2 : 1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(current_box).adjusted(1, 1, -1, -1));
    }
}

void LevelGrid::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) tile_ratio = 0;
    QAbstractScrollArea::changeEvent(event);
}

void LevelGrid::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    update_cell(current.x(), current.y()); // the current cell's frame is thicker with the focus
}

void LevelGrid::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    update_cell(current.x(), current.y());
}

const QPixmap &LevelGrid::tile(char code, bool highlighted) {
    const qreal ratio = viewport()->devicePixelRatioF();
    if (ratio != tile_ratio) {
        for (auto &set : tiles) set.fill(QPixmap());
        tile_ratio = ratio;
    }
    QPixmap &pixmap = tiles[highlighted][uchar(code)];
    if (pixmap.isNull()) {
        // The letter is drawn apart and laid over the background, so a tile
        // looks exactly as a letter drawn over the cell's background does.
        QPixmap letter(QSize(cell_size, cell_size) * ratio);
        letter.setDevicePixelRatio(ratio);
        letter.fill(Qt::transparent);
        {
            QPainter painter(&letter);
            painter.setFont(font());
            painter.setPen(highlighted ? palette().color(QPalette::HighlightedText) : code_colour(code, palette()));
            painter.drawText(QRect(0, 0, cell_size, cell_size), Qt::AlignCenter, QString(QChar(uchar(code))));
        }
        pixmap = QPixmap(QSize(cell_size, cell_size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(palette().color(highlighted ? QPalette::Highlight : QPalette::Window));
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, letter);
    }
    return pixmap;
}

void LevelGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void LevelGrid::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Shift moves the far corner of the range; the current cell stays its anchor.
    const QPoint from = shift ? range_end : current;
    QPoint to = from;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    switch (event->key()) {
    // Ctrl with an arrow only scrolls the view.
    case Qt::Key_Left:
        if (ctrl) h->setValue(h->value() - 1);
        else to.rx() -= 1;
        break;
    case Qt::Key_Right:
        if (ctrl) h->setValue(h->value() + 1);
        else to.rx() += 1;
        break;
    case Qt::Key_Up:
        if (ctrl) v->setValue(v->value() - 1);
        else to.ry() -= 1;
        break;
    case Qt::Key_Down:
        if (ctrl) v->setValue(v->value() + 1);
        else to.ry() += 1;
        break;
    case Qt::Key_Home:
        to = ctrl ? QPoint(0, 0) : QPoint(0, from.y());
        break;
    case Qt::Key_End:
        to = ctrl ? QPoint(columns - 1, rows - 1) : QPoint(columns - 1, from.y());
        break;
    case Qt::Key_PageUp:
        to.setY(ctrl ? 0 : from.y() - visible_rows());
        break;
    case Qt::Key_PageDown:
        to.setY(ctrl ? rows - 1 : from.y() + visible_rows());
        break;
    default:
        // No keyboard search here: letters and digits neither move nor paint.
        event->ignore();
        return;
    }
    event->accept();
    to = QPoint(std::clamp(to.x(), 0, columns - 1), std::clamp(to.y(), 0, rows - 1));
    if (to == from || !select(to)) return;
    if (shift) extend_to(to);
    else move_current(to);
}

void LevelGrid::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint cell = cell_at(event->position().toPoint(), false);
    if (cell.x() < 0) return;
    dragging = true;
    if (event->modifiers() & Qt::ShiftModifier) {
        extend_to(cell);
        return;
    }
    // Raised even for the current cell: pressing it again repaints it.
    if (select(cell)) move_current(cell);
}

void LevelGrid::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (!dragging || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint cell = cell_at(event->position().toPoint(), true);
    if (cell != range_end) extend_to(cell);
}

void LevelGrid::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::LeftButton) dragging = false;
}

void LevelGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // Stands for the second press of a double-click, which selects nothing.
    event->accept();
}

void LevelGrid::wheelEvent(QWheelEvent *event) {
    event->accept();
    // One notch (120 units) moves the current cell one row; finer wheels add up.
    wheel_remainder += event->angleDelta().y();
    while (wheel_remainder >= 120 || wheel_remainder <= -120) {
        const int step = wheel_remainder > 0 ? -1 : 1;
        wheel_remainder += step * 120;
        const QPoint to(current.x(), current.y() + step);
        if (to.y() < 0 || to.y() >= rows) {
            wheel_remainder = 0;
            return;
        }
        if (select(to)) move_current(to);
    }
}

// What stays in view is copied; only the strip that comes into view is painted.
void LevelGrid::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx * pitch, dy * pitch); }

QPoint LevelGrid::cell_at(QPoint pos, bool clamp) const {
    const auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    int col = horizontalScrollBar()->value() + floor_div(pos.x(), pitch);
    int row = verticalScrollBar()->value() + floor_div(pos.y(), pitch);
    if (clamp) return QPoint(std::clamp(col, 0, columns - 1), std::clamp(row, 0, rows - 1));
    if (pos.x() < 0 || pos.y() < 0 || col >= columns || row >= rows) return QPoint(-1, -1);
    return QPoint(col, row);
}

int LevelGrid::visible_columns() const { return std::max(1, viewport()->width() / pitch); }
int LevelGrid::visible_rows() const { return std::max(1, viewport()->height() / pitch); }

bool LevelGrid::select(QPoint cell) {
    bool can_select = true;
    emit selectCell(cell.x(), cell.y(), can_select);
    return can_select;
}

// Both scroll first and then ask for the cells, so no update is asked for
// at a place the scroll then moves.
void LevelGrid::move_current(QPoint cell) {
    ensure_visible(cell);
    set_selection(cell, cell);
}

void LevelGrid::extend_to(QPoint cell) {
    ensure_visible(cell);
    set_selection(current, cell);
}

void LevelGrid::set_selection(QPoint new_current, QPoint new_end) {
    const QRect old_range = selection();
    const QPoint old_current = current;
    current = new_current;
    range_end = new_end;
    // In cells: those that enter or leave the range, and the old and new current cell.
    QRegion cells = QRegion(old_range).xored(QRegion(selection()));
    cells += QRect(old_current, QSize(1, 1));
    cells += QRect(current, QSize(1, 1));
    update_cells(cells);
}

void LevelGrid::update_cells(const QRegion &cells) {
    QRegion pixels;
    for (const QRect &r : cells)
        pixels += QRect(cell_rect(r.left(), r.top()).topLeft(),
                        QSize(r.width() * pitch - line_width, r.height() * pitch - line_width));
    viewport()->update(pixels);
}

void LevelGrid::keep_inside() {
    const auto inside = [this](QPoint p) {
        return QPoint(std::min(p.x(), columns - 1), std::min(p.y(), rows - 1));
    };
    current = inside(current);
    range_end = inside(range_end);
    update_scroll_bars();
    viewport()->update();
}

void LevelGrid::ensure_visible(QPoint cell) {
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    if (cell.x() < h->value()) h->setValue(cell.x());
    else if (cell.x() >= h->value() + visible_columns()) h->setValue(cell.x() - visible_columns() + 1);
    if (cell.y() < v->value()) v->setValue(cell.y());
    else if (cell.y() >= v->value() + visible_rows()) v->setValue(cell.y() - visible_rows() + 1);
}

void LevelGrid::update_scroll_bars() {
    horizontalScrollBar()->setRange(0, std::max(0, columns - visible_columns()));
    horizontalScrollBar()->setPageStep(visible_columns());
    verticalScrollBar()->setRange(0, std::max(0, rows - visible_rows()));
    verticalScrollBar()->setPageStep(visible_rows());
}

void LevelGrid::update_cell(int col, int row) { viewport()->update(cell_rect(col, row)); }
