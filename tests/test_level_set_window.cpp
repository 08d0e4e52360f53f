// The level set's commands in its window, each by its key and by the set's
// menu: what the folder holds after, and the set's own Undo putting it back.
#include "commands/command_registry.h"
#include "document/level_set_edits.h"
#include "editor_fixture.h"
#include "level/level_file.h"
#include "level_files.h"
#include "view/level_set.h"
#include "windows/level_set_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QSpinBox>

// These tests drive a real LevelSetWindow with keys, menus and dialogs, then read the folder back
// from disk. Dialogs are answered by WhenModal objects set up beforehand, and cleanup fails a test
// in which an unexpected one appeared.
class TestLevelSetWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void each_command_by_key_and_by_menu_data();
    void each_command_by_key_and_by_menu();
    void several_chosen_open_together();
    void the_order_can_be_chosen();
};

namespace {

// The folder as "name=the level's first column", in name order.
QString listing(const QString &folder) {
    QStringList parts;
    for (const QString &name : QDir(folder).entryList({"*.xml"}, QDir::Files, QDir::Name)) {
        const Level level = read_level_file(QFile::encodeName(QDir(folder).filePath(name)).toStdString());
        // The cells are stored column by column, so the first "rows" characters are the leftmost
        // column, such as "w.." for a level of three rows.
        parts << name + "=" + QString::fromStdString(std::string(level.cells.substr(0, std::size_t(level.rows))));
    }
    return parts.join(' ');
}

// A level whose first column names it.
QByteArray level_named(const char *column) {
    // The column text must have at least three characters, one for each row.
    Level level = empty_level(3, 3);
    for (int r = 0; r < 3; ++r) level.at(0, r) = column[r];
    return QByteArray::fromStdString(write_level(level));
}

} // namespace

void TestLevelSetWindow::initTestCase() {
    // The trash of the levels deleted here, never the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_home().path()));
}

void TestLevelSetWindow::cleanup() {
    // Taking the list and emptying it in one go keeps one row's stray dialog from failing the next
    // row too.
    const QStringList seen = std::exchange(unexpected_modals(), {});
    QVERIFY2(seen.isEmpty(), qPrintable("unexpected modal windows: " + seen.join(", ")));
}

void TestLevelSetWindow::each_command_by_key_and_by_menu_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("by_menu");
    QTest::addColumn<int>("current"); // the row made current first
    QTest::addColumn<QString>("after");
    // Eight commands, each by key and by menu, give sixteen rows.
    for (const bool menu : {false, true}) {
        const char *way = menu ? " by the menu" : " by its key";
        // The copy of level1 becomes level2, so "ww." moves on to level3 and "www" to level4.
        QTest::addRow("duplicate%s", way) << "set.duplicate" << "Ctrl+D" << menu << 0
                                          << "level1.xml=w.. level2.xml=w.. level3.xml=ww. level4.xml=www";
        QTest::addRow("move down%s", way) << "set.move_down" << "Ctrl+Down" << menu << 0
                                          << "level1.xml=ww. level2.xml=w.. level3.xml=www";
        QTest::addRow("move up%s", way) << "set.move_up" << "Ctrl+Up" << menu << 2
                                        << "level1.xml=w.. level2.xml=www level3.xml=ww.";
        QTest::addRow("delete%s", way) << "set.delete" << "Del" << menu << 1 << "level1.xml=w.. level3.xml=www";
        // The first row is current, yet the new level comes after the highest number. Its dialog
        // is accepted as it opens, which gives a level of ten rows: ten dots.
        QTest::addRow("new level here%s", way)
            << "set.new" << "Ctrl+N" << menu << 0 << "level1.xml=w.. level2.xml=ww. level3.xml=www level4.xml=..........";
        QTest::addRow("rename%s", way) << "set.rename" << "F2" << menu << 1
                                       << "level1.xml=w.. level3.xml=www start.xml=ww.";
        // Exports leave the levels alone, so there is no listing to expect; the test returns
        // before it would compare one.
        QTest::addRow("export sheet%s", way) << "set.export_sheet" << "Ctrl+Shift+E" << menu << 0 << "";
        QTest::addRow("export pictures%s", way) << "set.export_pictures" << "Ctrl+E" << menu << 0 << "";
    }
}

void TestLevelSetWindow::each_command_by_key_and_by_menu() {
    QFETCH(QString, id);
    QFETCH(QString, keys);
    QFETCH(bool, by_menu);
    QFETCH(int, current);
    QFETCH(QString, after);
    QTemporaryDir dir, out;
    const QString folder = dir.path();
    QVERIFY(put(dir.filePath("level1.xml"), level_named("w..")));
    QVERIFY(put(dir.filePath("level2.xml"), level_named("ww.")));
    QVERIFY(put(dir.filePath("level3.xml"), level_named("www")));
    const QString before = listing(folder);
    LevelSetWindow set(folder);
    set.show();
    set.activateWindow();
    // Shortcuts work only in the active window, so being shown is not enough.
    QVERIFY2(QTest::qWaitForWindowActive(&set, patience_ms), "the level set never became active");
    // The row's index is valid only once the list has been filled.
    QTRY_COMPARE_WITH_TIMEOUT(set.filter->rowCount(), 3, patience_ms);
    set.list->setFocus();
    set.choose(set.filter->index(current, 0).data(LevelSetModel::PathRole).toString());
    QAction *command = set.registry->action(id);
    QVERIFY(command);
    QCOMPARE(command->shortcut(), QKeySequence(keys));
    // No other command of the set answers any of its keys, on any desktop's bindings.
    for (const QString &other : set.registry->ids())
        if (other != id)
            for (const QKeySequence &key : command->shortcuts())
                QVERIFY2(!set.registry->action(other)->shortcuts().contains(key), qPrintable(other + " has " + key.toString()));

    // What each command asks, answered as a user does.
    WhenModal<QMessageBox> trash([](QMessageBox *box) {
        // The button is found by its role, so its wording can change.
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::AcceptRole) QTest::mouseClick(button, Qt::LeftButton);
    });
    WhenModal<QFileDialog> file([&](QFileDialog *d) {
        // Exporting pictures asks for a folder and exporting the sheet for a file name; both
        // answers lead into the second temporary folder.
        if (d->fileMode() == QFileDialog::Directory) {
            type_name_and_accept(d, out.path());
        } else {
            type_name_and_accept(d, QDir(out.path()).filePath("sheet.png"));
        }
    });
    // Message boxes and file dialogs are QDialogs too, so the filter leaves them to the two
    // handlers above.
    WhenModal<QDialog> asked([](QDialog *d) { QTest::keyClick(d, Qt::Key_Return); },
                             [](QDialog *d) { return !qobject_cast<QMessageBox *>(d) && !qobject_cast<QFileDialog *>(d); });
    if (by_menu) {
        WhenModal<QMenu> menu([&](QMenu *shown) {
            QVERIFY2(shown->actions().contains(command), "the command is not in the set's menu");
            shown->setActiveAction(command);
            QTest::keyClick(shown, Qt::Key_Return);
        });
        const QRect item = set.list->visualRect(set.list->currentIndex());
        // A context menu asked for from the keyboard, placed at the middle of the current item. It
        // goes to the viewport, where a list view takes such events.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, item.center(), set.list->viewport()->mapToGlobal(item.center()));
        QApplication::sendEvent(set.list->viewport(), &event);
        QVERIFY2(menu.ran(), "no menu came up");
    } else {
        QTest::keySequence(set.list, QKeySequence(keys));
    }
    if (id == "set.rename") {
        // The name edited where it stands.
        QLineEdit *editor = nullptr;
        // The editor is a child the view makes when editing starts, so it is looked for again
        // until it is visible.
        QTRY_VERIFY_WITH_TIMEOUT((editor = set.list->findChild<QLineEdit *>()) && editor->isVisible(), patience_ms);
        QCOMPARE(editor->text(), QString("level2.xml"));
        // Typing replaces the whole name, ending included, yet the file is still expected as
        // start.xml.
        editor->selectAll();
        QTest::keyClicks(editor, "start");
        QTest::keyClick(editor, Qt::Key_Return);
    }
    if (id == "set.export_sheet") {
        // The file may appear after the key press has returned, so the test polls for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(out.path()).filePath("sheet.png")), patience_ms);
        QCOMPARE(QImage(QDir(out.path()).filePath("sheet.png")).isNull(), false);
        QCOMPARE(listing(folder), before);
        return;
    }
    if (id == "set.export_pictures") {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(out.path()).filePath("level1.png")), patience_ms);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(listing(folder), after, patience_ms);
    QCOMPARE(set.edits->undo_stack()->count(), 1);
    // The keys go to the set again once a question has closed, as a window manager gives them back.
    set.activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(&set, patience_ms), "the level set never became active again");
    // The set's own Undo, from its key: the folder as it was.
    QTest::keySequence(set.list, QKeySequence::Undo);
    QTRY_COMPARE_WITH_TIMEOUT(listing(folder), before, patience_ms);
    QTest::keySequence(set.list, QKeySequence::Redo);
    QTRY_COMPARE_WITH_TIMEOUT(listing(folder), after, patience_ms);
}

void TestLevelSetWindow::several_chosen_open_together() {
    QTemporaryDir dir;
    for (const char *name : {"a.xml", "b.xml", "c.xml"}) QVERIFY(put(dir.filePath(name), level_named("w..")));
    LevelSetWindow set(dir.path());
    set.show();
    QVERIFY(QTest::qWaitForWindowExposed(&set, patience_ms));
    QTRY_COMPARE_WITH_TIMEOUT(set.filter->rowCount(), 3, patience_ms);
    QSignalSpy opened(&set, &LevelSetWindow::openRequested);
    set.list->setFocus();
    set.choose(dir.filePath("a.xml"));
    // Each Shift+Right adds the next level to the choice: a, then a and b, then all three.
    QTest::keyClick(set.list, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(set.list, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(set.chosen().size(), 3);
    QTest::keyClick(set.list, Qt::Key_Return);
    QCOMPARE(opened.size(), 3);
    // The signal comes once per level, in list order; this is the third signal's first argument.
    QCOMPARE(opened.at(2).at(0).toString(), dir.filePath("c.xml"));
}

void TestLevelSetWindow::the_order_can_be_chosen() {
    QTemporaryDir dir;
    Level small = empty_level(3, 3), large = empty_level(20, 20), troubled = empty_level(5, 5);
    small.at(0, 0) = 'p';
    large.at(0, 0) = 'p';
    troubled.at(1, 1) = 'c'; // no hero, and a coin no hero reaches
    // The sizes run against the names: level1 has 400 cells, level2 has 25 and level10 has 9, so
    // an order by size can't be mistaken for one by name.
    QVERIFY(put(dir.filePath("level1.xml"), QByteArray::fromStdString(write_level(large))));
    QVERIFY(put(dir.filePath("level2.xml"), QByteArray::fromStdString(write_level(troubled))));
    QVERIFY(put(dir.filePath("level10.xml"), QByteArray::fromStdString(write_level(small))));
    LevelSetWindow set(dir.path());
    set.show();
    QVERIFY(QTest::qWaitForWindowExposed(&set, patience_ms));
    // Size and problems are known only from a level's contents, so the test waits until all are
    // read, not just listed.
    QTRY_VERIFY_WITH_TIMEOUT(set.filter->rowCount() == 3 && set.model->all_read(), patience_ms);
    const auto order = [&set] {
        QStringList names;
        for (int row = 0; row < set.filter->rowCount(); ++row) names << set.filter->index(row, 0).data().toString();
        return names.join(' ');
    };
    // Numbers in names are compared by value; as plain text level10 would come before level2.
    QCOMPARE(order(), QString("level1.xml level2.xml level10.xml"));
    set.sort_by->setCurrentIndex(1); // by size
    QCOMPARE(order(), QString("level10.xml level2.xml level1.xml"));
    set.sort_by->setCurrentIndex(2); // by problems
    // The troubled level goes last, and the other two keep their name order.
    QCOMPARE(order(), QString("level1.xml level10.xml level2.xml"));
    set.sort_by->setCurrentIndex(0);
    QCOMPARE(order(), QString("level1.xml level2.xml level10.xml"));
}

// Widgets need a full QApplication, which this main makes.
QTEST_MAIN(TestLevelSetWindow)
#include "test_level_set_window.moc"
