// The tools' cells, with no window: lines, rectangles, ellipses, the Shift
// constraint, moves, replaces and range transforms.
#include "level/shapes.h"

#include "cell_sets.h"

#include <QtTest>
#include <algorithm>
#include <set>

namespace {

// Whether every cell reaches every other through 8-neighbours.
bool eight_connected(const Cells &cells) {
    // No cell is out of reach in an empty set. Without this return, the dereference of begin()
    // below would have nothing to point at.
    if (cells.empty()) return true;
    Cells seen{*cells.begin()};
    // Cells found but not yet looked around from. A cell enters only when the insert into seen is
    // new, so each is pushed once and the loop ends.
    std::vector<std::pair<int, int>> todo{*cells.begin()};
    while (!todo.empty()) {
        const auto [c, r] = todo.back();
        todo.pop_back();
        // The nine offsets include 0, 0, which does no harm: the cell itself is already in seen.
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr)
                if (cells.count({c + dc, r + dr}) && seen.insert({c + dc, r + dr}).second) todo.push_back({c + dc, r + dr});
    }
    // seen only takes cells of the set, so equal sizes mean that the walk from the first cell got
    // to all of them.
    return seen.size() == cells.size();
}

// Builds a level from its rows written end to end, with no separators. The row count comes from
// the length: 16 characters at 4 columns make 4 rows. The division rounds down, so the text has to
// be a whole number of rows. Tables that write rows with bars strip them first.
Level level_of(const char *rows_text, int columns) {
    const std::string text(rows_text);
    const int rows = int(text.size()) / columns;
    Level level = empty_level(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) level.at(c, r) = text[std::size_t(r * columns + c)];
    return level;
}

// The inverse of level_of: the bytes row by row with nothing between, so a whole level compares as
// one string.
std::string rows_of(const Level &level) {
    std::string text;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) text += level.at(c, r);
    return text;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads the columns with QFETCH by their exact
// names and types.
class TestShapes : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void line_is_the_same_from_either_end();
    void rectangles_of_every_small_size();
    void ellipses_of_every_small_size();
    void known_ellipses_data();
    void known_ellipses();
    void shift_constrains_data();
    void shift_constrains();
    void moves_data();
    void moves();
    void replace_counts_in_the_area();
    void pick_data();
    void pick();
    void transforms_in_a_range_data();
    void transforms_in_a_range();
};

void TestShapes::lines_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    // Each row of the picture ends in a bar, with # for a cell of the line and a dot for the rest.
    QTest::addColumn<QByteArray>("expected"); // the box of the line, from the start at (5, 5)
    QTest::newRow("length one") << 0 << 0 << QByteArray("#|");
    QTest::newRow("east") << 3 << 0 << QByteArray("####|");
    QTest::newRow("west") << -3 << 0 << QByteArray("####|");
    QTest::newRow("south") << 0 << 2 << QByteArray("#|#|#|");
    QTest::newRow("north") << 0 << -2 << QByteArray("#|#|#|");
    QTest::newRow("south-east") << 2 << 2 << QByteArray("#..|.#.|..#|");
    // The picture starts at the box's top left whatever the direction, so this one equals the
    // south-east one.
    QTest::newRow("north-west") << -2 << -2 << QByteArray("#..|.#.|..#|");
    QTest::newRow("north-east") << 2 << -2 << QByteArray("..#|.#.|#..|");
    QTest::newRow("south-west") << -2 << 2 << QByteArray("..#|.#.|#..|");
    // The tie shows here: at the third of the five columns the true height is exactly half a row
    // down, and the cell stays in the upper row. The step comes with the fourth.
    QTest::newRow("shallow: one step down halfway") << 4 << 1 << QByteArray("###..|...##|");
    QTest::newRow("steep") << 1 << 4 << QByteArray("#.|#.|#.|.#|.#|");
}

void TestShapes::lines() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QByteArray, expected);
    // Starting at 5, 5 keeps the ends with negative offsets at positive coordinates: 3 west is
    // column 2.
    const CellPoint a{5, 5}, b{5 + dx, 5 + dy};
    const Cells cells = cells_of(line_runs(a, b));
    QCOMPARE(picture(cells, box_of(a, b)), expected);
    QVERIFY(cells.count({a.col, a.row}) && cells.count({b.col, b.row}));
    // One cell for each step along the longer axis, plus the start: an offset of 4, 1 gives 5
    // cells. A staircase that also filled the corners would have more.
    QCOMPARE(int(cells.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
    QVERIFY(eight_connected(cells));
}

// Ties are what could tell the two directions apart. From 10, 10 to 14, 11 the middle column lies
// exactly between the rows. Rounding away from the start would put it in row 11 one way and in row
// 10 on the way back, so the tie must not depend on which end comes first.
void TestShapes::line_is_the_same_from_either_end() {
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            const CellPoint a{10, 10}, b{10 + dx, 10 + dy};
            const Cells there = cells_of(line_runs(a, b)), back = cells_of(line_runs(b, a));
            QVERIFY2(there == back, qPrintable(QString("%1, %2").arg(dx).arg(dy)));
            QVERIFY(eight_connected(there));
            QCOMPARE(int(there.size()), std::max(std::abs(dx), std::abs(dy)) + 1); // no cell twice, none missing
        }
}

void TestShapes::rectangles_of_every_small_size() {
    for (int w = 1; w <= 7; ++w)
        for (int h = 1; h <= 7; ++h) {
            // Left, top, columns, rows. The corner is off the origin and its two coordinates
            // differ, so a shape that ignored or swapped them would land elsewhere.
            const CellArea box{3, 2, w, h};
            Cells filled, outline;
            for (int c = box.left; c <= box.right(); ++c)
                for (int r = box.top; r <= box.bottom(); ++r) {
                    filled.insert({c, r});
                    // right() and bottom() are the last cells inside the box. At a width or height
                    // of 1 or 2 every cell is on a side, so outline and filled are the same set;
                    // at 3 × 3 they are 8 and 9 cells.
                    if (c == box.left || c == box.right() || r == box.top || r == box.bottom()) outline.insert({c, r});
                }
            QCOMPARE(cells_of(rectangle_runs(box, true)), filled);
            QCOMPARE(cells_of(rectangle_runs(box, false)), outline);
            // Drawn from any corner to the opposite one.
            QCOMPARE(cells_of(shape_runs(Shape::rectangle, {box.right(), box.top}, {box.left, box.bottom()})), outline);
        }
}

// Checks properties rather than pictures, over odd and even sizes up to 14 × 14. A full box with
// its border would satisfy them too, so the roundness itself rests on the pictures in
// known_ellipses.
void TestShapes::ellipses_of_every_small_size() {
    for (int w = 1; w <= 14; ++w)
        for (int h = 1; h <= 14; ++h) {
            const QString size = QString("%1 × %2").arg(w).arg(h);
            const CellArea box{4, 3, w, h};
            const Cells filled = cells_of(ellipse_runs(box, true)), outline = cells_of(ellipse_runs(box, false));
            // Symmetric about both axes, and touching all four sides.
            for (const auto &[c, r] : filled) {
                // The mirror column is left + right - c, with right = left + w - 1. With left 4
                // and w 5, column 4 pairs with 8 and column 6 with itself. An even width works as
                // well, with no half-cell centre: for w 4, column 5 pairs with 6.
                QVERIFY2(filled.count({2 * box.left + w - 1 - c, r}), qPrintable(size));
                QVERIFY2(filled.count({c, 2 * box.top + h - 1 - r}), qPrintable(size));
                QVERIFY2(c >= box.left && c <= box.right() && r >= box.top && r <= box.bottom(), qPrintable(size));
            }
            for (const auto &[c, r] : outline) {
                QVERIFY2(outline.count({2 * box.left + w - 1 - c, r}), qPrintable(size));
                QVERIFY2(outline.count({c, 2 * box.top + h - 1 - r}), qPrintable(size));
            }
            // True when some outline cell satisfies the test. It guards against an ellipse that
            // rounds to less than its box, which the symmetry and bounds checks would let through.
            const auto touches = [&](auto on_side) {
                return std::any_of(outline.begin(), outline.end(), on_side);
            };
            QVERIFY2(touches([&](auto p) { return p.first == box.left; }), qPrintable(size));
            QVERIFY2(touches([&](auto p) { return p.first == box.right(); }), qPrintable(size));
            QVERIFY2(touches([&](auto p) { return p.second == box.top; }), qPrintable(size));
            QVERIFY2(touches([&](auto p) { return p.second == box.bottom(); }), qPrintable(size));
            // The outline is the filled shape's edge: its cells with a side neighbour outside.
            Cells edge;
            // Only the four side neighbours count. In the 3 × 3 plus, the middle has all four and
            // is no edge, though its diagonal neighbours are outside. The outline may therefore
            // touch itself only at corners, which is why it is checked for 8-connection below.
            for (const auto &[c, r] : filled)
                if (!filled.count({c - 1, r}) || !filled.count({c + 1, r}) || !filled.count({c, r - 1}) ||
                    !filled.count({c, r + 1}))
                    edge.insert({c, r});
            QVERIFY2(outline == edge, qPrintable(size));
            // Closed: one piece, and nothing outside reaches the inside but across it.
            QVERIFY2(eight_connected(outline), qPrintable(size));
            // A flood from just off the box's corner. The ring of free cells one wide around the
            // box lets it get to all four sides, even where the outline touches them.
            Cells outside{{box.left - 1, box.top - 1}};
            std::vector<std::pair<int, int>> todo{{box.left - 1, box.top - 1}};
            while (!todo.empty()) {
                const auto [c, r] = todo.back();
                todo.pop_back();
                // Side steps only. A diagonal step would slip between two outline cells that meet
                // at a corner: in the 3 × 3 ring, from the corner of the box straight into the
                // middle.
                for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const std::pair next{c + dc, r + dr};
                    // The bounds keep the flood finite. The insert comes last, so a cell is marked
                    // as outside only once it is known to be in bounds and off the outline.
                    if (next.first < box.left - 1 || next.first > box.right() + 1 || next.second < box.top - 1 ||
                        next.second > box.bottom() + 1 || outline.count(next) || !outside.insert(next).second)
                        continue;
                    todo.push_back(next);
                }
            }
            // A gap in the outline would let the flood in, and the first inner cell it got to
            // would fail here.
            for (const auto &cell : filled) QVERIFY2(outline.count(cell) || !outside.count(cell), qPrintable(size));
            // A one-cell-wide box gives a line.
            if (w == 1 || h == 1) QCOMPARE(int(outline.size()), w * h);
        }
}

// Fixes the rounding at small sizes, where one cell more or less changes the look. The 5 × 5
// circle loses just its corners, and 2 × 2 has nothing to lose.
void TestShapes::known_ellipses_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("3 × 3 is a ring of four") << 3 << 3 << false << QByteArray(".#.|#.#|.#.|");
    QTest::newRow("3 × 3 filled is a plus") << 3 << 3 << true << QByteArray(".#.|###|.#.|");
    QTest::newRow("5 × 5 circle") << 5 << 5 << false << QByteArray(".###.|#...#|#...#|#...#|.###.|");
    QTest::newRow("7 × 3") << 7 << 3 << false << QByteArray(".#####.|#.....#|.#####.|");
    QTest::newRow("2 × 2") << 2 << 2 << false << QByteArray("##|##|");
}

void TestShapes::known_ellipses() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, filled);
    QFETCH(QByteArray, expected);
    const CellArea box{0, 0, w, h};
    QCOMPARE(picture(cells_of(ellipse_runs(box, filled)), box), expected);
}

void TestShapes::shift_constrains_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("ex");
    QTest::addColumn<int>("ey");
    QTest::addColumn<int>("wx");
    QTest::addColumn<int>("wy");
    // From (10, 10) in a 30 × 20 level.
    QTest::newRow("line near the axis snaps to it") << int(Shape::line) << 20 << 13 << 20 << 10;
    QTest::newRow("line near the vertical") << int(Shape::line) << 12 << 2 << 10 << 2;
    // The offsets are 6 right and 6 up, already equal, so the end stays where it is.
    QTest::newRow("line near the diagonal goes at 45°") << int(Shape::line) << 16 << 4 << 16 << 4;
    // The offset of 18, 9 goes to the diagonal. Eighteen steps would end in row 28, but the last
    // row is 19, so both axes stop after 9. Clamping the row alone would bend the line off 45°.
    QTest::newRow("diagonal held within the level") << int(Shape::line) << 28 << 19 << 19 << 19;
    // The longer side decides: 5 across and 2 down become 5 and 5.
    QTest::newRow("square from a wide box") << int(Shape::rectangle) << 15 << 12 << 15 << 15;
    // Each axis keeps its own sign: 2 left and 7 up become 7 left and 7 up.
    QTest::newRow("square up and left") << int(Shape::rectangle) << 8 << 3 << 3 << 3;
    // A side of 15 would run below the level, so the whole square shrinks to the 9 rows left under
    // row 10.
    QTest::newRow("circle held within the level") << int(Shape::ellipse) << 25 << 11 << 19 << 19;
    QTest::newRow("one cell stays one cell") << int(Shape::filled_ellipse) << 10 << 10 << 10 << 10;
}

void TestShapes::shift_constrains() {
    QFETCH(int, shape);
    QFETCH(int, ex);
    QFETCH(int, ey);
    QFETCH(int, wx);
    QFETCH(int, wy);
    const CellPoint end = constrained_end(Shape(shape), {10, 10}, {ex, ey}, CellArea{0, 0, 30, 20});
    QCOMPARE(end.col, wx);
    QCOMPARE(end.row, wy);
}

void TestShapes::moves_data() {
    QTest::addColumn<QByteArray>("before"); // a 5 × 4 level, rows
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QByteArray>("after");
    // Where the cells landed, clipped to the level; cut tells whether some fell off.
    QTest::addColumn<QRect>("target");
    QTest::addColumn<bool>("cut");
    const QByteArray level = "wc...|bp...|.....|.....|";
    QTest::newRow("inside") << level << QRect(0, 0, 2, 2) << QPoint(2, 1) << false << QByteArray(".....|..wc.|..bp.|.....|")
                            << QRect(2, 1, 2, 2) << false;
    // Source and target share column 1. The cells must be read before they are overwritten, or the
    // w would be copied on over the c, and the source must be cleared before the target is
    // written, or column 1 would end up empty.
    QTest::newRow("onto itself, one cell on") << level << QRect(0, 0, 2, 2) << QPoint(1, 0) << false
                                              << QByteArray(".wc..|.bp..|.....|.....|") << QRect(1, 0, 2, 2) << false;
    QTest::newRow("to the edge") << level << QRect(0, 0, 2, 2) << QPoint(3, 2) << false
                                 << QByteArray(".....|.....|...wc|...bp|") << QRect(3, 2, 2, 2) << false;
    // Only the w lands, at 4, 3. The source is emptied all the same, so the three cells past the
    // edge are gone from the level.
    QTest::newRow("past the edge is cut") << level << QRect(0, 0, 2, 2) << QPoint(4, 3) << false
                                          << QByteArray(".....|.....|.....|....w|") << QRect(4, 3, 1, 1) << true;
    // QRect() has zero position and zero size, and the comparison covers both, so an empty target
    // must also have its left and top at 0.
    QTest::newRow("all of it past the edge") << level << QRect(0, 0, 2, 2) << QPoint(9, 0) << false
                                             << QByteArray(".....|.....|.....|.....|") << QRect() << true;
    QTest::newRow("copy keeps the source") << level << QRect(0, 0, 2, 2) << QPoint(2, 2) << true
                                           << QByteArray("wc...|bp...|..wc.|..bp.|") << QRect(2, 2, 2, 2) << false;
    // Column 0 of the source falls off. The c lands on 0, 1 over the b, and the p on 0, 2, which
    // leaves a target one column wide.
    QTest::newRow("copy past the left edge") << level << QRect(0, 0, 2, 2) << QPoint(-1, 1) << true
                                             << QByteArray("wc...|cp...|p....|.....|") << QRect(0, 1, 1, 2) << true;
}

void TestShapes::moves() {
    QFETCH(QByteArray, before);
    QFETCH(QRect, source);
    QFETCH(QPoint, by);
    QFETCH(bool, copy);
    QFETCH(QByteArray, after);
    QFETCH(QRect, target);
    QFETCH(bool, cut);
    Level level = level_of(QByteArray(before).replace("|", "").constData(), 5);
    const MovedCells moved = move_cells(level, {source.x(), source.y(), source.width(), source.height()}, by.x(), by.y(), copy);
    QCOMPARE(QByteArray::fromStdString(rows_of(level)), QByteArray(after).replace("|", ""));
    QCOMPARE(QRect(moved.target.left, moved.target.top, moved.target.columns, moved.target.rows), target);
    QCOMPARE(moved.cut, cut);
}

void TestShapes::replace_counts_in_the_area() {
    Level level = level_of("ww.c" "w#wc" "cwww", 4);
    // The area is the left two columns. Its four w turn to c, while the # and the c already there
    // stay, as do the w to the right.
    QCOMPARE(replace_cells(level, {0, 0, 2, 3}, 'w', 'c'), 4);
    QCOMPARE(QByteArray::fromStdString(rows_of(level)), QByteArray("cc.c" "c#wc" "ccww"));
    QCOMPARE(replace_cells(level, level.area(), '#', '.'), 1); // a byte that is no element too
    QCOMPARE(replace_cells(level, level.area(), 'b', 'w'), 0);
    // The level holds c by now, yet the result is 0: the number is of cells that changed, not of
    // cells that matched.
    QCOMPARE(replace_cells(level, level.area(), 'c', 'c'), 0);
}

void TestShapes::pick_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<char>("picked"); // 0: nothing
    // In "wpbc" / ".#.." .
    QTest::newRow("a wall") << 0 << 0 << 'w';
    QTest::newRow("the hero") << 1 << 0 << 'p';
    QTest::newRow("an enemy") << 2 << 0 << 'b';
    QTest::newRow("a coin") << 3 << 0 << 'c';
    QTest::newRow("empty floor") << 0 << 1 << '.';
    QTest::newRow("a byte that is no element picks nothing") << 1 << 1 << '\0';
    // Column 4 is one past the last. Counted row by row it would be the dot at 0, 1, so this row
    // tells a bounds check from a plain index.
    QTest::newRow("outside the level, nothing") << 4 << 0 << '\0';
}

void TestShapes::pick() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(char, picked);
    const Level level = level_of("wpbc" ".#..", 4);
    const Element *element = picked_element(level, {col, row});
    // A null element becomes the zero byte, which lets one char column stand for both outcomes.
    QCOMPARE(element ? element->code : '\0', picked);
}

// The four cells all differ and so do the four results, so one transform done in place of another
// shows. The floor around the range must come through untouched.
void TestShapes::transforms_in_a_range_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<QByteArray>("after");
    // The 2 × 2 range at (1, 1) of "....|.wc.|.bp.|....".
    QTest::newRow("mirror left to right") << int(Transform::mirror_left_right) << QByteArray("....|.cw.|.pb.|....|");
    QTest::newRow("mirror top to bottom") << int(Transform::mirror_top_bottom) << QByteArray("....|.bp.|.wc.|....|");
    // The w and p on the diagonal stay, and the c and b change places.
    QTest::newRow("transpose") << int(Transform::transpose) << QByteArray("....|.wb.|.cp.|....|");
    // The left column read upwards, b then w, becomes the top row.
    QTest::newRow("rotate clockwise") << int(Transform::rotate_clockwise) << QByteArray("....|.bw.|.pc.|....|");
}

void TestShapes::transforms_in_a_range() {
    QFETCH(int, how);
    QFETCH(QByteArray, after);
    Level level = level_of("...." ".wc." ".bp." "....", 4);
    transform_area(level, {1, 1, 2, 2}, Transform(how));
    QCOMPARE(QByteArray::fromStdString(rows_of(level)), QByteArray(after).replace("|", ""));
}

// Needs no display: the main it makes has a core application only. The include after it brings in
// the meta-object code for the Q_OBJECT class defined in this source.
QTEST_GUILESS_MAIN(TestShapes)
#include "test_shapes.moc"
