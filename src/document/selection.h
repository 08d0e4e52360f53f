// The current cell and the range of one level: where the keys and the tools
// act. It follows the level (a smaller level keeps it inside, a transform
// carries it with the cells) and says what changed; views draw it and bring
// it into view, tools and range commands move it. Links no widget.
#pragma once

#include "level/level.h"

#include <QObject>
#include <QPoint>
#include <QRect>

class LevelDocument;

class Selection : public QObject {
    Q_OBJECT

public:
    explicit Selection(LevelDocument *document, QObject *parent = nullptr);

    QPoint current() const { return now; }
    // The range's far corner; the current cell is the other.
    QPoint end() const { return far; }
    // The rectangle between the two: the range, or the current cell alone.
    QRect range() const;
    // A range is more than the current cell alone.
    bool has_range() const { return now != far; }
    // The range, or the whole level when there is none.
    QRect range_or_level() const;

    // Each move holds the cells inside the level and brings the moved corner into view.
    void move_to(QPoint cell);   // the current cell, the range gone
    void extend_to(QPoint cell); // the far corner, the current cell staying
    void set(QPoint current, QPoint end);
    // The current cell at (0, 0) and the view at the top left.
    void reset();
    // Asks views to bring a cell into view (a gesture's far end), moving nothing.
    void show(QPoint cell) { emit showRequested(cell); }

    // The grid's select-cell event: raised before the current cell moves onto
    // a cell, and for a press on the current cell itself; a handler that
    // clears can_select keeps the cell where it is. Whether it may move.
    bool raise_select_cell(QPoint cell);

signals:
    void selectCell(int col, int row, bool &can_select);
    // Told first, so a view scrolls before it repaints.
    void showRequested(QPoint cell);
    // The current cell or the range moved: from where, for a repaint of what changed.
    void changed(QPoint was_current, QRect was_range);
    void currentChanged(QPoint cell);
    void rangeChanged(QRect cells);
    // The view goes back to the top left with the current cell.
    void wasReset();

private:
    QPoint inside(QPoint cell) const;
    void place(QPoint current, QPoint end, QPoint shown);
    void level_replaced();
    void level_transformed(Transform how, bool inverse, int old_columns, int old_rows);

    LevelDocument *document;
    QPoint now{0, 0}, far{0, 0};
    bool carried = false; // a transform moved the cells: the current cell comes into view after
};
