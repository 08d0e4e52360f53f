// The tools on the real window: each gesture once, from the mouse and the
// keyboard, and what it leaves in the level, the history and the status line.
#include "editor_fixture.h"
#include "tools/tool.h"
#include "tools/tool_set.h"
#include "windows/command_finder.h"
#include "windows/tool_bar.h"
#include "commands/resize_dialog.h"
#include "commands/generate_dialog.h"
#include "level/generate.h"
#include "document/level_document.h"
#include "view/level_picture.h"
#include "check/language.h"
#include "level/conflicts_file.h"
#include "level/level_file.h"
#include "level_files.h"
#include "view/level_render.h"

#include <QClipboard>
#include <QMenu>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QScreen>
#include <QToolButton>
#include <QScrollBar>
#include <QUndoStack>
#include <QUndoView>
#include <QLabel>
#include <QProgressDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// A plain substring search, so shift, ctrl+shift and shift+ctrl need no parsing, and an empty word
// gives no modifier. Mouse steps name them in their fourth word, key steps in front of the key.
Qt::KeyboardModifiers mods_of(const QString &word) {
    Qt::KeyboardModifiers mods;
    if (word.contains("shift")) mods |= Qt::ShiftModifier;
    if (word.contains("ctrl")) mods |= Qt::ControlModifier;
    return mods;
}

// A move of the pointer with the left button held, as the window system sends it.
void move_to(int col, int row, Qt::KeyboardModifiers mods) {
    // Built by hand because QTest::mouseMove takes no button, and a drag needs the left one held.
    // In a move event no button changes, hence NoButton first and LeftButton among those held.
    // sendEvent delivers the event before it returns, so it can live on the stack.
    QWidget *viewport = grid()->viewport();
    const QPoint at = cell_centre(col, row);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, mods);
    QApplication::sendEvent(viewport, &move);
}

// Runs a script of gestures: "key L", "key shift+R", "press 1 1", "move 3 2 shift",
// "release 3 2 ctrl", "right 3 2", "middle 3 2", "click 2 2", "drag 1 1 3 3".
void run(const QString &script) {
    // Mouse events go to the viewport, since that is the widget under the pointer in a scroll
    // area, and keys go to the grid itself.
    QWidget *viewport = grid()->viewport();
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.simplified().split(' ');
        const auto n = [&](int i) { return w.at(i).toInt(); };
        const Qt::KeyboardModifiers mods = mods_of(w.size() > 3 ? w.at(3) : QString());
        if (w[0] == "key") {
            QStringList parts = w[1].split('+');
            const QString name = parts.takeLast();
            Qt::KeyboardModifiers key_mods = mods_of(parts.join('+'));
            // For a letter, digit or bracket the upper case character's code is the Qt key value,
            // so n gives Qt::Key_N. Longer names such as Escape go through QKeySequence, and a
            // name that comes back empty from it ends as key 0.
            const int key = name.size() == 1 ? name.toUpper().at(0).unicode()
                                             : QKeySequence::fromString(name).isEmpty() ? 0 : QKeySequence::fromString(name)[0].key();
            QTest::keyClick(grid(), Qt::Key(key), key_mods);
        } else if (w[0] == "press") {
            QTest::mousePress(viewport, Qt::LeftButton, mods, cell_centre(n(1), n(2)));
        } else if (w[0] == "move") {
            move_to(n(1), n(2), mods);
        } else if (w[0] == "release") {
            QTest::mouseRelease(viewport, Qt::LeftButton, mods, cell_centre(n(1), n(2)));
        } else if (w[0] == "right") {
            // The press, then the menu event as the window system sends it after.
            const QPoint at = cell_centre(n(1), n(2));
            QTest::mousePress(viewport, Qt::RightButton, {}, at);
            QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
            // The mouse calls of QTest send no context menu event, so one is made here. The step
            // is for places where no menu may open: the watcher must find none, and a menu that
            // came up fails the test.
            WhenModal<QMenu> menu([](QMenu *) {});
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
            QVERIFY2(!menu.ran(), "a menu opened");
        } else if (w[0] == "middle") {
            QTest::mouseClick(viewport, Qt::MiddleButton, {}, cell_centre(n(1), n(2)));
        } else if (w[0] == "click") {
            click_cell(n(1), n(2), mods);
        } else if (w[0] == "drag") {
            // One move straight from the first cell to the last, with no stops between and no
            // modifier. A drag with Shift or Ctrl has to be written as press, move and release.
            QTest::mousePress(viewport, Qt::LeftButton, {}, cell_centre(n(1), n(2)));
            move_to(n(3), n(4), {});
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell_centre(n(3), n(4)));
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// What the window shows of the grid now, as painted bit by bit, and as a
// paint of the whole grid from scratch would show it: equal when no stale pixel is left.
QImage grid_on_screen() {
    // The window is read back from the screen and cut to the viewport's place in it, so a spot
    // that missed its repaint shows here. Both this and the fresh paint are brought to RGB32, as
    // images of different formats do not compare as equal.
    QWidget *viewport = grid()->viewport();
    const QImage window = FormMain->screen()->grabWindow(FormMain->winId()).toImage();
    return window.copy(QRect(viewport->mapTo(FormMain, QPoint(0, 0)), viewport->size())).convertToFormat(QImage::Format_RGB32);
}
QImage grid_painted_afresh() { return grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QString steps() {
    QStringList names;
    const QUndoStack *stack = FormMain->document()->undo_stack();
    for (int i = 0; i < stack->index(); ++i) names << stack->text(i);
    return names.join(", ");
}

} // namespace

// The tests share a fixture that gives them the editor and its window, reached through FormMain
// and grid(). Three of them close that window and build a second editor to see what is remembered;
// pointers taken from the first window must not be used after that.
class TestTools : public EditorTest {
    Q_OBJECT

private slots:
    void making_commands_through_the_window_data();
    void making_commands_through_the_window();
    void gestures_data();
    void gestures();
    void preview_changes_nothing_until_the_release();
    void a_dragged_range_shows_what_it_leaves_behind_data();
    void a_dragged_range_shows_what_it_leaves_behind();
    void keyboard_shapes_honour_shift();
    void keys_choose_the_tool_everywhere_it_shows();
    void select_tool_scrolls_with_the_wheel();
    void pick_chooses_the_cells_element_data();
    void pick_chooses_the_cells_element();
    void replace_in_the_range_or_the_level();
    void mirror_acts_on_the_range();
    void paste_leaves_the_pasted_cells_as_the_range();
    void the_tool_is_remembered();
    void tool_buttons_are_radio_buttons_with_their_keys();
    void tools_that_find_no_room_are_behind_more();
    void the_pencil_shows_its_footprint_and_its_stroke();
    void symmetry_by_key_and_menu_shown_and_remembered();
    void the_stamp_follows_the_pointer();
    void resize_and_crop_from_the_grids_menu();
    void show_reach_tints_outlines_follows_and_is_told();
    void conflict_commands_by_key_and_by_menu_data();
    void conflict_commands_by_key_and_by_menu();
    void the_history_panel_takes_the_level_to_a_step();
    void every_command_is_found_by_its_words();
    void a_drag_past_the_edge_scrolls_and_the_gesture_follows_data();
    void a_drag_past_the_edge_scrolls_and_the_gesture_follows();
};

void TestTools::gestures_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("level"); // the first four rows of eight columns
    QTest::addColumn<QString>("history");
    QTest::addColumn<QRect>("range");
    const QByteArray empty = QByteArray("........|").repeated(4);
    QTest::newRow("line: one step, the cells of the line")
        << "key L; press 0 0; move 2 1; move 4 1; release 6 2" << QByteArray("ww......|..www...|.....ww.|........|")
        << "Line" << QRect(0, 0, 1, 1);
    QTest::newRow("line with Shift goes at 45°")
        << "key L; press 0 0; move 3 2 shift; release 3 2 shift" << QByteArray("w.......|.w......|..w.....|...w....|")
        << "Line" << QRect(0, 0, 1, 1);
    QTest::newRow("rectangle: the outline") << "key R; press 1 0; release 4 3"
                                            << QByteArray(".wwww...|.w..w...|.w..w...|.wwww...|") << "Rectangle"
                                            << QRect(1, 0, 1, 1);
    QTest::newRow("filled rectangle with Shift is a square")
        << "key shift+R; press 0 0; move 5 2 shift; release 5 2 shift"
        << QByteArray("wwwwww..|wwwwww..|wwwwww..|wwwwww..|") << "Filled rectangle" << QRect(0, 0, 1, 1);
    QTest::newRow("ellipse: the outline") << "key E; press 0 0; release 4 3"
                                          << QByteArray(".www....|w...w...|w...w...|.www....|") << "Ellipse"
                                          << QRect(0, 0, 1, 1);
    QTest::newRow("filled ellipse, in the chosen element") << "key 4; key shift+E; press 0 0; release 2 2"
                                    << QByteArray(".c......|ccc.....|.c......|........|") << "Filled ellipse"
                                    << QRect(0, 0, 1, 1);
    QTest::newRow("rectangle with Ctrl: the pressed cell is the centre")
        << "key R; press 2 1; move 3 2 ctrl; release 3 2 ctrl" << QByteArray(".www....|.w.w....|.www....|........|")
        << "Rectangle" << QRect(2, 1, 1, 1);
    // The release is one column across and no row down. Shift takes the longer way, 1, for both,
    // and Ctrl lays it out on each side of 2, 2. That gives the box from 1, 1 to 3, 3 and the five
    // cells of a circle in it.
    QTest::newRow("filled ellipse with Ctrl and Shift: a circle round the pressed cell")
        << "key shift+E; press 2 2; move 3 3 ctrl; move 3 2 shift+ctrl; release 3 2 shift+ctrl"
        << QByteArray("........|..w.....|.www....|..w.....|") << "Filled ellipse" << QRect(2, 2, 1, 1);
    QTest::newRow("Escape in the drag cancels: nothing changes")
        << "key R; press 1 1; move 4 3; key Escape; release 4 3" << empty << "" << QRect(1, 1, 1, 1);
    QTest::newRow("the right button in the drag cancels, and opens no menu")
        << "key E; press 1 1; move 4 3; right 4 3; release 4 3" << empty << "" << QRect(1, 1, 1, 1);
    // The line starts where Space is pressed, at 1, 0, and ends at 3, 1. The arrows carry the
    // current cell along, so the range is at the line's end, while with the mouse it stays at the
    // pressed cell.
    QTest::newRow("from the keyboard: Space, the arrows, Enter")
        << "key L; key Right; key Space; key Right; key Right; key Down; key Return" << QByteArray(".ww.....|...w....|........|........|")
        << "Line" << QRect(3, 1, 1, 1);
    QTest::newRow("from the keyboard, Escape cancels")
        << "key R; key Space; key Right; key Down; key Escape" << empty << "" << QRect(1, 1, 1, 1);
    QTest::newRow("select: a click and a drag paint nothing")
        << "key S; click 2 2; drag 1 1 3 2" << empty << "" << QRect(QPoint(1, 1), QPoint(3, 2));
    QTest::newRow("select: the arrows move, Shift makes a range, Enter fills it")
        << "key S; key Right; key shift+Down; key Return" << QByteArray(".w......|.w......|........|........|")
        << "Fill" << QRect(1, 0, 1, 2);
    QTest::newRow("move: the range's cells go with the pointer, floor left behind")
        << "drag 0 0 1 1; key S; press 0 0; move 3 1; release 4 2"
        << QByteArray("........|........|....w...|........|") << "Paint, Move" << QRect(4, 2, 2, 2);
    QTest::newRow("copy: Ctrl at the drop keeps the source")
        << "key Escape; click 0 0; key S; click 0 0; click 1 0 shift; press 1 0; move 3 0; release 3 0 ctrl"
        << QByteArray("w.w.....|........|........|........|") << "Paint, Copy" << QRect(2, 0, 2, 1);
    QTest::newRow("a move past the edge is cut")
        << "click 0 0; key S; key ctrl+A; press 0 0; move 9 9; release 9 9"
        << QByteArray("........|........|........|........|") << "Paint, Move" << QRect(9, 9, 1, 1);
    // A click inside the range has no move between press and release, so it must drop the range
    // and not lift it. Were the range still held, the next drag would carry the w of 1, 1 along
    // and add a Move to the history.
    QTest::newRow("a click inside a range, then a drag elsewhere: nothing of the old range moves")
        << "click 1 1; key S; drag 0 0 2 2; click 1 1; drag 4 0 6 2" << QByteArray("........|.w......|........|........|")
        << "Paint" << QRect(QPoint(4, 0), QPoint(6, 2));
    QTest::newRow("Escape puts the lifted cells back")
        << "click 0 0; key S; click 1 1 shift; press 1 1; move 3 3; key Escape; release 3 3"
        << QByteArray("w.......|........|........|........|") << "Paint" << QRect(0, 0, 2, 2);
    QTest::newRow("Escape lets the range go")
        << "key S; drag 1 1 3 3; key Escape" << empty << "" << QRect(1, 1, 1, 1);
    // Two samples seven columns apart stand for a fast hand. The cells between are filled in as a
    // line, 3 rows in 7 columns, so column 2, at 0.86, is in row 1. The mouse stroke does not move
    // the current cell, so the range stays at 0, 0.
    QTest::newRow("pencil: a fast drag paints every cell between the samples, one step")
        << "key N; press 0 0; move 7 3; release 7 3" << QByteArray("ww......|..ww....|....ww..|......ww|") << "Stroke"
        << QRect(0, 0, 1, 1);
    QTest::newRow("pencil: ] makes the brush two cells across")
        << "key N; key ]; click 1 1" << QByteArray("........|.ww.....|.ww.....|........|") << "Stroke" << QRect(0, 0, 1, 1);
    // The size goes 1, 1, 2, 1, 1: a [ at the smallest does nothing and is not saved up against
    // the next ]. The click then paints a single cell.
    QTest::newRow("pencil: [ ] keep the size within 1 to 9")
        << "key N; key [; key ]; key [; key [; click 1 1" << QByteArray("........|.w......|........|........|") << "Stroke"
        << QRect(0, 0, 1, 1);
    QTest::newRow("pencil: Shift+click strokes straight on from the last cell painted")
        << "key N; click 0 0; click 4 2 shift" << QByteArray("ww......|..ww....|....w...|........|") << "Stroke, Stroke"
        << QRect(0, 0, 1, 1);
    QTest::newRow("pencil from the keyboard: Space, the arrows, Space")
        << "key N; key Space; key Right; key Down; key Right; key Space" << QByteArray("ww......|.ww.....|........|........|")
        << "Stroke" << QRect(2, 1, 1, 1);
    QTest::newRow("pencil from the keyboard: Enter ends it too")
        << "key N; key Down; key Space; key Down; key Return" << QByteArray("........|w.......|w.......|........|")
        << "Stroke" << QRect(0, 2, 1, 1);
    QTest::newRow("pencil: Escape in the stroke cancels it")
        << "key N; press 1 1; move 5 1; key Escape; release 5 1" << empty << "" << QRect(0, 0, 1, 1);
    QTest::newRow("pencil: the right button in the stroke cancels it")
        << "key N; press 1 1; move 5 1; right 5 1; release 5 1" << empty << "" << QRect(0, 0, 1, 1);
    QTest::newRow("stamp: a click stamps the cells last copied")
        << "click 0 0; key S; drag 0 0 1 1; key ctrl+C; key T; click 3 2" << QByteArray("w.......|........|...w....|........|")
        << "Paint, Stamp" << QRect(0, 0, 2, 2);
    // The stamp is two cells wide. From column 2 the places at 3 and 5 would cover cells just
    // stamped and are passed over; 4 and 6 are clear of them, so the w comes at 2, 4 and 6.
    QTest::newRow("stamp: a drag stamps along without overlap, one step")
        << "click 0 0; key S; drag 0 0 1 0; key ctrl+C; key T; press 2 1; move 3 1; move 4 1; move 5 1; release 6 1"
        << QByteArray("w.......|..w.w.w.|........|........|") << "Paint, Stamp" << QRect(0, 0, 2, 1);
    // The copied row is a w and a floor cell. A clockwise turn stands it up with the w on top, at
    // 3, 0; turned the other way the w would be in row 1, so the expected level tells the two
    // apart.
    QTest::newRow("stamp: Z turns it clockwise") << "click 0 0; key S; drag 0 0 1 0; key ctrl+C; key T; key Z; click 3 0"
                                                << QByteArray("w..w....|........|........|........|") << "Paint, Stamp"
                                                << QRect(0, 0, 2, 1);
    QTest::newRow("stamp: X mirrors it") << "click 0 0; key S; drag 0 0 1 0; key ctrl+C; key T; key X; click 3 0"
                                         << QByteArray("w...w...|........|........|........|") << "Paint, Stamp"
                                         << QRect(0, 0, 2, 1);
    QTest::newRow("stamp from the keyboard: Space at the current cell")
        << "click 0 0; key S; drag 0 0 1 0; key ctrl+C; key T; key Escape; key Right; key Right; key Down; key Space"
        << QByteArray("w.......|..w.....|........|........|") << "Paint, Stamp" << QRect(2, 1, 1, 1);
    QTest::newRow("stamp with nothing copied stamps nothing") << "key T; click 2 2" << empty << "" << QRect(0, 0, 1, 1);
    QTest::newRow("paint is the tool at start: a click paints, Ctrl+click floods")
        << "click 1 1; click 0 0 ctrl" << QByteArray("wwwwwwww|wwwwwwww|wwwwwwww|wwwwwwww|") << "Paint, Flood fill"
        << QRect(0, 0, 1, 1);
}

void TestTools::gestures() {
    QFETCH(QString, script);
    QFETCH(QByteArray, level);
    QFETCH(QString, history);
    QFETCH(QRect, range);
    run(script);
    QByteArray top;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) top += grid()->cell(c, r);
        top += '|';
    }
    QCOMPARE(top, level);
    QCOMPARE(steps(), history);
    QCOMPARE(grid()->selection(), range);
    QVERIFY(!FormMain->tools()->active()->busy());
    // No preview is left behind; only the Pencil's footprint stays under the pointer.
    if (const Overlay *left = FormMain->tools()->active()->overlay()) {
        // Pencil and Stamp keep a footprint under the pointer after the release, so for them an
        // overlay may still be there. What stays is bounded by the brush or the stamp in hand, and
        // a leftover of the gesture reaching past that size fails.
        const QString id = FormMain->tools()->active()->info().id;
        QVERIFY2(id == "pencil" || id == "stamp", qPrintable(id));
        const QSize most = id == "pencil" ? QSize(FormMain->state()->brush().size, FormMain->state()->brush().size)
                                          : QSize(FormMain->state()->stamp().columns, FormMain->state()->stamp().rows);
        QVERIFY(left->bound().width() <= most.width() && left->bound().height() <= most.height());
    }
    // A move that reaches past the edge says what it cut.
    QCOMPARE(FormMain->StatusLine1->currentMessage().contains("past the level's edge were cut"),
             QString(QTest::currentDataTag()).contains("past the edge"));
}

void TestTools::preview_changes_nothing_until_the_release() {
    run("key R; press 1 1; move 3 4");
    QVERIFY(FormMain->tools()->active()->busy());
    const Overlay *shown = FormMain->tools()->active()->overlay();
    QVERIFY2(shown, "no preview while dragging");
    QCOMPARE(Overlay::code_of(shown->at(3, 4)), 'w');
    QVERIFY(Overlay::marked(shown->at(3, 4)));
    QCOMPARE(shown->at(2, 2), uchar(0)); // inside the outline
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    // The pointer's cell, then the size of the shape with both ends counted: from 1, 1 to 3, 4 is
    // 3 columns by 4 rows.
    QCOMPARE(FormMain->StatusLine1->position_text(), QString("3, 4  3 × 4"));
    // The grid shows it: the cell's pixels are the preview's, not the floor's.
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    const QImage seen = grid_on_screen();
    const QImage floor = seen.copy(grid()->cell_rect(5, 5));
    QVERIFY(seen.copy(grid()->cell_rect(3, 4)) != floor);
    // Back in: the cells it left show the level again, on screen too.
    run("move 2 2");
    // The preview is checked twice: first the overlay's own data, where 0 means that the level
    // shows through, then the pixels. The data could be right while the old corner stays on
    // screen, if the repaint did not cover it.
    QCOMPARE(FormMain->tools()->active()->overlay()->at(3, 4), uchar(0));
    QVERIFY(Overlay::marked(FormMain->tools()->active()->overlay()->at(2, 2)));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    const QImage back = grid_on_screen();
    QCOMPARE(back.copy(grid()->cell_rect(3, 4)), back.copy(grid()->cell_rect(5, 5)));
    QVERIFY(back.copy(grid()->cell_rect(2, 2)) != back.copy(grid()->cell_rect(5, 5)));
    run("move 3 4; release 3 4");
    QCOMPARE(steps(), QString("Rectangle"));
    QCOMPARE(FormMain->StatusLine1->position_text(), QString("3, 4")); // where the pointer is, the size gone
    // The step holds the outline's cells, not the box's.
    FormMain->document()->undo_stack()->undo();
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
}

void TestTools::a_dragged_range_shows_what_it_leaves_behind_data() {
    QTest::addColumn<bool>("copy");
    QTest::newRow("moved: floor where it was") << false;
    QTest::newRow("copied, Ctrl held: the level where it was") << true;
}

void TestTools::a_dragged_range_shows_what_it_leaves_behind() {
    QFETCH(bool, copy);
    // Two cells are painted, then chosen as the range and grabbed by the first. Moving from 1, 1
    // to 4, 3 shifts them by three columns and two rows, so they would land at 4, 3 and 5, 3.
    run("click 1 1; click 2 1; key S; drag 1 1 2 1; press 1 1");
    run(QString("move 4 3 %1").arg(copy ? "ctrl" : ""));
    const Overlay *shown = FormMain->tools()->active()->overlay();
    QVERIFY2(shown, "no preview while the range is dragged");
    for (const QPoint cell : {QPoint(1, 1), QPoint(2, 1)}) {
        // A 0 in the overlay leaves the cell to the level, while the code of floor covers it. A
        // move therefore has to put floor into the preview at the source, and a copy has to put
        // nothing there.
        if (copy) QCOMPARE(shown->at(cell.x(), cell.y()), uchar(0)); // the level shows through
        else QCOMPARE(Overlay::code_of(shown->at(cell.x(), cell.y())), '.');
    }
    // Where they would land, marked.
    QCOMPARE(Overlay::code_of(shown->at(4, 3)), 'w');
    QVERIFY(Overlay::marked(shown->at(5, 3)));
    QCOMPARE(grid()->cell(1, 1), 'w'); // nothing changed yet
    run(QString("release 4 3 %1").arg(copy ? "ctrl" : ""));
    QCOMPARE(grid()->cell(1, 1), copy ? 'w' : '.');
    QCOMPARE(grid()->cell(4, 3), 'w');
}

void TestTools::keyboard_shapes_honour_shift() {
    // Space, Shift with the arrows, Enter: a square, its size shown while Shift holds it.
    run("key R; key Space; key shift+Right; key shift+Right; key shift+Right; key shift+Down");
    // The current cell stands at 3, 1, but the size is 4 by 4: Shift takes the longer way, three
    // columns, for both sides. The square drawn goes down to row 3, further than the current cell.
    QCOMPARE(FormMain->StatusLine1->position_text(), QString("3, 1  4 × 4"));
    run("key Return");
    QCOMPARE(grid_text().left(44), QByteArray("wwww......|w..w......|w..w......|wwww......|"));
    QCOMPARE(steps(), QString("Rectangle"));
}

void TestTools::keys_choose_the_tool_everywhere_it_shows() {
    for (const Tool *tool : FormMain->tools()->tools()) {
        QAction *action = FormMain->command(QString("tool.") + tool->info().id);
        QVERIFY(action);
        // The keys come from the action itself, so the test holds whichever keys the tools have.
        // What it checks is that one press moves everything that shows the tool: the state, the
        // action's mark, the status line and the tool buttons.
        QTest::keySequence(grid(), action->shortcut());
        QCOMPARE(FormMain->state()->tool(), QString(tool->info().id));
        QVERIFY(action->isChecked());
        QCOMPARE(FormMain->StatusLine1->tool_text(), tool->label());
        // Exactly one tool button is down, and the element button stays.
        int down = 0;
        for (QToolButton *button : FormMain->tool_buttons()->buttons()) down += button->isChecked();
        QCOMPARE(down, 1);
        QVERIFY(FormMain->ToolButton_WALL->isChecked());
    }
    // Choosing an element leaves the tool as it is: the last one chosen.
    const QString last = FormMain->tools()->tools().back()->info().id;
    QTest::mouseClick(FormMain->ToolButton_coin, Qt::LeftButton);
    QCOMPARE(FormMain->state()->tool(), last);
    QVERIFY(FormMain->command("tool." + last)->isChecked());
}

void TestTools::select_tool_scrolls_with_the_wheel() {
    // A level of 255 by 255 is larger than the grid can show at once. In one that fits, the scroll
    // bar would have no range and could not leave 0, whatever the wheel did.
    FormMain->new_level(255);
    run("key S");
    const auto wheel = [](int notches) {
        QWheelEvent event(cell_centre(2, 2), grid()->viewport()->mapToGlobal(cell_centre(2, 2)), {}, QPoint(0, -120 * notches),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &event);
    };
    wheel(2);
    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    QCOMPARE(grid()->current_cell(), QPoint(0, 0));
    QCOMPARE(FormMain->document()->counts()[uchar('.')], 255 * 255); // nothing painted
    // Paint again: a notch moves the current cell a row and paints it.
    run("key B");
    wheel(1);
    QCOMPARE(grid()->current_cell(), QPoint(0, 1));
    QCOMPARE(grid()->cell(0, 1), 'w');
}

void TestTools::pick_chooses_the_cells_element_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<char>("element");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("said");
    QTest::newRow("the middle button") << "middle 3 3" << 'c' << "ToolButton_coin" << false;
    QTest::newRow("I on the current cell") << "key Right; key Right; key Right; key Down; key Down; key Down; key I" << 'c'
                                           << "ToolButton_coin" << false;
    // The bad man is chosen before the script runs, so here b means that the choice did not
    // change. The # at 4, 4 is then named in the status line, which the said column asks for in
    // this row and forbids in the others.
    QTest::newRow("a byte that is no element picks nothing") << "middle 4 4" << 'b' << "ToolButton_bad_man" << true;
}

void TestTools::pick_chooses_the_cells_element() {
    QFETCH(QString, script);
    QFETCH(char, element);
    QFETCH(QString, button);
    QFETCH(bool, said);
    Level level = empty_level(10, 10);
    level.at(3, 3) = 'c';
    level.at(4, 4) = '#';
    FormMain->document()->replace(level);
    QTest::mouseClick(FormMain->ToolButton_bad_man, Qt::LeftButton);
    // Select is made the tool first, since with it the arrows go to 3, 3 without painting on the
    // way; the last check relies on that cell still holding its coin.
    run("key S");
    run(script);
    QCOMPARE(current_element, element);
    QCOMPARE(FormMain->findChild<QToolButton *>(button)->isChecked(), true);
    QCOMPARE(FormMain->StatusLine1->currentMessage().contains("#"), said);
    QCOMPARE(grid()->cell(3, 3), 'c'); // picking paints nothing
}

void TestTools::replace_in_the_range_or_the_level() {
    Level level = empty_level(10, 10);
    for (int c = 0; c < 10; ++c) level.at(c, 0) = level.at(c, 9) = 'w';
    FormMain->document()->replace(level);
    QTest::mouseClick(FormMain->ToolButton_coin, Qt::LeftButton);
    run("key S");
    // No range: the whole level; Enter takes what is offered, the current cell's wall and the chosen coin.
    QString offered;
    // The watcher has to stand before the shortcut is sent, as the dialog must be answered while
    // it is open. Its lambda first notes what is offered, then Enter accepts it as it is.
    WhenModal<QDialog> dialog([&](QDialog *shown) {
        const auto boxes = shown->findChildren<QComboBox *>();
        offered = boxes.at(0)->currentText() + " → " + boxes.at(1)->currentText();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    QTest::keyClick(grid(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(dialog.ran());
    QCOMPARE(offered, QString("wall → coin"));
    QCOMPARE(FormMain->document()->counts()[uchar('c')], 20);
    QCOMPARE(steps(), QString("Replace"));
    QCOMPARE(FormMain->StatusLine1->currentMessage(), QString("20 cells changed."));
    // In a range: only there; and nothing to replace adds no step.
    QVERIFY2(QTest::qWaitForWindowActive(FormMain, patience_ms), "the window never came back");
    run("click 0 0; drag 0 9 2 9");
    QTest::mouseClick(FormMain->ToolButton_clear, Qt::LeftButton);
    WhenModal<QDialog> again([&](QDialog *shown) { QTest::keyClick(shown, Qt::Key_Return); });
    QTest::keyClick(grid(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(FormMain->document()->counts()[uchar('c')], 17);
    QCOMPARE(FormMain->StatusLine1->currentMessage(), QString("3 cells changed."));
    QVERIFY2(QTest::qWaitForWindowActive(FormMain, patience_ms), "the window never came back");
    // The range holds floor by now and floor is the chosen element, so there is nothing to change
    // in it. The message has to say so, and the history must stay at the two steps made before.
    WhenModal<QDialog> none([&](QDialog *shown) { QTest::keyClick(shown, Qt::Key_Return); });
    QTest::keyClick(grid(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(FormMain->StatusLine1->currentMessage(), QString("No cell changed."));
    QCOMPARE(steps(), QString("Replace, Replace"));
}

void TestTools::mirror_acts_on_the_range() {
    // The range is three columns wide, so column c goes to 2 - c and the w moves from 0 to 2.
    // Mirrored over the whole level it would be at 9, which the third check rules out.
    run("click 0 0; key S; click 2 0 shift");
    FormMain->command("range.mirror_left_right")->trigger();
    QCOMPARE(grid()->cell(0, 0), '.');
    QCOMPARE(grid()->cell(2, 0), 'w');
    QCOMPARE(grid()->cell(9, 0), '.'); // not the whole level
    QCOMPARE(grid()->selection(), QRect(0, 0, 3, 1));
    // The transpose needs a square range: it says why and changes nothing.
    const QByteArray before = grid_text();
    FormMain->command("range.transpose")->trigger();
    QCOMPARE(grid_text(), before);
    QVERIFY(FormMain->StatusLine1->currentMessage().contains("3 × 1"));
    // With no range, the whole level.
    run("key Escape");
    FormMain->command("range.mirror_left_right")->trigger();
    QCOMPARE(grid()->cell(7, 0), 'w');
}

void TestTools::paste_leaves_the_pasted_cells_as_the_range() {
    // Each line of the text is a row of the level. Pasted at 8, 8, the two by two block just fits
    // a 10 by 10 level and its p comes to the last cell; from 9, 9 one cell has room, and the
    // range is cut down to it.
    QGuiApplication::clipboard()->setText("wc\nbp\n");
    run("key S; click 8 8");
    FormMain->command("range.paste")->trigger();
    QCOMPARE(grid()->selection(), QRect(8, 8, 2, 2));
    QCOMPARE(grid()->cell(9, 9), 'p');
    // Cut at the edge: the range is what landed.
    run("click 9 9");
    FormMain->command("range.paste")->trigger();
    QCOMPARE(grid()->selection(), QRect(9, 9, 1, 1));
}

void TestTools::the_tool_is_remembered() {
    run("key shift+E");
    FormMain->close();
    QTRY_VERIFY_WITH_TIMEOUT(!FormMain->isVisible(), patience_ms);
    // The first editor is destroyed before the second is made. Assigning the new one directly
    // would build it while the old one still lives, and the test would no longer stand for closing
    // the program and starting it again.
    editor.reset();
    editor = std::make_unique<Editor>(false);
    QVERIFY(editor->shown);
    QCOMPARE(FormMain->state()->tool(), QString("filled-ellipse"));
    QVERIFY(FormMain->command("tool.filled-ellipse")->isChecked());
}

void TestTools::tool_buttons_are_radio_buttons_with_their_keys() {
    const QList<QToolButton *> buttons = FormMain->tool_buttons()->buttons();
    QCOMPARE(buttons.size(), int(FormMain->tools()->tools().size()));
    for (QToolButton *button : buttons) {
        QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(seen->role(), QAccessible::RadioButton);
        QVERIFY(!seen->text(QAccessible::Name).isEmpty());
        // The key is spelt the way the platform writes it, here and in the tool tip, so the
        // expected text is made from the action's shortcut with NativeText. A fixed string would
        // fail where shortcuts are shown otherwise.
        QCOMPARE(seen->text(QAccessible::Description),
                 "Key: " + button->defaultAction()->shortcut().toString(QKeySequence::NativeText));
        QVERIFY(button->toolTip().contains(button->defaultAction()->shortcut().toString(QKeySequence::NativeText)));
        QVERIFY(!button->icon().isNull());
    }
    QToolButton *line = FormMain->tool_buttons()->findChild<QToolButton *>("ToolButton_tool.line");
    QVERIFY(line && line->isVisible());
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(FormMain->state()->tool(), QString("line"));
    QVERIFY(QAccessible::queryAccessibleInterface(line)->state().checked);
}

void TestTools::tools_that_find_no_room_are_behind_more() {
    ToolColumn *column = FormMain->tool_buttons();
    // A height of 120 leaves no room for all the buttons. The layout may follow the resize later,
    // through events, so the test waits for the More button instead of looking at once.
    FormMain->resize(FormMain->width(), 120);
    QTRY_VERIFY2_WITH_TIMEOUT(column->more()->isVisible(), "a short window offers no More tools button", patience_ms);
    const QList<QAction *> held = column->more()->menu()->actions();
    QVERIFY(!held.isEmpty());
    // A tool must be in exactly one place: its button is shown when its action is not in the menu,
    // and hidden when it is. The check catches a tool that fell out of both as well as one that is
    // in both.
    for (QToolButton *button : column->buttons()) QCOMPARE(button->isVisible(), !held.contains(button->defaultAction()));
    // Its menu chooses a tool, and then it stands for the chosen one.
    QAction *last = held.last();
    WhenModal<QMenu> menu([&](QMenu *shown) {
        QCOMPARE(shown, column->more()->menu());
        QTest::keyClick(shown, Qt::Key_Up); // up from the top wraps to the last item
        QTest::keyClick(shown, Qt::Key_Return);
    });
    QTest::keyClick(column->more(), Qt::Key_Down);
    QVERIFY2(menu.ran(), "Down on More tools opened no menu");
    QTRY_VERIFY_WITH_TIMEOUT(last->isChecked(), patience_ms);
    QVERIFY(column->more()->isChecked());
    QCOMPARE(FormMain->StatusLine1->tool_text(), FormMain->tools()->tools().back()->label());
    // Tall again, every tool has its own button and More goes.
    FormMain->resize(FormMain->width(), 600);
    QTRY_VERIFY_WITH_TIMEOUT(!column->more()->isVisible(), patience_ms);
    for (QToolButton *button : column->buttons()) QVERIFY(button->isVisible());
    QVERIFY(column->buttons().back()->isChecked());
}

void TestTools::the_pencil_shows_its_footprint_and_its_stroke() {
    // Two presses of ] take the brush from 1 to 3. At that size the round brush is a plus of five
    // cells, whereas a full square would have nine, so the checks below can tell the shapes apart.
    run("key N; key ]; key ]");
    FormMain->command("brush.round")->trigger();
    QCOMPARE(FormMain->StatusLine1->tool_text(), QString("Pencil, round brush 3"));
    // Before the press: the round footprint under the pointer, the level as it was.
    QWidget *viewport = grid()->viewport();
    QTest::mouseMove(viewport, cell_centre(4, 4));
    const Overlay *shown = FormMain->tools()->active()->overlay();
    QVERIFY2(shown, "no footprint under the pointer");
    QCOMPARE(shown->bound(), QRect(3, 3, 3, 3));
    QVERIFY(Overlay::marked(shown->at(4, 3)) && Overlay::marked(shown->at(3, 4)));
    QCOMPARE(shown->at(3, 3), uchar(0)); // a plus: its corners left out
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    // The stroke grows as the pointer goes, and changes nothing till the release.
    run("press 1 1; move 6 1");
    shown = FormMain->tools()->active()->overlay();
    QVERIFY(shown && Overlay::marked(shown->at(4, 1)) && Overlay::marked(shown->at(6, 2)));
    // The footprint under the pointer and the stroke are shown by the same overlay, so once the
    // stroke has begun, the cell the pointer rested on must be empty again.
    QCOMPARE(shown->at(4, 4), uchar(0)); // the footprint gave way
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    run("move 6 5; release 6 5");
    QCOMPARE(steps(), QString("Stroke"));
    // Row 0 takes the tops of the pluses along row 1, columns 1 to 6. Row 1 is one wider at each
    // end, 0 to 7. Row 2 has the lower arms, 1 to 6, and the side arms of the way down at column
    // 6, which add column 7.
    QCOMPARE(grid_text().left(33), QByteArray(".wwwwww...|wwwwwwww..|.wwwwwww..|"));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    // One undo takes the whole stroke back.
    FormMain->command("edit.undo")->trigger();
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    // The pointer gone from the grid, its footprint goes too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QVERIFY(!FormMain->tools()->active()->overlay());
}

void TestTools::symmetry_by_key_and_menu_shown_and_remembered() {
    const QImage without = grid_painted_afresh();
    run("key Y");
    QCOMPARE(FormMain->state()->symmetry(), Symmetry::left_right);
    QVERIFY(FormMain->command("symmetry.left_right")->isChecked());
    QVERIFY(FormMain->StatusLine1->currentMessage().contains("Left and right"));
    // The axis is drawn down the middle of the level, between columns 4 and 5.
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    const QImage with = grid_on_screen();
    // The axis is looked for one pixel left of column 5. The loop counts the pixels down that line
    // that differ from the picture without symmetry. More than a third of the height is asked for,
    // so a dashed line passes and a few stray pixels do not.
    const int axis = grid()->cell_rect(5, 0).left() - 1;
    int differ = 0;
    for (int y = grid()->cell_rect(0, 0).top(); y < grid()->cell_rect(0, 9).bottom(); ++y)
        differ += with.pixel(axis, y) != without.pixel(axis, y);
    QVERIFY2(differ > grid()->cell_rect(0, 9).bottom() / 3, "no axis line on the grid");
    QCOMPARE(with.copy(grid()->cell_rect(2, 2)), without.copy(grid()->cell_rect(2, 2))); // the cells stay as they were
    // Paint follows it; so does every tool in the Tool menu's Symmetry submenu.
    run("click 1 1");
    QCOMPARE(grid()->cell(8, 1), 'w');
    QCOMPARE(steps(), QString("Paint"));
    QMenu *symmetry_menu = nullptr;
    // The Symmetry submenu is two levels down: an entry of the grid's menu that has a menu, and in
    // that an entry whose menu holds the four-fold command. It is found by its content, so neither
    // its title nor its place matters.
    for (QAction *entry : grid()->actions())
        if (entry->menu())
            for (QAction *inner : entry->menu()->actions())
                if (inner->menu() && inner->menu()->actions().contains(FormMain->command("symmetry.four_fold")))
                    symmetry_menu = inner->menu();
    QVERIFY2(symmetry_menu, "no Symmetry submenu in the grid's Tool menu");
    QVERIFY(symmetry_menu->actions().contains(FormMain->command("symmetry.axes_here")));
    // The axes through the current cell, and back to the centre.
    run("click 2 5");
    FormMain->command("symmetry.axes_here")->trigger();
    // The mirror now runs through column 2 instead of the middle, so column c goes to 4 - c: the
    // click at 0 paints 4 as well. About the centre it would have been 9.
    QCOMPARE(grid()->mirror(), Mirror::through(Symmetry::left_right, {2, 5}));
    run("click 0 6");
    QCOMPARE(grid()->cell(4, 6), 'w');
    FormMain->command("symmetry.four_fold")->trigger();
    FormMain->document()->undo_stack()->setClean(); // nothing to ask about at the close
    FormMain->close();
    QTRY_VERIFY_WITH_TIMEOUT(!FormMain->isVisible(), patience_ms);
    editor.reset();
    editor = std::make_unique<Editor>(false);
    QVERIFY(editor->shown);
    QCOMPARE(FormMain->state()->symmetry(), Symmetry::four_fold);
    QVERIFY(FormMain->command("symmetry.four_fold")->isChecked());
}

void TestTools::the_stamp_follows_the_pointer() {
    run("click 0 0; key S; drag 0 0 2 1; key ctrl+C; key T");
    QTest::mouseMove(grid()->viewport(), cell_centre(5, 5));
    const Overlay *shown = FormMain->tools()->active()->overlay();
    QVERIFY2(shown, "no stamp under the pointer");
    QCOMPARE(shown->bound(), QRect(5, 5, 3, 2));
    QCOMPARE(Overlay::code_of(shown->at(5, 5)), 'w');
    QCOMPARE(Overlay::code_of(shown->at(6, 5)), '.');
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    // Turned, the preview turns with it, and at the edge it is cut.
    run("key Z");
    // A clockwise turn makes 3 by 2 into 2 by 3 and takes the top left corner to the top right, so
    // the w is now at 6, 5, while the pointer's cell, 5, 5, is still the top left of the stamp.
    QCOMPARE(FormMain->tools()->active()->overlay()->bound(), QRect(5, 5, 2, 3));
    QCOMPARE(Overlay::code_of(FormMain->tools()->active()->overlay()->at(6, 5)), 'w');
    QTest::mouseMove(grid()->viewport(), cell_centre(9, 9));
    QCOMPARE(FormMain->tools()->active()->overlay()->bound(), QRect(9, 9, 1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    QCOMPARE(grid_text(), QByteArray("w.........|") + QByteArray("..........|").repeated(9)); // nothing stamped yet
}

void TestTools::resize_and_crop_from_the_grids_menu() {
    run("click 0 0");
    // Linked, so the square stays square; the anchor bottom right; walls in the new cells.
    WhenModal<ResizeDialog> dialog([](ResizeDialog *d) {
        QVERIFY(d->linked->isChecked());
        QCOMPARE(d->columns_box->value(), 10);
        // Focus and a full selection come first, so that typing replaces the 10 instead of adding
        // to it. The rows follow to 12 through the link before anything is accepted.
        d->columns_box->setFocus();
        d->columns_box->selectAll();
        QTest::keyClicks(d->columns_box, "12");
        QCOMPARE(d->rows_box->value(), 12);
        QTest::mouseClick(d->anchors->button(8), Qt::LeftButton);
        QTest::keyClick(d->wall, Qt::Key_Space);
        QVERIFY(d->wall->isChecked());
        QTest::keyClick(d->columns_box, Qt::Key_Return);
    });
    QVERIFY(FormMain->command("level.resize")->isEnabled());
    FormMain->command("level.resize")->trigger();
    QVERIFY2(dialog.ran(), "Resize level… showed no dialog");
    QCOMPARE(grid()->col_count(), 12);
    QCOMPARE(grid()->row_count(), 12);
    // With the bottom right corner held, the two new columns and rows come at the left and the
    // top. The old 0, 0 moves to 2, 2 and its right neighbour to 3, 2; the cells before them are
    // the walls asked for.
    QCOMPARE(grid()->cell(0, 0), 'w'); // new, walls
    QCOMPARE(grid()->cell(2, 2), 'w'); // the old top left, painted
    QCOMPARE(grid()->cell(3, 2), '.');
    QCOMPARE(steps(), QString("Paint, Resize level"));
    QCOMPARE(FormMain->StatusLine1->size_text(), QString("12 × 12"));
    // Crop keeps the range alone; it asks for a range.
    QVERIFY(!FormMain->command("level.crop")->isEnabled());
    run("key S; drag 2 2 4 3");
    QVERIFY(FormMain->command("level.crop")->isEnabled());
    FormMain->command("level.crop")->trigger();
    QCOMPARE(grid()->col_count(), 3);
    QCOMPARE(grid()->row_count(), 2);
    QCOMPARE(grid_text(), QByteArray("w..|...|"));
    FormMain->command("edit.undo")->trigger();
    QCOMPARE(grid()->col_count(), 12);
    // Cancel changes nothing.
    WhenModal<ResizeDialog> cancelled([](ResizeDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    FormMain->command("level.resize")->trigger();
    QVERIFY(cancelled.ran());
    QCOMPARE(steps(), QString("Paint, Resize level"));
}

void TestTools::a_drag_past_the_edge_scrolls_and_the_gesture_follows_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("select") << "S";
    QTest::newRow("rectangle") << "R";
    QTest::newRow("pencil") << "N";
}

void TestTools::a_drag_past_the_edge_scrolls_and_the_gesture_follows() {
    QFETCH(QString, tool);
    FormMain->new_level(100);
    run("key " + tool + "; press 1 1");
    const int shown = grid()->shown_columns();
    QWidget *viewport = grid()->viewport();
    // Held past the bottom right corner, the pointer still: the view keeps scrolling.
    const QPoint beyond(viewport->width() + 60, viewport->height() + 60);
    // One event and then no more: the scrolling has to go on by itself while the pointer is held
    // outside. It must get as far as the number of columns shown at first, so that column 1, where
    // the press was, is out of sight by then.
    QMouseEvent move(QEvent::MouseMove, beyond, viewport->mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTRY_VERIFY2_WITH_TIMEOUT(grid()->horizontalScrollBar()->value() >= shown, "the view did not scroll toward the pointer",
                              patience_ms);
    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    // Back inside, it stops; the gesture ends where the pointer is.
    const QPoint inside(viewport->width() / 2, viewport->height() / 2);
    QMouseEvent back(QEvent::MouseMove, inside, viewport->mapToGlobal(inside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &back);
    // Read right after the pointer came back and compared after the release: a scroll still
    // running could move it between. The cell under the pointer is asked for before the release as
    // well, so the expected end does not depend on what the release does.
    const int stopped = grid()->horizontalScrollBar()->value();
    const QPoint end = grid()->cell_at_point(inside);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside);
    QCOMPARE(grid()->horizontalScrollBar()->value(), stopped);
    QVERIFY(end.x() >= shown);
    // The range starts at 1, 1 although that cell has scrolled away, so the anchor is kept as a
    // cell and not as a place on screen. For the two painting tools the end cell is enough: the
    // outline's corner and the stroke both cover it.
    if (tool == "S") QCOMPARE(grid()->selection(), QRect(QPoint(1, 1), end));
    else QCOMPARE(grid()->cell(end.x(), end.y()), 'w');
}

void TestTools::show_reach_tints_outlines_follows_and_is_told() {
    // A hero left of a wall, a coin right of it: the right side is the coin's pocket.
    LevelDocument *level = FormMain->document();
    // The wall fills column 3 from top to bottom, so nothing gets round it. Columns 0 to 2 are the
    // hero's side; columns 4 to 9, with the coin, are cut off.
    level->set_cell(0, 0, 'p');
    for (int r = 0; r < 10; ++r) level->set_cell(3, r, 'w');
    level->set_cell(5, 5, 'c');
    const QImage before = grid_painted_afresh();
    run("key ctrl+R");
    QVERIFY(FormMain->command("view.reach")->isChecked());
    QVERIFY(grid()->reached(1, 1));
    QVERIFY(!grid()->reached(5, 5) && !grid()->reached(3, 3));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    const QImage shown = grid_on_screen();
    QVERIFY2(shown.copy(grid()->cell_rect(1, 1)) != before.copy(grid()->cell_rect(1, 1)), "a reached cell is not tinted");
    QCOMPARE(shown.copy(grid()->cell_rect(3, 3)), before.copy(grid()->cell_rect(3, 3))); // a wall is no one's
    // The pocket's edge runs down its left side, not between its own cells.
    const QRect pocket = grid()->cell_rect(4, 5);
    // The edge colour is looked for at the left of cell 4, 5, beside the wall, and must be absent
    // at the left of 6, 5, where two cells of the same pocket meet.
    QCOMPARE(QColor(shown.pixel(pocket.left(), pocket.center().y())), QColor(0xa03000));
    QVERIFY(QColor(shown.pixel(grid()->cell_rect(6, 5).left(), pocket.center().y())) != QColor(0xa03000));
    // A screen reader hears it as the cell's state.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    // Children are counted row by row in a level ten wide, so a cell is its row times 10 plus its
    // column: 11 for 1, 1 and 55 for 5, 5.
    QVERIFY(table->child(1 * 10 + 1)->text(QAccessible::Name).contains("reachable"));
    QVERIFY(!table->child(5 * 10 + 5)->text(QAccessible::Name).contains("reachable"));
    // A door in the wall: the reach follows the edit, the pocket goes, no stale pixel stays.
    run("key 5; click 3 5");
    // One open cell at 3, 5 joins the two halves, and the reach is up to date with no further
    // command given. The undo below must turn it back the same way, as it changes the level too.
    QVERIFY(grid()->reached(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    QVERIFY(QColor(grid_on_screen().pixel(pocket.left(), pocket.center().y())) != QColor(0xa03000));
    // Undone, the pocket comes back; the exported picture shows the reach too.
    FormMain->command("edit.undo")->trigger();
    QVERIFY(!grid()->reached(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(grid_on_screen() == grid_painted_afresh(), patience_ms);
    for (const int size : {4, 20}) { // flat squares and letters alike
        const QImage with = level_picture(level->level(), size, false, grid()->palette(), true);
        QVERIFY(with != level_picture(level->level(), size, false, grid()->palette(), false));
        // The pocket's left edge, on the cell right of the wall.
        const int pitch = LevelRenderer::pitch_of(size), line = pitch - size;
        // A line's width comes before the first cell, then each cell takes one pitch. Column 4
        // therefore starts at line + 4 * pitch, and half a cell further down in row 5 the point is
        // clear of the cell's corners.
        QCOMPARE(QColor(with.pixel(line + 4 * pitch, line + 5 * pitch + size / 2)), QColor(0xa03000));
    }
    // Remembered.
    level->undo_stack()->setClean();
    FormMain->close();
    QTRY_VERIFY_WITH_TIMEOUT(!FormMain->isVisible(), patience_ms);
    editor.reset();
    editor = std::make_unique<Editor>(false);
    QVERIFY(editor->shown);
    QVERIFY(FormMain->command("view.reach")->isChecked());
    QVERIFY(grid()->reach_shown());
}

void TestTools::conflict_commands_by_key_and_by_menu_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("by_menu");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("left");
    // Conflicts at (1, 1), (3, 2) and (4, 0), ours c, b, p and theirs b, p, w, in the file's order.
    for (const bool menu : {false, true}) {
        const QString way = menu ? " by the menu" : " by key";
        QTest::newRow(qPrintable("next" + way)) << "conflicts.next" << "F7" << menu << QPoint(0, 0) << QPoint(1, 1)
                                                << "Conflict 1 of 3." << 3;
        // From the conflict at 4, 0, the last in the file, next goes back to the first. Reading
        // the level row by row would make 4, 0 the first instead, so these rows also fix the
        // file's order as the one that is counted.
        QTest::newRow(qPrintable("next from the last goes round" + way))
            << "conflicts.next" << "F7" << menu << QPoint(4, 0) << QPoint(1, 1) << "Conflict 1 of 3." << 3;
        QTest::newRow(qPrintable("previous goes round" + way)) << "conflicts.previous" << "Shift+F7" << menu << QPoint(0, 0)
                                                               << QPoint(4, 0) << "Conflict 3 of 3." << 3;
        QTest::newRow(qPrintable("take theirs" + way)) << "conflicts.take_theirs" << "Ctrl+Shift+G" << menu << QPoint(3, 2)
                                                       << QPoint(3, 2) << "1 conflict resolved. 2 conflicts left." << 2;
        QTest::newRow(qPrintable("keep ours" + way)) << "conflicts.keep_ours" << "Ctrl+Shift+K" << menu << QPoint(1, 1)
                                                     << QPoint(1, 1) << "1 conflict resolved. 2 conflicts left." << 2;
    }
}

void TestTools::conflict_commands_by_key_and_by_menu() {
    QFETCH(QString, id);
    QFETCH(QString, keys);
    QFETCH(bool, by_menu);
    QFETCH(QPoint, from);
    QFETCH(QPoint, current);
    QFETCH(QString, said);
    QFETCH(int, left);
    // The counts in English as a user reads them, its plural forms and all.
    install_language("en");
    // A failed check returns from the test at once, so the language is taken out by a scope guard.
    // A plain call at the end would be skipped then, and the language would stay in for the tests
    // after this one.
    const auto plain = qScopeGuard([] { remove_language(); });
    QTemporaryDir dir;
    const QString path = dir.filePath("merged.xml");
    Level merged = empty_level(6, 4);
    merged.at(1, 1) = 'c';
    merged.at(3, 2) = 'b';
    merged.at(4, 0) = 'p';
    const std::string conflicts = write_conflicts({{{1, 1}, 'c', 'b', '.'}, {{3, 2}, 'b', 'p', '.'}, {{4, 0}, 'p', 'w', '.'}}, merged);
    QVERIFY(put(path, QByteArray::fromStdString(write_level(merged))));
    // The conflicts lie beside the level, under its name with .conflicts added. Both files have to
    // be there before open_level, which is given the level's path alone.
    QVERIFY(put(path + ".conflicts", QByteArray::fromStdString(conflicts)));
    FormMain->open_level(path);
    QCOMPARE(FormMain->document()->conflicts().size(), std::size_t(3));
    FormMain->selection()->set(from, from);
    QAction *command = FormMain->command(id);
    QVERIFY(command->isVisible());
    QCOMPARE(command->shortcut(), QKeySequence(keys));
    if (by_menu) {
        // The grid's menu, from the menu key, its entry chosen and Enter.
        WhenModal<QMenu> menu([&](QMenu *shown) {
            QVERIFY2(shown->actions().contains(command), "the command is not in the grid's menu");
            shown->setActiveAction(command);
            QTest::keyClick(shown, Qt::Key_Return);
        });
        QTest::keyClick(grid(), Qt::Key_Menu);
        QVERIFY2(menu.ran(), "no menu came up");
    } else {
        QTest::keySequence(grid(), QKeySequence(keys));
    }
    QCOMPARE(grid()->current_cell(), current);
    QCOMPARE(FormMain->StatusLine1->currentMessage(), said);
    QCOMPARE(int(FormMain->document()->conflicts().size()), left);
    if (id == "conflicts.take_theirs") QCOMPARE(grid()->cell(3, 2), 'p');
    if (id == "conflicts.keep_ours") QCOMPARE(grid()->cell(1, 1), 'c');
}

void TestTools::the_history_panel_takes_the_level_to_a_step() {
    run("click 0 0; key 4; click 1 0; key L; press 0 2; release 3 2");
    QCOMPARE(steps(), QString("Paint, Paint, Line"));
    run("key ctrl+shift+Y");
    QVERIFY(FormMain->command("view.history")->isChecked());
    QUndoView *view = FormMain->history_view();
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), patience_ms);
    QCOMPARE(view->model()->rowCount(), 4); // the start, then each step by name
    QCOMPARE(view->model()->index(3, 0).data().toString(), QString("Line"));
    QCOMPARE(view->model()->index(0, 0).data().toString(), QString("The level as it began"));
    // A click on the first paint takes the level back to it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    // Row n of the panel is the level after n steps, as row 0 is the start. A click on row 1 sets
    // the stack's index to 1: the second paint and the line are undone, yet the stack still holds
    // them and they could be redone from here.
    QCOMPARE(FormMain->document()->undo_stack()->index(), 1);
    QCOMPARE(grid_text().left(11), QByteArray("w.........|"));
    QCOMPARE(grid()->cell(0, 2), '.');
    run("key ctrl+shift+Y");
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), patience_ms);
}

void TestTools::every_command_is_found_by_its_words() {
    QStringList first_seen;
    WhenModal<CommandFinder> listed([&](CommandFinder *finder) {
        first_seen = finder->shown();
        QVERIFY2(QTest::qWaitForWindowActive(finder, patience_ms), "the finder never became active");
        QTRY_VERIFY_WITH_TIMEOUT(finder->filter->hasFocus(), patience_ms); // typing goes to the filter
        // Every command of the registry but the finder's own, each where it lives.
        QVERIFY(first_seen.size() >= 60);
        QVERIFY(first_seen.contains("Pencil    N    — tool bar, grid's menu › Tool"));
        QVERIFY(first_seen.contains("Next symmetry    Y    — grid's menu › Tool › Symmetry"));
        // Words in any order, any case; the count told to a screen reader.
        QTest::keyClicks(finder->filter, "LARG brush");
        // The typed words may be parts of words, so LARG finds Larger, and case plays no role. One
        // entry is left, and Enter in the filter runs it without the focus going to the list.
        QCOMPARE(finder->shown(), QStringList{"Larger brush    ]    — grid's menu › Tool › Brush"});
        QCOMPARE(finder->list->accessibleDescription(), QString("1 command(s)"));
        QTest::keyClick(finder->filter, Qt::Key_Return);
    });
    run("key ctrl+shift+A");
    QVERIFY2(listed.ran(), "Ctrl+Shift+A showed no finder");
    QCOMPARE(FormMain->state()->brush().size, 2); // it ran once the finder had gone
    QVERIFY(QTest::qWaitForWindowActive(FormMain, patience_ms));
    // The last used comes first; a command that cannot run now is greyed and does not run.
    WhenModal<CommandFinder> again([&](CommandFinder *finder) {
        QVERIFY(finder->shown().first().startsWith("Larger brush"));
        QTest::keyClicks(finder->filter, "crop");
        QCOMPARE(finder->shown().size(), 1);
        // The search starts at the first row, takes any number of hits (-1) and wants the title at
        // the start of the text, since the row goes on with other words after it. One hit is
        // expected, and it must lack the enabled flag because no range is set.
        const QModelIndexList crop = finder->list->model()->match(finder->list->model()->index(0, 0), Qt::DisplayRole,
                                                                  "Crop to range", -1, Qt::MatchStartsWith);
        QVERIFY(crop.size() == 1 && !(crop[0].flags() & Qt::ItemIsEnabled));
        QVERIFY(!finder->list->currentIndex().isValid()); // so Enter has nothing to run
        // Enter must leave the finder open, as nothing is chosen; Escape then closes it. The level
        // still being ten columns wide afterwards shows that no crop was run.
        QTest::keyClick(finder->filter, Qt::Key_Return);
        QVERIFY(finder->isVisible());
        QTest::keyClick(finder->filter, Qt::Key_Escape);
    });
    run("key ctrl+shift+A");
    QVERIFY(again.ran());
    QCOMPARE(grid()->col_count(), 10);
    // The ampersand marks the access key in a title and must not count, so REG finds &region, and
    // the order of the words is free. The word flood is not in the title, so the second call finds
    // no match.
    QVERIFY(command_matches("Fill &region", "REG fi"));
    QVERIFY(!command_matches("Fill region", "flood"));
}

// The variant with a QApplication, as the tests need real widgets. The class is declared above, so
// it does not matter that two of its slots are defined below this line.
QTEST_MAIN(TestTools)
// Generate, Scatter and Filter, each from the grid's menu, its dialog answered
// as a user does; each one undo step, and a failed filter changes nothing.
void TestTools::making_commands_through_the_window_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("step"); // empty: no step
    QTest::addColumn<QString>("shown"); // what the error box says, when one comes
    QTest::newRow("generate caves") << "level.generate" << "Generate caves" << "";
    QTest::newRow("scatter enemies") << "range.scatter" << "Scatter enemies" << "";
    // Same command and same step as the row before. The test tells the two apart by the word
    // density in the row's name, so renaming the row would change what is filled in.
    QTest::newRow("scatter enemies by density") << "range.scatter" << "Scatter enemies" << "";
    QTest::newRow("filter the range") << "range.filter" << "Filter: tr" << "";
    QTest::newRow("a failing filter") << "range.filter" << "" << "The filter failed with exit status 4.";
}

void TestTools::making_commands_through_the_window() {
    QFETCH(QString, id);
    QFETCH(QString, step);
    QFETCH(QString, shown);
    Level level = empty_level(12, 10);
    level.at(1, 1) = 'p';
    // The wall at column 6 shuts off the right side. The hero's side has six columns of ten, 60
    // cells, less his own: 59. Half of that is 29.5, and 29 enemies are expected.
    for (int r = 0; r < 10; ++r) level.at(6, r) = 'w';
    FormMain->document()->replace(level);
    FormMain->document()->undo_stack()->clear();
    // The range is columns 5 to 7 and rows 2 to 4, so it holds three walls with floor on both
    // sides, and seven walls of the same column lie outside it.
    if (id == "range.filter") FormMain->selection()->set(QPoint(5, 2), QPoint(7, 4));
    QAction *command = FormMain->command(id);
    QString error_shown, error_detail;
    // One watcher serves the three dialogs and asks for the type to know which it has. A message
    // box and a progress dialog are QDialogs too, so the predicate at its end turns them away;
    // they have watchers of their own below.
    WhenModal<QDialog> dialog([&](QDialog *d) {
        if (auto *g = qobject_cast<GenerateDialog *>(d)) {
            g->kind->setCurrentIndex(int(LevelKind::caves));
            g->seed->setValue(5);
            QVERIFY(!g->preview->pixmap().isNull());
        } else if (auto *s = qobject_cast<ScatterDialog *>(d)) {
            s->element->setCurrentIndex(1);
            // Half of the 59 free cells the hero reaches, or four.
            if (QByteArray(QTest::currentDataTag()).contains("density")) s->density->setValue(50);
            else s->how_many->setValue(4);
        } else if (auto *f = qobject_cast<FilterDialog *>(d)) {
            QTest::keyClick(f->command_edit, Qt::Key_A, Qt::ControlModifier);
            // In the failing row shown holds the expected error, so a command is typed that writes
            // to the error stream and ends with status 4. Otherwise tr turns each w it is given
            // into c.
            QTest::keyClicks(f->command_edit, shown.isEmpty() ? "tr w c" : "sh -c 'echo broken >&2; exit 4'");
        }
        QTest::keyClick(d, Qt::Key_Return);
    }, [](QDialog *d) { return !qobject_cast<QMessageBox *>(d) && !qobject_cast<QProgressDialog *>(d); });
    // The filter's wait, left to close itself when the filter ends.
    WhenModal<QProgressDialog> waiting([](QProgressDialog *p) { QTRY_VERIFY_WITH_TIMEOUT(!p->isVisible(), patience_ms); });
    WhenModal<QMessageBox> error([&](QMessageBox *box) {
        error_shown = box->text();
        error_detail = box->detailedText();
    });
    WhenModal<QMenu> menu([&](QMenu *m) {
        QVERIFY2(m->actions().contains(command), "the command is not in the grid's menu");
        m->setActiveAction(command);
        QTest::keyClick(m, Qt::Key_Return);
    });
    QTest::keyClick(grid(), Qt::Key_Menu);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ran(), patience_ms);
    // Success is seen by a step on the stack, failure by the error box having run. The two need
    // different waits because a failed filter leaves the stack at 0, where a wait for a step would
    // time out.
    QTRY_VERIFY_WITH_TIMEOUT(shown.isEmpty() ? FormMain->document()->undo_stack()->count() == 1 : error.ran(), patience_ms);
    QUndoStack *undo = FormMain->document()->undo_stack();
    const Level after = FormMain->document()->level();
    if (step.isEmpty()) {
        QCOMPARE(error_shown, shown);
        QVERIFY(error_detail.contains("broken"));
        QCOMPARE(undo->count(), 0);
        QCOMPARE(after.cells, level.cells);
        return;
    }
    QCOMPARE(undo->count(), 1);
    QCOMPARE(undo->text(0), step);
    // The same kind, size and seed passed straight to the generator have to give the same cells,
    // so the dialog handed on what was entered and the generator is repeatable.
    if (id == "level.generate")
        QCOMPARE(after.cells, generate_level({.kind = LevelKind::caves, .columns = 12, .rows = 10, .seed = 5}).cells);
    if (id == "range.scatter") {
        const bool by_density = QByteArray(QTest::currentDataTag()).contains("density");
        QCOMPARE(int(std::count(after.cells.begin(), after.cells.end(), 'b')), by_density ? 29 : 4);
        for (int c = 6; c < 12; ++c)
            for (int r = 0; r < 10; ++r) QVERIFY2(after.at(c, r) != 'b', "an enemy past the wall no hero crosses");
    }
    if (id == "range.filter") {
        // The walls in rows 2 to 4 of column 6 became coins. The floor cells of the range are as
        // before, since tr leaves them alone, and so is the rest of the wall, which lies outside
        // the range.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 12; ++c)
                QCOMPARE(after.at(c, r), c == 6 && r >= 2 && r <= 4 ? 'c' : level.at(c, r));
    }
    undo->undo();
    QCOMPARE(FormMain->document()->level().cells, level.cells);
}

#include "test_tools.moc"
