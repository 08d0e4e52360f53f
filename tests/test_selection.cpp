// The current cell and the range, with no window: how each move holds them
// inside the level, what each says changed, and how they follow a new level
// and a transform.
#include "document/level_document.h"
#include "document/selection.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

// The selection's news, one word each, in the order told.
struct Heard {
    // The lambdas run inside each emit, so said keeps the order of the signals across all four of
    // them. They capture this with no context object to end the connections, so a Heard must stay
    // where it was made, and the selection must emit nothing once it is gone.
    explicit Heard(Selection *selection) {
        QObject::connect(selection, &Selection::showRequested, [this](QPoint p) { said << shown("show", p); });
        QObject::connect(selection, &Selection::changed, [this](QPoint, QRect) { said << "changed"; });
        QObject::connect(selection, &Selection::currentChanged, [this](QPoint p) { said << shown("current", p); });
        QObject::connect(selection, &Selection::rangeChanged, [this](QRect r) {
            said << QStringLiteral("range %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        });
    }
    // Column first, then row: a move to column 5 of row 0 reads "current 5,0".
    static QString shown(const char *what, QPoint p) { return QStringLiteral("%1 %2,%3").arg(what).arg(p.x()).arg(p.y()); }
    QStringList said;
};

} // namespace

// Each test makes a LevelDocument first and a Selection on it second, so the selection is
// destroyed before the document it points to.
class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void a_handler_may_keep_the_current_cell();
    void a_smaller_level_keeps_it_inside();
    void a_transform_carries_it_with_its_cells();
};

// The cell column is what the move asks for; current and range are what must be held afterwards,
// and said is the exact list of signals, so an extra or reordered one fails the row too.
void TestSelection::moves_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QRect>("range");
    QTest::addColumn<QStringList>("said");
    // From (2, 2) to (3, 3) on a 6 by 4 level.
    QTest::newRow("a move: the range goes") << "move" << QPoint(5, 0) << QPoint(5, 0) << QRect(5, 0, 1, 1)
                                            << QStringList{"show 5,0", "changed", "current 5,0", "range 5,0 1x1"};
    // Columns run 0 to 5 and rows 0 to 3, so 9 becomes 5 and -3 becomes 0. The show signal names
    // the cell reached, not the one asked for.
    QTest::newRow("a move past the edge stops at it") << "move" << QPoint(9, -3) << QPoint(5, 0) << QRect(5, 0, 1, 1)
                                                      << QStringList{"show 5,0", "changed", "current 5,0", "range 5,0 1x1"};
    // Both corners count as inside, so (0, 0) to (2, 2) is 3 by 3. The current cell stays put,
    // hence no "current" among the signals.
    QTest::newRow("an extent keeps the current cell, and shows the far corner")
        << "extend" << QPoint(0, 0) << QPoint(2, 2) << QRect(0, 0, 3, 3)
        << QStringList{"show 0,0", "changed", "range 0,0 3x3"};
    // The range already ends at (3, 3), so only the request to show that corner is heard.
    QTest::newRow("an extent onto the far corner changes nothing") << "extend" << QPoint(3, 3) << QPoint(2, 2)
                                                                   << QRect(2, 2, 2, 2) << QStringList{"show 3,3"};
    // The current cell is the same before and after, so "current" is missing, but the range
    // shrinks from 2 by 2 to the one cell and that is told.
    QTest::newRow("a move onto the current cell lets the range go")
        << "move" << QPoint(2, 2) << QPoint(2, 2) << QRect(2, 2, 1, 1) << QStringList{"show 2,2", "changed", "range 2,2 1x1"};
    // A reset asks for no scrolling and sends no rangeChanged, although the range does shrink;
    // wasReset, counted in moves(), stands for it. The cell column is not used here.
    QTest::newRow("a reset: the top left, told as such") << "reset" << QPoint() << QPoint(0, 0) << QRect(0, 0, 1, 1)
                                                         << QStringList{"changed", "current 0,0"};
}

void TestSelection::moves() {
    QFETCH(QString, move);
    QFETCH(QPoint, cell);
    QFETCH(QPoint, current);
    QFETCH(QRect, range);
    QFETCH(QStringList, said);
    LevelDocument document;
    document.replace(empty_level(6, 4));
    Selection selection(&document);
    // The first point becomes the current cell, the second the far corner. It comes before Heard
    // is made, so the signals of this setup are not counted among those of the move.
    selection.set({2, 2}, {3, 3});
    QVERIFY(selection.has_range());
    Heard heard(&selection);
    QSignalSpy reset(&selection, &Selection::wasReset);
    if (move == "move") selection.move_to(cell);
    else if (move == "extend") selection.extend_to(cell);
    else selection.reset();
    QCOMPARE(selection.current(), current);
    QCOMPARE(selection.range(), range);
    // A range of one cell counts as none, which is why a move or a reset leaves has_range() false.
    QCOMPARE(selection.has_range(), range.size() != QSize(1, 1));
    // Without a range the answer is the whole level, 6 by 4, so a caller need not tell the two
    // cases apart.
    QCOMPARE(selection.range_or_level(), selection.has_range() ? range : QRect(0, 0, 6, 4));
    QCOMPARE(heard.said, said);
    QCOMPARE(reset.count(), move == "reset" ? 1 : 0);
}

void TestSelection::a_handler_may_keep_the_current_cell() {
    LevelDocument document;
    document.replace(empty_level(6, 4));
    Selection selection(&document);
    QList<QPoint> asked;
    // The answer goes back through the bool reference, so the handler must have run by the time
    // the emit returns; a queued connection could not refuse anything. This one refuses column 4
    // alone.
    connect(&selection, &Selection::selectCell, this, [&](int col, int row, bool &can_select) {
        asked << QPoint(col, row);
        can_select = col != 4;
    });
    QVERIFY(selection.raise_select_cell({1, 1}));
    QVERIFY(!selection.raise_select_cell({4, 1}));
    QCOMPARE(asked, (QList<QPoint>{{1, 1}, {4, 1}}));
    QCOMPARE(selection.current(), QPoint(0, 0)); // asking moves nothing
}

void TestSelection::a_smaller_level_keeps_it_inside() {
    LevelDocument document;
    document.replace(empty_level(10, 10));
    Selection selection(&document);
    // The current cell (8, 9) is the bottom right corner here and (4, 2) the top left: the range
    // is normalised, whichever end is current.
    selection.set({8, 9}, {4, 2});
    Heard heard(&selection);
    // On 5 by 5 the last column and row are 4. The current cell is pulled from (8, 9) to (4, 4),
    // while (4, 2) still fits, leaving a range 1 wide and 3 high.
    document.new_level(5);
    QCOMPARE(selection.current(), QPoint(4, 4));
    QCOMPARE(selection.range(), QRect(QPoint(4, 2), QPoint(4, 4)));
    QCOMPARE(heard.said, (QStringList{"changed", "current 4,4"}));
    // Its undo: the larger level again, the selection where the smaller left it.
    document.undo_stack()->undo();
    QCOMPARE(selection.current(), QPoint(4, 4));
}

void TestSelection::a_transform_carries_it_with_its_cells() {
    LevelDocument document;
    document.replace(empty_level(4, 2));
    Selection selection(&document);
    selection.set({3, 0}, {3, 1});
    Heard heard(&selection);
    // A clockwise turn of a level 2 rows high takes (x, y) to (1 - y, x): the current cell (3, 0)
    // goes to (1, 3) and the far corner (3, 1) to (0, 3), so the upright range comes to lie flat.
    document.transform(Transform::rotate_clockwise); // 4 by 2 becomes 2 by 4
    QCOMPARE(selection.current(), QPoint(1, 3));
    QCOMPARE(selection.range(), QRect(QPoint(0, 3), QPoint(1, 3)));
    // Brought into view where its cell went.
    QCOMPARE(heard.said.value(0), QString("show 1,3"));
    // Undoing a transform turns the selection back with the cells, unlike the undo of a new level,
    // which leaves it where it is.
    document.undo_stack()->undo();
    QCOMPARE(selection.current(), QPoint(3, 0));
    QCOMPARE(selection.range(), QRect(QPoint(3, 0), QPoint(3, 1)));
}

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
