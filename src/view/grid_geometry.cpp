// Cells and pixels.
#include "view/grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds down where plain division rounds toward zero: with b = 21, -1 gives -(21 / 21) = -1, so a
// point just before the first cell isn't taken for cell 0. b must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

void GridGeometry::set(int cell_size, qreal ratio) {
    size = cell_size;
    device_ratio = ratio;
    const int line = pitch_of(cell_size) - cell_size;
    size_px = std::max(1, int(std::lround(cell_size * ratio)));
    // Cell and line are rounded separately, so a line never vanishes: size 20 at ratio 1.25 gives
    // 25 + 1 = 26.
    pitch_px = size_px + (line > 0 ? std::max(1, int(std::lround(line * ratio))) : 0);
}

QRect GridGeometry::device_rect(QRect cells, QPoint first) const {
    return QRect((cells.topLeft() - first) * pitch_px, cells.size() * pitch_px);
}

QRectF GridGeometry::cell_box(QPoint cell, QPoint first) const {
    const QPoint at = (cell - first) * pitch_px;
    return QRectF(at.x() / device_ratio, at.y() / device_ratio, size_px / device_ratio, size_px / device_ratio);
}

QPoint GridGeometry::cell_at(QPointF logical, QPoint first) const {
    // Floored before the cast, which would turn -0.5 into pixel 0.
    return first + QPoint(floor_div(int(std::floor(logical.x() * device_ratio)), pitch_px),
                          floor_div(int(std::floor(logical.y() * device_ratio)), pitch_px));
}

int GridGeometry::whole_cells(int logical) const { return std::max(1, int(logical * device_ratio) / pitch_px); }

bool GridGeometry::whole_logical_pixels() const {
    const auto whole = [this](int device) {
        const qreal logical = device / device_ratio;
        return logical == std::floor(logical);
    };
    // At 1.25 the cell passes (25 / 1.25 = 20) but the pitch fails (26 / 1.25 = 20.8).
    return whole(pitch_px) && whole(size_px);
}
