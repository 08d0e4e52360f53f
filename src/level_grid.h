// The level grid: a string grid of one-byte cells with the select-cell rules
// the editor paints by, drawing only the cells in view.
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
    static constexpr int cell_size = 20;
    static constexpr int line_width = 1;
    static constexpr int pitch = cell_size + line_width;

    explicit LevelGrid(QWidget *parent = nullptr);

    int col_count() const { return columns; }
    int row_count() const { return rows; }
    // Lowering a count moves the current cell inside without raising selectCell;
    // cells that appear hold empty floor.
    void set_col_count(int count);
    void set_row_count(int count);

    char cell(int col, int row) const { return storage[index(col, row)]; }
    void set_cell(int col, int row, char text);
    // Every cell, column after column from the top left.
    std::string_view cells_by_column() const { return storage; }
    // Puts back a size and cells given column after column, raising no selectCell:
    // the current cell stays, or is brought inside when the level shrinks.
    void restore(int new_columns, int new_rows, std::string_view cells_by_column);
    // Moves the current cell to (0, 0) and the view to the top left, unpainted.
    void reset_current();
    // Scrolls as little as needed to show the cell.
    void show_cell(QPoint cell) { ensure_visible(cell); }

    QPoint current_cell() const { return current; }
    QRect selection() const;
    // Where a cell lies in the viewport, for whoever needs to point at it.
    QRect cell_rect(int col, int row) const;

signals:
    // Raised before the current cell moves onto (ACol, ARow), and for a press on
    // the current cell itself; clearing CanSelect keeps the cell where it is.
    void selectCell(int ACol, int ARow, bool &CanSelect);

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
    // A cell's whole opaque look, background and letter, drawn once per code.
    const QPixmap &tile(char code, bool highlighted);

    int columns = 1;
    int rows = 1;
    std::string storage = ".";
    QPoint current{0, 0};
    QPoint range_end{0, 0};
    bool dragging = false;
    int wheel_remainder = 0;
    // Each byte's tile, plain and highlighted: a full screen of cells then costs
    // one opaque pixmap copy each, with no text layout and no blending.
    std::array<std::array<QPixmap, 256>, 2> tiles;
    qreal tile_ratio = 0;
};
