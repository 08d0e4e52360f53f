// The level's problems as the window shows them: the count in the status
// line, the list it opens, the frames, all following paint, undo and redo.
#include "editor_fixture.h"
#include "check/language.h"
#include "view/game_panel.h"
#include "view/problems_list.h"

#include <QSplitter>
#include <QToolButton>

namespace {

ProblemsList *list() { return FormMain->problems_list(); }

QStringList listed() {
    QStringList rows;
    for (int r = 0; r < list()->model()->rowCount(); ++r) rows << list()->model()->index(r, 0).data().toString();
    return rows;
}

void paint(char code, const QList<QPoint> &cells) {
    QToolButton *button = code == 'p' ? FormMain->ToolButton_Nibblor
                          : code == 'c' ? FormMain->ToolButton_coin
                                        : FormMain->ToolButton_WALL;
    button->click();
    for (const QPoint cell : cells) click_cell(cell.x(), cell.y());
}

} // namespace

class TestProblemsList : public EditorTest {
    Q_OBJECT

private slots:
    // The counts read as a user reads them: with their plural forms.
    void initTestCase() { install_language("en"); }
    void a_wall_that_closes_off_a_coin();
    void the_key_shows_and_hides_the_list();
    void a_saved_file_loses_its_files_warnings();
    void panels_take_the_height_they_need();
};

void TestProblemsList::a_wall_that_closes_off_a_coin() {
    StatusLine *status = FormMain->StatusLine1;
    QCOMPARE(status->problems_text(), QString("1 problem")); // a new level has no hero
    paint('p', {{0, 0}});
    paint('c', {{5, 5}});
    paint('w', {{5, 4}, {4, 5}, {6, 5}});
    QCOMPARE(status->problems_text(), QString("no problems"));
    QVERIFY(!FormMain->document()->has_problem(5, 5));

    QVERIFY(!list()->isVisible());
    QTest::mouseClick(status->problems_button, Qt::LeftButton); // the count opens the list
    QVERIFY(list()->isVisible());
    QCOMPARE(listed(), QStringList());

    paint('w', {{5, 6}}); // the last way in
    QCOMPARE(status->problems_text(), QString("1 problem"));
    QCOMPARE(listed(), QStringList{"5, 5: the hero cannot reach this coin"});
    QVERIFY(FormMain->document()->has_problem(5, 5));

    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(status->problems_text(), QString("no problems"));
    QCOMPARE(listed(), QStringList());
    QVERIFY(!FormMain->document()->has_problem(5, 5));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(listed(), QStringList{"5, 5: the hero cannot reach this coin"});

    // Choosing the problem goes to its cell and paints nothing.
    const QByteArray cells = grid_text();
    const int steps = FormMain->document()->undo_stack()->count();
    QCOMPARE(grid()->current_cell(), QPoint(5, 6));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(0, 0)).center());
    QCOMPARE(grid()->current_cell(), QPoint(5, 5));
    QVERIFY(grid()->hasFocus()); // the arrows go on from the cell chosen
    QCOMPARE(grid_text(), cells);
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps);
    QCOMPARE(status->position_text(), QString("5, 5"));
}

void TestProblemsList::the_key_shows_and_hides_the_list() {
    QVERIFY(!list()->isVisible());
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(list()->isVisible());
    QCOMPARE(listed(), QStringList{"the level has no hero"});
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!list()->isVisible());
    // Changed while hidden: shown again, it holds the level as it is now.
    paint('p', {{3, 3}});
    paint('c', {{4, 4}});
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(listed(), QStringList());
    paint('p', {{5, 5}});
    QCOMPARE(listed(), QStringList{"5, 5: another hero: the level already has one"});
}

void TestProblemsList::a_saved_file_loses_its_files_warnings() {
    // Lines cut short are the file's problem, not the level's: once saved,
    // the file holds whole lines and the list says so, shown or hidden.
    FormMain->open_level(QFINDTESTDATA("data/ragged_lf.xml"));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(list()->isVisible());
    const QStringList before = listed();
    QVERIFY2(before.filter("short of").size() == 2, qPrintable(before.join('\n')));
    QTemporaryDir dir;
    FormMain->save_level(dir.filePath("whole.xml"));
    QCOMPARE(listed().filter("short of"), QStringList());
    QCOMPARE(listed().size(), before.size() - 2); // the level's own problems stay
    QCOMPARE(FormMain->StatusLine1->problems_text(), StatusLine::problems_count_text(std::size_t(before.size() - 2)));
}

void TestProblemsList::panels_take_the_height_they_need() {
    QTemporaryDir dir;
    FormMain->save_level(dir.filePath("a.xml")); // the game reads a saved level
    FormMain->resize(700, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(FormMain->height(), 1000, patience_ms);
    paint('p', {{0, 0}, {1, 1}, {2, 2}}); // two other heroes: two problems
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(list()->isVisible(), patience_ms);
    FormMain->settings.game_command = "/bin/echo %f";
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_F5, Qt::NoModifier);
    QWidget *game = FormMain->game_panel();
    QTRY_VERIFY_WITH_TIMEOUT(game && game->isVisible(), patience_ms);
    QApplication::processEvents();
    // Each panel as tall as a few lines; the grid keeps the rest, dozens of rows of cells.
    QWidget *problems = list()->parentWidget();
    QVERIFY2(problems->height() < 220, qPrintable(QString("the problems take %1 px").arg(problems->height())));
    QVERIFY2(game->height() < 220, qPrintable(QString("the game's panel takes %1 px").arg(game->height())));
    QVERIFY2(grid()->viewport()->height() / grid()->pitch() >= 25,
             qPrintable(QString("the grid shows %1 rows").arg(grid()->viewport()->height() / grid()->pitch())));
    // Every problem listed is in view.
    QCOMPARE(list()->model()->rowCount(), 2);
    QVERIFY(list()->viewport()->rect().contains(list()->visualRect(list()->model()->index(1, 0))));
    // The line between the grid and the panels moves with the pointer: a taller list.
    auto *splitter = qobject_cast<QSplitter *>(grid()->parentWidget());
    QVERIFY(splitter);
    QSplitterHandle *handle = splitter->handle(splitter->indexOf(problems));
    const int before = problems->height();
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle - QPoint(0, 150));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 150));
    QTRY_VERIFY_WITH_TIMEOUT(problems->height() >= before + 100, patience_ms);
    FormMain->document()->undo_stack()->setClean();
}

QTEST_MAIN(TestProblemsList)
#include "test_problems_list.moc"
