// Cells to pixels and back, the one place it is done: the grid, its frames,
// the accessible cells' places and the pictures all ask here. Whole device
// pixels for a cell and its line, so every cell is alike at any scale; a
// cell's place in logical pixels follows from them, fractions and all.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

class GridGeometry {
public:
    // The distance from one cell to the next at a size: lines give way on small cells.
    static int pitch_of(int cell_size) { return cell_size + (cell_size < 6 ? 0 : 1); }

    GridGeometry(int cell_size = 20, qreal ratio = 1) { set(cell_size, ratio); }
    void set(int cell_size, qreal ratio);
    int cell_size() const { return size; }
    qreal ratio() const { return device_ratio; }
    // A cell, and a cell with its lines right and below, in device pixels.
    int device_size() const { return size_px; }
    int device_pitch() const { return pitch_px; }

    // The device pixels of cells with their lines, from the top left of cell first.
    QRect device_rect(QRect cells, QPoint first = {}) const;
    // A cell without its lines in logical pixels, exactly where its device pixels are.
    QRectF cell_box(QPoint cell, QPoint first = {}) const;
    // The logical pixels that hold the whole of a cell (its box, rounded outwards).
    QRect cell_rect(QPoint cell, QPoint first = {}) const { return cell_box(cell, first).toAlignedRect(); }
    // The cell whose pitch holds a logical point; it may lie outside the level.
    QPoint cell_at(QPointF logical, QPoint first = {}) const;
    // Whether a cell and its pitch are whole numbers of logical pixels (at
    // scales 1 and 2, not at 1.25 or 1.5).
    bool whole_logical_pixels() const;
    // How many whole cells a logical length holds, at least one.
    int whole_cells(int logical) const;

private:
    int size = 20, size_px = 20, pitch_px = 21;
    qreal device_ratio = 1;
};
