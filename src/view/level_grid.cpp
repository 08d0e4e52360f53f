// The level grid: gestures handed to the active tool, scrolling, zoom, and
// repainting what the document and the tool say changed.
#include "view/level_grid.h"

#include "document/change_marks.h"
#include "document/level_document.h"
#include "document/selection.h"
#include "view/glyphs.h"
#include "view/scroll_bar_style.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <utility>
#include <cmath>

LevelGrid::LevelGrid(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    // The paint event covers every pixel it is asked for, so Qt neither fills
    // the background first nor repaints what a scroll only moves.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the status line follows the pointer
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) bar->setStyle(BandedScrollBarStyle::shared());
    renderer.set_palette(palette());
    follow_screen();
}

void LevelGrid::show_level(LevelDocument *shown, Selection *followed) {
    if (doc) doc->disconnect(this);
    if (chosen) chosen->disconnect(this);
    doc = shown;
    chosen = followed;
    connect(doc, &LevelDocument::cellsChanged, this, [this](QRect cells) { update_cells(QRegion(cells)); });
    connect(doc, &LevelDocument::levelReplaced, this, &LevelGrid::level_replaced);
    connect(doc, &LevelDocument::stepShown, this, &LevelGrid::ensure_visible);
    connect(doc, &LevelDocument::problemsChanged, this, [this](const QRegion &cells) {
        if (!cells.isEmpty()) update_cells(cells);
        if (reach_on) follow_reach();
    });
    connect(chosen, &Selection::selectCell, this, &LevelGrid::selectCell);
    // A new level may be another size: the scroll bars are set for it first.
    connect(chosen, &Selection::showRequested, this, [this](QPoint cell) {
        update_scroll_bars();
        ensure_visible(cell);
    });
    connect(chosen, &Selection::changed, this, &LevelGrid::selection_moved);
    connect(chosen, &Selection::currentChanged, this, &LevelGrid::currentChanged);
    connect(chosen, &Selection::rangeChanged, this, &LevelGrid::rangeChanged);
    connect(chosen, &Selection::wasReset, this, [this] {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        repaint_later();
    });
    level_replaced();
}

void LevelGrid::set_gestures(Gestures *gestures, QObject *lifetime) {
    taker = gestures;
    taker_lifetime = lifetime;
    dragging = false;
    if (chosen) update_cell(current_cell().x(), current_cell().y());
}

LevelDocument *LevelGrid::document() const { return doc; }
Selection *LevelGrid::selection_object() const { return chosen; }

QPoint LevelGrid::current_cell() const { return chosen ? chosen->current() : QPoint(0, 0); }
QRect LevelGrid::selection() const { return chosen ? chosen->range() : QRect(0, 0, 1, 1); }
bool LevelGrid::has_range() const { return chosen && chosen->has_range(); }

QRect LevelGrid::shown_cells() const {
    const QRect cells(first_shown(), QSize(visible_columns() + 1, visible_rows() + 1));
    return cells & QRect(0, 0, col_count(), row_count());
}

const Level &LevelGrid::level() const {
    static const Level none; // the document gone first, as a window closes
    return doc ? doc->level() : none;
}
int LevelGrid::col_count() const { return level().columns; }
int LevelGrid::row_count() const { return level().rows; }
char LevelGrid::cell(int col, int row) const { return level().at(col, row); }

QPoint LevelGrid::first_shown() const { return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()); }

QRect LevelGrid::device_rect(QRect cells) const { return renderer.geometry().device_rect(cells, first_shown()); }

QRect LevelGrid::cell_rect(int col, int row) const { return renderer.geometry().cell_rect(QPoint(col, row), first_shown()); }

QRect LevelGrid::pixel_rect(const QRect &cells) const {
    return cell_box(cells.left(), cells.top()).united(cell_box(cells.right(), cells.bottom())).toAlignedRect();
}

QRectF LevelGrid::cell_box(int col, int row) const { return renderer.geometry().cell_box(QPoint(col, row), first_shown()); }

void LevelGrid::follow_screen() {
    const qreal ratio = viewport()->devicePixelRatioF();
    if (ratio == renderer.ratio()) return;
    renderer.set_ratio(ratio);
    update_scroll_bars();
    repaint_later();
}

void LevelGrid::repaint_later(const QRegion &pixels) {
    // Many changes before the next paint (a script, a long stroke): one
    // rectangle round them all is cheaper to keep than thousands.
    asked += pixels;
    if (std::size_t(asked.rectCount()) <= ChangedCells::max_rects) return viewport()->update(pixels);
    asked = asked.boundingRect();
    viewport()->update(asked);
}

void LevelGrid::repaint_later() { repaint_later(QRegion(viewport()->rect())); }

void LevelGrid::paintEvent(QPaintEvent *event) {
    if (!doc || !chosen) return;
    const QPoint current = chosen->current();
    follow_screen();
    asked = {};
    // Every cell asked for is drawn from the tiles, straight to the window's
    // own buffer: no copy of the screen is kept beside it.
    const qreal ratio = renderer.ratio();
    const QRect device_view(QPoint(0, 0), (QSizeF(viewport()->size()) * ratio).toSize());
    // A level with no problem asks no cell whether it has one.
    const ProblemMarks marks =
        doc->problem_count() ? ProblemMarks([this](int c, int r) { return doc->has_problem(c, r); }) : ProblemMarks();
    QPainter painter(viewport());
    const bool several = event->region().rectCount() > 1;
    const bool pockets = reach_on && std::any_of(shown_pockets.begin(), shown_pockets.end(), [](const ColumnBits &b) { return b.any(); });
    renderer.set_reach(reach_on && !shown_reach.empty() ? &shown_reach : nullptr, pockets ? &shown_pockets : nullptr);
    const Overlay *overlay = tool() ? tool()->overlay() : nullptr;
    // Many parts (a line's preview moving) are written straight into the
    // window's buffer where it is an image the view lies on in whole pixels:
    // each part then costs its pixels, not a painter's setup.
    QImage *buffer = several ? window_buffer(painter) : nullptr;
    const QPoint origin = buffer ? -painter.deviceTransform().map(QPointF(0, 0)).toPoint() : QPoint();
    for (const QRect &dirty : event->region()) {
        const QRect device =
            QRectF(dirty.x() * ratio, dirty.y() * ratio, dirty.width() * ratio, dirty.height() * ratio).toAlignedRect() &
            device_view;
        if (buffer) {
            renderer.render(*buffer, origin, level(), first_shown(), device & QRect(origin, buffer->size()), selection(),
                            current, marks, overlay);
            continue;
        }
        // A clip of one rectangle lets each part be copied straight in; the
        // region's own clip would send every pixel through Qt's span filler.
        if (several) painter.setClipRect(dirty);
        renderer.draw(painter, QPoint(0, 0), level(), first_shown(), device, selection(), current, marks, overlay);
    }
    if (several && !buffer) painter.setClipping(false);

    if (changes && changes->count()) draw_change_marks(painter, event->region());
    if (axes.mode != Symmetry::off) draw_axes(painter, event->region());

    // The current cell's frame in whole device pixels, on the cells' own
    // pitch: at any scale it lies exactly on its cell.
    const QRectF current_box = cell_box(current.x(), current.y());
    if (event->region().intersects(current_box.toAlignedRect())) {
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio), true);
        const int width = device_pixels(hasFocus() && cell_size() >= 8 ? 2 : 1);
        // Inside a problem's frame, so that both show.
        const int problem = doc->has_problem(current.x(), current.y()) && cell_size() >= 8 ? problem_width() : 0;
        const QRect box = device_box(current).adjusted(device_pixels(1) + problem, device_pixels(1) + problem,
                                                       -device_pixels(1) - problem, -device_pixels(1) - problem);
        fill_frame(painter, box, width, palette().color(QPalette::Highlight));
    }
}

QImage *LevelGrid::window_buffer(QPainter &painter) const {
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(engine->paintDevice());
    const QTransform to_device = painter.deviceTransform();
    const QPointF at = to_device.map(QPointF(0, 0));
    const bool whole = to_device.type() <= QTransform::TxScale && to_device.m11() == renderer.ratio() &&
                       to_device.m22() == renderer.ratio() && at == QPointF(at.toPoint());
    const bool opaque_pixels = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                               image->format() == QImage::Format_ARGB32_Premultiplied;
    // A shared image would be copied by the first write, away from where the painter draws.
    return whole && opaque_pixels && image->isDetached() ? image : nullptr;
}

int LevelGrid::device_pixels(int logical) const { return std::max(1, int(std::lround(logical * renderer.ratio()))); }

void LevelGrid::set_mirror(const Mirror &mirror) {
    if (mirror == axes) return;
    axes = mirror;
    repaint_later();
}

// Where a doubled axis position lies, in viewport pixels: on a cell's centre or on the line between two.
qreal LevelGrid::axis_at(int twice, bool across) const {
    const QRectF box = across ? cell_box(twice / 2, 0) : cell_box(0, twice / 2);
    if (twice % 2) return across ? box.center().x() : box.center().y();
    return (across ? box.left() : box.top()) - line_width() / 2.0;
}

void LevelGrid::draw_axes(QPainter &painter, const QRegion &region) {
    // Dashed in the highlight colour on the window's, so they show on any cell.
    const QRect view = viewport()->rect();
    painter.save();
    painter.setClipRegion(region);
    QPen under(palette().color(QPalette::Base), 3);
    QPen over(palette().color(QPalette::Highlight), 1, Qt::DashLine);
    const auto draw = [&](QLineF line) {
        painter.setPen(under);
        painter.drawLine(line);
        painter.setPen(over);
        painter.drawLine(line);
    };
    const QRectF level = cell_box(0, 0).united(cell_box(col_count() - 1, row_count() - 1)) & QRectF(view);
    if (axes.mode != Symmetry::top_bottom) {
        const qreal x = axis_at(axes.x2, true);
        draw(QLineF(x, level.top(), x, level.bottom()));
    }
    if (axes.mode != Symmetry::left_right) {
        const qreal y = axis_at(axes.y2, false);
        draw(QLineF(level.left(), y, level.right(), y));
    }
    painter.restore();
}

void LevelGrid::set_change_marks(const ChangeMarks *marks) {
    changes = marks;
    connect(marks, &ChangeMarks::marksChanged, this, &LevelGrid::update_cells);
}

void LevelGrid::draw_change_marks(QPainter &painter, const QRegion &region) {
    // Only the cells the paint covers are asked: a click costs its cell.
    const QRect bound = region.boundingRect();
    const QPoint from = cell_at(bound.topLeft(), true), to = cell_at(bound.bottomRight(), true);
    const qreal ratio = renderer.ratio();
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio), true);
    const int width = device_pixels(cell_size() >= 8 ? 2 : 1);
    const bool dark = is_dark(palette());
    for (int c = from.x(); c <= to.x(); ++c)
        for (int r = from.y(); r <= to.y(); ++r)
            if (changes->marked(c, r) && region.intersects(cell_rect(c, r))) draw_change_mark(painter, device_box({c, r}), width, dark);
    painter.restore();
}

int LevelGrid::problem_width() const { return LevelRenderer::problem_width(cell_size(), renderer.ratio()); }

QRect LevelGrid::device_box(QPoint cell) const {
    const QRect pitch = device_rect(QRect(cell, QSize(1, 1)));
    return QRect(pitch.topLeft(), QSize(renderer.device_size(), renderer.device_size()));
}

void LevelGrid::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        renderer.set_palette(palette());
        repaint_later();
    }
}

void LevelGrid::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    if (chosen) update_cell(current_cell().x(), current_cell().y()); // the current cell's frame is thicker with the focus
}

void LevelGrid::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (chosen) update_cell(current_cell().x(), current_cell().y());
}

void LevelGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    follow_screen();
    update_scroll_bars();
}

bool LevelGrid::event(QEvent *event) {
    // Keys the tool takes now (Enter that draws a shape) go before the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((tool() && tool()->wants_key(key)) || (key->key() == Qt::Key_Escape && !key->modifiers() &&
                                                   ((tool() && tool()->busy()) || has_range()))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LevelGrid::keyReleaseEvent(QKeyEvent *event) {
    // Shift or Ctrl let go in a drag: the square becomes a box again, the centre a corner.
    if ((event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) && dragging && tool()) {
        drag_mods = event->modifiers();
        tool()->drag(dragged_to, event->modifiers());
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void LevelGrid::keyPressEvent(QKeyEvent *event) {
    if (!doc || !chosen) return QAbstractScrollArea::keyPressEvent(event);
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) && dragging && tool()) {
        drag_mods = event->modifiers();
        return tool()->drag(dragged_to, event->modifiers());
    }
    if (tool() && tool()->wants_key(event)) {
        event->accept();
        return tool()->key(event);
    }
    // Escape ends a gesture first, then lets the range go.
    if (event->key() == Qt::Key_Escape && !mods) {
        event->accept();
        if (tool() && tool()->busy()) {
            dragging = false;
            return tool()->cancel();
        }
        return chosen->set(chosen->current(), chosen->current());
    }
    // The menu key and Shift+F10 open the grid's menu at the current cell.
    if ((event->key() == Qt::Key_Menu && !mods) || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        event->accept();
        return open_menu_at_current();
    }
    // Alt moves the current cell without painting: a level can be explored
    // without changing it. Alt with anything else is the window's (access keys).
    const bool look = mods == Qt::AltModifier;
    if ((mods & Qt::MetaModifier) || ((mods & Qt::AltModifier) && !look)) {
        event->ignore();
        return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Shift moves the far corner of the range; the current cell stays its anchor.
    const QPoint from = shift ? chosen->end() : chosen->current();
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
        to = ctrl ? QPoint(col_count() - 1, row_count() - 1) : QPoint(col_count() - 1, from.y());
        break;
    case Qt::Key_PageUp:
        to.setY(ctrl ? 0 : from.y() - visible_rows());
        break;
    case Qt::Key_PageDown:
        to.setY(ctrl ? row_count() - 1 : from.y() + visible_rows());
        break;
    default:
        // No keyboard search here: letters and digits neither move nor paint.
        event->ignore();
        return;
    }
    event->accept();
    to = QPoint(std::clamp(to.x(), 0, col_count() - 1), std::clamp(to.y(), 0, row_count() - 1));
    if (look) return chosen->set(to, to);
    if (tool()) tool()->navigate(from, to, shift, event->isAutoRepeat());
}

void LevelGrid::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (std::exchange(menu_refused, false) && event->reason() == QContextMenuEvent::Mouse) return;
    if (event->reason() != QContextMenuEvent::Mouse) return open_menu_at_current();
    // A right click outside the range makes the clicked cell current, unpainted:
    // the menu then acts on it.
    const QPoint cell = cell_at(viewport()->mapFromGlobal(event->globalPos()), false);
    if (cell.x() >= 0 && chosen && !selection().contains(cell)) chosen->set(cell, cell);
    open_menu(event->globalPos());
}

void LevelGrid::open_menu_at_current() {
    const QPoint current = current_cell();
    ensure_visible(current);
    const QRect box = cell_rect(current.x(), current.y());
    open_menu(viewport()->mapToGlobal(QPoint(box.left() + box.width() / 2, box.bottom() + 1)));
}

void LevelGrid::open_menu(QPoint global) {
    // One menu, kept: a screen reader that met its items once finds the same
    // ones every time (a menu made anew each time is told only the first).
    if (!menu) menu = new QMenu(this);
    if (menu->actions() != actions()) {
        menu->clear();
        menu->addActions(actions());
    }
    menu->exec(global);
}

void LevelGrid::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (!doc) return;
    const QPoint cell = cell_at(event->position(), false);
    // The right button during a gesture cancels it, and opens no menu.
    if (event->button() == Qt::RightButton && tool() && tool()->busy()) {
        dragging = false;
        menu_refused = true;
        return tool()->cancel();
    }
    if (cell.x() < 0) return;
    if (event->button() == Qt::MiddleButton) return emit pickRequested(cell);
    if (event->button() != Qt::LeftButton || !tool()) return;
    dragging = true;
    dragged_to = cell;
    tool()->press(cell, event->modifiers());
}

void LevelGrid::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (!doc) return;
    if (const QPoint under = cell_at(event->position(), false); under != hover) {
        emit hovered(hover = under);
        if (!dragging && tool()) tool()->hover(under);
    }
    if (!dragging || !(event->buttons() & Qt::LeftButton) || !tool()) return;
    dragged_to = cell_at(event->position(), true);
    drag_at = event->position();
    drag_mods = event->modifiers();
    tool()->drag(dragged_to, event->modifiers());
    // Past the edge of the view: it scrolls toward the pointer until the pointer comes back or lets go.
    if (!viewport()->rect().contains(drag_at.toPoint())) {
        if (!scroller) {
            scroller = new QTimer(this);
            scroller->setInterval(autoscroll_ms);
            connect(scroller, &QTimer::timeout, this, &LevelGrid::scroll_toward_pointer);
        }
        if (!scroller->isActive()) scroller->start();
    } else if (scroller) {
        scroller->stop();
    }
}

void LevelGrid::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (!doc) return;
    if (event->button() != Qt::LeftButton || !std::exchange(dragging, false) || !tool()) return;
    tool()->release(cell_at(event->position(), true), event->modifiers());
}

void LevelGrid::scroll_toward_pointer() {
    if (!dragging || !tool() || viewport()->rect().contains(drag_at.toPoint())) return scroller->stop();
    // A cell a step at the edge, more the farther the pointer is: one more for every two cells' distance.
    const qreal pitch = std::max<qreal>(1, renderer.device_pitch() / renderer.ratio());
    const auto step = [pitch](qreal beyond) { return beyond <= 0 ? 0 : std::min(16, 1 + int(beyond / (2 * pitch))); };
    const QRect view = viewport()->rect();
    const int dx = step(drag_at.x() - view.right()) - step(view.left() - drag_at.x());
    const int dy = step(drag_at.y() - view.bottom()) - step(view.top() - drag_at.y());
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    const QPoint was(h->value(), v->value());
    h->setValue(h->value() + dx);
    v->setValue(v->value() + dy);
    if (was == QPoint(h->value(), v->value())) return; // at the level's edge: nothing more to show
    // The gesture follows: the cell under the pointer is a new one now.
    const QPoint cell = cell_at(drag_at, true);
    if (cell == dragged_to) return;
    dragged_to = cell;
    tool()->drag(cell, drag_mods);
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
    // A tool that does not take the wheel leaves it to scroll the view.
    if (!tool() || !tool()->takes_wheel()) return QAbstractScrollArea::wheelEvent(event);
    // One notch (120 units) is one step of the tool; finer wheels add up.
    wheel_remainder += event->angleDelta().y();
    while (wheel_remainder >= 120 || wheel_remainder <= -120) {
        const int step = wheel_remainder > 0 ? -1 : 1;
        wheel_remainder += step * 120;
        if (!tool()->wheel(step)) {
            wheel_remainder = 0;
            return;
        }
    }
}

bool LevelGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::Leave && hover != QPoint(-1, -1)) {
        emit hovered(hover = QPoint(-1, -1));
        if (tool()) tool()->hover(hover);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int LevelGrid::fit_cell_size() const {
    // The room the grid has once no scroll bar is needed.
    const QSize room = maximumViewportSize();
    for (auto s = cell_sizes.rbegin(); s != cell_sizes.rend(); ++s) {
        if (col_count() * pitch_of(*s) <= room.width() && row_count() * pitch_of(*s) <= room.height()) return *s;
    }
    return cell_sizes.front();
}

void LevelGrid::zoom_to(int pixels) {
    const QPoint current = current_cell();
    const QRect box = cell_rect(current.x(), current.y());
    const bool shown = viewport()->rect().contains(box.center());
    zoom_at(pixels, current, shown ? box.center() : viewport()->rect().center());
    ensure_visible(current);
}

void LevelGrid::zoom_by(int steps) { zoom_to(stepped_size(steps)); }

int LevelGrid::stepped_size(int steps) const {
    const auto now = std::find(cell_sizes.begin(), cell_sizes.end(), cell_size());
    const int i = std::clamp(int(now - cell_sizes.begin()) + steps, 0, int(cell_sizes.size()) - 1);
    return cell_sizes[std::size_t(i)];
}

void LevelGrid::zoom_at(int pixels, QPoint cell, QPoint at) {
    if (pixels == cell_size()) return;
    renderer.set_cell_size(pixels);
    update_scroll_bars();
    // Scroll bar steps are whole cells: the cell comes to lie under the point.
    const qreal step = renderer.device_pitch() / renderer.ratio();
    horizontalScrollBar()->setValue(cell.x() - int(std::max(at.x(), 0) / step));
    verticalScrollBar()->setValue(cell.y() - int(std::max(at.y(), 0) / step));
    repaint_later();
    emit cellSizeChanged(pixels);
}

void LevelGrid::set_pictures(bool on) {
    if (on == pictures()) return;
    renderer.set_pictures(on);
    repaint_later();
}

// What stays in view is copied; only the strip that comes into view is painted.
// At a scale where a cell is not a whole number of pixels, all is painted anew.
void LevelGrid::scrollContentsBy(int dx, int dy) {
    const int pixels = int(renderer.device_pitch() / renderer.ratio());
    if (renderer.geometry().whole_logical_pixels()) viewport()->scroll(dx * pixels, dy * pixels);
    else repaint_later();
}

QPoint LevelGrid::cell_at(QPointF pos, bool clamp) const {
    const QPoint cell = renderer.geometry().cell_at(pos, first_shown());
    const int col = cell.x(), row = cell.y();
    if (clamp) return QPoint(std::clamp(col, 0, col_count() - 1), std::clamp(row, 0, row_count() - 1));
    if (pos.x() < 0 || pos.y() < 0 || col >= col_count() || row >= row_count()) return QPoint(-1, -1);
    return QPoint(col, row);
}

int LevelGrid::visible_columns() const {
    return renderer.geometry().whole_cells(viewport()->width());
}
int LevelGrid::visible_rows() const {
    return renderer.geometry().whole_cells(viewport()->height());
}

void LevelGrid::selection_moved(QPoint was_current, QRect was_range) {
    // In cells: those that enter or leave the range, and the old and new current cell.
    QRegion cells = QRegion(was_range).xored(QRegion(selection()));
    cells += QRect(was_current, QSize(1, 1));
    cells += QRect(current_cell(), QSize(1, 1));
    update_cells(cells);
}

void LevelGrid::update_cells(const QRegion &cells) {
    std::vector<QRect> boxes;
    boxes.reserve(std::size_t(cells.rectCount()) + 2);
    for (const QRect &r : cells) boxes.push_back(pixel_rect(r));
    QRegion pixels = region_of(std::move(boxes));
    if (!shifted_in.isEmpty()) {
        pixels -= std::exchange(shifted_in, {});
        // The current cell's frame went with the picture: drawn again where it
        // is, and the cell it was copied onto without it.
        const QPoint current = current_cell(), copied = current + shifted_by;
        pixels += cell_box(current.x(), current.y()).toAlignedRect();
        pixels += cell_box(copied.x(), copied.y()).toAlignedRect();
    }
    repaint_later(pixels);
}

void LevelGrid::shift_cells(const QRect &kept, QPoint by) {
    shifted_in = {};
    // Whole pixels a cell, and nothing drawn over the cells that stays put.
    if (kept.isEmpty() || !renderer.geometry().whole_logical_pixels() || axes.mode != Symmetry::off ||
        (changes && changes->count()))
        return;
    const QRect from = pixel_rect(kept) & viewport()->rect();
    const QRect landed = kept.translated(by) & QRect(0, 0, col_count(), row_count()); // what falls off the level is not drawn
    if (landed.isEmpty()) return;
    const QRect to = pixel_rect(landed) & viewport()->rect();
    const QRect area = from | to;
    // Qt moves what waits to be drawn there along with the pixels; but where
    // all of it waits to be drawn anyway (moves faster than the paints), a
    // copy would be thrown away.
    if (area.isEmpty() || QRegion(area).subtracted(asked).isEmpty()) return;
    const int pitch = int(renderer.device_pitch() / renderer.ratio());
    viewport()->scroll(by.x() * pitch, by.y() * pitch, area);
    shifted_in = QRegion(to) & QRegion(from.translated(by.x() * pitch, by.y() * pitch));
    shifted_by = by;
}

void LevelGrid::set_reach_shown(bool on) {
    if (on == reach_on) return;
    reach_on = on;
    shown_reach.clear();
    shown_pockets.clear();
    if (on && doc) follow_reach();
    repaint_later();
}

bool LevelGrid::reached(int col, int row) const {
    return reach_on && std::size_t(col) < shown_reach.size() && shown_reach[std::size_t(col)].test(row);
}

void LevelGrid::follow_reach() {
    std::vector<ColumnBits> reach = doc->reached(), pockets = doc->coin_pockets();
    if (reach.size() != shown_reach.size() || pockets.size() != shown_pockets.size()) {
        shown_reach = std::move(reach);
        shown_pockets = std::move(pockets);
        return repaint_later();
    }
    // Only the cells whose tint came or went are painted again; a pocket's
    // change redraws its neighbours too, whose edges it moves.
    QRegion cells;
    for (std::size_t c = 0; c < reach.size(); ++c) {
        const bool reach_same = reach[c] == shown_reach[c], pocket_same = pockets[c] == shown_pockets[c];
        if (reach_same && pocket_same) continue;
        for (int r = 0; r < row_count(); ++r) {
            const bool tint_moved = reach[c].test(r) != shown_reach[c].test(r);
            const bool pocket_moved = pockets[c].test(r) != shown_pockets[c].test(r);
            if (pocket_moved) cells += QRect(int(c) - 1, r - 1, 3, 3);
            else if (tint_moved) cells += QRect(int(c), r, 1, 1);
        }
    }
    shown_reach = std::move(reach);
    shown_pockets = std::move(pockets);
    if (!cells.isEmpty()) update_cells(cells & QRect(0, 0, col_count(), row_count()));
}

// A new level, perhaps of another size: all drawn anew.
void LevelGrid::level_replaced() {
    if (reach_on) follow_reach();
    update_scroll_bars();
    repaint_later();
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
    if (!doc) return;
    horizontalScrollBar()->setRange(0, std::max(0, col_count() - visible_columns()));
    horizontalScrollBar()->setPageStep(visible_columns());
    verticalScrollBar()->setRange(0, std::max(0, row_count() - visible_rows()));
    verticalScrollBar()->setPageStep(visible_rows());
    // The scroll area shows or hides its bars from a queued call: made now,
    // the viewport has its new size before the paint already asked for, and
    // the grid is painted once rather than again when the bars come.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

