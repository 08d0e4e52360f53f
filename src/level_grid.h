// The level grid: a string grid of one-byte cells with the select-cell rules
// the editor paints by, drawing only the cells in view, as letters, pictures
// or, when small, flat colours, at any of a range of cell sizes.
#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <array>
#include <string>
#include <string_view>

class LevelGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The cell sizes the view steps through, in pixels; 20 is the designed one.
    static constexpr std::array<int, 10> cell_sizes{4, 6, 8, 12, 16, 20, 24, 32, 40, 48};
    static constexpr int designed_cell_size = 20;

    explicit LevelGrid(QWidget *parent = nullptr);

    int col_count() const { return columns; }
    int row_count() const { return rows; }
    // Lowering a count moves the current cell inside without raising selectCell;
    // cells that appear hold empty floor.
    void set_col_count(int count);
    void set_row_count(int count);

    char cell(int col, int row) const { return storage[index(col, row)]; }
    void set_cell(int col, int row, char text);
    // Writes an area's cells, given column after column, at once.
    void set_cells(QRect area, std::string_view cells_by_column);
    // Every cell, column after column from the top left.
    std::string_view cells_by_column() const { return storage; }
    // Puts back a size and cells given column after column, raising no selectCell:
    // the current cell stays, or is brought inside when the level shrinks.
    void restore(int new_columns, int new_rows, std::string_view cells_by_column);
    // Moves the current cell to (0, 0) and the view to the top left, unpainted.
    void reset_current();
    // Scrolls as little as needed to show the cell.
    void show_cell(QPoint cell) { ensure_visible(cell); }
    // How many cells hold each byte, kept as cells change.
    const std::array<int, 256> &counts() const { return code_counts; }

    QPoint current_cell() const { return current; }
    // The range's far corner; the current cell is the other.
    QPoint range_end_cell() const { return range_end; }
    QRect selection() const;
    // Moves the current cell and the range's far corner into view, unpainted.
    void set_current_unpainted(QPoint cell, QPoint end);
    // True while the select-cell event of a Ctrl+click is raised: a flood fill.
    bool flood_press() const { return flooding; }
    // Where a cell lies in the viewport, for whoever needs to point at it.
    QRect cell_rect(int col, int row) const;

    int cell_size() const { return size; }
    // The distance from one cell to the next at a size: lines give way on small cells.
    static int pitch_of(int pixels) { return pixels + (pixels < 6 ? 0 : 1); }
    int line_width() const { return pitch() - size; }
    int pitch() const { return pitch_of(size); }
    // The largest step at which the whole level fits the view.
    int fit_cell_size() const;
    // A new cell size, the current cell kept where it stands, or brought into view.
    void zoom_to(int pixels);
    // One step larger or smaller.
    void zoom_by(int steps);
    bool pictures() const { return show_pictures; }
    void set_pictures(bool on);

signals:
    // Raised before the current cell moves onto (ACol, ARow), and for a press on
    // the current cell itself; clearing CanSelect keeps the cell where it is.
    void selectCell(int ACol, int ARow, bool &CanSelect);
    void currentChanged(QPoint cell);
    // The cell under the pointer; (-1, -1) once it leaves the cells.
    void hovered(QPoint cell);
    void countsChanged();
    void levelResized(int columns, int rows);
    void cellSizeChanged(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::size_t index(int col, int row) const { return std::size_t(col) * std::size_t(rows) + std::size_t(row); }
    QPoint cell_at(QPoint pos, bool clamp) const;
    int visible_columns() const;
    int visible_rows() const;
    bool select(QPoint cell);
    void move_current(QPoint cell);
    void extend_to(QPoint cell);
    // Moves the current cell and the range's far corner, repainting only the
    // cells whose look changes.
    void set_selection(QPoint new_current, QPoint new_end);
    void update_cells(const QRegion &cells);
    void keep_inside();
    void ensure_visible(QPoint cell);
    void update_scroll_bars();
    void update_cell(int col, int row);
    void recount();
    // The size steps away from the current one, held within the range.
    int stepped_size(int steps) const;
    // Sets the size and scrolls so that cell stays under the viewport point at.
    void zoom_at(int pixels, QPoint cell, QPoint at);
    // A cell's whole opaque look, drawn once per code and kind.
    const QPixmap &tile(char code, bool highlighted);
    // Small cells: flat squares written straight into one image per rectangle.
    void paint_flat(QPainter &painter, const QRect &inside);

    int columns = 1;
    int rows = 1;
    std::string storage = ".";
    std::array<int, 256> code_counts{};
    QPoint current{0, 0};
    QPoint range_end{0, 0};
    QPoint hover{-1, -1};
    bool dragging = false;
    bool flooding = false;
    int wheel_remainder = 0;
    int zoom_remainder = 0;
    int size = designed_cell_size;
    bool show_pictures = false;
    // Each byte's tile, plain and highlighted: a full screen of cells then costs
    // one opaque pixmap copy each, with no text layout and no blending.
    std::array<std::array<QPixmap, 256>, 2> tiles;
    qreal tile_ratio = 0; // the device pixel ratio the tiles were drawn for; 0: none drawn
};
