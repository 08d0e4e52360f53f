// The editor as a screen reader sees it, walked in process: the grid as a
// table of named cells, the events a move, a paint and a fill send, the
// element buttons, the window and the status line.
#include "view/accessible_grid.h"
#include "document/level_document.h"
#include "editor_fixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

// What the update handler heard: the event's kind, and the cell it names
// ("col,row"), or "table" for the grid itself.
QStringList &heard() {
    // Made on the first call and shared by the handler and the tests. The handler only appends, so
    // a test clears the list just before the step it wants to listen to.
    static QStringList events;
    return events;
}

// Turns one event into a short line a test can search for. A cell in row 2, column 3 that takes
// the focus gives "focus 3,2", column first. An event of another kind gives an empty string, which
// record() drops.
QString describe(QAccessibleEvent *event) {
    const char *kind = event->type() == QAccessible::Focus                     ? "focus"
                       : event->type() == QAccessible::NameChanged             ? "name"
                       : event->type() == QAccessible::ActiveDescendantChanged ? "descendant"
                       : event->type() == QAccessible::TableModelChanged       ? "table changed"
                                                                               : nullptr;
    if (!kind) return {};
    // Other widgets send table changes too. Only the grid's own may pass, or the tests that expect
    // exactly one "table changed" would count too many.
    if (event->type() == QAccessible::TableModelChanged && !(event->object() && event->object()->inherits("LevelGrid")))
        return {}; // the problems list
    QAccessibleInterface *iface = event->accessibleInterface();
    // For an event that names a child, Qt gives the child's interface here, so a cell can be asked
    // for its own column and row.
    if (iface && iface->role() == QAccessible::Cell) {
        QAccessibleTableCellInterface *cell = iface->tableCellInterface();
        return QStringLiteral("%1 %2,%3").arg(kind).arg(cell->columnIndex()).arg(cell->rowIndex());
    }
    // A descendant that did not resolve to a cell is told by its child number instead, such as
    // "descendant 5".
    if (event->type() == QAccessible::ActiveDescendantChanged)
        return QStringLiteral("%1 %2").arg(kind).arg(event->child());
    // Without a cell the bare kind is the whole line. The tests count lines equal to "table
    // changed", so nothing may be added to it.
    return QString::fromLatin1(kind);
}

void record(QAccessibleEvent *event) {
    if (const QString seen = describe(event); !seen.isEmpty()) heard() << seen;
}

// Looked up at each call. Qt keeps the interface and owns it, so callers must not delete it.
QAccessibleInterface *grid_interface() { return QAccessible::queryAccessibleInterface(grid()); }

} // namespace

// The slots run in the order they are declared, between initTestCase() and cleanupTestCase(). All
// of them share heard().
class TestAccessibleGrid : public EditorTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt turns accessibility on once the accessibility bus says so.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "accessibility never came on: no accessibility bus?",
                                  patience_ms);
        // Qt holds one update handler at a time, so installing another replaces this one. The menu
        // test does that, and has to call record() itself and install it again afterwards.
        QAccessible::installUpdateHandler(record);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }
    void the_grid_is_a_table_of_named_cells();
    void a_move_a_paint_and_a_fill_are_told();
    void an_unknown_byte_is_named_as_such();
    void buttons_window_and_status_line();
    void the_grids_menu_is_told_every_time_it_opens();
    void a_level_wider_than_tall_keeps_rows_and_columns_apart();
};

void TestAccessibleGrid::the_grid_is_a_table_of_named_cells() {
    QAccessibleInterface *table = grid_interface();
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 10);
    QCOMPARE(cells->columnCount(), 10);
    QCOMPARE(table->childCount(), 100);
    // The interfaces were taken from the 10 by 10 level and are used on after this. The same table
    // has to report the new size, with 255 * 255 = 65025 children.
    FormMain->new_level(255);
    QCOMPARE(cells->rowCount(), 255);
    QCOMPARE(table->childCount(), 255 * 255);
    // cellAt() takes the row first: this is row 3, column 7.
    QAccessibleInterface *cell = cells->cellAt(3, 7);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QString("empty floor"));
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 3);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), 7);
    QCOMPARE(cells->cellAt(3, 7), cell); // made once and kept
    // Children are numbered row by row, so this cell is 3 * 255 + 7 = 772, and child() has to lead
    // back to the same interface.
    QCOMPARE(table->indexOfChild(cell), 3 * 255 + 7);
    QCOMPARE(table->child(3 * 255 + 7), cell);
    QCOMPARE(cell->parent(), table);
    // The last row is 254. One past it must give null, not a cell.
    QVERIFY(!cells->cellAt(255, 0));
    // The current cell is focused and selected.
    QAccessibleInterface *current = cells->cellAt(0, 0);
    QVERIFY(current->state().focused);
    QVERIFY(current->state().selected);
    QCOMPARE(table->focusChild(), current);
}

void TestAccessibleGrid::a_move_a_paint_and_a_fill_are_told() {
    heard().clear();
    click_cell(3, 2); // the current cell moves onto (3, 2) and paints it a wall
    QAccessibleTableInterface *cells = grid_interface()->tableInterface();
    // click_cell() and the recorded lines put the column first, cellAt() the row. The cell clicked
    // as (3, 2) is therefore cellAt(2, 3).
    QCOMPARE(cells->cellAt(2, 3)->text(QAccessible::Name), QString("wall"));
    QVERIFY2(heard().contains("name 3,2"), qPrintable(heard().join("; ")));
    QVERIFY2(heard().contains("focus 3,2"), qPrintable(heard().join("; ")));
    QVERIFY2(heard().contains("descendant 3,2"), qPrintable(heard().join("; ")));
    QVERIFY(cells->cellAt(2, 3)->state().focused);
    QVERIFY(!cells->cellAt(0, 0)->state().focused);

    // A fill of many cells is one change of the table, not one event a cell.
    click_cell(0, 0);
    // Extends the selection from (0, 0) to (9, 9), the whole level of 10 * 10 cells.
    click_cell(9, 9, Qt::ShiftModifier);
    QCOMPARE(grid_interface()->tableInterface()->selectedCellCount(), 100);
    // Cleared after the clicks, so that only what the fill itself sends is counted.
    heard().clear();
    FormMain->ToolButton_coin->click();
    FormMain->command("range.fill")->trigger();
    QCOMPARE(heard().count("table changed"), 1);
    // Matches a name event that carries a cell, such as "name 3,2". None may come from the fill.
    QCOMPARE(heard().filter(QRegularExpression("^name \\d")), QStringList());
    QCOMPARE(cells->cellAt(9, 9)->text(QAccessible::Name), QString("coin"));

    // Undo tells it too.
    heard().clear();
    // One undo takes back the whole fill and nothing more: (9, 9) is empty floor again, while the
    // wall painted before the fill stays.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(heard().count("table changed"), 1);
    QCOMPARE(cells->cellAt(9, 9)->text(QAccessible::Name), QString("empty floor"));
    QCOMPARE(cells->cellAt(2, 3)->text(QAccessible::Name), QString("wall"));
}

void TestAccessibleGrid::an_unknown_byte_is_named_as_such() {
    FormMain->open_level(QFINDTESTDATA("data/odd_bytes.xml"));
    QAccessibleTableInterface *cells = grid_interface()->tableInterface();
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), QString("wall"));
    // Row 1 of the first column holds a byte that is no known element. The cells checked around it
    // must keep their own names.
    QCOMPARE(cells->cellAt(1, 0)->text(QAccessible::Name), QString("unknown element"));
    QCOMPARE(cells->cellAt(3, 0)->text(QAccessible::Name), QString("hero"));
    QCOMPARE(cells->cellAt(2, 1)->text(QAccessible::Name), QString("coin"));
    QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), QString("enemy"));
}

void TestAccessibleGrid::buttons_window_and_status_line() {
    QAccessibleInterface *wall = QAccessible::queryAccessibleInterface(FormMain->ToolButton_WALL);
    QCOMPARE(wall->role(), QAccessible::RadioButton);
    QCOMPARE(wall->text(QAccessible::Name), QString("Стена"));
    QVERIFY(wall->text(QAccessible::Description).contains("1"));
    QVERIFY(wall->state().checkable);
    QVERIFY(wall->state().checked);
    QAccessibleInterface *coin = QAccessible::queryAccessibleInterface(FormMain->ToolButton_coin);
    QCOMPARE(coin->text(QAccessible::Name), QString("Монета"));
    QVERIFY(!coin->state().checked);
    // Presses the button the way assistive software does, with no mouse event. It must have the
    // full effect of a click: the element changes, and the wall button lets go of its check.
    coin->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(current_element, 'c');
    QVERIFY(coin->state().checked);
    QVERIFY(!wall->state().checked);
    QAccessibleInterface *save = QAccessible::queryAccessibleInterface(FormMain->ToolButton_save);
    QVERIFY(save->text(QAccessible::Description).contains("Ctrl+S"));

    QAccessibleInterface *tools = QAccessible::queryAccessibleInterface(FormMain->ToolBar1);
    QCOMPARE(tools->role(), QAccessible::ToolBar);
    QCOMPARE(tools->text(QAccessible::Name), QString("Tools"));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(FormMain);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Редактор уровней для Nibblor"));

    // Paints one cell with the coin chosen above, which is why the tally below expects 1 coin and
    // 99 empty floor out of 100 cells.
    click_cell(4, 6);
    QStringList readouts;
    // The readouts are found by their role among all widgets inside the status line, so the test
    // does not depend on their order or nesting.
    for (QWidget *w : FormMain->StatusLine1->findChildren<QWidget *>())
        if (QAccessibleInterface *readout = QAccessible::queryAccessibleInterface(w);
            readout->role() == QAccessible::StaticText)
            readouts << readout->text(QAccessible::Name);
    QVERIFY2(readouts.contains("4, 6"), qPrintable(readouts.join("; ")));
    QVERIFY2(readouts.contains("10 × 10"), qPrintable(readouts.join("; ")));
    QVERIFY2(readouts.contains("wall 0, hero 0, enemy 0, coin 1, empty floor 99"), qPrintable(readouts.join("; ")));
}

void TestAccessibleGrid::the_grids_menu_is_told_every_time_it_opens() {
    // What a screen reader hears of the menu, opened with Shift+F10 and walked
    // with Down, twice in a row: each opening the same.
    QList<QStringList> openings;
    for (int round = 0; round < 2; ++round) {
        QStringList told;
        // The handler is a plain function pointer, so this lambda can capture nothing. It writes
        // to heard(), and the menu's lines are picked out after the walk.
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            record(event);
            if (!event->object() || !event->object()->inherits("QMenu")) return;
            const char *kind = event->type() == QAccessible::PopupMenuStart ? "menu start"
                               : event->type() == QAccessible::PopupMenuEnd ? "menu end"
                               : event->type() == QAccessible::Focus        ? "focus"
                                                                            : nullptr;
            // The "menu" prefix keeps these lines apart from those record() adds for the same
            // event. The number is the child the event names.
            if (kind) heard() << QStringLiteral("menu %1 %2").arg(kind).arg(event->child());
        });
        heard().clear();
        bool walked = false;
        // Set before the key is sent, because the walk has to happen while keyClick() is still
        // busy with the open menu. The check of walked comes directly after that call.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) return;
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            walked = true;
            // Closing the menu lets keyClick() return, and puts the end of the menu into the
            // record.
            menu->close();
        });
        QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY2(walked, "no menu came");
        for (const QString &event : std::as_const(heard()))
            if (event.startsWith("menu")) told << event;
        openings << told;
    }
    QAccessible::installUpdateHandler(record);
    // Two empty records would be equal as well, so the first must hold something before they are
    // compared.
    QVERIFY2(!openings[0].isEmpty(), "the menu told nothing");
    QCOMPARE(openings[1], openings[0]);
}

void TestAccessibleGrid::a_level_wider_than_tall_keeps_rows_and_columns_apart() {
    // 4 columns by 2 rows: a square level would hide rows and columns swapped.
    FormMain->document()->replace(Level{4, 2, "wpbc.w#c"}); // column after column
    QAccessibleInterface *table = grid_interface();
    QAccessibleTableInterface *cells = table->tableInterface();
    QCOMPARE(cells->rowCount(), 2);
    QCOMPARE(cells->columnCount(), 4);
    QCOMPARE(table->childCount(), 8);
    const QStringList names{"wall", "hero", "enemy", "coin", "empty floor", "wall", "unknown element", "coin"};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 2; ++row) {
            QAccessibleInterface *cell = cells->cellAt(row, col);
            QVERIFY(cell);
            // Two numberings meet here. The names follow the level's bytes, column by column,
            // while children go row by row. The '#' in column 3, row 0 is name 3 * 2 + 0 = 6 but
            // child 0 * 4 + 3 = 3.
            QCOMPARE(cell->text(QAccessible::Name), names[col * 2 + row]);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QCOMPARE(cell->tableCellInterface()->columnIndex(), col);
            QCOMPARE(table->child(row * 4 + col), cell);
            // Its place on screen is its cell's.
            const QRect shown = cell->rect();
            // cell_rect() takes the column first and answers in viewport coordinates, while
            // accessible rectangles are in screen coordinates, hence the mapping. childAt() then
            // has to find the same cell from that point.
            const QPoint centre = grid()->viewport()->mapToGlobal(grid()->cell_rect(col, row).center());
            QVERIFY2(shown.contains(centre), qPrintable(QString("%1,%2").arg(col).arg(row)));
            QCOMPARE(table->childAt(centre.x(), centre.y()), cell);
        }
    // Column 2 exists but row 2 does not, so a row checked against the number of columns would be
    // caught here.
    QVERIFY(!cells->cellAt(2, 0));
    QVERIFY(!cells->cellAt(0, 4));
}

// Builds the application object and runs the slots. The .moc file has to be included below because
// a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestAccessibleGrid)
#include "test_accessible_grid.moc"
