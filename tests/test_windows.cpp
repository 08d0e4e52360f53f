// Several windows: each its own level, undo history, title and changed mark;
// a level open in one window is brought forward, not opened twice.
#include "editor_fixture.h"
#include "level_files.h"
#include "document/open_levels.h"
#include "check/file_name.h"
#include "windows/instance.h"
#include "view/level_set.h"
#include "windows/level_set_window.h"
#include "document/recovery.h"
#include "windows/session_end.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QSessionManager>
#include <QtConcurrent>
#include <csignal>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QListView>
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
    void windows_are_numbered_set_apart_closed_by_ctrl_w_and_quit_by_ctrl_q();
    void cells_copied_in_one_window_paste_into_another();
    void a_second_start_hands_its_files_over_data();
    void a_second_start_hands_its_files_over();
    void sigterm_keeps_every_changed_level_and_asks_nothing();
    void log_out_keeps_every_changed_level_before_it_returns();
    void the_level_set_opens_its_levels();
    void a_level_named_at_start_is_the_first_paint_data();
    void a_level_named_at_start_is_the_first_paint();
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
    QVERIFY(second->document() != first->document());
    QCOMPARE(second->document()->file_name(), QString());
    QCOMPARE(second->StringGrid->cell(0, 0), '.');
    // Painted in the second: the first's level, history and mark stay.
    QTest::keyClick(second->windowHandle(), Qt::Key_4); // coin, in this window only
    click(second, 3, 3);
    QCOMPARE(second->document()->cell(3, 3), 'c');
    QCOMPARE(first->state()->element(), 'w');
    QVERIFY(title(second).endsWith('*'));
    QVERIFY2(!title(first).endsWith('*'), qPrintable(title(first)));
    QVERIFY(title(first).contains("a.xml"));
    QVERIFY(!title(second).contains("a.xml"));
    QCOMPARE(first->document()->undo_stack()->count(), 1); // its Open
    QCOMPARE(second->document()->undo_stack()->count(), 1); // its paint
    // Undo in the first takes back the first's step only.
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first, patience_ms));
    QCOMPARE(FormMain, first);
    QCOMPARE(current_element, 'w'); // the element of the window the keys go to
    QTest::keyClick(first->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(first->document()->file_name(), QString()); // the Open is undone
    QCOMPARE(second->document()->cell(3, 3), 'c');
    QCOMPARE(second->document()->undo_stack()->index(), 1);
    second->document()->undo_stack()->setClean();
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
        // The window asked says where the level is.
        QVERIFY2(first->StatusLine1->currentMessage().contains("is open in another window"),
                 qPrintable(first->StatusLine1->currentMessage()));
    } else if (how == "link") {
        QCOMPARE(open_in_window(dir.filePath("link.xml")), holder.data());
    } else {
        WhenModal<QFileDialog> dialog([&](QFileDialog *d) { type_name_and_accept(d, path); });
        first->command("file.open_window")->trigger();
        QVERIFY(dialog.ran());
    }
    QVERIFY2(QTest::qWaitForWindowActive(holder, patience_ms), "the window that holds the level did not come forward");
    QCOMPARE(editor_windows().size(), 2);
    QCOMPARE(first->document()->file_name(), QString()); // this window's level stays
    QCOMPARE(holder->document()->cell(1, 1), 'w');
    QVERIFY(holder->document()->is_modified());
    holder->document()->undo_stack()->setClean();
}

void TestWindows::a_window_closed_with_changes_asks_and_the_others_stay() {
    TFormMain *first = FormMain;
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "..")));
    QPointer<TFormMain> second = open_in_window(dir.filePath("a.xml"));
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowActive(second, patience_ms));
    click(second, 1, 1);
    click(first, 1, 1);
    RecoveryCopy *copy = second->recovery();
    copy->write_now();
    copy->wait();
    const QString kept = copy->level_path();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept), patience_ms);
    WhenAskedToSave asked(QMessageBox::Discard);
    second->close();
    QVERIFY2(asked.asked(), "a window with changes closed without a word");
    QCOMPARE(asked.question, QString("Сохранить изменения уровня «a.xml»?")); // which of the levels
    QTRY_VERIFY_WITH_TIMEOUT(!second, patience_ms); // closed, and gone with its level
    QVERIFY2(!QFile::exists(kept), "the discarded level's copy stayed");
    QCOMPARE(editor_windows(), QList<TFormMain *>{first});
    QCOMPARE(first->levels()->levels().size(), std::size_t(1));
    QCOMPARE(first->document()->cell(1, 1), 'w'); // the other window's work stays
    QVERIFY(first->isVisible());
}

void TestWindows::windows_are_numbered_set_apart_closed_by_ctrl_w_and_quit_by_ctrl_q() {
    TFormMain *first = FormMain;
    QVERIFY(!title(first).contains("untitled")); // the designed title stands for the first
    QTest::keyClick(first->StringGrid, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QPointer<TFormMain> second = new_window({first});
    QVERIFY2(second, "Ctrl+Shift+N opened no window");
    QVERIFY(title(second).endsWith("untitled 2"));
    // Asked again from the first, the third steps past the second instead of covering it.
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first, patience_ms));
    QPointer<TFormMain> third = open_in_window({});
    QVERIFY(third);
    QVERIFY(title(third).endsWith("untitled 3"));
    QVERIFY(second->pos() != first->pos());
    QVERIFY(third->pos() != second->pos() && third->pos() != first->pos());
    // Ctrl+W closes the window it is pressed in; its number is free again.
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second, patience_ms));
    QTest::keyClick(second->StringGrid, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!second, patience_ms);
    QPointer<TFormMain> fourth = open_in_window({});
    QVERIFY(fourth && title(fourth).endsWith("untitled 2"));
    // Ctrl+Q: a window with changes asks; Cancel there leaves every window open.
    click(third, 1, 1);
    third->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(third, patience_ms));
    {
        WhenAskedToSave cancelled(QMessageBox::Cancel);
        QTest::keyClick(third->StringGrid, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY2(cancelled.asked(), "Ctrl+Q quit past a window with changes without asking");
    }
    QVERIFY(third && third->isVisible() && first->isVisible());
    third->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(third, patience_ms));
    {
        WhenAskedToSave discarded(QMessageBox::Discard);
        QTest::keyClick(third->StringGrid, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(discarded.asked());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!third && !fourth, patience_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!first->isVisible(), patience_ms);
}

void TestWindows::cells_copied_in_one_window_paste_into_another() {
    TFormMain *first = FormMain;
    click(first, 0, 0);
    click(first, 1, 0);
    first->selection()->set(QPoint(0, 0), QPoint(1, 0));
    QTest::keyClick(first->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    TFormMain *second = open_in_window({});
    QVERIFY(second && QTest::qWaitForWindowActive(second, patience_ms));
    second->selection()->set(QPoint(5, 5), QPoint(5, 5));
    QTest::keyClick(second->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(second->document()->cell(5, 5), 'w');
    QCOMPARE(second->document()->cell(6, 5), 'w');
    QCOMPARE(second->document()->cell(7, 5), '.');
    second->document()->undo_stack()->setClean();
    first->document()->undo_stack()->setClean();
}

void TestWindows::a_second_start_hands_its_files_over_data() {
    QTest::addColumn<bool>("stale");
    QTest::newRow("to the editor that listens") << false;
    QTest::newRow("past a socket a crashed editor left") << true;
}

void TestWindows::a_second_start_hands_its_files_over() {
    QFETCH(bool, stale);
    QTemporaryDir dir;
    const QString name = dir.filePath("socket");
    QVERIFY2(!hand_over({"/a.xml"}, name), "handed over to nobody");
    if (stale) { // bound, then gone without a word: the socket file stays
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path - 1);
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(name));
    }
    InstanceServer server;
    QVERIFY(server.listen(name));
    QSignalSpy arrived(&server, &InstanceServer::filesArrived);
    // Names as the system holds them, one that is no UTF-8 among them.
    const QStringList paths{dir.filePath("level 1.xml"), name_from_bytes(name_to_bytes(dir.path()) + "/lev\xff.xml")};
    QFuture<bool> taken = QtConcurrent::run([&] { return hand_over(paths, name); });
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, patience_ms);
    QCOMPARE(arrived.at(0).at(0).toStringList(), paths);
    taken.waitForFinished();
    QVERIFY2(taken.result(), "the second start was not told its files were taken");
}

void TestWindows::sigterm_keeps_every_changed_level_and_asks_nothing() {
    TFormMain *first = FormMain;
    TFormMain *second = open_in_window({});
    QVERIFY(second && QTest::qWaitForWindowActive(second, patience_ms));
    click(first, 1, 1);
    click(second, 2, 2);
    // Long before a copy would be written on its own.
    first->recovery()->set_intervals(patience_ms, patience_ms);
    second->recovery()->set_intervals(patience_ms, patience_ms);
    // As the program runs: its event loop, which the signal ends with every window still open.
    keep_levels_at_session_end(*first->levels());
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(patience_ms, [] { QCoreApplication::exit(1); }); // never hangs the suite
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY2(unexpected_modals().isEmpty(), qPrintable("asked at SIGTERM: " + unexpected_modals().join(", ")));
    QCOMPARE(editor_windows().size(), 2);
    for (TFormMain *window : {first, second}) {
        QVERIFY2(window->isVisible(), "a window was closed at SIGTERM");
        QVERIFY2(QFile::exists(window->recovery()->level_path()), "a changed level's copy was not written at SIGTERM");
    }
    for (TFormMain *window : {first, second}) {
        window->recovery()->discard();
        window->document()->undo_stack()->setClean();
    }
}

void TestWindows::log_out_keeps_every_changed_level_before_it_returns() {
    TFormMain *first = FormMain;
    TFormMain *second = open_in_window({});
    QVERIFY(second && QTest::qWaitForWindowActive(second, patience_ms));
    click(first, 1, 1);
    click(second, 2, 2);
    first->recovery()->set_intervals(patience_ms, patience_ms);
    second->recovery()->set_intervals(patience_ms, patience_ms);
    keep_levels_at_session_end(*first->levels());
    // The desktop asks the program to keep its data, as at log-out. Qt makes
    // a session manager only for a real session; the handler never looks at it.
    alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
    emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager *>(manager));
    // On disk when the handler returns: the session may end the program next.
    for (TFormMain *window : {first, second}) {
        QVERIFY2(QFile::exists(window->recovery()->level_path()), "a changed level's copy was not written at log-out");
        QVERIFY(window->isVisible());
        window->recovery()->discard();
        window->document()->undo_stack()->setClean();
    }
    QVERIFY2(unexpected_modals().isEmpty(), qPrintable("asked at log-out: " + unexpected_modals().join(", ")));
}

void TestWindows::the_level_set_opens_its_levels() {
    TFormMain *first = FormMain;
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("level10.xml"), level_file("ww", "wp")));
    QVERIFY(put(dir.filePath("level2.xml"), level_file("cc", "wp")));
    QVERIFY(put(dir.filePath("level1.xml"), level_file("x.", ".."))); // no hero, an unknown byte
    WhenModal<QFileDialog> chosen([&](QFileDialog *d) { type_name_and_accept(d, dir.path()); });
    QTest::keyClick(first->windowHandle(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(chosen.ran(), "Ctrl+Shift+O offered no folder");
    LevelSetWindow *set = nullptr;
    QVERIFY2(QTest::qWaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<LevelSetWindow *>(widget); found && found->isVisible()) set = found;
        return set != nullptr;
    }, patience_ms), "no level set came");
    QVERIFY(QTest::qWaitForWindowActive(set, patience_ms));
    QTRY_VERIFY_WITH_TIMEOUT(set->model->all_read(), patience_ms);
    // As a screen reader hears them: each level's name, size and problems, as people count.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(set);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), "Levels in «" + dir.path() + "»");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(set->list);
    QVERIFY(list);
    QStringList heard;
    for (int i = 0; i < list->childCount(); ++i) heard << list->child(i)->text(QAccessible::Name);
    QCOMPARE(heard, (QStringList{"level1.xml, 2 × 2, 2 problems", "level2.xml, 2 × 2, 0 problems",
                                 "level10.xml, 2 × 2, 0 problems"}));
    // End and Enter open the last in a window of its own.
    QCOMPARE(QApplication::focusWidget(), set->list);
    QTest::keyClick(set->list, Qt::Key_End);
    QTest::keyClick(set->list, Qt::Key_Return);
    TFormMain *opened = new_window({first});
    QVERIFY2(opened, "Enter in the level set opened no window");
    QCOMPARE(opened->document()->file_name(), dir.filePath("level10.xml"));
    // Ctrl+F reaches the filter; Enter there opens the first level it keeps.
    set->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(set, patience_ms));
    QTest::keyClick(set->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), set->filter_edit);
    // level10.xml is still the one chosen in the list, and the filter keeps it: the first kept opens.
    QTest::keyClicks(set->filter_edit, "1");
    QCOMPARE(set->filter->rowCount(), 2);
    QTest::keyClick(set->filter_edit, Qt::Key_Return);
    TFormMain *second = new_window({first, opened});
    QVERIFY2(second, "Enter in the filter opened no new window");
    QCOMPARE(second->document()->file_name(), dir.filePath("level1.xml"));
    // One already open comes forward: no third window.
    set->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(set, patience_ms));
    emit set->openRequested(dir.filePath("level10.xml"));
    QVERIFY(QTest::qWaitForWindowActive(opened, patience_ms));
    QCOMPARE(editor_windows().size(), 3);
    delete set;
}

// A start's first window, before its first paint: the first file named opens
// in it, so that the first paint shows that level and no empty one before.
void TestWindows::a_level_named_at_start_is_the_first_paint_data() {
    QTest::addColumn<QString>("named"); // "level", "not a level", "missing" or "folder"
    QTest::addColumn<bool>("copies_waiting");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a level") << "level" << false << true;
    QTest::newRow("a level, with recovered copies waiting: their question first") << "level" << true << false;
    QTest::newRow("a file that is no level: its error once the window is up") << "not a level" << false << false;
    QTest::newRow("a missing file") << "missing" << false << false;
    QTest::newRow("a folder") << "folder" << false << false;
}

void TestWindows::a_level_named_at_start_is_the_first_paint() {
    QFETCH(QString, named);
    QFETCH(bool, copies_waiting);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString path = dir.filePath(named == "folder" ? "levels" : "a.xml");
    QByteArray wide("<messagelist>\r\n"); // 40 columns of walls, each a message
    for (int col = 0; col < 40; ++col) wide += "<message>" + QByteArray(60, 'w') + "</message>\r\n";
    wide += "</messagelist>\r\n";
    if (named == "level") QVERIFY(put(path, wide));
    if (named == "not a level") QVERIFY(put(path, "<messagelist>\r\n<mess"));
    if (named == "folder") QVERIFY(QDir().mkpath(path));
    QPointer<TFormMain> window = new TFormMain(nullptr, FormMain->levels());
    window->setAttribute(Qt::WA_DeleteOnClose);
    const auto closed = qScopeGuard([&] {
        if (window) window->document()->undo_stack()->setClean();
        if (window) window->close();
    });
    const QString copies = window->recovery()->folder_path();
    QVERIFY(QDir().mkpath(copies));
    const QString copy = copies + "/waiting.xml";
    if (copies_waiting) QVERIFY(put(copy, "<messagelist>\r\n</messagelist>\r\n"));
    const auto removed = qScopeGuard([&] { QFile::remove(copy); });
    QCOMPARE(open_before_first_paint(window, {path}), opened);
    QVERIFY2(!QApplication::activeModalWidget(), "a box came before the window");
    // What each paint of the grid showed, by the level's width.
    struct Paints : QObject {
        TFormMain *window = nullptr;
        QList<int> widths;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint) widths << window->document()->columns();
            return false;
        }
    } paints;
    paints.window = window;
    window->StringGrid->viewport()->installEventFilter(&paints);
    window->show();
    QVERIFY2(QTest::qWaitForWindowExposed(window, patience_ms), "the window was not shown");
    QTRY_VERIFY_WITH_TIMEOUT(!paints.widths.isEmpty(), patience_ms);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->StringGrid->viewport()->removeEventFilter(&paints);
    QCOMPARE(paints.widths.first(), opened ? 40 : 10);
    if (opened) {
        QCOMPARE(window->document()->file_name(), path);
        QCOMPARE(paints.widths, QList<int>{40}); // painted once, and with the level
        // Once the window is up, the start goes on without opening it again.
        start_with(window, {path}, true);
        QCOMPARE(window->document()->undo_stack()->count(), 1); // its one Open
    }
}

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
