// The level grid: a view of one level document. It draws the cells in view
// and the active tool's overlay through the renderer, scrolls, zooms,
// hit-tests, hands the mouse and the keys to the active tool in cells, and
// repaints exactly the cells the document or the tool says changed.
#pragma once

#include "level/brush.h"
#include "level/level.h"
#include "tools/gestures.h"
#include "view/level_render.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <array>

class LevelDocument;
class Selection;

class LevelGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The cell sizes the view steps through, in pixels; 20 is the designed one.
    static constexpr std::array<int, 13> cell_sizes{1, 2, 3, 4, 6, 8, 12, 16, 20, 24, 32, 40, 48};
    static constexpr int designed_cell_size = 20;
    // The frame of a cell with a problem: dashes of the second colour on the first.
    static constexpr std::array<QRgb, 2> problem_colours = LevelRenderer::problem_colours;

    explicit LevelGrid(QWidget *parent = nullptr);
    // The document shown and its selection; the grid follows their signals
    // from then on. Either may go before the grid: it then shows nothing.
    void show_level(LevelDocument *shown, Selection *chosen);
    LevelDocument *document() const;
    Selection *selection_object() const;
    // What takes the gestures: the active tool, or none.
    void set_gestures(Gestures *taker, QObject *lifetime);
    Gestures *tool() const { return taker_lifetime ? taker : nullptr; }

    int col_count() const;
    int row_count() const;
    char cell(int col, int row) const;
    // Scrolls as little as needed to show the cell.
    void show_cell(QPoint cell) { ensure_visible(cell); }

    // What the selection holds, as the grid draws it.
    QPoint current_cell() const;
    QRect selection() const;
    bool has_range() const;
    // The cells in view, whole or in part.
    QRect shown_cells() const;
    // The cells that differ from a file, each drawn with its mark; none: no marks.
    void set_change_marks(const class ChangeMarks *marks);
    const class ChangeMarks *change_marks() const { return changes; }

    // Repaints the cells, in cells.
    void update_cells(const QRegion &cells);
    // The picture of the cells kept moved by so many cells, where the view
    // can copy it: the next update_cells() then leaves those cells alone.
    void shift_cells(const QRect &kept, QPoint by);
    // The grid's menu (its actions) at the current cell, as the menu key opens it.
    void open_menu_at_current();
    // Where a cell lies in the viewport, for whoever needs to point at it.
    QRect cell_rect(int col, int row) const;
    // The same, exactly where its device pixels are (fractional at some scales): frames are drawn on it.
    QRectF cell_box(int col, int row) const;

    int cell_size() const { return renderer.cell_size(); }
    static int pitch_of(int pixels) { return LevelRenderer::pitch_of(pixels); }
    int line_width() const { return pitch() - cell_size(); }
    int pitch() const { return pitch_of(cell_size()); }
    // The largest step at which the whole level fits the view.
    int fit_cell_size() const;
    // A new cell size, the current cell kept where it stands, or brought into view.
    void zoom_to(int pixels);
    // One step larger or smaller.
    void zoom_by(int steps);
    bool pictures() const { return renderer.pictures(); }
    void set_pictures(bool on);
    // The hero's reach tinted, the pockets of coins it cannot reach outlined.
    void set_reach_shown(bool on);
    bool reach_shown() const { return reach_on; }
    // Whether the cell is tinted as reached.
    bool reached(int col, int row) const;
    // The cell under a point of the viewport, held within the level.
    QPoint cell_at_point(QPoint pos) const { return cell_at(pos, true); }
    // Whole cells the viewport shows across.
    int shown_columns() const { return visible_columns(); }
    // The symmetry's axes, drawn over the cells; off: none.
    void set_mirror(const Mirror &axes);
    const Mirror &mirror() const { return axes; }

signals:
    // The grid's select-cell event, as its selection raises it: before the
    // current cell moves onto (ACol, ARow), and for a press on the current
    // cell itself; clearing CanSelect keeps the cell where it is.
    void selectCell(int ACol, int ARow, bool &CanSelect);
    void currentChanged(QPoint cell);
    // The range (the current cell and the far corner) covers other cells.
    void rangeChanged(QRect cells);
    // The cell under the pointer; (-1, -1) once it leaves the cells.
    void hovered(QPoint cell);
    // The middle button on a cell: its element is to be chosen.
    void pickRequested(QPoint cell);
    void cellSizeChanged(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void draw_axes(QPainter &painter, const QRegion &region);
    void scroll_toward_pointer();
    // The reach as the document has it now; repaints the cells whose look it changed.
    void follow_reach();
    qreal axis_at(int twice, bool across) const;
    const Level &level() const;
    QPoint cell_at(QPointF pos, bool clamp) const;
    QPoint first_shown() const; // the cell at the view's top left
    int visible_columns() const;
    int visible_rows() const;
    // The selection moved: only the cells whose look changes are painted again.
    void selection_moved(QPoint was_current, QRect was_range);
    // Marks pixels of the view to be drawn again, and asks for their paint.
    void repaint_later(const QRegion &pixels);
    void repaint_later();
    // The document's news.
    void level_replaced();
    void ensure_visible(QPoint cell);
    void open_menu(QPoint global);
    class QMenu *menu = nullptr; // made when first opened
    // The image the painter draws into, when the view can write it directly.
    QImage *window_buffer(class QPainter &painter) const;
    // The frames' measures, in device pixels.
    int device_pixels(int logical) const;
    int problem_width() const;
    void draw_change_marks(QPainter &painter, const QRegion &region);
    const class ChangeMarks *changes = nullptr;
    QRect device_box(QPoint cell) const;
    void update_scroll_bars();
    void update_cell(int col, int row) { update_cells(QRegion(col, row, 1, 1)); }
    // Cells from the view's top left to device pixels of the viewport and back.
    QRect device_rect(QRect cells) const;
    // The renderer drawing for the viewport's screen now.
    void follow_screen();
    // The size steps away from the current one, held within the range.
    int stepped_size(int steps) const;
    // Sets the size and scrolls so that cell stays under the viewport point at.
    void zoom_at(int pixels, QPoint cell, QPoint at);

    QPointer<LevelDocument> doc;
    QPointer<Selection> chosen;
    Gestures *taker = nullptr;
    Mirror axes;
    bool reach_on = false;
    std::vector<ColumnBits> shown_reach, shown_pockets; // as last drawn
    QPointer<QObject> taker_lifetime;
    QPoint dragged_to{-1, -1}; // the cell a drag last reached
    LevelRenderer renderer;
    QRegion asked; // what is to be drawn at the next paint, in the view's pixels
    // The viewport's pixels that a rectangle of cells covers, as a repaint asks for them.
    QRect pixel_rect(const QRect &cells) const;
    QRegion shifted_in; // pixels shift_cells() copied, for the update_cells() that follows
    QPoint shifted_by;
    QPoint hover{-1, -1};
    bool dragging = false;
    // While a drag is past the view's edge: the view scrolls toward it.
    static constexpr int autoscroll_ms = 30;
    class QTimer *scroller = nullptr;
    QPointF drag_at;
    Qt::KeyboardModifiers drag_mods;
    bool menu_refused = false; // a right press that cancelled a gesture opens no menu
    int wheel_remainder = 0;
    int zoom_remainder = 0;
};
