// Cells to pixels and back at every scale the desktop may set: the cells
// tile the device pixels exactly, a cell's logical box lies on its device
// pixels, and each pixel belongs to the cell drawn there.
#include "view/grid_geometry.h"

#include <QtTest>
#include <cmath>

class TestGridGeometry : public QObject {
    Q_OBJECT

private slots:
    void cells_and_pixels_agree_data();
    void cells_and_pixels_agree();
};

void TestGridGeometry::cells_and_pixels_agree_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("device_pitch");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
        for (const int size : {20, 8, 3}) {
            const int line = size < 6 ? 0 : std::max(1, int(std::lround(ratio)));
            QTest::addRow("scale %g, cells of %d", ratio, size)
                << ratio << size << int(std::lround(size * ratio)) + (size < 6 ? 0 : line);
        }
}

void TestGridGeometry::cells_and_pixels_agree() {
    QFETCH(qreal, ratio);
    QFETCH(int, size);
    QFETCH(int, device_pitch);
    const GridGeometry geometry(size, ratio);
    QCOMPARE(geometry.device_pitch(), device_pitch); // whole device pixels: every cell alike
    const QPoint first(3, 5);                          // scrolled: the view starts at cell (3, 5)
    for (int c = 3; c < 9; ++c) {
        const QPoint cell(c, 7);
        const QRect device = geometry.device_rect(QRect(cell, QSize(1, 1)), first);
        QCOMPARE(device, QRect((c - 3) * device_pitch, 2 * device_pitch, device_pitch, device_pitch));
        // The logical box is on the cell's own device pixels, to the pixel.
        const QRectF box = geometry.cell_box(cell, first);
        QCOMPARE(box.left() * ratio, qreal(device.left()));
        QCOMPARE(box.top() * ratio, qreal(device.top()));
        QCOMPARE(box.width() * ratio, qreal(geometry.device_size()));
        QVERIFY(geometry.cell_rect(cell, first).contains(box.toRect()));
        QCOMPARE(geometry.cell_at(box.center(), first), cell);
    }
    // Every device pixel along a row belongs to the cell whose pitch holds it.
    for (int x = 0; x < 6 * device_pitch; ++x)
        QCOMPARE(geometry.cell_at(QPointF((x + 0.5) / ratio, 0.5 / ratio), first), first + QPoint(x / device_pitch, 0));
    QCOMPARE(geometry.cell_at(QPointF(-0.5, -0.5), first), first - QPoint(1, 1)); // left of the view
    QCOMPARE(geometry.whole_cells(int(10 * device_pitch / ratio) + 1), 10);
    const qreal logical_pitch = device_pitch / ratio;
    QCOMPARE(geometry.whole_logical_pixels(),
             logical_pitch == std::floor(logical_pitch) && geometry.device_size() / ratio == std::floor(geometry.device_size() / ratio));
}

QTEST_GUILESS_MAIN(TestGridGeometry)
#include "test_grid_geometry.moc"
