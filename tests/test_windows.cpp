// Several windows: each its own level, undo history, title and changed mark;
// a level open in one window is brought forward, not opened twice.
#include "editor_fixture.h"
#include "level_files.h"
#include "open_levels.h"
#include "recovery.h"

#include <QClipboard>
#include <QPointer>

namespace {

// The window that comes after those in before, once it is shown and active.
TFormMain *new_window(const QList<TFormMain *> &before) {
    TFormMain *found = nullptr;
    const bool came = QTest::qWaitFor([&] {
        for (TFormMain *window : editor_windows())
            if (!before.contains(window) && window->isVisible()) found = window;
        return found != nullptr;
    }, patience_ms);
    if (!came || !QTest::qWaitForWindowActive(found, patience_ms)) return nullptr;
    return found;
}

void click(TFormMain *window, int col, int row) {
    QTest::mouseClick(window->StringGrid->viewport(), Qt::LeftButton, {},
                      window->StringGrid->cell_rect(col, row).center());
}

QString title(TFormMain *window) { return window->windowHandle()->title(); }

} // namespace

class TestWindows : public EditorTest {
    Q_OBJECT

private slots:
    void a_second_window_is_a_level_of_its_own();
    void an_open_level_comes_forward_data();
    void an_open_level_comes_forward();
    void a_window_closed_with_changes_asks_and_the_others_stay();
    void cells_copied_in_one_window_paste_into_another();
};

void TestWindows::a_second_window_is_a_level_of_its_own() {
    TFormMain *first = FormMain;
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "ww")));
    first->open_named(dir.filePath("a.xml"));
    QTest::keyClick(first->windowHandle(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    TFormMain *second = new_window({first});
    QVERIFY2(second, "Ctrl+Shift+N showed no new window");
    QCOMPARE(FormMain, second); // the designed globals follow the active window
    QVERIFY(second->document != first->document);
    QCOMPARE(second->document->file_name(), QString());
    QCOMPARE(second->StringGrid->cell(0, 0), '.');
    // Painted in the second: the first's level, history and mark stay.
    QTest::keyClick(second->windowHandle(), Qt::Key_4); // coin, in this window only
    click(second, 3, 3);
    QCOMPARE(second->document->cell(3, 3), 'c');
    QCOMPARE(first->state->element(), 'w');
    QVERIFY(title(second).endsWith('*'));
    QVERIFY2(!title(first).endsWith('*'), qPrintable(title(first)));
    QVERIFY(title(first).contains("a.xml"));
    QVERIFY(!title(second).contains("a.xml"));
    QCOMPARE(first->document->undo_stack()->count(), 1); // its Open
    QCOMPARE(second->document->undo_stack()->count(), 1); // its paint
    // Undo in the first takes back the first's step only.
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first, patience_ms));
    QCOMPARE(FormMain, first);
    QCOMPARE(current_element, 'w'); // the element of the window the keys go to
    QTest::keyClick(first->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(first->document->file_name(), QString()); // the Open is undone
    QCOMPARE(second->document->cell(3, 3), 'c');
    QCOMPARE(second->document->undo_stack()->index(), 1);
    second->document->undo_stack()->setClean();
}

void TestWindows::an_open_level_comes_forward_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Open in this window") << "open";
    QTest::newRow("Open in new window") << "new window";
    QTest::newRow("through a link to the file") << "link";
}

void TestWindows::an_open_level_comes_forward() {
    QFETCH(QString, how);
    TFormMain *first = FormMain;
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "wc")));
    QVERIFY(QFile::link(path, dir.filePath("link.xml")));
    QPointer<TFormMain> holder = open_in_window(path);
    QVERIFY(holder && holder != first);
    QVERIFY(QTest::qWaitForWindowActive(holder, patience_ms));
    click(holder, 1, 1); // a change that opening it again must not lose
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first, patience_ms));
    if (how == "open") {
        first->open_named(path);
    } else if (how == "link") {
        QCOMPARE(open_in_window(dir.filePath("link.xml")), holder.data());
    } else {
        WhenModal<QFileDialog> dialog([&](QFileDialog *d) { type_name_and_accept(d, path); });
        first->action_open_window->trigger();
        QVERIFY(dialog.ran());
    }
    QVERIFY2(QTest::qWaitForWindowActive(holder, patience_ms), "the window that holds the level did not come forward");
    QCOMPARE(editor_windows().size(), 2);
    QCOMPARE(first->document->file_name(), QString()); // this window's level stays
    QCOMPARE(holder->document->cell(1, 1), 'w');
    QVERIFY(holder->document->is_modified());
    holder->document->undo_stack()->setClean();
}

void TestWindows::a_window_closed_with_changes_asks_and_the_others_stay() {
    TFormMain *first = FormMain;
    QPointer<TFormMain> second = open_in_window({});
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowActive(second, patience_ms));
    click(second, 2, 2);
    click(first, 1, 1);
    RecoveryCopy *copy = second->recovery;
    copy->write_now();
    copy->wait();
    const QString kept = copy->level_path();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept), patience_ms);
    WhenAskedToSave asked(QMessageBox::Discard);
    second->close();
    QVERIFY2(asked.asked(), "a window with changes closed without a word");
    QTRY_VERIFY_WITH_TIMEOUT(!second, patience_ms); // closed, and gone with its level
    QVERIFY2(!QFile::exists(kept), "the discarded level's copy stayed");
    QCOMPARE(editor_windows(), QList<TFormMain *>{first});
    QCOMPARE(first->levels->levels().size(), std::size_t(1));
    QCOMPARE(first->document->cell(1, 1), 'w'); // the other window's work stays
    QVERIFY(first->isVisible());
}

void TestWindows::cells_copied_in_one_window_paste_into_another() {
    TFormMain *first = FormMain;
    click(first, 0, 0);
    click(first, 1, 0);
    first->StringGrid->set_current_unpainted(QPoint(0, 0), QPoint(1, 0));
    QTest::keyClick(first->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    TFormMain *second = open_in_window({});
    QVERIFY(second && QTest::qWaitForWindowActive(second, patience_ms));
    second->StringGrid->set_current_unpainted(QPoint(5, 5), QPoint(5, 5));
    QTest::keyClick(second->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(second->document->cell(5, 5), 'w');
    QCOMPARE(second->document->cell(6, 5), 'w');
    QCOMPARE(second->document->cell(7, 5), '.');
    second->document->undo_stack()->setClean();
    first->document->undo_stack()->setClean();
}

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
