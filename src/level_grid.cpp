// The level grid: storage, drawing, and when a cell is selected (and so painted).
#include "level_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// The picture of each element: the tool bar's glyphs.
const char *picture_of(char code) {
    switch (code) {
    case 'w': return ":/glyphs/wall.svg";
    case 'p': return ":/glyphs/hero.svg";
    case 'b': return ":/glyphs/enemy.svg";
    case 'c': return ":/glyphs/coin.svg";
    default: return nullptr; // any other byte shows as its letter, so nothing is hidden
    }
}

// Empty floor is the plain cell in the picture view: a floor of erasers
// (the tool that makes floor) would hide the level's shape.
bool plain_floor(char code, bool pictures) { return pictures && code == '.'; }

// Below this size a letter cannot be read: cells become flat colour squares.
constexpr int smallest_letter = 10;

QColor mixed(const QColor &a, const QColor &b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

LevelGrid::LevelGrid(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    // The paint event covers every pixel it is asked for, so Qt neither fills
    // the background first nor repaints what a scroll only moves.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the status line follows the pointer
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    recount();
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
    char &cell = storage[index(col, row)];
    --code_counts[uchar(cell)];
    ++code_counts[uchar(text)];
    cell = text;
    update_cell(col, row);
    emit countsChanged();
}

void LevelGrid::set_cells(QRect area, std::string_view cells) {
    for (int c = area.left(); c <= area.right(); ++c) {
        char *column = storage.data() + index(c, area.top());
        const char *from = cells.data() + std::size_t(c - area.left()) * std::size_t(area.height());
        for (int r = 0; r < area.height(); ++r) {
            --code_counts[uchar(column[r])];
            ++code_counts[uchar(from[r])];
            column[r] = from[r];
        }
    }
    update_cells(QRegion(area));
    emit countsChanged();
}

void LevelGrid::set_current_unpainted(QPoint cell, QPoint end) {
    const auto inside = [this](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, columns - 1), std::clamp(p.y(), 0, rows - 1));
    };
    ensure_visible(inside(cell));
    set_selection(inside(cell), inside(end));
}

void LevelGrid::recount() {
    // Four tallies side by side: a run of one code would otherwise wait on
    // its own count at every cell.
    std::array<std::array<int, 256>, 4> tally{};
    std::size_t i = 0;
    for (; i + 4 <= storage.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) ++tally[k][uchar(storage[i + k])];
    for (; i < storage.size(); ++i) ++tally[0][uchar(storage[i])];
    for (int code = 0; code < 256; ++code)
        code_counts[std::size_t(code)] = tally[0][code] + tally[1][code] + tally[2][code] + tally[3][code];
    emit countsChanged();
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
    emit currentChanged(current);
}

QRect LevelGrid::selection() const {
    return QRect(QPoint(std::min(current.x(), range_end.x()), std::min(current.y(), range_end.y())),
                 QPoint(std::max(current.x(), range_end.x()), std::max(current.y(), range_end.y())));
}

QRect LevelGrid::cell_rect(int col, int row) const {
    return QRect((col - horizontalScrollBar()->value()) * pitch(), (row - verticalScrollBar()->value()) * pitch(),
                 size, size);
}

void LevelGrid::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QPalette &pal = palette();
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const int step = pitch();
    // The level's part of the view is tiles; beyond it, the window's own colour.
    const QRect level_area(0, 0, (columns - left) * step, (rows - top) * step);
    const QRect range = selection();
    for (const QRect &dirty : event->region()) {
        const QRect inside = dirty & level_area;
        for (const QRect &outside : QRegion(dirty).subtracted(inside))
            painter.fillRect(outside, pal.color(QPalette::Window));
        if (inside.isEmpty()) continue;
        if (size < smallest_letter) {
            paint_flat(painter, inside);
            continue;
        }
        // Tiles carry the grid lines right of and below their cell, so they
        // cover the level's part whole and nothing is filled beneath them.
        const int last_col = std::min(columns - 1, left + inside.right() / step);
        const int last_row = std::min(rows - 1, top + inside.bottom() / step);
        for (int c = left + inside.left() / step; c <= last_col; ++c) {
            const char *column = storage.data() + index(c, 0);
            for (int r = top + inside.top() / step; r <= last_row; ++r) {
                const bool highlighted = range.contains(c, r) && QPoint(c, r) != current;
                painter.drawPixmap((c - left) * step, (r - top) * step, tile(column[r], highlighted));
            }
        }
    }

    const QRect current_box = cell_rect(current.x(), current.y());
    if (event->region().intersects(current_box)) {
        QPen pen(pal.color(QPalette::Highlight), hasFocus() && size >= 8 ? 2 : 1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(current_box).adjusted(1, 1, -1, -1));
    }
}

void LevelGrid::paint_flat(QPainter &painter, const QRect &inside) {
    const QPalette &pal = palette();
    const qreal ratio = viewport()->devicePixelRatioF();
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const int step = pitch();
    const QRect range = selection();
    std::array<std::array<QRgb, 256>, 2> colours;
    for (int code = 0; code < 256; ++code) {
        const QColor plain = code_colour(char(code), pal);
        colours[0][code] = plain.rgb();
        colours[1][code] = mixed(plain, pal.color(QPalette::Highlight)).rgb();
    }
    // Device pixels: a cell's square runs from its start to its start plus the
    // cell size, each rounded, so that neighbours meet exactly at any ratio.
    const auto device = [ratio](int x) { return int(std::lround(x * ratio)); };
    QImage image(device(inside.width()), device(inside.height()), QImage::Format_RGB32);
    image.fill(pal.color(QPalette::Mid));
    const int first_col = left + inside.left() / step, last_col = std::min(columns - 1, left + inside.right() / step);
    const int first_row = top + inside.top() / step, last_row = std::min(rows - 1, top + inside.bottom() / step);
    std::vector<QRgb> line(std::size_t(image.width()));
    for (int r = first_row; r <= last_row; ++r) {
        const int y0 = std::max(device((r - top) * step - inside.top()), 0);
        const int y1 = std::min(device((r - top) * step + size - inside.top()), image.height());
        if (y0 >= y1) continue;
        // One scan line for the row, copied down the cell's height.
        std::fill(line.begin(), line.end(), pal.color(QPalette::Mid).rgb());
        for (int c = first_col; c <= last_col; ++c) {
            const int x0 = std::max(device((c - left) * step - inside.left()), 0);
            const int x1 = std::min(device((c - left) * step + size - inside.left()), image.width());
            const bool highlighted = range.contains(c, r) && QPoint(c, r) != current;
            std::fill(line.begin() + x0, line.begin() + std::max(x0, x1), colours[highlighted][uchar(cell(c, r))]);
        }
        for (int y = y0; y < y1; ++y)
            std::memcpy(image.scanLine(y), line.data(), line.size() * sizeof(QRgb));
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(inside.topLeft(), image);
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
    if (!pixmap.isNull()) return pixmap;
    const QRect box(0, 0, size, size);
    // The picture or letter is drawn apart and laid over the background, so a
    // tile looks exactly as if it were drawn over the cell's background.
    QPixmap front(box.size() * ratio);
    front.setDevicePixelRatio(ratio);
    front.fill(Qt::transparent);
    {
        QPainter painter(&front);
        if (const char *picture = show_pictures ? picture_of(code) : nullptr) {
            QSvgRenderer(QString::fromLatin1(picture)).render(&painter, QRectF(box));
        } else if (!plain_floor(code, show_pictures)) {
            QFont letter = font();
            if (size != designed_cell_size)
                letter.setPixelSize(std::max(1, int(std::lround(font().pixelSize() * size / double(designed_cell_size)))));
            painter.setFont(letter);
            painter.setPen(highlighted ? palette().color(QPalette::HighlightedText) : code_colour(code, palette()));
            painter.drawText(box, Qt::AlignCenter, QString(QChar(uchar(code))));
        }
    }
    pixmap = QPixmap(QSize(pitch(), pitch()) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().color(QPalette::Mid)); // the lines right and below
    QPainter painter(&pixmap);
    painter.fillRect(box, palette().color(highlighted ? QPalette::Highlight : QPalette::Window));
    painter.drawPixmap(0, 0, front);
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
    // Raised even for the current cell: pressing it again repaints it. With
    // Ctrl the handler fills the cell's whole region instead.
    flooding = event->modifiers() & Qt::ControlModifier;
    const bool selected = select(cell);
    flooding = false;
    if (selected) move_current(cell);
}

void LevelGrid::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (const QPoint under = cell_at(event->position().toPoint(), false); under != hover) emit hovered(hover = under);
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
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl: one notch is one zoom step, about the cell under the pointer.
        zoom_remainder += event->angleDelta().y();
        const int steps = zoom_remainder / 120;
        zoom_remainder -= steps * 120;
        if (steps == 0) return;
        const QPoint at = event->position().toPoint();
        zoom_at(stepped_size(steps), cell_at(at, true), at);
        return;
    }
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

bool LevelGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::Leave && hover != QPoint(-1, -1)) emit hovered(hover = QPoint(-1, -1));
    return QAbstractScrollArea::viewportEvent(event);
}

int LevelGrid::fit_cell_size() const {
    // The room the grid has once no scroll bar is needed.
    const QSize room = maximumViewportSize();
    for (auto s = cell_sizes.rbegin(); s != cell_sizes.rend(); ++s) {
        if (columns * pitch_of(*s) <= room.width() && rows * pitch_of(*s) <= room.height()) return *s;
    }
    return cell_sizes.front();
}

void LevelGrid::zoom_to(int pixels) {
    const QRect box = cell_rect(current.x(), current.y());
    const bool shown = viewport()->rect().contains(box.center());
    zoom_at(pixels, current, shown ? box.center() : viewport()->rect().center());
    ensure_visible(current);
}

void LevelGrid::zoom_by(int steps) { zoom_to(stepped_size(steps)); }

int LevelGrid::stepped_size(int steps) const {
    const auto now = std::find(cell_sizes.begin(), cell_sizes.end(), size);
    const int i = std::clamp(int(now - cell_sizes.begin()) + steps, 0, int(cell_sizes.size()) - 1);
    return cell_sizes[std::size_t(i)];
}

void LevelGrid::zoom_at(int pixels, QPoint cell, QPoint at) {
    if (pixels == size) return;
    size = pixels;
    tile_ratio = 0; // every tile anew at the new size
    update_scroll_bars();
    // Scroll bar steps are whole cells: the cell comes to lie under the point.
    horizontalScrollBar()->setValue(cell.x() - std::max(at.x(), 0) / pitch());
    verticalScrollBar()->setValue(cell.y() - std::max(at.y(), 0) / pitch());
    viewport()->update();
    emit cellSizeChanged(size);
}

void LevelGrid::set_pictures(bool on) {
    if (on == show_pictures) return;
    show_pictures = on;
    tile_ratio = 0;
    viewport()->update();
}

// What stays in view is copied; only the strip that comes into view is painted.
void LevelGrid::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx * pitch(), dy * pitch()); }

QPoint LevelGrid::cell_at(QPoint pos, bool clamp) const {
    const auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int col = horizontalScrollBar()->value() + floor_div(pos.x(), pitch());
    const int row = verticalScrollBar()->value() + floor_div(pos.y(), pitch());
    if (clamp) return QPoint(std::clamp(col, 0, columns - 1), std::clamp(row, 0, rows - 1));
    if (pos.x() < 0 || pos.y() < 0 || col >= columns || row >= rows) return QPoint(-1, -1);
    return QPoint(col, row);
}

int LevelGrid::visible_columns() const { return std::max(1, viewport()->width() / pitch()); }
int LevelGrid::visible_rows() const { return std::max(1, viewport()->height() / pitch()); }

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
    if (current != old_current) emit currentChanged(current);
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
                        QSize(r.width() * pitch() - line_width(), r.height() * pitch() - line_width()));
    viewport()->update(pixels);
}

// After any change of size: the current cell inside, the counts anew.
void LevelGrid::keep_inside() {
    const auto inside = [this](QPoint p) {
        return QPoint(std::min(p.x(), columns - 1), std::min(p.y(), rows - 1));
    };
    current = inside(current);
    range_end = inside(range_end);
    update_scroll_bars();
    viewport()->update();
    recount();
    emit levelResized(columns, rows);
    emit currentChanged(current);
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
