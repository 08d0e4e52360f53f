// The painter's cells, with no window: brush footprints, strokes without
// gaps, the symmetries' images, and a level resized or cropped.
#include "level/brush.h"
#include "level_rows.h"

#include "cell_sets.h"

#include <QtTest>
#include <set>

namespace {

// True if the runs are in column order and, within a column, go downwards with at least one free
// row between them. Both ends of a run belong to it: rows 0 to 3 followed by 4 to 6 in one column
// fail, since 4 <= 3 + 1 and they should be a single run.
bool well_formed(const std::vector<ColumnRun> &runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Equal ends are allowed and mean one cell.
        if (runs[i].top > runs[i].bottom) return false;
        if (i && (runs[i].col < runs[i - 1].col ||
                  (runs[i].col == runs[i - 1].col && runs[i].top <= runs[i - 1].bottom + 1)))
            return false;
    }
    return true;
}

} // namespace

class TestBrush : public QObject {
    Q_OBJECT

private slots:
    void footprints_data();
    void footprints();
    void a_fast_stroke_leaves_no_gap();
    void images_data();
    void images();
    void runs_and_their_images_agree();
    void copied_to_images();
    void resizes_data();
    void resizes();
    void crop_keeps_the_area();
};

// Each row of the level is written as text and ended by '|', with '#' for a covered cell.
void TestBrush::footprints_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("round");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QByteArray>("shown"); // the 7 by 7 level's cells
    QTest::newRow("one") << 1 << false << QPoint(3, 3) << QByteArray(".......|.......|.......|...#...|.......|.......|.......|");
    QTest::newRow("one round") << 1 << true << QPoint(3, 3) << QByteArray(".......|.......|.......|...#...|.......|.......|.......|");
    // An even size has no middle cell. From 3 it covers columns 3 and 4 and rows 3 and 4.
    QTest::newRow("two reaches right and down") << 2 << false << QPoint(3, 3)
                                                << QByteArray(".......|.......|.......|...##..|...##..|.......|.......|");
    QTest::newRow("three square") << 3 << false << QPoint(3, 3)
                                  << QByteArray(".......|.......|..###..|..###..|..###..|.......|.......|");
    QTest::newRow("three round is a plus") << 3 << true << QPoint(3, 3)
                                           << QByteArray(".......|.......|...#...|..###..|...#...|.......|.......|");
    // The round brush drops the four corners of the 5 by 5 square, which leaves 3 + 5 + 5 + 5 + 3
    // = 21 cells.
    QTest::newRow("five round") << 5 << true << QPoint(3, 3)
                                << QByteArray(".......|..###..|.#####.|.#####.|.#####.|..###..|.......|");
    // Around 0 the brush reaches from -1 to 1, and the part at -1 is cut away.
    QTest::newRow("cut at the corner") << 3 << false << QPoint(0, 0)
                                       << QByteArray("##.....|##.....|.......|.......|.......|.......|.......|");
    // Around 3 it reaches from -1 to 7, cut to the level's 0 to 6.
    QTest::newRow("nine covers the level") << 9 << false << QPoint(3, 3)
                                           << QByteArray("#######|#######|#######|#######|#######|#######|#######|");
}

void TestBrush::footprints() {
    QFETCH(int, size);
    QFETCH(bool, round);
    QFETCH(QPoint, at);
    QFETCH(QByteArray, shown);
    const CellArea level{0, 0, 7, 7};
    const std::vector<ColumnRun> runs = brush_runs({size, round}, {at.x(), at.y()}, level);
    // Checked on the runs themselves, because the set of cells made from them for the picture
    // would hide runs that overlap or touch.
    QVERIFY(well_formed(runs));
    QCOMPARE(picture(cells_of(runs), level), shown);
}

void TestBrush::a_fast_stroke_leaves_no_gap() {
    // Two samples far apart: every cell of the line between is covered by the brush.
    const CellArea level{0, 0, 40, 30};
    for (int size = 1; size <= max_brush_size; ++size) {
        // Odd sizes are tried square and even ones round, so both shapes take part without
        // doubling the loop.
        const std::vector<ColumnRun> runs = stroke_runs({size, size % 2 == 0}, {2, 3}, {37, 25}, level);
        QVERIFY(well_formed(runs));
        const Cells covered = cells_of(runs);
        // Walks the cells of the bare line between the two samples. Each must be in the stroke,
        // together with the whole footprint the brush would leave there.
        for (const ColumnRun &run : line_runs({2, 3}, {37, 25}))
            for (int r = run.top; r <= run.bottom; ++r) {
                QVERIFY(covered.count({run.col, r}));
                // The footprint is cut to the same level as the stroke, so no cell outside the
                // level is asked for.
                for (const std::pair<int, int> &cell : cells_of(brush_runs({size, size % 2 == 0}, {run.col, r}, level)))
                    QVERIFY2(covered.count(cell), qPrintable(QStringLiteral("size %1").arg(size)));
            }
    }
}

void TestBrush::images_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("through_cell"); // axes through cell (2, 1), else the level's centre
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QByteArray>("shown"); // the 6 by 4 level
    QTest::newRow("off") << int(Symmetry::off) << false << QPoint(0, 0) << QByteArray("#.....|......|......|......|");
    // With centred axes on 6 by 4 cells, column c goes to 5 - c and row r to 3 - r. Here (0, 1)
    // gains (5, 1).
    QTest::newRow("left-right") << int(Symmetry::left_right) << false << QPoint(0, 1)
                                << QByteArray("......|#....#|......|......|");
    QTest::newRow("top-bottom") << int(Symmetry::top_bottom) << false << QPoint(1, 0)
                                << QByteArray(".#....|......|......|.#....|");
    QTest::newRow("both") << int(Symmetry::both) << false << QPoint(1, 0) << QByteArray(".#..#.|......|......|.#..#.|");
    // Through cell (2, 1), column c goes to 4 - c and row r to 2 - r. Column 2 is its own image,
    // so (2, 0) gains only (2, 2).
    QTest::newRow("on an axis, once") << int(Symmetry::both) << true << QPoint(2, 0)
                                      << QByteArray("..#...|......|..#...|......|");
    QTest::newRow("through a cell, cut") << int(Symmetry::left_right) << true << QPoint(0, 3)
                                         << QByteArray("......|......|......|#...#.|");
    // Quarter turns about (2, 1): the cell above it goes to the right, below and left, giving (3,
    // 1), (2, 2) and (1, 1).
    QTest::newRow("four-fold") << int(Symmetry::four_fold) << true << QPoint(2, 0)
                               << QByteArray("..#...|.#.#..|..#...|......|");
    // The centre turns onto itself each time and must be given once, not four times.
    QTest::newRow("four-fold on the centre") << int(Symmetry::four_fold) << true << QPoint(2, 1)
                                             << QByteArray("......|..#...|......|......|");
}

void TestBrush::images() {
    QFETCH(int, mode);
    QFETCH(bool, through_cell);
    QFETCH(QPoint, cell);
    QFETCH(QByteArray, shown);
    const CellArea level{0, 0, 6, 4};
    const Mirror mirror = through_cell ? Mirror::through(Symmetry(mode), {2, 1}) : Mirror::centred(Symmetry(mode), level);
    // Room for the cell and three images, the most a mode gives. Only the first n entries are
    // filled.
    CellPoint out[4];
    const int n = images_of(mirror, {cell.x(), cell.y()}, level, out);
    // The cell itself always comes first, ahead of its images.
    QCOMPARE(out[0], (CellPoint{cell.x(), cell.y()}));
    Cells cells;
    // insert() reports whether the cell was new, so an image given twice fails here.
    for (int i = 0; i < n; ++i) QVERIFY(cells.insert({out[i].col, out[i].row}).second);
    QCOMPARE(picture(cells, level), shown);
}

void TestBrush::runs_and_their_images_agree() {
    // Whole runs mirrored give the cells mirrored one by one, for every mode and a few centres.
    const CellArea level{0, 0, 11, 9};
    const std::vector<ColumnRun> runs = merged_runs({{1, 0, 3}, {2, 5, 8}, {7, 2, 2}, {10, 0, 8}});
    // The cast needs the modes to be numbered from 0 up to symmetry_count - 1. The centre (0, 8)
    // is a corner of the level, so many images fall outside and have to be cut in both ways of
    // counting.
    for (int mode = 0; mode < symmetry_count; ++mode)
        for (const Mirror &mirror : {Mirror::centred(Symmetry(mode), level), Mirror::through(Symmetry(mode), {3, 4}),
                                     Mirror::through(Symmetry(mode), {0, 8})}) {
            Cells expected;
            CellPoint out[4];
            // The slow way: each cell of each run is mirrored alone, and the set drops images that
            // coincide.
            for (const auto &[c, r] : cells_of(runs))
                for (int i = 0, n = images_of(mirror, {c, r}, level, out); i < n; ++i)
                    expected.insert({out[i].col, out[i].row});
            const std::vector<ColumnRun> mirrored = with_images(mirror, runs, level);
            QVERIFY(well_formed(mirrored));
            QCOMPARE(cells_of(mirrored), expected);
        }
}

void TestBrush::copied_to_images() {
    Level level = level_from("w.....|......|......|.p..c.");
    // The runs name the 'w' at (0, 0) and the 'p' at (1, 3). The 'c' at (4, 3) is not in them, and
    // as the image of (1, 3) it is overwritten with 'p'. The copies reach all four corners, so the
    // returned area is the whole level.
    const CellArea bound = copy_to_images(Mirror::centred(Symmetry::both, level.area()), level, {{0, 0, 0}, {1, 3, 3}});
    QCOMPARE(rows_of(level), QByteArray("wp..pw|......|......|wp..pw"));
    QCOMPARE(bound, (CellArea{0, 0, 6, 4}));
    // A cell that is another's image keeps what it was given itself.
    Level row = level_from("w...cp");
    // Columns 0 and 5 are each other's images and both are in the runs, so neither may overwrite
    // the other.
    copy_to_images(Mirror::centred(Symmetry::left_right, row.area()), row, {{0, 0, 0}, {5, 0, 0}});
    QCOMPARE(rows_of(row), QByteArray("w...cp"));
}

// The anchor numbers are 0 for left or top, 1 for the centre, and 2 for right or bottom. They say
// which part of the old level stays in place.
void TestBrush::resizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QByteArray>("shown");
    // From "ab|cd|" (2 by 2): grown, shrunk, and each anchor.
    QTest::newRow("grown from the top left") << QSize(3, 3) << 0 << 0 << '.' << QByteArray("ab.|cd.|...|");
    QTest::newRow("grown about the centre with walls") << QSize(4, 4) << 1 << 1 << 'w'
                                                       << QByteArray("wwww|wabw|wcdw|wwww|");
    QTest::newRow("grown to the bottom right") << QSize(3, 2) << 2 << 2 << '.' << QByteArray(".ab|.cd|");
    // One extra column and row cannot be split evenly about the centre, so they go to the right
    // and the bottom.
    QTest::newRow("an odd growth about the centre") << QSize(3, 3) << 1 << 1 << '.' << QByteArray("ab.|cd.|...|");
    QTest::newRow("shrunk keeping the bottom right") << QSize(1, 1) << 2 << 2 << '.' << QByteArray("d|");
    QTest::newRow("shrunk keeping the top") << QSize(2, 1) << 1 << 0 << '.' << QByteArray("ab|");
    // Nothing is added, so the fill must not show up anywhere.
    QTest::newRow("the same size") << QSize(2, 2) << 1 << 1 << 'w' << QByteArray("ab|cd|");
}

void TestBrush::resizes() {
    QFETCH(QSize, size);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(char, fill);
    QFETCH(QByteArray, shown);
    const Level after = resized(level_from("ab|cd"), size.width(), size.height(), {across, down}, fill);
    QCOMPARE(after.columns, size.width());
    QCOMPARE(after.rows, size.height());
    // rows_of() puts '|' only between rows, while the table ends every row with it.
    QCOMPARE(rows_of(after) + '|', shown);
}

void TestBrush::crop_keeps_the_area() {
    // The area is column, row, width and height. Starting at (1, 1), two by two cells keep "fg"
    // and "jk".
    const Level after = cropped(level_from("abcd|efgh|ijkl"), {1, 1, 2, 2});
    QCOMPARE(rows_of(after), QByteArray("fg|jk"));
    // An area as large as the level leaves it as it was.
    QCOMPARE(rows_of(cropped(level_from("ab"), {0, 0, 2, 1})), QByteArray("ab"));
}

QTEST_MAIN(TestBrush)
#include "test_brush.moc"
