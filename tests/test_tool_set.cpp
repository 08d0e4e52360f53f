// The tools on a document, its selection and the editor's state, with no
// window: what each says of itself, which one is active, and what its
// gestures leave in the level, the history and the range.
#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/range_edits.h"
#include "document/selection.h"
#include "level_rows.h"
#include "tools/paint.h"
#include "tools/overlay.h"
#include "tools/tool_set.h"

#include <QSet>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

// A 10 by 10 empty level with the tools on it, wired as a window wires them:
// the selection's select-cell event paints through the Paint tool.
struct Workbench {
    // Clearing the undo stack after the level is put in makes history() start from nothing, so
    // what a test later finds there comes from its own script. The 10 by 10 size leaves room
    // beyond the eight columns and four rows that top() reads.
    Workbench() {
        document.replace(empty_level(10, 10));
        document.undo_stack()->clear();
        // There is no window to carry the event, so without this connection a selectCell from the
        // selection would not reach the Paint tool. That tool is the context object, which drops
        // the connection when the tool goes. The event's bool reference is left unread.
        QObject::connect(&selection, &Selection::selectCell, tools.paint(),
                         [this](int col, int row, bool &) { tools.paint()->select_cell(col, row); });
    }
    // The first four rows of eight columns, each row ended by '|'.
    QByteArray top() const {
        // The loops ask for cells up to column 7 and row 3, so the level must be at least 8 by 4.
        // The symmetric tests work on levels six columns wide and compare rows_of() instead. The
        // result is 36 bytes, nine for each row.
        QByteArray text;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 8; ++c) text += document.cell(c, r);
            text += '|';
        }
        return text;
    }
    // Walks up to index() and not count(), so steps that were undone are left out. Two steps give
    // "Paint, Move", an untouched stack the empty string.
    QString history() {
        QStringList names;
        const QUndoStack *stack = document.undo_stack();
        for (int i = 0; i < stack->index(); ++i) names << stack->text(i);
        return names.join(", ");
    }
    // A script of gestures in cells: "tool line", "element c", "press 1 1 shift",
    // "drag 3 2", "release 3 2 ctrl", "key 2 0 shift" (a navigation key onto a
    // cell), "wheel 1", "cancel", "all" (the whole level the range).
    void run(const QString &script) {
        // Each step is tidied before it is split into words, since the piece after a semicolon
        // starts with a space that would otherwise become an empty first word. The first word
        // chooses the branch below, the next ones are its arguments.
        for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList w = step.simplified().split(' ');
            const auto n = [&](int i) { return w.at(i).toInt(); };
            // Modifiers are read from the fourth word alone, so a press, drag or release must name
            // its cell first. The word is searched, not compared, so shift+ctrl sets both. In
            // steps such as range or copy the fourth word is a number and sets neither.
            const QString last = w.size() > 3 ? w.at(3) : QString();
            Qt::KeyboardModifiers mods;
            if (last.contains("shift")) mods |= Qt::ShiftModifier;
            if (last.contains("ctrl")) mods |= Qt::ControlModifier;
            // The active tool is looked up anew at each step, so after "tool line" the next press
            // already goes to the Line tool. A pointer kept across steps would go on feeding the
            // tool that was left.
            Tool *tool = tools.active();
            if (w[0] == "tool") state.set_tool(w[1]);
            else if (w[0] == "element") state.set_element(w[1].at(0).toLatin1());
            else if (w[0] == "press") tool->press({n(1), n(2)}, mods);
            else if (w[0] == "drag") tool->drag({n(1), n(2)}, mods);
            else if (w[0] == "release") tool->release({n(1), n(2)}, mods);
            else if (w[0] == "key") tool->navigate(selection.end(), {n(1), n(2)}, last.contains("shift"), last.contains("held"));
            else if (w[0] == "wheel") tool->wheel(n(1));
            else if (w[0] == "cancel") tool->cancel();
            else if (w[0] == "all") selection.set({0, 0}, {document.columns() - 1, document.rows() - 1});
            else if (w[0] == "hover") tool->hover({n(1), n(2)});
            else if (w[0] == "copy") selection.set({n(1), n(2)}, {n(3), n(4)}), RangeEdits(&document, &selection, &state).copy();
            else if (w[0] == "mark") marked = document.level();
            else if (w[0] == "level") document.replace(empty_level(n(1), n(2))), document.undo_stack()->clear();
            else if (w[0] == "put") document.set_cell(n(1), n(2), w.at(3).at(0).toLatin1());
            else if (w[0] == "symmetry") state.set_symmetry(Symmetry(n(1)));
            else if (w[0] == "axes") state.set_axes_cell(CellPoint{n(1), n(2)});
            else if (w[0] == "range") selection.set({n(1), n(2)}, {n(3), n(4)});
            else if (w[0] == "fill") RangeEdits(&document, &selection, &state).fill(state.element(), "Fill");
            else if (w[0] == "flood") RangeEdits(&document, &selection, &state).flood(state.element());
            else QFAIL(qPrintable("unknown step " + step));
        }
    }

    // Members are built in this order and destroyed in the reverse. The selection takes the
    // document's address, and the tools take the addresses of document, selection and state, so
    // the tools have to come last and go first.
    LevelDocument document;
    Level marked; // the level as a "mark" step found it
    Selection selection{&document};
    EditorState state;
    ToolSet tools{ToolContext{&document, &selection, &state}};
};

} // namespace

// Qt Test runs the private slots in turn, and a slot whose name ends in _data fills the table for
// the slot of the same name without it. Tests that need a level build their own Workbench, so no
// gesture of one is seen by the next.
class TestToolSet : public QObject {
    Q_OBJECT

private slots:
    void a_region_of_rectangles_is_their_union_data();
    void a_region_of_rectangles_is_their_union();
    void the_changed_cells_hold_every_change_data();
    void the_changed_cells_hold_every_change();
    void every_tool_says_what_it_is();
    void the_state_chooses_the_tool();
    void gestures_data();
    void gestures();
    void a_preview_changes_nothing_until_the_release();
    void symmetric_gestures_data();
    void symmetric_gestures();
    void a_symmetric_gesture_previews_its_images();
};

// Rectangles made into a region in one sweep: the very region that adding
// them one by one makes, in the same rectangles (so a view paints the same).
void TestToolSet::a_region_of_rectangles_is_their_union_data() {
    QTest::addColumn<QList<QRect>>("rects");
    QTest::newRow("none") << QList<QRect>{};
    QTest::newRow("one") << QList<QRect>{{3, 4, 5, 6}};
    QTest::newRow("an empty one among them") << QList<QRect>{{3, 4, 5, 6}, {9, 9, 0, 4}, {20, 4, 5, 6}};
    QTest::newRow("a column's strips side by side, joined") << QList<QRect>{{0, 0, 1, 5}, {1, 0, 1, 5}, {2, 0, 1, 5}};
    // At 41 tall and 20 apart the steps overlap in rows: row 40 lies in the first three, which end
    // at rows 40, 60 and 80. Their columns touch there, so that row becomes one span from 0 to 59.
    QTest::newRow("a diagonal's steps") << QList<QRect>{{0, 0, 20, 41}, {20, 20, 20, 41}, {40, 40, 20, 41}, {60, 60, 20, 41}};
    QTest::newRow("overlapping, one inside another") << QList<QRect>{{0, 0, 100, 100}, {10, 10, 5, 5}, {50, 90, 100, 20}};
    QTest::newRow("touching above and below") << QList<QRect>{{0, 0, 10, 10}, {0, 10, 10, 10}, {5, 20, 10, 1}};
    QTest::newRow("a rim, in no order") << QList<QRect>{{0, 0, 50, 2}, {0, 48, 50, 2}, {48, 0, 2, 50}, {0, 0, 2, 50}};
    QTest::newRow("below the origin") << QList<QRect>{{-30, -20, 10, 10}, {-25, -15, 40, 3}};
    // The seeds are fixed, so a row that fails can be run again by its name on the same build and
    // meet the same rectangles. Widths and heights start at 1, so none of these is empty.
    for (const unsigned seed : {1u, 7u, 42u}) {
        // An ellipse's rim in blocks, a line's pixels: many small ones, any order.
        std::mt19937 random(seed);
        QList<QRect> rects;
        for (int i = 0; i < 300; ++i)
            rects << QRect(int(random() % 400), int(random() % 300), 1 + int(random() % 40), 1 + int(random() % 40));
        QTest::newRow(qPrintable(QString("300 at random, seed %1").arg(seed))) << rects;
    }
}

void TestToolSet::a_region_of_rectangles_is_their_union() {
    QFETCH(QList<QRect>, rects);
    QRegion one_by_one;
    for (const QRect &r : rects) one_by_one += r;
    const QRegion swept = region_of(std::vector<QRect>(rects.begin(), rects.end()));
    // Three checks, from coarse to fine. Equal boxes catch a gross slip, an empty xor means that
    // no point lies in one region and not in the other, and the last compares the rectangles
    // themselves in their order, of which the first two say nothing.
    QCOMPARE(swept.boundingRect(), one_by_one.boundingRect());
    QVERIFY(swept.xored(one_by_one).isEmpty());
    QCOMPARE(QList<QRect>(swept.begin(), swept.end()), QList<QRect>(one_by_one.begin(), one_by_one.end()));
}

// What two overlays differ in, as a view is told to repaint it: every cell
// that changed lies in the region, and the region keeps to the box round them,
// from a single cell to changes everywhere (where only that box is kept).
void TestToolSet::the_changed_cells_hold_every_change_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<bool>("exact"); // the region is the changed cells themselves
    QTest::newRow("one cell") << 0 << true;
    QTest::newRow("a column's run") << 1 << true;
    QTest::newRow("a rectangle's rim") << 2 << false;
    QTest::newRow("every other cell of the level") << 3 << false;
    QTest::newRow("everything but the edges") << 4 << false;
    // Pattern 5 changes 76 rows in each of 40 columns, 3040 cells, and then one cell at column 200
    // in row 0. That one cell stretches the box up by 50 rows and right to column 200, so a region
    // that stopped looking after the many would fail both checks.
    QTest::newRow("past the many, one cell alone at the top") << 5 << false;
}

void TestToolSet::the_changed_cells_hold_every_change() {
    QFETCH(int, pattern);
    QFETCH(bool, exact);
    const int columns = 255, rows = 255;
    // The one source of truth for the test: it builds the second overlay, the expected box and the
    // exact region, and is asked again in the search for left out cells. In pattern 4, cell 1, 1
    // gives 4 and stays as it was, while 1, 2 gives 5 and changes.
    const auto differs = [&](int c, int r) {
        switch (pattern) {
        case 0: return c == 7 && r == 9;
        case 1: return c == 30 && r >= 3 && r <= 200;
        case 2: return (c == 10 || c == 90) && r >= 5 && r <= 60 ? true : (r == 5 || r == 60) && c >= 10 && c <= 90;
        case 3: return (c + r) % 2 == 0;
        case 4: return c > 0 && r > 0 && c < columns - 1 && r < rows - 1 && (c * 3 + r) % 4 != 0;
        default: return (c < 40 && r >= 50 && r <= 200 && r % 2 == 0) || (c == 200 && r == 0);
        }
    };
    Overlay a, b;
    a.reset(columns, rows);
    b.reset(columns, rows);
    QRect box;
    for (int c = 0; c < columns; ++c) {
        // A run takes its first and last row, both included, so 0 to rows - 1 fills a column and r
        // to r sets one cell. Both overlays end up with a code in every cell and differ just where
        // b got a w.
        a.set_run(c, 0, rows - 1, '.', false);
        for (int r = 0; r < rows; ++r) {
            b.set_run(c, r, r, differs(c, r) ? 'w' : '.', false);
            if (differs(c, r)) box |= QRect(c, r, 1, 1);
        }
    }
    const QRect area(0, 0, columns, rows);
    const QRegion changed = Overlay::changed(a, b, area);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (differs(c, r) && !changed.contains(QPoint(c, r)))
                QFAIL(qPrintable(QString("the change at %1, %2 is left out").arg(c).arg(r)));
    // With the search above, this pins the region from both sides: it holds every changed cell and
    // reaches no further than the box round them. Unchanged cells inside the box are allowed here.
    QCOMPARE(changed.boundingRect(), box);
    if (exact) {
        QRegion truth;
        for (int c = box.left(); c <= box.right(); ++c)
            for (int r = box.top(); r <= box.bottom(); ++r)
                if (differs(c, r)) truth += QRect(c, r, 1, 1);
        QCOMPARE(changed, truth);
    }
    QCOMPARE(Overlay::changed(a, a, area), QRegion()); // nothing changed, nothing to repaint
}

void TestToolSet::every_tool_says_what_it_is() {
    Workbench bench;
    QSet<QString> ids, keys;
    for (const Tool *tool : bench.tools.tools()) {
        const ToolInfo &info = tool->info();
        QVERIFY(info.id && *info.id && info.glyph && *info.glyph);
        QVERIFY2(!tool->name().isEmpty() && !tool->hint().isEmpty(), info.id);
        QVERIFY2(!ids.contains(info.id), info.id);
        ids << info.id;
        // Compared as text, since an unset key turns into an empty string and two tools on one key
        // into the same string. Either would leave a tool that its key cannot choose.
        const QString key = QKeySequence(info.key).toString();
        QVERIFY2(!key.isEmpty() && !keys.contains(key), info.id);
        keys << key;
        QCOMPARE(bench.tools.find(info.id), tool);
    }
    for (const char *designed : {"paint", "select", "line", "rectangle", "filled-rectangle", "ellipse", "filled-ellipse"})
        QVERIFY2(ids.contains(designed), designed);
    QCOMPARE(bench.tools.tools().front(), bench.tools.paint()); // the tool bar's first
}

void TestToolSet::the_state_chooses_the_tool() {
    Workbench bench;
    QCOMPARE(bench.tools.active(), bench.tools.paint());
    // The spy starts after the first look at the active tool, so the count of 2 below is the
    // switch to the rectangle and the switch to the line.
    QSignalSpy changed(&bench.tools, &ToolSet::activeChanged);
    // A gesture under way ends, changing nothing, when another tool is chosen.
    bench.run("tool rectangle; press 1 1; drag 4 3");
    Tool *rectangle = bench.tools.find("rectangle");
    QCOMPARE(bench.tools.active(), rectangle);
    QVERIFY(rectangle->busy() && rectangle->overlay());
    bench.run("tool line");
    QCOMPARE(bench.tools.active(), bench.tools.find("line"));
    QVERIFY(!rectangle->busy());
    QVERIFY(!rectangle->overlay());
    QCOMPARE(bench.history(), QString());
    QCOMPARE(changed.count(), 2);
    // A name no tool has (an older or newer editor's settings): Paint.
    bench.state.set_tool("spray");
    QCOMPARE(bench.tools.active(), bench.tools.paint());
}

void TestToolSet::gestures_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("level"); // the first four rows of eight columns
    QTest::addColumn<QString>("history");
    QTest::addColumn<QRect>("range");
    const QByteArray empty = QByteArray("........|").repeated(4);
    QTest::newRow("paint: a press paints the cell, and makes it the current one")
        << "press 2 1" << QByteArray("........|..w.....|........|........|") << "Paint" << QRect(2, 1, 1, 1);
    QTest::newRow("paint: a drag makes a range, painting nothing on the way")
        << "press 1 1; drag 2 2; drag 3 3; release 3 3" << QByteArray("........|.w......|........|........|") << "Paint"
        << QRect(1, 1, 3, 3);
    QTest::newRow("paint: Shift with a press extends the range, painting nothing")
        << "press 1 1; press 3 2 shift" << QByteArray("........|.w......|........|........|") << "Paint"
        << QRect(1, 1, 3, 2);
    QTest::newRow("paint: Ctrl with a press floods the region")
        << "press 1 1; press 0 0 ctrl" << QByteArray("wwwwwwww|wwwwwwww|wwwwwwww|wwwwwwww|") << "Paint, Flood fill"
        << QRect(0, 0, 1, 1);
    // The press is one step. The key without "held" starts another, and the two held ones join it,
    // so three more cells make one more Paint.
    QTest::newRow("paint: a held key paints its trail as one step")
        << "press 0 0; key 1 0; key 2 0 held; key 3 0 held" << QByteArray("wwww....|........|........|........|")
        << "Paint, Paint" << QRect(3, 0, 1, 1);
    QTest::newRow("paint: a wheel notch paints the row below")
        << "element c; press 0 0; wheel 1; wheel 1" << QByteArray("c.......|c.......|c.......|........|")
        << "Paint, Paint, Paint" << QRect(0, 2, 1, 1);
    // The release decides the result: the drags to 2, 1 and 4, 1 leave no line of their own. The
    // line falls 2 rows in 6 columns, so column 2, at 0.67, is already in row 1 and column 5, at
    // 1.67, in row 2.
    QTest::newRow("line: one step, the cells of the line")
        << "tool line; press 0 0; drag 2 1; drag 4 1; release 6 2" << QByteArray("ww......|..www...|.....ww.|........|")
        << "Line" << QRect(0, 0, 1, 1);
    QTest::newRow("line with Shift goes at 45°") << "tool line; press 0 0; drag 3 2 shift; release 3 2 shift"
                                                 << QByteArray("w.......|.w......|..w.....|...w....|") << "Line"
                                                 << QRect(0, 0, 1, 1);
    QTest::newRow("rectangle: the outline") << "tool rectangle; press 1 0; release 4 3"
                                            << QByteArray(".wwww...|.w..w...|.w..w...|.wwww...|") << "Rectangle"
                                            << QRect(1, 0, 1, 1);
    QTest::newRow("filled rectangle with Shift is a square")
        << "tool filled-rectangle; press 0 0; drag 5 2 shift; release 5 2 shift"
        << QByteArray("wwwwww..|wwwwww..|wwwwww..|wwwwww..|") << "Filled rectangle" << QRect(0, 0, 1, 1);
    QTest::newRow("ellipse: the outline") << "tool ellipse; press 0 0; release 4 3"
                                          << QByteArray(".www....|w...w...|w...w...|.www....|") << "Ellipse"
                                          << QRect(0, 0, 1, 1);
    QTest::newRow("filled ellipse, in the chosen element") << "element c; tool filled-ellipse; press 0 0; release 2 2"
                                                           << QByteArray(".c......|ccc.....|.c......|........|")
                                                           << "Filled ellipse" << QRect(0, 0, 1, 1);
    QTest::newRow("a cancel in the drag: nothing changes") << "tool rectangle; press 1 1; drag 4 3; cancel; release 4 3"
                                                           << empty << "" << QRect(1, 1, 1, 1);
    QTest::newRow("select: a press and a drag paint nothing") << "tool select; press 2 2; release 2 2; press 1 1; drag 3 2; release 3 2"
                                                              << empty << "" << QRect(QPoint(1, 1), QPoint(3, 2));
    QTest::newRow("select: a key moves, Shift makes a range")
        << "tool select; key 1 0; key 1 1 shift" << empty << "" << QRect(1, 0, 1, 2);
    QTest::newRow("move: the range's cells go with the pointer, floor left behind")
        << "press 0 0; drag 1 1; release 1 1; tool select; press 0 0; drag 3 1; release 4 2"
        << QByteArray("........|........|....w...|........|") << "Paint, Move" << QRect(4, 2, 2, 2);
    // The range is columns 0 and 1, grabbed by its second cell. Going from column 1 to 3 moves it
    // by 2, so the w lands at column 2. Ctrl comes with the release alone, which shows that copy
    // or move is decided at the drop.
    QTest::newRow("copy: Ctrl at the drop keeps the source")
        << "press 0 0; tool select; press 1 0 shift; press 1 0; drag 3 0; release 3 0 ctrl"
        << QByteArray("w.w.....|........|........|........|") << "Paint, Copy" << QRect(2, 0, 2, 1);
    // The whole level shifts by 9 both ways, so of a hundred cells the one from 0, 0 still lands,
    // at 9, 9. It lies outside the part compared here, and the range shrinks to it.
    QTest::newRow("a move past the edge is cut")
        << "press 0 0; tool select; all; press 0 0; drag 9 9; release 9 9" << empty << "Paint, Move" << QRect(9, 9, 1, 1);
    QTest::newRow("a cancel puts the lifted cells back")
        << "press 0 0; tool select; press 1 1 shift; press 1 1; drag 3 3; cancel; release 3 3"
        << QByteArray("w.......|........|........|........|") << "Paint" << QRect(0, 0, 2, 2);
}

void TestToolSet::gestures() {
    QFETCH(QString, script);
    QFETCH(QByteArray, level);
    QFETCH(QString, history);
    QFETCH(QRect, range);
    Workbench bench;
    bench.run(script);
    QCOMPARE(bench.top(), level);
    QCOMPARE(bench.history(), history);
    QCOMPARE(bench.selection.range(), range);
    QVERIFY(!bench.tools.active()->busy());
    QVERIFY(!bench.tools.active()->overlay()); // no preview is left behind
}

void TestToolSet::a_preview_changes_nothing_until_the_release() {
    Workbench bench;
    QSignalSpy repaint(&bench.tools, &ToolSet::overlayChanged);
    QSignalSpy extent(&bench.tools, &ToolSet::progressed);
    bench.run("tool rectangle; press 1 1; drag 3 4");
    Tool *tool = bench.tools.active();
    const Overlay *shown = tool->overlay();
    QVERIFY2(shown, "no preview while dragging");
    QCOMPARE(Overlay::code_of(shown->at(3, 4)), 'w');
    QVERIFY(Overlay::marked(shown->at(3, 4)));
    QCOMPARE(shown->at(2, 2), uchar(0)); // inside the outline
    QCOMPARE(bench.top(), QByteArray("........|").repeated(4));
    QCOMPARE(bench.history(), QString());
    QVERIFY(!extent.isEmpty());
    QCOMPARE(extent.last().at(0).toSize(), QSize(3, 4));
    // Back in: the cells it left are told, and show the level again.
    repaint.clear();
    bench.run("drag 2 2");
    QVERIFY(!repaint.isEmpty());
    // Cell 3, 4 was a corner of the outline and is no part of the smaller one. Unless the region
    // names it, a view would leave its old mark on screen.
    QVERIFY(repaint.last().at(0).value<QRegion>().contains(QPoint(3, 4)));
    QCOMPARE(tool->overlay()->at(3, 4), uchar(0));
    QVERIFY(Overlay::marked(tool->overlay()->at(2, 2)));
    bench.run("drag 3 4; release 3 4");
    QCOMPARE(bench.history(), QString("Rectangle"));
    // The step holds the outline's cells, not the box's.
    QCOMPARE(bench.document.cell(2, 2), '.');
    QCOMPARE(bench.document.cell(3, 4), 'w');
    bench.document.undo_stack()->undo();
    QCOMPARE(bench.document.cell(3, 4), '.');
}

void TestToolSet::symmetric_gestures_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("level"); // every row
    QTest::addColumn<QString>("history");
    // Modes: 1 left-right, 2 top-bottom, 3 both, 4 four-fold.
    QTest::newRow("pencil, left-right") << "level 6 4; symmetry 1; mark; tool pencil; press 0 0; drag 1 1; release 1 1"
                                        << QByteArray("w....w|.w..w.|......|......") << "Stroke";
    QTest::newRow("paint's click, top-bottom") << "level 6 4; symmetry 2; mark; press 1 0; release 1 0"
                                               << QByteArray(".w....|......|......|.w....") << "Paint";
    QTest::newRow("paint's held key trail, one step") << "level 6 4; symmetry 1; mark; key 1 0 held; key 2 0 held"
                                                      << QByteArray(".wwww.|......|......|......") << "Paint";
    QTest::newRow("a paint whose cell is already painted still paints its image")
        << "level 6 4; put 0 0 w; symmetry 1; mark; press 0 0; release 0 0" << QByteArray("w....w|......|......|......") << "Paint";
    // The flood takes columns 0 and 1 up to the wall, and their images are columns 5 and 4. Column
    // 3 stays floor although it adjoins them: the filled cells are mirrored, and no second flood
    // starts from the mirrored cell, which would have taken it too.
    QTest::newRow("paint's Ctrl+click flood, left-right")
        << "level 6 4; put 2 0 w; put 2 1 w; put 2 2 w; put 2 3 w; element c; symmetry 1; mark; press 0 0 ctrl; release 0 0"
        << QByteArray("ccw.cc|ccw.cc|ccw.cc|ccw.cc") << "Flood fill";
    QTest::newRow("filled rectangle, both") << "level 6 4; symmetry 3; mark; tool filled-rectangle; press 0 0; release 1 0"
                                            << QByteArray("ww..ww|......|......|ww..ww") << "Filled rectangle";
    // Each image is a quarter turn of the one before, not a mirror: in a 6 by 6 level the cell c,
    // r goes to 5 - r, c. The line along the top from 0, 0 to 1, 0 thus runs down the right side
    // from 5, 0 to 5, 1.
    QTest::newRow("line, four-fold turn") << "level 6 6; symmetry 4; mark; tool line; press 0 0; release 1 0"
                                          << QByteArray("ww...w|.....w|......|......|w.....|w...ww") << "Line";
    QTest::newRow("axes through a cell") << "level 6 4; axes 1 1; symmetry 1; mark; tool pencil; press 0 0; release 0 0"
                                         << QByteArray("w.w...|......|......|......") << "Stroke";
    QTest::newRow("the range fill, left-right") << "level 6 4; symmetry 1; mark; range 0 0 1 1; fill"
                                                << QByteArray("ww..ww|ww..ww|......|......") << "Fill";
    QTest::newRow("the region fill, top-bottom")
        << "level 6 4; put 0 1 w; put 1 1 w; put 2 1 w; put 3 1 w; put 4 1 w; put 5 1 w; element c; symmetry 2; mark; range 0 0 0 0; flood"
        << QByteArray("cccccc|wwwwww|......|cccccc") << "Flood fill";
    QTest::newRow("stamp, left-right")
        << "level 6 4; put 0 0 w; put 1 0 c; copy 0 0 1 0; symmetry 1; mark; tool stamp; press 0 2; release 0 2"
        << QByteArray("wc....|......|wc..cw|......") << "Stamp";
    QTest::newRow("off: as ever") << "level 6 4; symmetry 0; mark; tool pencil; press 0 0; release 0 0"
                                  << QByteArray("w.....|......|......|......") << "Stroke";
}

void TestToolSet::symmetric_gestures() {
    QFETCH(QString, script);
    QFETCH(QByteArray, level);
    QFETCH(QString, history);
    Workbench bench;
    bench.run(script);
    QCOMPARE(rows_of(bench.document.level()), level);
    QCOMPARE(bench.history(), history);
    // The images go with their gesture: one undo takes all back.
    bench.document.undo_stack()->undo();
    // Index 0 after a single undo proves that the gesture and its images were one step. The mark
    // step comes after the puts, so marked is the level just before the gesture; a script without
    // it would be compared with an empty Level.
    QCOMPARE(bench.document.undo_stack()->index(), 0);
    QCOMPARE(rows_of(bench.document.level()), rows_of(bench.marked));
}

void TestToolSet::a_symmetric_gesture_previews_its_images() {
    Workbench bench;
    bench.run("level 6 4; symmetry 3; tool rectangle; press 0 0; drag 1 1");
    const Overlay *shown = bench.tools.active()->overlay();
    QVERIFY(shown);
    for (const QPoint cell : {QPoint(0, 0), QPoint(5, 0), QPoint(0, 3), QPoint(4, 2)}) QVERIFY(Overlay::marked(shown->at(cell.x(), cell.y())));
    QCOMPARE(shown->at(2, 0), uchar(0));
    QCOMPARE(rows_of(bench.document.level()), QByteArray("......|......|......|......"));
    bench.run("cancel; tool pencil; press 1 1; drag 2 1");
    shown = bench.tools.active()->overlay();
    QVERIFY(shown && Overlay::marked(shown->at(4, 2)) && Overlay::marked(shown->at(3, 1)));
    bench.run("release 2 1");
    QCOMPARE(rows_of(bench.document.level()), QByteArray("......|.wwww.|.wwww.|......"));
    // Only the footprint under the pointer stays, with its images, till the pointer leaves.
    shown = bench.tools.active()->overlay();
    QVERIFY(shown && Overlay::marked(shown->at(2, 1)) && Overlay::marked(shown->at(3, 2)) && shown->at(1, 1) == 0);
    bench.run("hover -1 -1");
    QVERIFY(!bench.tools.active()->overlay());
}

// No window is made, so the application object without a GUI is enough and the tests run where
// there is no display. The moc include has to follow because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(TestToolSet)
#include "test_tool_set.moc"
