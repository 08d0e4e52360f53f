// Keyboard equals mouse: Tab through the tool bar and back, the grid's menu
// from the keyboard at the current cell, a right click's cell, moving without
// painting, the flood key, and a held arrow key as one stroke.
#include "editor_fixture.h"
#include "tools/tool_set.h"
#include "windows/tool_bar.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

namespace {

QWidget *focused() { return QApplication::focusWidget(); }

// Presses key on the window and returns where the menu it opened stood, or
// (-1, -1) when none came; the menu is closed either way.
QPoint menu_from(const std::function<void()> &press) {
    QPoint at(-1, -1);
    WhenModal<QMenu> menu([&](QMenu *shown) { at = shown->pos(); });
    press();
    return at;
}

// A right click as the window system delivers it: the press, then the
// context menu event (the offscreen platform makes none of its own).
void right_click(int col, int row) {
    click_cell(col, row, {}, Qt::RightButton);
    const QPoint at = cell_centre(col, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid()->viewport(), &event);
}

// Where the grid's menu opens for the current cell: under its middle.
QPoint under_current() {
    const QRect box = grid()->cell_rect(grid()->current_cell().x(), grid()->current_cell().y());
    return grid()->viewport()->mapToGlobal(QPoint(box.left() + box.width() / 2, box.bottom() + 1));
}

} // namespace

class TestKeyboard : public EditorTest {
    Q_OBJECT

private slots:
    void tab_goes_round_the_tool_bar_and_the_grid();
    void menu_keys_open_at_the_current_cell_data();
    void menu_keys_open_at_the_current_cell();
    void right_click_acts_on_the_cell_clicked();
    void alt_moves_without_painting();
    void ctrl_enter_fills_the_region();
    void a_held_arrow_key_is_one_stroke();
};

void TestKeyboard::tab_goes_round_the_tool_bar_and_the_grid() {
    QCOMPARE(focused(), grid());
    // Undo and Redo are off on a new level: Tab passes them by.
    QList<QWidget *> order{FormMain->ToolButton_new,     FormMain->ToolButton_open,  FormMain->ToolButton_save,
                                 FormMain->ToolButton_WALL,    FormMain->ToolButton_Nibblor,
                                 FormMain->ToolButton_bad_man, FormMain->ToolButton_coin,  FormMain->ToolButton_clear};
    for (QToolButton *button : FormMain->tool_buttons()->buttons()) // the tools that fit, in their order
        if (button->isVisible()) order += button;
    if (FormMain->tool_buttons()->more()->isVisible()) order += FormMain->tool_buttons()->more();
    const int tool_stops = int(order.size()) - 8;
    order += grid();
    for (QWidget *next : order) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    for (int i = 0; i < tool_stops; ++i) QTest::keyClick(focused(), Qt::Key_Backtab);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), FormMain->ToolButton_clear);
    // Space presses the button that has the focus.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), FormMain->ToolButton_coin);
    QTest::keyClick(focused(), Qt::Key_Space);
    QCOMPARE(current_element, 'c');
    QVERIFY(FormMain->ToolButton_coin->isChecked());
    // Back on the grid, the arrows are the grid's: they move and paint.
    for (int i = 0; i < 2 + tool_stops; ++i) QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), grid());
    QTest::keyClick(grid(), Qt::Key_Right);
    QCOMPARE(grid()->current_cell(), QPoint(1, 0));
    QCOMPARE(grid()->cell(1, 0), 'c');
    QCOMPARE(focused(), grid());
}

void TestKeyboard::menu_keys_open_at_the_current_cell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("the menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestKeyboard::menu_keys_open_at_the_current_cell() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // High on the screen, so the whole menu fits below the cell (else Qt lifts it).
    FormMain->move(FormMain->screen()->availableGeometry().topLeft());
    QTRY_COMPARE_WITH_TIMEOUT(FormMain->pos(), FormMain->screen()->availableGeometry().topLeft(), patience_ms);
    for (int i = 0; i < 4; ++i) QTest::keyClick(grid(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(grid()->current_cell(), QPoint(4, 1));
    const QPoint expected = under_current();
    const QPoint at = menu_from([&] { QTest::keyClick(grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); });
    QVERIFY2(at != QPoint(-1, -1), "no menu came up");
    QCOMPARE(at, expected);
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10)); // nothing painted
}

void TestKeyboard::right_click_acts_on_the_cell_clicked() {
    click_cell(2, 2);
    click_cell(4, 4, Qt::ShiftModifier); // the range (2, 2) to (4, 4)
    const QByteArray painted = grid_text();
    // Inside the range: the range stays, for the menu to act on.
    QVERIFY(menu_from([] { right_click(3, 3); }) != QPoint(-1, -1));
    QCOMPARE(grid()->selection(), QRect(QPoint(2, 2), QPoint(4, 4)));
    // Outside: the cell clicked becomes current, unpainted.
    QVERIFY(menu_from([] { right_click(7, 6); }) != QPoint(-1, -1));
    QCOMPARE(grid()->current_cell(), QPoint(7, 6));
    QCOMPARE(grid()->selection(), QRect(7, 6, 1, 1));
    QCOMPARE(grid_text(), painted);
    // The menu's Fill then acts on that cell.
    FormMain->command("range.fill")->trigger();
    QCOMPARE(grid()->cell(7, 6), 'w');
}

void TestKeyboard::alt_moves_without_painting() {
    QSignalSpy selected(grid(), &LevelGrid::selectCell);
    const QList<std::pair<Qt::Key, QPoint>> moves{{Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {1, 1}},
                                                  {Qt::Key_End, {9, 1}},   {Qt::Key_PageDown, {9, 9}},
                                                  {Qt::Key_Home, {0, 9}},  {Qt::Key_Up, {0, 8}}};
    for (const auto &[key, cell] : moves) {
        QTest::keyClick(grid(), key, Qt::AltModifier);
        QCOMPARE(grid()->current_cell(), cell);
    }
    QCOMPARE(selected.size(), 0); // no select-cell event: nothing to paint
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    QCOMPARE(FormMain->document()->undo_stack()->count(), 0);
    QCOMPARE(FormMain->StatusLine1->position_text(), QString("0, 8"));
}

void TestKeyboard::ctrl_enter_fills_the_region() {
    // A wall across the level, then Ctrl+Enter below it: only that region.
    for (int c = 0; c < 10; ++c) click_cell(c, 4);
    FormMain->ToolButton_coin->click();
    QTest::keyClick(grid(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(grid()->current_cell(), QPoint(9, 6));
    const int steps = FormMain->document()->undo_stack()->count();
    QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + 1);
    QCOMPARE(FormMain->document()->undo_stack()->undoText(), QString("Flood fill"));
    QByteArray expected = QByteArray("..........|").repeated(4) + "wwwwwwwwww|" + QByteArray("cccccccccc|").repeated(5);
    QCOMPARE(grid_text(), expected);
    QTest::keyClick(grid(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier); // the keypad's Enter too
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + 1); // already coins: no step
}

void TestKeyboard::a_held_arrow_key_is_one_stroke() {
    click_cell(0, 0);
    const int steps = FormMain->document()->undo_stack()->count();
    // The first press, then the key's auto-repeat, as a held key sends them.
    for (bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(grid(), &press);
    }
    QCOMPARE(grid()->current_cell(), QPoint(4, 0));
    QCOMPARE(grid_text().left(11), QByteArray("wwwww.....|"));
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + 1);
    // Pressed again, it is a new stroke.
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + 2);
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(grid_text().left(11), QByteArray("w.........|"));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(grid_text().left(11), QByteArray("wwwww.....|"));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
