// When the grid paints: every gesture on the real window, and the exact cells it paints.
#include "editor_fixture.h"
#include "document/change_marks.h"
#include "level/level_file.h"
#include "view/fonts.h"
#include "view/scroll_bar_style.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

namespace {

// Takes the digit of the element, 1 to 5, as the gesture scripts write it: 3 gives buttons[2], the
// bad man. Nothing checks the range, so a script must keep to these five.
QToolButton *element_button(int key) {
    QToolButton *const buttons[] = {FormMain->ToolButton_WALL, FormMain->ToolButton_Nibblor,
                                    FormMain->ToolButton_bad_man, FormMain->ToolButton_coin,
                                    FormMain->ToolButton_clear};
    return buttons[key - 1];
}

// Turns a key's name in a script into Qt's code. Modifiers are split off by run() before it asks
// here, so the table holds bare keys.
Qt::Key key_named(const QString &name) {
    static const QHash<QString, Qt::Key> keys = {
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},       {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},         {"End", Qt::Key_End},
        {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}, {"Tab", Qt::Key_Tab},
        {"z", Qt::Key_Z},
    };
    // value() would hand back a default key for an unknown name, and a misspelt script would go on
    // with the wrong key; ending the run makes the typing error plain.
    if (!keys.contains(name)) qFatal("the gesture script names an unknown key: %s", qPrintable(name));
    return keys.value(name);
}

// Turns the wheel over cell (0, 0); Qt counts 120 for one notch, positive away from the user, so
// wheel(-1) goes down. The event is sent straight to the viewport, so the pointer's place does not
// decide who receives it.
void wheel(int notches) {
    QWidget *viewport = grid()->viewport();
    const QPointF at = cell_centre(0, 0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// A double-click as the window system delivers it: two presses at one moment,
// the second `dx_second` pixels on from the first, left for Qt to recognise.
void double_click(int col, int row, int dx_first, int dx_second) {
    // The events enter at the window, not at the grid, so both positions below are in the window's
    // coordinates.
    QWindow *window = FormMain->windowHandle();
    // dx_first counts from the cell's left edge; the height is the middle of the row, so a
    // sideways shift changes the column alone.
    const QPoint first = grid()->viewport()->mapTo(FormMain, grid()->cell_rect(col, row).topLeft()) +
                         QPoint(dx_first, grid()->cell_size() / 2);
    const QPoint second = first + QPoint(dx_second, 0);
    // Moving the clock on by a second first keeps an earlier click from pairing with this one.
    // Both presses then carry the same time, which leaves their distance to decide whether Qt sees
    // a double-click.
    const int at = QTest::lastMouseTimestamp += 1000;
    for (const QPoint &pos : {first, second}) {
        qt_handleMouseEvent(window, pos, window->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, at);
        qt_handleMouseEvent(window, pos, window->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, at);
    }
    QTest::lastMouseTimestamp += 1000; // the next click starts afresh
    QApplication::processEvents();
}

// Runs one gesture script: steps separated by ';', such as "click 2 2", "key shift+Right x3".
void run(const QString &script) {
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        // simplified() trims the step and joins runs of blanks, so the space after a ';' does no
        // harm. The first word names the step, the rest are its arguments.
        const QStringList w = step.simplified().split(' ');
        const auto n = [&](int i) { return w.at(i).toInt(); };
        // Clicks and drags take the column, then the row, both counted from 0 at the top left.
        // Coordinates go through cell_centre, so they mean cells of the level, not pixels.
        if (w[0] == "click") click_cell(n(1), n(2));
        else if (w[0] == "shift-click") click_cell(n(1), n(2), Qt::ShiftModifier);
        else if (w[0] == "ctrl-click") click_cell(n(1), n(2), Qt::ControlModifier);
        else if (w[0] == "right-click") click_cell(n(1), n(2), {}, Qt::RightButton);
        else if (w[0] == "element") QTest::mouseClick(element_button(n(1)), Qt::LeftButton);
        else if (w[0] == "type") QTest::keyClicks(grid(), w[1]);
        else if (w[0] == "wheel") wheel(n(1));
        else if (w[0] == "dclick") double_click(n(1), n(2), grid()->cell_size() / 2, 0);
        // The second press lands 3 pixels on, across the line into the next column.
        else if (w[0] == "dclick-across") double_click(n(1), n(2), grid()->cell_size() - 1, 3);
        else if (w[0] == "drag") {
            QWidget *viewport = grid()->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, cell_centre(n(1), n(2)));
            // Each pass brings column and row one cell nearer to the end, diagonally as long as
            // both differ: "drag 1 1 4 3" passes (2, 2), (3, 3) and (4, 3). With start and end
            // alike there is no move, just a press and a release.
            for (int c = n(1), r = n(2); c != n(3) || r != n(4);) {
                c += c < n(3) ? 1 : c > n(3) ? -1 : 0;
                r += r < n(4) ? 1 : r > n(4) ? -1 : 0;
                QTest::mouseMove(viewport, cell_centre(c, r));
            }
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell_centre(n(3), n(4)));
        } else if (w[0] == "key") {
            QStringList parts = w[1].split('+');
            Qt::KeyboardModifiers mods;
            // Every part but the last is a modifier: "ctrl+shift+z" leaves "z" in parts[0].
            while (parts.size() > 1) {
                const QString mod = parts.takeFirst();
                if (mod == "shift") mods |= Qt::ShiftModifier;
                else if (mod == "ctrl") mods |= Qt::ControlModifier;
                else QFAIL(qPrintable("unknown modifier " + mod + " in " + step));
            }
            // The third word is a count such as "x3", whose first letter is dropped; without one
            // the key is struck once.
            const int times = w.size() > 2 ? w[2].mid(1).toInt() : 1;
            for (int i = 0; i < times; ++i) QTest::keyClick(grid(), key_named(parts[0]), mods);
        } else {
            // QFAIL records the failure and returns from run() alone; the calling test goes on to
            // its next line.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// Every cell that is not empty floor, as "col,row=code" in row order.
QString painted() {
    QStringList cells;
    // Rows are the outer loop, so expected strings must list cells row by row: "6,2=c 7,2=c
    // 6,3=c", whatever order they were painted in. An erased cell holds '.' and drops out.
    for (int r = 0; r < grid()->row_count(); ++r)
        for (int c = 0; c < grid()->col_count(); ++c)
            if (grid()->cell(c, r) != '.') cells << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(grid()->cell(c, r));
    return cells.join(' ');
}

// Collects every region the viewport is asked to paint.
class PaintRegions : public QObject {
public:
    // The viewport does not own this filter. Qt forgets a filter when the object is destroyed, so
    // it may live on the stack of a test.
    explicit PaintRegions(QWidget *viewport) { viewport->installEventFilter(this); }
    // Grows with every paint event; a test sets it to an empty region to count from that moment
    // on.
    QRegion painted;

protected:
    // Returning false lets the paint go on to the viewport, so watching does not alter what is
    // drawn.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// Lets every asked-for repaint happen now.
void flush_paints() {
    // Handling one event can post another, such as a layout that asks for a repaint. Three rounds
    // let such followers be delivered too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The pixels of cells (col, row, width, height in cells), each cell with
// (with_lines) or without the grid line right and below it.
QRegion cells_region(const QList<QRect> &cells, bool with_lines) {
    QRegion region;
    // A QRect's right and bottom are its last column and row, hence the <=: QRect(5, 4, 1, 3) is
    // column 5, rows 4 to 6.
    for (const QRect &block : cells)
        for (int c = block.left(); c <= block.right(); ++c)
            for (int r = block.top(); r <= block.bottom(); ++r)
                region += grid()->cell_rect(c, r).adjusted(0, 0, with_lines ? 1 : 0, with_lines ? 1 : 0);
    return region;
}

// What the screen shows of the viewport, as the window system has it.
// The viewport's pixels on screen; at a fractional scale its device origin is
// rounded by Qt one way or the other, so the place that matches like is taken.
QImage viewport_on_screen(const QImage &like = {}) {
    QWidget *viewport = grid()->viewport();
    const QPoint at = viewport->mapTo(FormMain, QPoint(0, 0));
    const qreal ratio = viewport->devicePixelRatioF();
    // Grabbing the window through the screen reads the pixels already shown. Grabbing the widget
    // would paint it anew and hide stale ones.
    const QImage window = FormMain->screen()->grabWindow(FormMain->winId()).toImage();
    // Whole device pixels only: at a fractional scale the last row and column
    // are shared with the widget beside.
    const QSize size(int(viewport->width() * ratio), int(viewport->height() * ratio));
    const QPointF origin = QPointF(at) * ratio;
    QImage first;
    // The unshifted place comes first, then places up to one device pixel off. At a ratio of 1.25,
    // an offset of 5 becomes 6.25, which may have been rounded either way.
    for (const QPoint shift : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1), QPoint(-1, -1), QPoint(1, 0), QPoint(0, 1),
                               QPoint(1, 1)}) {
        QImage shown = window.copy(QRect(origin.toPoint() + shift, size)).convertToFormat(QImage::Format_RGB32);
        // If no place matches, the unshifted cut is returned, so the comparison that follows fails
        // on the nominal position.
        if (first.isNull()) first = shown;
        // At a whole ratio nothing is rounded, and without an image to match there is nothing to
        // search for: the first cut is the answer. The search thus runs at fractional ratios
        // alone.
        if (ratio == std::floor(ratio) || like.isNull()) return shown;
        shown.setDevicePixelRatio(1);
        if (shown == like) return shown;
    }
    return first;
}

// Whether the screen shows what a fresh paint of the whole viewport draws.
bool shows_a_fresh_paint() {
    QWidget *viewport = grid()->viewport();
    // grab() makes the viewport draw itself into a new image, which serves as the reference. Both
    // images are brought to one format, since images of different formats do not compare equal.
    QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    fresh.setDevicePixelRatio(1);
    const qreal ratio = viewport->devicePixelRatioF();
    // Cut to the same whole device pixels as the screen's image: a width of 101 at a ratio of 1.25
    // is 126.25, so 126 are kept. Unequal sizes would never match.
    fresh = fresh.copy(0, 0, int(viewport->width() * ratio), int(viewport->height() * ratio));
    QImage shown = viewport_on_screen(fresh);
    shown.setDevicePixelRatio(1);
    return shown == fresh;
}

} // namespace

// Drives the main window with made-up mouse, wheel and key events, then checks the level's cells,
// the current cell and the selection, or the pixels and paint events that followed. Most tests are
// tables: a function ending in _data fills the rows and its namesake runs once for each. Scripts
// go through run(), whose result painted() reads back as text. Pixel tests call flush_paints()
// before they look, since a repaint still waiting in the queue would pass for a stale or an
// unpainted cell.
class TestLevelGrid : public EditorTest {
    Q_OBJECT

private slots:
    void gestures_data();
    void gestures();
    void every_select_cell_event_is_counted();
    void lowered_counts_keep_current_inside_unpainted();
    void paging_scrolls_a_large_level();
    void repaints_only_what_changed_data();
    void repaints_only_what_changed();
    void zoomed_clicks_hit_the_cell_under_the_pointer_data();
    void zoomed_clicks_hit_the_cell_under_the_pointer();
    void ctrl_wheel_keeps_the_cell_under_the_pointer_data();
    void ctrl_wheel_keeps_the_cell_under_the_pointer();
    void zoom_keys_keep_the_current_cell_in_view();
    void fit_shows_the_whole_level_data();
    void fit_shows_the_whole_level();
    void pictures_show_the_glyphs_and_hide_no_byte();
    void the_current_cell_shows_its_problem_frame_too();
    void problem_frames_show_at_every_size_data();
    void problem_frames_show_at_every_size();
    void partial_updates_leave_no_stale_pixels_data();
    void partial_updates_leave_no_stale_pixels();
    void scroll_bars_look_as_the_style_draws_them_data();
    void scroll_bars_look_as_the_style_draws_them();
    void painted_once_as_the_scroll_bars_come_or_go_data();
    void painted_once_as_the_scroll_bars_come_or_go();
    void a_moved_range_shows_as_a_fresh_paint_data();
    void a_moved_range_shows_as_a_fresh_paint();
    void fonts_take_the_first_installed_family_data();
    void fonts_take_the_first_installed_family();
};

// The rows expect what gestures() sets up: the coin chosen, an empty 10 by 10 level and (0, 0)
// current. "cells" is compared with painted(), so it has to be in row order, and "range" with the
// selection.
void TestLevelGrid::gestures_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QRect>("range");

    const auto one = [](int c, int r) { return QRect(c, r, 1, 1); };
    QTest::newRow("a click paints the cell") << "click 3 4" << "3,4=c" << QPoint(3, 4) << one(3, 4);
    // The level holds one byte per cell, so the second press replaces the coin: 'b' stands alone
    // at (5, 2), without a 'c' beside it.
    QTest::newRow("pressing the current cell again paints the element chosen now")
        << "click 5 2; element 3; click 5 2" << "5,2=b" << QPoint(5, 2) << one(5, 2);
    // Element 5 writes '.', which painted() leaves out, so (5, 2) is gone from the text while the
    // coin at (0, 0) remains.
    QTest::newRow("coin twice on one cell, then the eraser")
        << "click 0 0; click 5 2; click 5 2; element 5; click 5 2" << "0,0=c" << QPoint(5, 2) << one(5, 2);
    // A QRect made from two points includes both, so this one is 6 by 6 cells.
    QTest::newRow("a drag paints only the pressed cell and highlights the range")
        << "drag 1 1 6 6" << "1,1=c" << QPoint(1, 1) << QRect(QPoint(1, 1), QPoint(6, 6));
    // The pressed cell stays current although it is the range's bottom right corner; the selection
    // itself is always given with its top left first.
    QTest::newRow("a drag back up and left highlights that range")
        << "drag 5 5 2 3" << "5,5=c" << QPoint(5, 5) << QRect(QPoint(2, 3), QPoint(5, 5));
    QTest::newRow("shift-click extends the range and paints nothing")
        << "click 2 2; element 3; shift-click 5 4" << "2,2=c" << QPoint(2, 2) << QRect(QPoint(2, 2), QPoint(5, 4));
    QTest::newRow("ctrl-click paints the cell like a click, with its region")
        << "click 4 1; element 3; ctrl-click 4 1" << "4,1=b" << QPoint(4, 1) << one(4, 1);
    QTest::newRow("the right button neither moves nor paints")
        << "right-click 4 4" << "" << QPoint(0, 0) << one(0, 0);
    QTest::newRow("the second press of a double-click paints nothing")
        << "click 1 1; element 3; dclick 4 4" << "1,1=c 4,4=b" << QPoint(4, 4) << one(4, 4);
    // With 20-pixel cells and a 1-pixel line, the first press is at pixel 19, the last of column
    // 2, and the second at 22, inside column 3. Were the second press taken as a click, 3,2 would
    // show up in the cells.
    QTest::newRow("a double-click across into the next cell paints only the first")
        << "dclick-across 2 2" << "2,2=c" << QPoint(2, 2) << one(2, 2);
    QTest::newRow("three right arrows from (2, 2)")
        << "click 2 2; key Right x3" << "2,2=c 3,2=c 4,2=c 5,2=c" << QPoint(5, 2) << one(5, 2);
    // The way is (7, 1), (7, 2), (7, 3), (6, 3), (6, 2), and a coin lies on every cell of it; the
    // text lists them by row instead.
    QTest::newRow("down and up arrows paint their trail")
        << "click 7 1; key Down x2; key Left; key Up" << "7,1=c 6,2=c 7,2=c 6,3=c 7,3=c" << QPoint(6, 2) << one(6, 2);
    // The current cell is the fixed end at (2, 2). The far end moves to (3, 2) and then (4, 2),
    // and that is where the coins land.
    QTest::newRow("shift with an arrow paints where it lands and extends the range")
        << "click 2 2; key shift+Right x2" << "2,2=c 3,2=c 4,2=c" << QPoint(2, 2) << QRect(QPoint(2, 2), QPoint(4, 2));
    // A jump paints where it lands and not the cells it passes: from column 4 to 0, then to 9, the
    // last of ten.
    QTest::newRow("Home and End go to the row's ends")
        << "click 4 3; key Home; key End" << "0,3=c 4,3=c 9,3=c" << QPoint(9, 3) << one(9, 3);
    QTest::newRow("Ctrl+End and Ctrl+Home go to the corners")
        << "click 4 3; key ctrl+End; key ctrl+Home" << "0,0=c 4,3=c 9,9=c" << QPoint(0, 0) << one(0, 0);
    // The ten rows are fewer than a page, so the moves from row 2 are cut off at row 9 and then at
    // row 0.
    QTest::newRow("Page Down and Page Up stop at the edges")
        << "click 3 2; key PageDown; key PageUp" << "3,0=c 3,2=c 3,9=c" << QPoint(3, 0) << one(3, 0);
    QTest::newRow("shift with Page Down paints where it lands")
        << "click 3 2; key shift+PageDown" << "3,2=c 3,9=c" << QPoint(3, 2) << QRect(QPoint(3, 2), QPoint(3, 9));
    // Another element is chosen after the click so that an unwanted paint shows: (0, 0) would turn
    // from 'c' to 'b'. With the coin still chosen it would go unnoticed. Other rows that expect no
    // paint use the same trick.
    QTest::newRow("a key that cannot move paints nothing")
        << "click 0 0; element 3; key Left; key Up; key Home" << "0,0=c" << QPoint(0, 0) << one(0, 0);
    QTest::newRow("Ctrl with an arrow only scrolls")
        << "click 1 1; element 3; key ctrl+Right; key ctrl+Down; key ctrl+Left; key ctrl+Up" << "1,1=c"
        << QPoint(1, 1) << one(1, 1);
    // The wheel starts from the current cell, not from the one under the pointer, which wheel()
    // holds over (0, 0).
    QTest::newRow("the wheel moves down a row at a time and paints")
        << "click 3 3; wheel -1; wheel -1" << "3,3=c 3,4=c 3,5=c" << QPoint(3, 5) << one(3, 5);
    QTest::newRow("the wheel moves up a row and paints") << "click 3 3; wheel 1" << "3,2=c 3,3=c" << QPoint(3, 2) << one(3, 2);
    QTest::newRow("the wheel at the top edge paints nothing")
        << "click 3 0; element 3; wheel 1" << "3,0=c" << QPoint(3, 0) << one(3, 0);
    QTest::newRow("the wheel at the bottom edge paints nothing")
        << "click 3 9; element 3; wheel -1" << "3,9=c" << QPoint(3, 9) << one(3, 9);
    // 'w' is also the code of an element, yet typing it must not write it into the level.
    QTest::newRow("letters neither move nor paint")
        << "click 2 2; element 3; type aZw" << "2,2=c" << QPoint(2, 2) << one(2, 2);
    // The cell under the choice stays a coin; the new element first shows where the arrow key
    // lands, at (3, 2).
    QTest::newRow("digit keys choose an element and paint nothing")
        << "click 2 2; type 3; key Right" << "2,2=c 3,2=b" << QPoint(3, 2) << one(3, 2);
    QTest::newRow("Tab leaves the current cell where it is")
        << "click 2 2; element 3; key Tab" << "2,2=c" << QPoint(2, 2) << one(2, 2);
}

void TestLevelGrid::gestures() {
    QFETCH(QString, script);
    QFETCH(QString, cells);
    QFETCH(QPoint, current);
    QFETCH(QRect, range);
    // The window starts with another element chosen; clicking the coin first gives every script
    // the same start.
    QTest::mouseClick(FormMain->ToolButton_coin, Qt::LeftButton);
    run(script);
    QCOMPARE(painted(), cells);
    QCOMPARE(grid()->current_cell(), current);
    QCOMPARE(grid()->selection(), range);
}

void TestLevelGrid::every_select_cell_event_is_counted() {
    // The same cell twice is invisible in the cells, so count the events themselves.
    QList<QPoint> events;
    // The handler leaves the bool alone, which accepts the cell. The refusal further down works
    // through this same argument.
    connect(grid(), &LevelGrid::selectCell, this,
            [&](int col, int row, bool &) { events << QPoint(col, row); });
    click_cell(4, 4);
    click_cell(4, 4);
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(2, 2));
    QTest::mouseMove(grid()->viewport(), cell_centre(3, 3));
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(3, 3));
    // The drag to (3, 3) left the pressed cell (2, 2) current, so this step asks for (3, 2) and
    // not (4, 3).
    QTest::keyClick(grid(), Qt::Key_Right);
    click_cell(9, 9);
    // From the corner (9, 9) neither arrow nor the wheel can go any further, so these three steps
    // must add no event.
    QTest::keyClick(grid(), Qt::Key_Right);
    QTest::keyClick(grid(), Qt::Key_Down);
    wheel(-1);
    // Two presses on (4, 4) count twice, and the drag counts once, for its press.
    QCOMPARE(events, (QList<QPoint>{{4, 4}, {4, 4}, {2, 2}, {3, 2}, {9, 9}}));

    // A handler that refuses the cell keeps the current cell where it is.
    connect(grid(), &LevelGrid::selectCell, this, [](int, int, bool &can) { can = false; });
    // Left would go to (8, 9); the handler added last refuses it.
    QTest::keyClick(grid(), Qt::Key_Left);
    QCOMPARE(grid()->current_cell(), QPoint(9, 9));
}

void TestLevelGrid::lowered_counts_keep_current_inside_unpainted() {
    FormMain->document()->replace(empty_level(30, 30));
    click_cell(8, 7);
    QTest::keyClick(grid(), Qt::Key_End);
    QTest::keyClick(grid(), Qt::Key_PageDown);
    const QPoint far = grid()->current_cell();
    QCOMPARE(far.x(), 29);
    // How far Page Down goes depends on the viewport's height, so the test asks just that the row
    // grew.
    QVERIFY(far.y() > 7);
    // With the bad man chosen, a paint made while the current cell is drawn back inside would
    // leave a 'b' at (4, 3), where '.' is expected below.
    FormMain->ToolButton_bad_man->click();
    int events = 0;
    connect(grid(), &LevelGrid::selectCell, this, [&](int, int, bool &) { ++events; });
    FormMain->document()->replace(empty_level(5, 4));
    // Column and row are each brought back to the last one left: from column 29 to 4 and from a
    // row beyond 7 to 3. The range shrinks to that one cell.
    QCOMPARE(grid()->current_cell(), QPoint(4, 3));
    QCOMPARE(grid()->selection(), QRect(4, 3, 1, 1));
    QCOMPARE(events, 0);
    QCOMPARE(grid()->cell(4, 3), '.');
    FormMain->document()->replace(empty_level(5, 1)); // a level never has less than one row
    QCOMPARE(grid()->row_count(), 1);
    QCOMPARE(grid()->current_cell(), QPoint(4, 0));
}

void TestLevelGrid::paging_scrolls_a_large_level() {
    FormMain->document()->replace(empty_level(255, 255));
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid()->current_cell(), QPoint(254, 254));
    // No element was chosen in this test, so the wall is what a new window paints.
    QCOMPARE(grid()->cell(254, 254), 'w');
    // The current cell is in view, so a click at its place hits it again.
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(254, 254)));
    // The bars may appear a little later and take room from the viewport; clicking before that
    // could aim with outdated geometry.
    QTRY_VERIFY_WITH_TIMEOUT(grid()->horizontalScrollBar()->isVisible(), patience_ms);
    FormMain->ToolButton_coin->click();
    click_cell(254, 254);
    QCOMPARE(grid()->cell(254, 254), 'c');
    // A page is the number of whole rows in view, by integer division: 300 pixels at a pitch of 21
    // would give 14.
    const int page = grid()->viewport()->height() / grid()->pitch();
    QTest::keyClick(grid(), Qt::Key_PageUp);
    QCOMPARE(grid()->current_cell(), QPoint(254, 254 - page));
    QCOMPARE(grid()->cell(254, 254 - page), 'c');
}

void TestLevelGrid::repaints_only_what_changed_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<QRect>>("cells");
    const auto one = [](int c, int r) { return QRect(c, r, 1, 1); };
    // Every row starts from a 255 by 255 level with the current cell at (3, 4).
    QTest::newRow("a click repaints the old and the new current cell") << "click 6 2" << QList{one(3, 4), one(6, 2)};
    QTest::newRow("an arrow key") << "key Right" << QList{one(3, 4), one(4, 4)};
    QTest::newRow("Shift with an arrow: the cell that joins the range")
        << "key shift+Down" << QList{one(3, 4), one(3, 5)};
    // The range grows from (3, 4)-(4, 5) to (3, 4)-(5, 6). Column 5 brings rows 4 to 6, and row 6
    // brings columns 3 and 4; the corner (5, 6) is counted with the column.
    QTest::newRow("a drag step: the column and row that join the range")
        << "drag" << QList{one(3, 4), QRect(5, 4, 1, 3), QRect(3, 6, 2, 1)};
    QTest::newRow("a wheel notch") << "wheel -1" << QList{one(3, 4), one(3, 5)};
    QTest::newRow("a paint of one cell") << "set 7 7" << QList{one(7, 7)};
    // The list stays empty because this row is checked by a strip of pixels, not by cells.
    QTest::newRow("a one-row scroll paints the row that comes into view") << "scroll" << QList<QRect>{};
    // The test's first click already put a wall at (3, 4), so the same element writes the same
    // byte and nothing has to be drawn.
    QTest::newRow("a click on the current cell, changing nothing, repaints nothing") << "click 3 4" << QList<QRect>{};
    // The "coin: " prefix chooses the coin before the paints are watched, so the click turns the
    // wall into a coin on a cell that is already current.
    QTest::newRow("a click on the current cell in another element repaints just it") << "coin: click 3 4"
                                                                                     << QList{one(3, 4)};
    QTest::newRow("a paste repaints the cells it changed") << "paste" << QList{QRect(3, 4, 2, 3)};
    QTest::newRow("its undo repaints the same cells") << "paste undone" << QList{QRect(3, 4, 2, 3)};
}

void TestLevelGrid::repaints_only_what_changed() {
    QFETCH(QString, script);
    QFETCH(QList<QRect>, cells);
    FormMain->document()->replace(empty_level(255, 255));
    click_cell(3, 4);
    if (script.startsWith("coin: ")) {
        FormMain->command("element.coin")->trigger();
        script.remove(0, 6);
    }
    // Paints from loading, clicking and choosing an element must be over before the filter is
    // installed, or they would be counted with the step under test.
    flush_paints();
    PaintRegions regions(grid()->viewport());
    // Written through the document, without a gesture, so the current cell stays at (3, 4) and
    // must not be repainted.
    if (script.startsWith("set")) FormMain->document()->set_cell(7, 7, 'c');
    else if (script.startsWith("drag")) {
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(3, 4));
        flush_paints();
        // The press and the first move are drawn and forgotten, here and after the next move, so
        // that the record holds the last step of the drag alone.
        regions.painted = {};
        QTest::mouseMove(grid()->viewport(), cell_centre(4, 5));
        flush_paints();
        regions.painted = {};
        QTest::mouseMove(grid()->viewport(), cell_centre(5, 6));
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(5, 6));
        // From a range to (4, 5) to one to (5, 6): column 5 and row 6 join it.
        QCOMPARE(cells, (QList{QRect(3, 4, 1, 1), QRect(5, 4, 1, 3), QRect(3, 6, 2, 1)}));
    } else if (script == "scroll") {
        grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->value() + 1);
    } else if (script.startsWith("paste")) {
        // Lines of the text are rows of the level: two columns by three rows, put down from the
        // current cell (3, 4).
        QGuiApplication::clipboard()->setText("ww\nww\nww");
        FormMain->command("range.paste")->trigger();
        if (script == "paste undone") {
            // The paste is drawn and forgotten first, so that what is compared belongs to the
            // undo.
            flush_paints();
            regions.painted = {};
            FormMain->command("edit.undo")->trigger();
        }
    } else run(script);
    flush_paints();
    if (script == "scroll") {
        const QRect view = grid()->viewport()->rect();
        // Scrolling by one row moves the pixels already there and leaves one pitch uncovered at
        // the bottom, 21 pixels high at the designed size. The region must be exactly that strip
        // over the full width.
        QCOMPARE(regions.painted, QRegion(view.adjusted(0, view.height() - grid()->pitch(), 0, 0)));
        return;
    }
    QCOMPARE(regions.painted.isEmpty(), cells.isEmpty());
    QVERIFY2(regions.painted != QRegion(grid()->viewport()->rect()), "the whole viewport was repainted");
    // Exactly those cells: each wholly, nothing beyond them but the lines between.
    QCOMPARE(regions.painted.subtracted(cells_region(cells, true)), QRegion());
    QCOMPARE(cells_region(cells, false).subtracted(regions.painted), QRegion());
}

void TestLevelGrid::partial_updates_leave_no_stale_pixels_data() {
    QTest::addColumn<QSize>("window");
    // At this size the whole 255 by 255 level is far larger than the view, so the steps below
    // scroll it; the larger window shows many more cells at once.
    QTest::newRow("the designed window") << QSize(479, 384);
    QTest::newRow("a full HD screen") << QSize(1920, 1080);
}

void TestLevelGrid::partial_updates_leave_no_stale_pixels() {
    QFETCH(QSize, window);
    FormMain->resize(window);
    QTRY_COMPARE_WITH_TIMEOUT(FormMain->size(), window, patience_ms); // a real X server answers later
    // A hero at the far corner: each hero painted is a problem, framed.
    Level level = empty_level(255, 255);
    level.at(254, 254) = 'p';
    FormMain->document()->replace(level);
    flush_paints();
    PaintRegions regions(grid()->viewport());
    // One long session: a step starts from what the earlier ones left behind. The undo and redo
    // steps act on the two heroes painted just before them, and the last Right starts at the last
    // whole column, so moving or removing a step changes what others test.
    const QStringList steps = {"click 2 2", "key Down", "key PageDown", "key shift+Right x3", "drag 1 1 4 3",
                               "element 3", "key End", "wheel -2", "key ctrl+Left", "key ctrl+Up", "key PageUp",
                               "click 0 0", "key shift+PageDown", "key ctrl+End", "key ctrl+Home",
                               // frames coming and going, at the current cell and beside it
                               "element 2", "click 3 3", "click 4 3", "key ctrl+z", "key ctrl+z", "key ctrl+shift+z",
                               "palette", "last column", "key Right"};
    for (const QString &step : steps) {
        if (step == "palette") {
            // The desktop's colours change: everything is drawn in the new ones.
            QPalette colours = grid()->palette();
            colours.setColor(QPalette::Mid, Qt::darkGreen);
            colours.setColor(QPalette::Window, QColor(250, 250, 210));
            grid()->setPalette(colours);
        } else if (step == "last column") {
            // The current cell on the last column wholly in view.
            int last = grid()->horizontalScrollBar()->value();
            while (grid()->cell_rect(last + 1, 2).right() < grid()->viewport()->width()) ++last;
            // The loop above stops at the last column whose right edge is inside the viewport. The
            // "key Right" step that follows therefore has to scroll to bring its cell into view.
            FormMain->selection()->set(QPoint(last, 2), QPoint(last, 2));
        } else {
            run(step);
        }
        flush_paints();
        // Comparing after each step names the one that left the pixels; a later repaint could
        // cover them up again.
        QVERIFY2(shows_a_fresh_paint(), qPrintable("stale pixels after " + step));
        // A step that moves the current cell brings it into view, whole
        // (Ctrl with an arrow only scrolls the view; Shift moves the range's far end).
        const QPoint current = grid()->current_cell();
        // The pattern also lets "key ctrl+shift+z" through unchecked, because it contains "shift";
        // "key ctrl+End" is not matched and is checked.
        if (!QRegularExpression("ctrl\\+(Left|Right|Up|Down)|shift|palette").match(step).hasMatch())
            QVERIFY2(grid()->viewport()->rect().contains(grid()->cell_rect(current.x(), current.y())),
                     qPrintable("the current cell out of view after " + step));
    }
    // Scrolling moved pixels rather than repainting everything each time.
    QVERIFY(!regions.painted.isEmpty());
}

void TestLevelGrid::zoomed_clicks_hit_the_cell_under_the_pointer_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("cell");
    // Pitch: the size, plus a 1-pixel line from 6 pixels on.
    QTest::newRow("4 px, no lines") << 4 << QPoint(10, 5) << QPoint(9, 13) << QPoint(12, 8);
    QTest::newRow("4 px, first pixel of a cell") << 4 << QPoint(0, 0) << QPoint(8, 0) << QPoint(2, 0);
    // The pitch is 7: pixel 5 is the last of column 0, and 12 is 7 + 5, the last of row 1 before
    // its line.
    QTest::newRow("6 px, the last pixel before the line") << 6 << QPoint(0, 0) << QPoint(5, 12) << QPoint(0, 1);
    // At a pitch of 9 column 1 covers pixels 9 to 16 and its line is pixel 17: a click on a line
    // belongs to the cell before it. Pixel 18 begins row 2.
    QTest::newRow("8 px") << 8 << QPoint(100, 200) << QPoint(17, 18) << QPoint(101, 202);
    // 42 is 2 x 21, the first pixel of the third column in view, so 3 + 2 = 5. Pixel 20 is the
    // line under the first row, which still belongs to that row.
    QTest::newRow("20 px, as designed") << 20 << QPoint(3, 1) << QPoint(42, 20) << QPoint(5, 1);
    QTest::newRow("48 px") << 48 << QPoint(3, 2) << QPoint(50, 98) << QPoint(4, 4);
}

void TestLevelGrid::zoomed_clicks_hit_the_cell_under_the_pointer() {
    QFETCH(int, size);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, cell);
    FormMain->document()->replace(empty_level(255, 255));
    grid()->zoom_to(size);
    QCOMPARE(grid()->cell_size(), size);
    grid()->horizontalScrollBar()->setValue(scroll.x());
    grid()->verticalScrollBar()->setValue(scroll.y());
    // A scroll bar cuts a value off at its maximum, so the test accepts the smaller of the two.
    QCOMPARE(QPoint(grid()->horizontalScrollBar()->value(), grid()->verticalScrollBar()->value()),
             QPoint(std::min(scroll.x(), grid()->horizontalScrollBar()->maximum()),
                    std::min(scroll.y(), grid()->verticalScrollBar()->maximum())));
    QTest::mouseClick(FormMain->ToolButton_coin, Qt::LeftButton);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, pointer);
    QCOMPARE(painted(), QStringLiteral("%1,%2=c").arg(cell.x()).arg(cell.y()));
    QCOMPARE(grid()->current_cell(), cell);
    // A drag and Shift keep their rules at this size too: the range, no paint.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointer + QPoint(grid()->pitch(), 0));
    QCOMPARE(grid()->selection(), QRect(cell, QSize(2, 1)));
    QCOMPARE(painted(), QStringLiteral("%1,%2=c").arg(cell.x()).arg(cell.y()));
}

void TestLevelGrid::ctrl_wheel_keeps_the_cell_under_the_pointer_data() {
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("size");
    // Notches walk through the grid's list of sizes from the designed 20: up to 24 and 32, or down
    // to 16, with 6 after four steps and 3 after six.
    QTest::newRow("one notch up: larger") << 1 << 24;
    QTest::newRow("two notches up") << 2 << 32;
    QTest::newRow("one notch down: smaller") << -1 << 16;
    QTest::newRow("four notches down") << -4 << 6;
    QTest::newRow("six notches down: 3 pixels, flat colours") << -6 << 3;
}

void TestLevelGrid::ctrl_wheel_keeps_the_cell_under_the_pointer() {
    QFETCH(int, notches);
    QFETCH(int, size);
    FormMain->document()->replace(empty_level(255, 255));
    grid()->horizontalScrollBar()->setValue(100);
    grid()->verticalScrollBar()->setValue(120);
    const QPoint pointer(130, 95);
    // At 20 pixels the pitch is 21, so the pointer is 6 columns and 4 rows into the view, over
    // cell (106, 124).
    const QPoint under = QPoint(100, 120) + QPoint(130 / 21, 95 / 21);
    const QPoint current = grid()->current_cell();
    QWidget *viewport = grid()->viewport();
    // All notches come in a single event: six down are one turn of -720. The grid must take that
    // as six steps, not as one.
    QWheelEvent event(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    QCOMPARE(grid()->cell_size(), size);
    const int left = grid()->horizontalScrollBar()->value(), top = grid()->verticalScrollBar()->value();
    // The view has to scroll to keep the cell there: at 24 pixels the pitch is 25 and 130 / 25 is
    // 5, so the left column must become 101 for 101 + 5 = 106.
    QCOMPARE(QPoint(left + pointer.x() / grid()->pitch(), top + pointer.y() / grid()->pitch()), under);
    // The zoom moves nothing and paints nothing.
    QCOMPARE(grid()->current_cell(), current);
    QCOMPARE(painted(), QString());
}

void TestLevelGrid::zoom_keys_keep_the_current_cell_in_view() {
    FormMain->document()->replace(empty_level(255, 255));
    click_cell(12, 9);
    const QString before = painted();
    // The middle of the cell is what has to be in view, not the whole cell.
    const auto in_view = [] { return grid()->viewport()->rect().contains(cell_centre(12, 9)); };
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(grid()->cell_size(), 24);
    QVERIFY(in_view());
    // Ctrl with '=' enlarges just as Ctrl with '+' does; four more steps lead from 24 to 48.
    for (int i = 0; i < 4; ++i) QTest::keyClick(FormMain->windowHandle(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(grid()->cell_size(), 48);
    QVERIFY(in_view());
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Plus, Qt::ControlModifier); // the largest stays
    QCOMPARE(grid()->cell_size(), 48);
    for (int i = 0; i < 13; ++i) QTest::keyClick(FormMain->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(grid()->cell_size(), 1); // the smallest step stays
    QVERIFY(in_view());
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(grid()->cell_size(), 20);
    QVERIFY(in_view());
    // Page Down moves by a page of the current size.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
    // One step below 20 is 16, so the page is counted with a pitch of 17 and holds more rows than
    // at the designed size.
    const int page = grid()->viewport()->height() / grid()->pitch();
    QTest::keyClick(grid(), Qt::Key_PageDown);
    QCOMPARE(grid()->current_cell(), QPoint(12, 9 + page));
    // The new cell lies on a lower row than the first, so row order puts it at the end. The
    // element is still the wall, as none was chosen.
    QCOMPARE(painted(), before + QStringLiteral(" 12,%1=w").arg(9 + page));
}

void TestLevelGrid::fit_shows_the_whole_level_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("fits");
    QTest::newRow("10 by 10") << 10 << true;
    QTest::newRow("40 by 40") << 40 << true;
    QTest::newRow("255 by 255 in the designed window: the whole level too") << 255 << true;
}

void TestLevelGrid::fit_shows_the_whole_level() {
    QFETCH(int, side);
    QFETCH(bool, fits);
    FormMain->document()->replace(empty_level(side, side));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_9, Qt::ControlModifier);
    const int size = grid()->cell_size();
    // The room the viewport has when no scroll bar takes any. The present viewport may still be
    // smaller, as the bars can go away later.
    const QSize room = grid()->maximumViewportSize();
    // A cell takes its size plus a 1-pixel line, the line from 6 pixels on. 255 cells need 255
    // pixels at size 1 and 510 at size 2, more than the window's height of 384.
    const auto whole_level_fits = [&](int s) { return side * (s + (s < 6 ? 0 : 1)) <= std::min(room.width(), room.height()); };
    QCOMPARE(FormMain->size(), QSize(479, 384)); // the designed window
    QCOMPARE(whole_level_fits(size), fits);
    // The largest step that fits: the next one up does not.
    const auto next = std::upper_bound(LevelGrid::cell_sizes.begin(), LevelGrid::cell_sizes.end(), size);
    if (fits && next != LevelGrid::cell_sizes.end()) QVERIFY(!whole_level_fits(*next));
    if (fits) {
        // The far corner is looked at once the bars are gone, for until then they may cover part
        // of the view.
        QTRY_VERIFY_WITH_TIMEOUT(!grid()->verticalScrollBar()->isVisible(), patience_ms);
        QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(side - 1, side - 1)));
    }
}

void TestLevelGrid::pictures_show_the_glyphs_and_hide_no_byte() {
    // Level takes its cells column by column, two rows to a column here: 'w' is at (0, 1), '.' at
    // (1, 0) and 'x' at (2, 1).
    FormMain->document()->replace(Level{3, 2, "#w.pbx"}); // the current cell (0, 0), framed, holds none of those compared
    const auto cell_image = [](int col, int row) {
        return grid()->viewport()->grab(grid()->cell_rect(col, row)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Taken while letters are shown, as these are compared with the same cells after the switch to
    // pictures and back.
    const QImage wall_letter = cell_image(0, 1), odd_letter = cell_image(2, 1), floor_letter = cell_image(1, 0);
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(FormMain->command("view.pictures")->isChecked());
    // The wall's cell now shows the tool bar's wall glyph.
    QImage glyph(wall_letter.size(), QImage::Format_RGB32);
    glyph.fill(grid()->palette().color(QPalette::Window));
    {
        QPainter painter(&glyph);
        QIcon(":/glyphs/wall.svg").paint(&painter, glyph.rect());
    }
    // The mean difference per colour channel, from 0 for equal images to 255 for black against
    // white. Both images must have the same size, as the loops follow the first.
    const auto distance = [](const QImage &a, const QImage &b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            }
        return sum / (a.width() * a.height() * 3);
    };
    const QImage wall_picture = cell_image(0, 1);
    QVERIFY2(distance(wall_picture, glyph) < 8, qPrintable(QString::number(distance(wall_picture, glyph))));
    // Being near the glyph is not enough for a proof that the view switched, so the picture must
    // also be well away from the letter.
    QVERIFY(distance(wall_picture, wall_letter) > 20);
    // A byte that is no element code still shows its letter; floor is left plain.
    QCOMPARE(cell_image(2, 1), odd_letter);
    QImage plain(floor_letter.size(), QImage::Format_RGB32);
    plain.fill(grid()->palette().color(QPalette::Window));
    QCOMPARE(cell_image(1, 0), plain);
    // The view changes nothing in the level.
    QCOMPARE(FormMain->document()->level().cells, std::string("#w.pbx"));
    // The tool button in the status line turns pictures off again, and the wall's letter must come
    // back pixel for pixel.
    QTest::mouseClick(FormMain->StatusLine1->findChild<QToolButton *>(), Qt::LeftButton);
    QVERIFY(!grid()->pictures());
    QCOMPARE(cell_image(0, 1), wall_letter);
}

void TestLevelGrid::the_current_cell_shows_its_problem_frame_too() {
    // A second hero painted: the cell just painted is current and has a
    // problem; both frames must show on it.
    FormMain->ToolButton_Nibblor->click();
    click_cell(1, 1);
    click_cell(4, 4);
    QVERIFY(FormMain->document()->has_problem(4, 4));
    QCOMPARE(grid()->current_cell(), QPoint(4, 4));
    const QImage cell =
        grid()->viewport()->grab(grid()->cell_rect(4, 4)).toImage().convertToFormat(QImage::Format_RGB32);
    // Masking drops the alpha byte, so that colours are compared by red, green and blue alone.
    const QRgb highlight = grid()->palette().color(QPalette::Highlight).rgb() & 0xffffff;
    bool yellow = false, framed = false;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb pixel = cell.pixel(x, y) & 0xffffff;
            // One pixel of each colour is enough. Either frame drawn over the whole of the other
            // would leave its flag false.
            yellow |= pixel == LevelGrid::problem_colours[1];
            framed |= pixel == highlight;
        }
    QVERIFY2(yellow, "the current cell's frame hides the problem's");
    QVERIFY2(framed, "the current cell shows no frame of its own");
}

void TestLevelGrid::problem_frames_show_at_every_size_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("pictures");
    for (const int size : {1, 4, 8, 12, 20, 48}) {
        QTest::addRow("%d px, letters", size) << size << false;
        QTest::addRow("%d px, pictures", size) << size << true;
    }
}

void TestLevelGrid::problem_frames_show_at_every_size() {
    // The second hero wears the frame at every size and in both views; the
    // first, the same element, none. Flat squares, letters and pictures alike.
    QFETCH(int, size);
    QFETCH(bool, pictures);
    // With three rows to a column, the string puts the heroes at (0, 0) and (0, 2), the top and
    // bottom of the first column.
    FormMain->document()->replace(Level{3, 3, "p.p......"});
    FormMain->selection()->set(QPoint(2, 2), QPoint(2, 2)); // its own frame away from both
    grid()->zoom_to(size);
    grid()->set_pictures(pictures);
    flush_paints();
    const auto colours = [](int col, int row) {
        const QImage cell =
            grid()->viewport()->grab(grid()->cell_rect(col, row)).toImage().convertToFormat(QImage::Format_RGB32);
        // The set keeps the colours that occur, not where they are, so the test does not depend on
        // the frame's exact dashes.
        QSet<QRgb> seen;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) seen.insert(cell.pixel(x, y) & 0xffffff);
        return seen;
    };
    const QSet<QRgb> first = colours(0, 0), second = colours(0, 2);
    const QRgb yellow = LevelGrid::problem_colours[1], black = LevelGrid::problem_colours[0];
    // A one-pixel cell is all frame: a dash.
    QVERIFY2(second.contains(black) || (size == 1 && second.contains(yellow)), "no frame on the second hero");
    // From 4 pixels on the frame has room for both colours, so both are required.
    if (size >= 4) QVERIFY2(second.contains(black) && second.contains(yellow), "the frame has no dashes");
    QVERIFY2(!first.contains(yellow), "the first hero is framed");
    // The view and size are put back for the rows that follow.
    grid()->set_pictures(false);
    grid()->zoom_to(LevelGrid::designed_cell_size);
}

// The grid's scroll bars are drawn in bands for speed: pixel for pixel as
// the application's style draws them, long or short, either way, at any place.
void TestLevelGrid::scroll_bars_look_as_the_style_draws_them_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");
    QTest::newRow("a long vertical one, at the top") << Qt::Vertical << QSize(16, 1000) << 0;
    QTest::newRow("a long vertical one, its slider across a band's edge") << Qt::Vertical << QSize(16, 1000) << 37;
    QTest::newRow("a vertical one shorter than a band") << Qt::Vertical << QSize(16, 60) << 100;
    QTest::newRow("a long horizontal one") << Qt::Horizontal << QSize(1900, 16) << 150;
    // One pixel row more than three whole bands, so that the last band is a single row high.
    QTest::newRow("an odd-sized one") << Qt::Vertical << QSize(21, 3 * BandedScrollBarStyle::band_rows + 1) << 200;
}

void TestLevelGrid::scroll_bars_look_as_the_style_draws_them() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QScrollBar bar(orientation);
    bar.setRange(0, 200);
    bar.setPageStep(30);
    bar.setValue(value);
    bar.resize(size);
    // Grabbed before the bar gets the banded style, so this image is what the application's own
    // style draws.
    const QImage plain = bar.grab().toImage();
    // setStyle() does not take ownership, so one shared style can serve this bar and the grid's
    // two.
    bar.setStyle(BandedScrollBarStyle::shared());
    const QImage banded = bar.grab().toImage();
    QCOMPARE(banded.size(), plain.size());
    QVERIFY2(banded == plain, "the banded scroll bar differs from the style's own");
    // The looks a bar takes, one after another, as its kept groove is reused
    // or drawn anew: the slider moved, hovered, pressed, the bar disabled, a
    // dark palette, and the first look again.
    QStyleOptionSlider look;
    // initFrom() copies what any widget has, such as palette and state; the fields of a slider are
    // set by hand to the values the bar was given above.
    look.initFrom(&bar);
    look.rect = QRect(QPoint(0, 0), size);
    look.orientation = orientation;
    look.state |= QStyle::State_Enabled;
    if (orientation == Qt::Horizontal) look.state |= QStyle::State_Horizontal;
    look.minimum = 0;
    look.maximum = 200;
    look.pageStep = 30;
    look.singleStep = 1;
    look.subControls = QStyle::SC_All;
    const auto drawn = [&](const QStyle *style, const QStyleOptionSlider &option, qreal ratio) {
        // The image has the size in device pixels while the painter keeps to the bar's own units:
        // 16 by 60 at a ratio of 1.25 is 20 by 75.
        QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A white ground under both styles keeps places a style leaves undrawn from differing by
        // chance.
        image.fill(Qt::white);
        QPainter painter(&image);
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        return image;
    };
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) dark.setColor(role, QColor(40, 40, 44));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) dark.setColor(role, QColor(230, 230, 230));
    const QStyle *own = QApplication::style();
    for (const QString &step : {"value", "moved", "hovered", "pressed", "disabled", "dark", "value"}) {
        QStyleOptionSlider option = look;
        // The remainder keeps the moved slider within 0 to 199: 37 becomes 127, and 150 becomes
        // 240 - 200 = 40.
        option.sliderPosition = option.sliderValue = step == "moved" ? (value + 90) % 200 : value;
        // Just the slider is marked as active, as when the pointer is over it and not over the
        // groove.
        if (step == "hovered" || step == "pressed") {
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
            option.state |= step == "hovered" ? QStyle::State_MouseOver : QStyle::State_Sunken;
        }
        if (step == "disabled") option.state &= ~QStyle::State_Enabled;
        if (step == "dark") option.palette = dark;
        // On a plain screen and on scaled ones, where bands must meet on whole device pixels.
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
            QVERIFY2(drawn(BandedScrollBarStyle::shared(), option, ratio) == drawn(own, option, ratio),
                     qPrintable(QString("the banded scroll bar differs from the style's own, %1 at %2").arg(step).arg(ratio)));
    }
    // And the grid's own are drawn so.
    QCOMPARE(grid()->verticalScrollBar()->style(), BandedScrollBarStyle::shared());
    QCOMPARE(grid()->horizontalScrollBar()->style(), BandedScrollBarStyle::shared());
}

// A change that brings the scroll bars or takes them away paints the grid
// once, at the viewport's new size, not once before the bars come and again after.
void TestLevelGrid::painted_once_as_the_scroll_bars_come_or_go_data() {
    QTest::addColumn<int>("side_before");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("bars_after");
    QTest::newRow("a large level opened over a small one") << 10 << "open 255" << true;
    QTest::newRow("a small level opened over a large one") << 255 << "open 10" << false;
    // The part before the ';' is preparation and is over before paints are counted; the change
    // measured is the return to the designed size.
    QTest::newRow("Ctrl+0 from Fit") << 255 << "fit; ctrl+0" << true;
    QTest::newRow("Fit from 20 px") << 255 << "ctrl+9" << false;
}

void TestLevelGrid::painted_once_as_the_scroll_bars_come_or_go() {
    QFETCH(int, side_before);
    QFETCH(QString, change);
    QFETCH(bool, bars_after);
    // Counts paint events without holding any back. It overrides a virtual function and has no
    // signals, so a struct inside the function will do.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    // At 20 pixels a side of 10 takes 210 pixels and needs no bars, while 255 takes 5355 and needs
    // both; the rows rely on that.
    grid()->zoom_to(LevelGrid::designed_cell_size);
    FormMain->document()->replace(empty_level(side_before, side_before));
    if (change.startsWith("fit")) {
        QTest::keyClick(FormMain->windowHandle(), Qt::Key_9, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!grid()->verticalScrollBar()->isVisible(), patience_ms);
    }
    // Before the change the bars must be in the state the row starts from: shown for the large
    // level unless it was fitted first.
    QTRY_VERIFY_WITH_TIMEOUT(grid()->verticalScrollBar()->isVisible() == (side_before == 255 && !change.startsWith("fit")), patience_ms);
    // Paints still owed for the preparation are delivered before the counter is installed;
    // otherwise they would be added to the change's single one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    grid()->viewport()->installEventFilter(&count);
    // The folder and its file are deleted with this object, so it has to outlive the opening of
    // the level.
    QTemporaryDir folder;
    if (change.startsWith("open")) {
        // Skips "open " with its blank, five characters: "open 255" gives 255.
        const int side = change.mid(5).toInt();
        const QString path = folder.filePath("level.xml");
        write_level_file(path.toStdString(), write_level(empty_level(side, side)));
        FormMain->open_level(path);
    } else {
        FormMain->command(change.endsWith("ctrl+0") ? "view.actual_size" : "view.fit")->trigger();
    }
    // The bars have come or gone already, before any paint: on X the paint
    // asked for can come before a queued layout of the scroll area.
    QCOMPARE(grid()->verticalScrollBar()->isVisible(), bars_after);
    // No events have run since the change, so a paint counted by now would have been made at once,
    // from within it.
    QCOMPARE(count.paints, 0);
    QTRY_VERIFY_WITH_TIMEOUT(count.paints >= 1, patience_ms);
    // Another round of events gives a second paint its chance to arrive before the count must be
    // exactly 1.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    grid()->viewport()->removeEventFilter(&count);
    QCOMPARE(grid()->verticalScrollBar()->isVisible(), bars_after);
    QCOMPARE(grid()->horizontalScrollBar()->isVisible(), bars_after);
    QCOMPARE(count.paints, 1);
    grid()->zoom_to(LevelGrid::designed_cell_size);
}

// A range carried by the Select tool has its picture shifted along rather
// than drawn again: after every step what is on the screen is what a fresh
// paint draws, the current cell's frame and the cells left behind included.
void TestLevelGrid::a_moved_range_shows_as_a_fresh_paint_data() {
    QTest::addColumn<QRect>("range");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<QString>("path"); // pointer steps from the range's top left, in cells; "+": no paint after
    QTest::addColumn<QString>("shown"); // what is drawn over the cells: "", "symmetry" or "changes"
    // Steps are relative to the one before and include the same way twice, diagonals and ways
    // back. They add up to 3 columns and 2 rows from the start.
    const QString wander = "1,0 1,0 0,1 1,1 -1,0 0,-1 -1,-1 2,2";
    QTest::newRow("a small range") << QRect(3, 2, 5, 4) << false << wander << "";
    QTest::newRow("the whole level") << QRect(0, 0, 255, 255) << false << wander << "";
    QTest::newRow("the whole level, fitted") << QRect(0, 0, 255, 255) << true << wander << "";
    // The range ends at column 254, the last one, so the first two steps carry six of its columns
    // out of the level before it is brought back.
    QTest::newRow("a range past the level's edge and back")
        << QRect(240, 1, 15, 3) << false << "3,0 3,0 -3,1 -3,0 1,1" << "";
    // Steps with "+" go uncompared, so the next comparison covers several moves at once: the last
    // one covers three, and the picture must have moved by their sum.
    QTest::newRow("moves faster than the paints") << QRect(3, 2, 5, 4) << false << "1,0 +1,0 1,1 +0,1 +1,0 -1,-1" << "";
    QTest::newRow("under a symmetry's axes") << QRect(3, 2, 5, 4) << false << wander << "symmetry";
    QTest::newRow("with the changes marked") << QRect(3, 2, 5, 4) << false << wander << "changes";
}

void TestLevelGrid::a_moved_range_shows_as_a_fresh_paint() {
    QFETCH(QRect, range);
    QFETCH(bool, fitted);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The pattern gives neighbours different codes, so a picture shifted by a wrong distance
    // shows: (0, 0) is '.', (1, 0) has index 7 % 5 = 2, 'c', and (0, 1) has index 3, 'b'.
    Level level = empty_level(255, 255);
    for (int c = 0; c < 255; ++c)
        for (int r = 0; r < 255; ++r) level.at(c, r) = ".wcb."[(c * 7 + r * 3) % 5];
    level.at(0, 254) = 'p';
    FormMain->document()->replace(level);
    // Runs when the function is left in any way, also when a failed check returns early, so that
    // symmetry, marks, tool and size do not reach the next row.
    const auto restore = qScopeGuard([] {
        FormMain->state()->set_symmetry(Symmetry::off);
        FormMain->command("changes.show")->setChecked(false);
        FormMain->command("tool.paint")->trigger();
        grid()->zoom_to(LevelGrid::designed_cell_size);
    });
    if (shown == "symmetry") FormMain->state()->set_symmetry(Symmetry::four_fold);
    QTemporaryDir folder;
    if (shown == "changes") { // saved, then a cell under the range changed: it is marked
        FormMain->save_level(folder.filePath("level.xml"));
        // The pattern has index (28 + 9) % 5 = 2 here, a 'c', so 'p' is a real change, and (4, 3)
        // lies inside the range of columns 3 to 7 and rows 2 to 5.
        FormMain->document()->paint(QPoint(4, 3), 'p');
        FormMain->command("changes.show")->setChecked(true);
        QCOMPARE(FormMain->changes()->count(), 1);
    }
    grid()->zoom_to(fitted ? grid()->fit_cell_size() : LevelGrid::designed_cell_size);
    // A range at the right edge would be out of view at the designed size, and its moves would put
    // no pixels on the screen to compare.
    if (range.right() > 200) grid()->horizontalScrollBar()->setValue(grid()->horizontalScrollBar()->maximum());
    FormMain->command("tool.select")->trigger();
    FormMain->selection()->set(range.topLeft(), range.bottomRight());
    QWidget *viewport = grid()->viewport();
    flush_paints();
    // One cell in from the corner is inside each range of the table, so the press takes hold of
    // the range instead of starting a new one.
    QPoint at = range.topLeft() + QPoint(1, 1);
    // Sends the event straight to the viewport at the middle of the cell "at", which may lie
    // beyond the level's edge. "held" is what is down after the event: the left button for press
    // and move, none for the release.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        const QPointF pos = cell_centre(at.x(), at.y());
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, held, {});
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    const auto compare = [](const QString &after) {
        flush_paints();
        QVERIFY2(shows_a_fresh_paint(), qPrintable("stale pixels after " + after));
    };
    compare("the press");
    for (QString step : path.split(' ')) {
        const bool unpainted = step.startsWith('+');
        if (unpainted) step.remove(0, 1);
        const QStringList d = step.split(',');
        at += QPoint(d[0].toInt(), d[1].toInt());
        send(QEvent::MouseMove, Qt::LeftButton);
        if (unpainted) continue;
        compare("a move by " + step);
        // A failed check inside compare returns from that lambda alone. Without this the loop
        // would carry on and report the same pixels after every later step.
        if (QTest::currentTestFailed()) break;
    }
    // Cancelled while the button is still down, which puts the range back. The release then comes
    // with nothing carried, and the last comparison shows whether the old place was drawn again.
    FormMain->tools()->active()->cancel();
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    compare("the move put back");
}

// "installed" stands for a family this machine has.
void TestLevelGrid::fonts_take_the_first_installed_family_data() {
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("given");
    // Names before the first installed one are dropped, and those after it are kept as they are.
    QTest::newRow("a missing one first") << QStringList{"No Such Face", "installed", "Monospace"}
                                         << QStringList{"installed", "Monospace"};
    QTest::newRow("the installed one first") << QStringList{"installed", "No Such Face"}
                                             << QStringList{"installed", "No Such Face"};
    // Letter case does not matter for the match, and the name is handed back in the spelling that
    // was asked for.
    QTest::newRow("in other letters") << QStringList{"no such face", "INSTALLED"} << QStringList{"INSTALLED"};
    // With nothing to choose from the list comes back whole, so Qt can look for a substitute
    // itself.
    QTest::newRow("none installed") << QStringList{"No Such Face", "Nor This"}
                                    << QStringList{"No Such Face", "Nor This"};
}

void TestLevelGrid::fonts_take_the_first_installed_family() {
    QFETCH(QStringList, asked);
    QFETCH(QStringList, given);
    const QStringList families = QFontDatabase::families();
    QVERIFY2(!families.isEmpty(), "no font installed");
    // Qt may add the foundry in brackets, as in "Name [Foundry]"; just the part before " [" is the
    // family.
    const QString installed = families.first().section(" [", 0, 0);
    // The placeholders are replaced in both lists by the same name, so the expectation follows
    // whatever font the machine has.
    for (QStringList *list : {&asked, &given})
        for (QString &family : *list) {
            if (family == "installed") family = installed;
            if (family == "INSTALLED") family = installed.toUpper();
        }
    // The 11 is a size in pixels, not in points, as the last check shows.
    const QFont font = first_installed(asked, 11);
    QCOMPARE(font.families(), given);
    QCOMPARE(font.pixelSize(), 11);
}

// Widgets, fonts and the screen need the full application object, unlike a test without a window.
QTEST_MAIN(TestLevelGrid)
#include "test_level_grid.moc"
