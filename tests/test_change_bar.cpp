// Another program's change to the open level, as the window shows it: a
// level with nothing unsaved read again, the bar over unsaved changes and
// its two buttons, a removed file.
#include "windows/change_bar.h"
#include "document/file_watch.h"
#include "editor_fixture.h"
#include "level/level_file.h"
#include "level_files.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

ChangeBar *bar() { return FormMain->change_bar(); }

} // namespace

class TestChangeBar : public EditorTest {
    Q_OBJECT

private slots:
    void a_change_from_outside_data();
    void a_change_from_outside();
    void a_removed_file_is_said_and_closing_asks();
    void an_emptied_file_never_empties_a_clean_level_data();
    void an_emptied_file_never_empties_a_clean_level();
};

// level_file() is given columns while the expected text is in rows. The outside change "pb", "c."
// is therefore shown as "pc|b.|", and "ww", ".." with a coin at (1, 1) as "w.|wc|".
void TestChangeBar::a_change_from_outside_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("nothing unsaved: read again, no bar") << false << "" << QByteArray("pc|b.|");
    QTest::newRow("unsaved changes, Reload: the file's level") << true << "Reload" << QByteArray("pc|b.|");
    QTest::newRow("unsaved changes, Keep mine: the level as painted") << true << "Keep mine" << QByteArray("w.|wc|");
}

void TestChangeBar::a_change_from_outside() {
    FormMain->watch()->set_settle_ms(20); // the suite waits on its work, not on the clock
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QByteArray, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    FormMain->open_level(path);
    if (modified) {
        FormMain->ToolButton_coin->click();
        click_cell(1, 1);
    }
    // Taken before the file changes. It serves to show that the bar alone leaves the level
    // untouched, and later that undo brings this state back.
    const QByteArray before = grid_text();
    QVERIFY(put(path, level_file("pb", "c.")));
    if (!modified) {
        // The file is noticed some time after the write, so the test polls until the new level is
        // there.
        QTRY_COMPARE_WITH_TIMEOUT(grid_text(), shown, patience_ms);
        QVERIFY(FormMain->StatusLine1->currentMessage().contains("a.xml"));
        QVERIFY(!bar()->isVisible());
        QVERIFY(!shown_title().endsWith('*'));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible(), patience_ms);
        QCOMPARE(bar()->text(), QString("The file was changed by another program."));
        QVERIFY(bar()->reload_button->isVisible());
        // The file still exists, so the bar offers reading it and keeping the level, but not
        // saving.
        QVERIFY(!bar()->save_button->isVisible());
        QCOMPARE(grid_text(), before);
        QTest::mouseClick(answer == "Reload" ? bar()->reload_button : bar()->keep_button, Qt::LeftButton);
        QVERIFY(!bar()->isVisible());
        QCOMPARE(grid_text(), shown);
        // Keeping the level leaves it different from the file, so it stays modified. After Reload
        // the two agree.
        QCOMPARE(FormMain->document()->is_modified(), answer == "Keep mine");
        QVERIFY(grid()->hasFocus()); // the keys go on painting
        // Said once: the next look at the folder says nothing more.
        QSignalSpy looked(FormMain->watch(), &FileWatch::looked);
        // Any change in the folder makes the watch look again. Waiting for that look matters:
        // without it, the bar would be found hidden simply because nothing had been checked yet.
        QVERIFY(put(dir.filePath("another.txt"), "other"));
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), patience_ms);
        QVERIFY(!bar()->isVisible());
        QVERIFY(!FormMain->StatusLine1->currentMessage().contains("cannot be noticed"));
        QCOMPARE(grid_text(), shown);
    }
    // Either way the step before is one Ctrl+Z away.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // A reload is an undo step of its own, with or without unsaved changes. Keep mine replaced
    // nothing, so Ctrl+Z there takes back the painting and is not compared.
    if (answer != "Keep mine") QCOMPARE(grid_text(), before);
}

void TestChangeBar::a_removed_file_is_said_and_closing_asks() {
    FormMain->watch()->set_settle_ms(20); // the suite waits on its work, not on the clock
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    FormMain->open_level(path);
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible(), patience_ms);
    QVERIFY(bar()->text().contains("deleted or moved away"));
    QVERIFY(!bar()->reload_button->isVisible()); // nothing to read
    // Nothing was painted, but no file holds the level any more, so it counts as unsaved.
    QTRY_VERIFY_WITH_TIMEOUT(shown_title().endsWith('*'), patience_ms);
    // Set up before close(), which waits for the answer to its question. Cancel has to stop the
    // closing and keep the level.
    WhenAskedToSave question(QMessageBox::Cancel);
    QVERIFY(!FormMain->close());
    QVERIFY(question.asked());
    QCOMPARE(grid_text(), QByteArray("w.|w.|"));
    // The bar's Save puts the level back under its name.
    QVERIFY(bar()->save_button->isVisible());
    // The same order again: the file dialog runs inside the click, so whatever fills it in must be
    // waiting beforehand.
    WhenModal<QFileDialog> save([&](QFileDialog *d) { type_name_and_accept(d, "a.xml"); });
    QTest::mouseClick(bar()->save_button, Qt::LeftButton);
    QVERIFY(save.ran());
    QVERIFY(QFile::exists(path));
    QVERIFY(!bar()->isVisible());
    QVERIFY(!shown_title().endsWith('*'));
}

void TestChangeBar::an_emptied_file_never_empties_a_clean_level_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("answer");
    // An empty answer leaves the bar alone and tries to close the window instead.
    QTest::newRow("truncated to nothing, then closed: closing asks") << QByteArray() << "";
    QTest::newRow("truncated to nothing, Keep mine: still marked changed") << QByteArray() << "Keep mine";
    QTest::newRow("truncated to nothing, Reload: the user's choice") << QByteArray() << "Reload";
    QTest::newRow("the tags and no message line") << QByteArray("<messagelist>\r\n</messagelist>\r\n") << "";
    // The first column has one cell and the second two, so the bytes do not form a whole level.
    QTest::newRow("a column cut short") << QByteArray("<messagelist>\r\n<message>w</message>\r\n<message>c.</message>\r\n")
                                        << "Keep mine";
}

void TestChangeBar::an_emptied_file_never_empties_a_clean_level() {
    FormMain->watch()->set_settle_ms(20); // the suite waits on its work, not on the clock
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "c.")));
    FormMain->open_level(path);
    QVERIFY(!shown_title().endsWith('*'));
    // From here the file no longer holds the level, though the user has changed nothing. The level
    // must stay on screen, marked as unsaved, until the user decides.
    QVERIFY(put(path, bytes)); // as truncate -s 0 does
    QTRY_VERIFY_WITH_TIMEOUT(bar()->isVisible(), patience_ms);
    QVERIFY2(bar()->text().contains("emptied the file or cut it short"), qPrintable(bar()->text()));
    QVERIFY(bar()->reload_button->isVisible());
    QCOMPARE(grid_text(), QByteArray("wc|w.|"));
    QVERIFY(shown_title().endsWith('*'));
    if (answer.isEmpty()) {
        WhenAskedToSave question(QMessageBox::Cancel);
        QVERIFY(!FormMain->close());
        QVERIFY(question.asked());
        QCOMPARE(grid_text(), QByteArray("wc|w.|"));
        // The bar was left unanswered in this case, so there is no choice to follow up.
        return;
    }
    QTest::mouseClick(answer == "Reload" ? bar()->reload_button : bar()->keep_button, Qt::LeftButton);
    QVERIFY(!bar()->isVisible());
    if (answer == "Reload") {
        // Only a difference is asked for, since what is read depends on the row's bytes.
        QVERIFY(grid_text() != QByteArray("wc|w.|"));
        QVERIFY(!shown_title().endsWith('*'));
        // The level it replaced is one Ctrl+Z away.
        QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid_text(), QByteArray("wc|w.|"));
    } else {
        QCOMPARE(grid_text(), QByteArray("wc|w.|"));
        QVERIFY(shown_title().endsWith('*'));
        // A save puts the level back into the file, once the user agrees to
        // replace what the other program left.
        WhenModal<QMessageBox> replace([](QMessageBox *b) { QTest::mouseClick(replace_button(b), Qt::LeftButton); },
                                       is_replace_question);
        WhenModal<QFileDialog> save([&](QFileDialog *d) { type_name_and_accept(d, "a.xml"); });
        // One key press brings up both the file dialog and the question about replacing. It
        // returns only after both are answered, so both helpers are created first.
        QTest::keyClick(FormMain->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(save.ran());
        QVERIFY(replace.ran());
        // The file's cells are read back column after column: "ww" and then "c.".
        QCOMPARE(read_level_file(QFile::encodeName(path).toStdString()).cells, std::string("wwc."));
    }
}

QTEST_MAIN(TestChangeBar)
#include "test_change_bar.moc"
