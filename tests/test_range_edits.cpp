// The range commands, the flood and the transforms on a document and its
// selection, with no window: what each leaves in the level and the range,
// the one undo step it makes, and that its undo brings all back.
#include "check/level_text.h"
#include "document/level_document.h"
#include "document/range_edits.h"
#include "document/selection.h"
#include "level_rows.h"

#include <QUndoStack>
#include <QtTest>

// Runs RangeEdits on small levels written as text, rows parted by '|', and compares the cells, the
// range and the number of undo steps with tables of expected results. Edited ties a document, its
// selection and the commands together, and run() maps a command's name to a call and its outcome
// to a string. Edits that go through are also undone and redone, since a wrong way back would not
// show in the result alone. The flood is checked both as a plain function and as a document step.
// This declaration lets a Transform be stored in a test table column.
Q_DECLARE_METATYPE(Transform)

namespace {

// A document showing rows, its history empty, and its selection.
struct Edited {
    explicit Edited(const QByteArray &rows) {
        document.replace(level_from(rows));
        // Drops the history left by loading, so steps() counts only the command under test and an
        // undo cannot go back past the starting rows.
        document.undo_stack()->clear();
    }
    QByteArray rows() const { return rows_of(document.level()); }
    // QUndoStack counts undone steps too, so this number does not fall after an undo.
    int steps() { return document.undo_stack()->count(); }

    // The order of these members matters: the selection and the edits take the address of the
    // document, so it is built before them and destroyed after them.
    LevelDocument document;
    Selection selection{&document};
    RangeEdits edits{&document, &selection};
};

// What a command said: the text copied, the paste's end, the count replaced or the error.
QString run(const RangeEdits &edits, const QString &command, const QString &argument) {
    // A paste of a character that is no element ends in an exception. Caught here, its message
    // becomes the returned text, so a table row can expect an error like any other result.
    try {
        if (command == "fill") edits.fill(argument.at(0).toLatin1(), "Fill");
        else if (command == "copy") return edits.copy();
        else if (command == "cut") {
            // Taken before the fill, which overwrites the very cells being copied.
            const QString copied = edits.copy();
            edits.fill('.', "Cut");
            return copied;
        } else if (command == "paste") {
            // The paste's outcome is turned into words so that it fits the same text column as the
            // other commands.
            switch (edits.paste(argument)) {
            case RangeEdits::Pasted::nothing: return "nothing";
            case RangeEdits::Pasted::whole: return "whole";
            case RangeEdits::Pasted::cut_at_edge: return "cut at the edge";
            }
        } else if (command == "replace") return QString::number(edits.replace(argument.at(0).toLatin1(), argument.at(2).toLatin1()));
        else if (command == "select all") edits.select_all();
        else if (command == "flood") edits.flood(argument.at(0).toLatin1());
    } catch (const LevelFileError &error) {
        // The full stop is added here, so the messages expected in the table end with one.
        return error_text(error) + '.';
    }
    // Commands with nothing to report, such as fill, flood and select all, give an empty text.
    return {};
}

} // namespace

class TestRangeEdits : public QObject {
    Q_OBJECT

private slots:
    void range_commands_data();
    void range_commands();
    void flood_fills_a_region_data();
    void flood_fills_a_region();
    void transforms_data();
    void transforms();
};

void TestRangeEdits::range_commands_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QRect>("range"); // the range after
    QTest::addColumn<QString>("said");
    // A room of 4 by 4 cells with walls around it and a single 'c' at column 2, row 2, counted
    // from 0. Points are given as column, then row.
    const QByteArray level = "wwww|w..w|w.cw|wwww";
    // Position and then size: the two by two inside of the room, from (1, 1) to (2, 2).
    const QRect kept(1, 1, 2, 2);
    QTest::newRow("a fill of the range with the element")
        << level << QPoint(1, 1) << QPoint(2, 2) << "fill" << "b" << QByteArray("wwww|wbbw|wbbw|wwww") << kept << "";
    // The corners come in reverse order, yet the range reported afterwards starts at its top left
    // cell.
    QTest::newRow("a range drawn up and left") << level << QPoint(2, 2) << QPoint(1, 1) << "fill" << "b"
                                               << QByteArray("wwww|wbbw|wbbw|wwww") << kept << "";
    QTest::newRow("one cell, the current one") << level << QPoint(2, 2) << QPoint(2, 2) << "fill" << "b"
                                               << QByteArray("wwww|w..w|w.bw|wwww") << QRect(2, 2, 1, 1) << "";
    QTest::newRow("a clear at the border") << level << QPoint(3, 0) << QPoint(3, 3) << "fill" << "."
                                           << QByteArray("www.|w...|w.c.|www.") << QRect(3, 0, 1, 4) << "";
    QTest::newRow("the whole 255 by 255 level") << all(255, 'c') << QPoint(0, 0) << QPoint(254, 254) << "fill" << "."
                                                << all(255, '.') << QRect(0, 0, 255, 255) << "";
    // The top row is already wall. An edit that leaves each cell as it was must not add an undo
    // step that would seem to do nothing.
    QTest::newRow("a fill that changes nothing makes no step")
        << level << QPoint(0, 0) << QPoint(3, 0) << "fill" << "w" << level << QRect(0, 0, 4, 1) << "";
    // Row 1 gives ".w" and row 2 gives "cw". The last line ends with a line break too.
    QTest::newRow("a copy: a line a row, nothing changed")
        << level << QPoint(2, 1) << QPoint(3, 2) << "copy" << "" << level << QRect(2, 1, 2, 2) << ".w\ncw\n";
    QTest::newRow("a cut copies, then clears")
        << level << QPoint(2, 1) << QPoint(3, 2) << "cut" << "" << QByteArray("wwww|w...|w...|wwww") << QRect(2, 1, 2, 2)
        << ".w\ncw\n";
    QTest::newRow("a paste from the current cell: the pasted cells become the range")
        << level << QPoint(1, 1) << QPoint(1, 1) << "paste" << "pb\nbp" << QByteArray("wwww|wpbw|wbpw|wwww") << kept
        << "whole";
    // The range spans (0, 0) to (2, 2) and its current cell is the bottom right one. The text
    // lands there, not at the range's top left.
    QTest::newRow("a paste over a range starts at the current cell")
        << level << QPoint(2, 2) << QPoint(0, 0) << "paste" << "p" << QByteArray("wwww|w..w|w.pw|wwww")
        << QRect(2, 2, 1, 1) << "whole";
    // Three by three cells placed at (2, 2) in a level four wide and high: columns and rows 2 and
    // 3 fit, the rest is dropped.
    QTest::newRow("a paste partly outside is cut off: the range is what landed")
        << level << QPoint(2, 2) << QPoint(2, 2) << "paste" << "ccc\nccc\nccc" << QByteArray("wwww|w..w|w.cc|wwcc")
        << QRect(2, 2, 2, 2) << "cut at the edge";
    // The text has three lines, "p " and a tab with "b" and then "c": CR LF counts as one break
    // and a lone CR as another. Space and tab both become floor.
    QTest::newRow("a paste with CR LF, lone CR, tab and space")
        << level << QPoint(0, 0) << QPoint(0, 0) << "paste" << "p \r\n\tb\rc" << QByteArray("p.ww|.b.w|c.cw|wwww")
        << QRect(0, 0, 2, 3) << "whole";
    // The first line holds one cell, so (2, 1) and (3, 1) keep what they had. The range is still
    // as wide as the longest line.
    QTest::newRow("a ragged paste leaves the rest of a short line")
        << level << QPoint(1, 1) << QPoint(1, 1) << "paste" << "p\nbbb" << QByteArray("wwww|wp.w|wbbb|wwww")
        << QRect(1, 1, 3, 2) << "whole";
    // The first line is good, but none of it lands: the text is checked as a whole before any cell
    // changes. The message counts lines and columns from 1.
    QTest::newRow("a bad character pastes nothing, keeps the range and says where")
        << level << QPoint(1, 1) << QPoint(2, 1) << "paste" << "pb\npxb" << level << QRect(1, 1, 2, 1)
        << "Cannot paste: \"x\" at line 2, column 2 is no level element.";
    QTest::newRow("a capital letter is no element") << level << QPoint(1, 1) << QPoint(1, 1) << "paste" << "W" << level
                                                    << QRect(1, 1, 1, 1)
                                                    << "Cannot paste: \"W\" at line 1, column 1 is no level element.";
    QTest::newRow("an empty text pastes nothing") << level << QPoint(1, 1) << QPoint(1, 1) << "paste" << "" << level
                                                  << QRect(1, 1, 1, 1) << "nothing";
    // The argument's first character is looked for and its third is put in. Columns 0 and 1 hold
    // 2, 1, 1 and 2 walls from top to bottom, which makes the 6 reported.
    QTest::newRow("a replace within the range") << level << QPoint(0, 0) << QPoint(1, 3) << "replace" << "w>c"
                                                << QByteArray("ccww|c..w|c.cw|ccww") << QRect(0, 0, 2, 4) << "6";
    // A range of one cell counts as no range, so the walls of the whole level go: 4 + 2 + 2 + 4 =
    // 12. The range itself stays that one cell.
    QTest::newRow("a replace with no range: the whole level")
        << level << QPoint(1, 1) << QPoint(1, 1) << "replace" << "w>." << QByteArray("....|....|..c.|....")
        << QRect(1, 1, 1, 1) << "12";
    QTest::newRow("a replace that finds nothing makes no step")
        << level << QPoint(1, 1) << QPoint(1, 1) << "replace" << "b>c" << level << QRect(1, 1, 1, 1) << "0";
    QTest::newRow("select all: the whole level, no step")
        << level << QPoint(2, 2) << QPoint(2, 2) << "select all" << "" << level << QRect(0, 0, 4, 4) << "";
}

void TestRangeEdits::range_commands() {
    QFETCH(QByteArray, before);
    QFETCH(QPoint, current);
    QFETCH(QPoint, end);
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QByteArray, after);
    QFETCH(QRect, range);
    QFETCH(QString, said);
    Edited edited(before);
    // The first point is the current cell and the second the opposite corner, in whatever
    // direction the range was drawn.
    edited.selection.set(current, end);
    QCOMPARE(run(edited.edits, command, argument), said);
    QCOMPARE(edited.rows(), after);
    QCOMPARE(edited.selection.range(), range);
    // One step, or none when no cell changed; its undo brings the level back, and its redo the edit.
    QCOMPARE(edited.steps(), after == before ? 0 : 1);
    // With an empty history undo and redo do nothing, so the checks below also hold for the rows
    // that expect no step.
    edited.document.undo_stack()->undo();
    QCOMPARE(edited.rows(), before);
    edited.document.undo_stack()->redo();
    QCOMPARE(edited.rows(), after);
    QCOMPARE(edited.document.is_modified(), after != before);
}

void TestRangeEdits::flood_fills_a_region_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QByteArray>("after");
    // The fill runs down through (2, 2) and along the bottom row. The floor at (3, 0) stays, since
    // walls close it off from the room.
    QTest::newRow("a room stops at its walls") << QByteArray("www.|w..w|ww.w|...w") << QPoint(1, 1)
                                               << QByteArray("www.|wccw|wwcw|cccw");
    QTest::newRow("only edges join, not corners") << QByteArray(".w.|w.w|.w.") << QPoint(1, 1)
                                                  << QByteArray(".w.|wcw|.w.");
    // The right half is reached only by going down the left side and along the bottom row.
    QTest::newRow("a winding corridor") << QByteArray("..w..|w.w.w|..w..|.www.|.....") << QPoint(0, 0)
                                        << QByteArray("ccwcc|wcwcw|ccwcc|cwwwc|ccccc");
    // The region is whatever joins the starting cell with the same element, so a fill can start on
    // a wall as well as on floor.
    QTest::newRow("a wall region filled from a wall") << QByteArray("ww.|.w.|.ww") << QPoint(0, 0)
                                                      << QByteArray("cc.|.c.|.cc");
    QTest::newRow("the same element changes nothing") << QByteArray("cc|.c") << QPoint(0, 0) << QByteArray("cc|.c");
    // A single region of 65,025 cells, the largest a level of this size can have.
    QTest::newRow("a 255 by 255 open level fills whole") << all(255, '.') << QPoint(128, 77) << all(255, 'c');
    QByteArray board = checkerboard(255);
    // Writing to one detaches it from board, which stays unchanged as the starting level.
    QByteArray one = board;
    one[77 * 256 + 128] = 'c'; // (128, 77), each row 255 codes and a '|'
    QTest::newRow("a 255 by 255 checkerboard: each cell its own region") << board << QPoint(128, 77) << one;
}

void TestRangeEdits::flood_fills_a_region() {
    QFETCH(QByteArray, before);
    QFETCH(QPoint, start);
    QFETCH(QByteArray, after);
    // The plain function, then the same as a step on the document at the current cell.
    Level level = level_from(before);
    // The leading :: picks the free function. The area it returns is empty exactly when no cell
    // changed, as the check below requires.
    const CellArea changed = ::flood_fill(level, to_cell(start), 'c');
    QCOMPARE(rows_of(level), after);
    QCOMPARE(changed.empty(), before == after);
    Edited edited(before);
    // The flood takes no position of its own; it starts at the current cell.
    edited.selection.move_to(start);
    edited.edits.flood('c');
    QCOMPARE(edited.rows(), after);
    QCOMPARE(edited.steps(), before == after ? 0 : 1);
    // Filling leaves the current cell where it was.
    QCOMPARE(edited.selection.current(), start);
    edited.document.undo_stack()->undo();
    QCOMPARE(edited.rows(), before);
}

// The cells carry different letters so that each can be followed to its new place. Mirrors and the
// transpose undo themselves when repeated, which gives a cycle of 2; a quarter turn needs 4.
void TestRangeEdits::transforms_data() {
    QTest::addColumn<Transform>("how");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QPoint>("moved"); // where the current cell is after
    QTest::addColumn<int>("cycle");    // how many make the level as it was; 0: refused
    // No range: the level, its shape perhaps changing, and the current cell with its cell.
    QTest::newRow("transpose") << Transform::transpose << QByteArray("ab|cd|ef") << QPoint(1, 2) << QPoint(1, 2)
                               << QByteArray("ace|bdf") << QPoint(2, 1) << 2;
    QTest::newRow("mirror left to right") << Transform::mirror_left_right << QByteArray("ab|cd|ef") << QPoint(0, 2)
                                          << QPoint(0, 2) << QByteArray("ba|dc|fe") << QPoint(1, 2) << 2;
    QTest::newRow("mirror top to bottom") << Transform::mirror_top_bottom << QByteArray("ab|cd|ef") << QPoint(0, 0)
                                          << QPoint(0, 0) << QByteArray("ef|cd|ab") << QPoint(0, 2) << 2;
    // In a level 3 rows high a quarter turn takes (x, y) to (2 - y, x), so the current cell goes
    // from (0, 0) to (2, 0).
    QTest::newRow("rotate clockwise") << Transform::rotate_clockwise << QByteArray("ab|cd|ef") << QPoint(0, 0)
                                      << QPoint(0, 0) << QByteArray("eca|fdb") << QPoint(2, 0) << 4;
    // Four by two becomes two by four. With 2 rows the rule is (1 - y, x), which takes (3, 1) to
    // (0, 3).
    QTest::newRow("rotate a wide level") << Transform::rotate_clockwise << QByteArray("abcd|efgh") << QPoint(3, 1)
                                         << QPoint(3, 1) << QByteArray("ea|fb|gc|hd") << QPoint(0, 3) << 4;
    // Two by three is not square, but a range over the whole level may still be transposed,
    // because the level can change shape with it.
    QTest::newRow("a range of the whole level turns the level")
        << Transform::transpose << QByteArray("ab|cd|ef") << QPoint(0, 0) << QPoint(1, 2) << QByteArray("ace|bdf")
        << QPoint(0, 0) << 2;
    // A range: in place, the rest as it was.
    QTest::newRow("a range mirrored in place") << Transform::mirror_left_right << QByteArray("abc|def|ghi")
                                               << QPoint(0, 0) << QPoint(1, 1) << QByteArray("bac|edf|ghi")
                                               << QPoint(0, 0) << 2;
    QTest::newRow("a square range transposed in place") << Transform::transpose << QByteArray("abc|def|ghi")
                                                        << QPoint(1, 1) << QPoint(2, 2) << QByteArray("abc|deh|gfi")
                                                        << QPoint(1, 1) << 2;
    // The "a" moves to (1, 0), yet the current cell stays at (0, 0). With a range turned in place
    // it does not follow its cell, as it does when the level itself turns.
    QTest::newRow("a square range turned in place") << Transform::rotate_clockwise << QByteArray("abc|def|ghi")
                                                    << QPoint(0, 0) << QPoint(1, 1) << QByteArray("dac|ebf|ghi")
                                                    << QPoint(0, 0) << 4;
    // Three by one would become one by three and no longer fit its own place, so the command is
    // refused. Mirrors keep the shape and have no such limit.
    QTest::newRow("a range that is not square is not transposed")
        << Transform::transpose << QByteArray("abc|def|ghi") << QPoint(0, 0) << QPoint(2, 0) << QByteArray("abc|def|ghi")
        << QPoint(0, 0) << 0;
    QTest::newRow("nor turned") << Transform::rotate_clockwise << QByteArray("abc|def|ghi") << QPoint(0, 0)
                                << QPoint(0, 1) << QByteArray("abc|def|ghi") << QPoint(0, 0) << 0;
}

void TestRangeEdits::transforms() {
    QFETCH(Transform, how);
    QFETCH(QByteArray, before);
    QFETCH(QPoint, current);
    QFETCH(QPoint, end);
    QFETCH(QByteArray, after);
    QFETCH(QPoint, moved);
    QFETCH(int, cycle);
    Edited edited(before);
    edited.selection.set(current, end);
    int events = 0;
    // Counts the events that a move onto a cell would raise. It is connected after set(), so only
    // the transforms and their undo and redo can add to it.
    connect(&edited.selection, &Selection::selectCell, this, [&](int, int, bool &) { ++events; });
    const RangeEdits::Turned turned = edited.edits.transform(how);
    QCOMPARE(turned.done, cycle != 0);
    // A refusal reports the size of the range, 3 by 1 for the first such row. A transform that was
    // done reports a default QSize.
    QCOMPARE(turned.refused, cycle ? QSize() : QRect(current, end).normalized().size());
    QCOMPARE(edited.rows(), after);
    QCOMPARE(edited.selection.current(), moved);
    QCOMPARE(edited.steps(), cycle ? 1 : 0);
    // Nothing was changed or recorded, so there is no step to undo and no cycle to complete.
    if (!cycle) return;
    // One step and its undo, alone: a full cycle would hide a wrong way back.
    edited.document.undo_stack()->undo();
    QCOMPARE(edited.rows(), before);
    // The step brings back the current cell along with the cells. Undoing the cells alone would
    // leave it at its turned position.
    QCOMPARE(edited.selection.current(), current);
    edited.document.undo_stack()->redo();
    QCOMPARE(edited.selection.current(), moved);
    // Starts at 1 because the redo has just put the first transform back: a cycle of 4 needs three
    // more.
    for (int i = 1; i < cycle; ++i) edited.edits.transform(how);
    QCOMPARE(edited.rows(), before);
    QCOMPARE(edited.selection.current(), current);
    // The selection is carried with its cells, never moved onto a cell as a click would.
    QCOMPARE(events, 0);
}

QTEST_GUILESS_MAIN(TestRangeEdits)
#include "test_range_edits.moc"
