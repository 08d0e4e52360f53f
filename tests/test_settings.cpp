// What the editor remembers: settings written and read back, garbled ones
// ignored, the recent list's order and cap, and a window that starts as the
// last one closed, with its recent levels on the Open button.
#include "editor_fixture.h"
#include "document/settings.h"

#include <QMenu>
#include <QSettings>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

// The Open button menu's recent levels: what follows its last separator.
QList<QAction *> recent_entries(QMenu *menu) {
    // Searching from the end finds the last separator even if the menu has others above it. A menu
    // with no separator gives back all its actions, and an empty one an empty list, as i then
    // starts at -1.
    QList<QAction *> entries = menu->actions();
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        if (entries[i]->isSeparator()) return entries.mid(i + 1);
    return entries;
}

// A QSettings cannot be copied or moved; returning it by value works because the object is built
// directly in the caller's variable.
QSettings ini(const QString &path) { return QSettings(path, QSettings::IniFormat); }

} // namespace

// Some tests need only the settings functions and a file in a temporary folder; the others make
// real windows, whose settings file is shared, so each of those has to start from a known state.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void written_then_read_back();
    void garbled_values_give_the_defaults_data();
    void garbled_values_give_the_defaults();
    void recent_list_data();
    void recent_list();
    void a_window_starts_as_the_last_one_closed();
    void recent_levels_open_and_missing_ones_go();
    void a_window_fits_its_screen_data();
    void a_window_fits_its_screen();
    void the_window_opens_on_the_screen();
};

// A field left at its default here would prove nothing, since a value that was never written reads
// back as the default too. A new setting needs a value of its own in this list.
void TestSettings::written_then_read_back() {
    QTemporaryDir dir;
    EditorSettings values;
    values.window_size = QSize(800, 600);
    values.maximized = true;
    values.pictures = true;
    values.cell_size = 2;
    values.open_folder = dir.path();
    values.save_folder = "/tmp";
    values.dialog_size = QSize(700, 500);
    values.new_side = 255;
    values.recent = {"/a/one.xml", "/b/two.xml"};
    {
        // The block ends the writing QSettings, whose destructor flushes what is pending, before a
        // second one opens the same file.
        QSettings file = ini(dir.filePath("s.ini"));
        write_settings(file, values);
    }
    QSettings file = ini(dir.filePath("s.ini"));
    QVERIFY(read_settings(file) == values);
}

// Each row spoils no more than one setting, and the result is compared as a whole with the
// defaults, so a bad value must neither get through nor disturb its neighbours.
void TestSettings::garbled_values_give_the_defaults_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("no file at all") << QByteArray() << "";
    // The length is given because the text starts with a zero byte: without it the array would end
    // there, be empty, and repeat the row above.
    QTest::newRow("bytes that are no INI") << QByteArray("\x00\xff\x01[[[=\n\x7f", 9) << "";
    QTest::newRow("a cell size that is no number") << QByteArray("[view]\ncell_size=big\n") << "cell_size";
    QTest::newRow("a cell size of 0") << QByteArray("[view]\ncell_size=0\n") << "cell_size";
    // One past the largest size allowed, so a limit that is off by one shows here.
    QTest::newRow("a cell size over 48") << QByteArray("[view]\ncell_size=49\n") << "cell_size";
    QTest::newRow("pictures neither true nor false") << QByteArray("[view]\npictures=maybe\n") << "pictures";
    QTest::newRow("a window too small") << QByteArray("[window]\nsize=@Size(10 10)\n") << "window_size";
    QTest::newRow("a window of no size") << QByteArray("[window]\nsize=wide\n") << "window_size";
    // The largest 32-bit int parses well as a number, so only a check of the range can refuse it.
    QTest::newRow("a window of a huge size") << QByteArray("[window]\nsize=@Size(2147483647 2147483647)\n")
                                            << "window_size";
    QTest::newRow("dialogs of a huge size") << QByteArray("[dialogs]\nsize=@Size(99999999 99999999)\n") << "dialog_size";
    // Too large for 64 bits, so the conversion itself fails, where 0 and 49 convert and are then
    // refused for their range.
    QTest::newRow("a cell size past any number") << QByteArray("[view]\ncell_size=99999999999999999999\n") << "cell_size";
    // The first side refused; 255, the last one allowed, is kept in written_then_read_back().
    QTest::newRow("a new-level side over 255") << QByteArray("[new_level]\nside=256\n") << "new_side";
    QTest::newRow("a folder that is no absolute path") << QByteArray("[dialogs]\nopen_folder=levels\n")
                                                       << "open_folder";
    // QSettings reads the comma as a list of two names; both must be dropped.
    QTest::newRow("recent names that are no absolute paths") << QByteArray("[recent]\nfiles=a.xml, b.xml\n")
                                                             << "recent";
}

void TestSettings::garbled_values_give_the_defaults() {
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    // An empty text writes no file, so that row meets a missing file and not an empty one.
    if (!text.isEmpty()) {
        // The QFile closes at the end of this block, which puts its bytes on disk before QSettings
        // reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QSettings file = ini(path);
    QVERIFY(read_settings(file) == EditorSettings{});
}

void TestSettings::recent_list_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("the newest first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
    // The name is taken from its old place at the end before it goes to the front: three names
    // before, three after.
    QTest::newRow("opened again: moved to the top, not twice") << QStringList{"/a", "/b", "/c"} << "/c"
                                                               << QStringList{"/c", "/a", "/b"};
    // ten holds /0 to /9, newest first. With /new in front only /0 to /8 still fit, so /9, the
    // oldest, drops off the end.
    QStringList ten, kept{"/new"};
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("/%1").arg(i);
    kept << ten.mid(0, 9);
    QTest::newRow("ten at most: the oldest goes") << ten << "/new" << kept;
}

void TestSettings::recent_list() {
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    QCOMPARE(with_recent(before, opened), after);
}

void TestSettings::a_window_starts_as_the_last_one_closed() {
    {
        Editor editor;
        QVERIFY2(editor.shown, "the editor window never showed");
        // Pictures are off by default, so one trigger turns them on; the size of 32 and the 640 by
        // 500 below differ from the defaults as well.
        FormMain->command("view.pictures")->trigger();
        FormMain->StringGrid->zoom_to(32);
        FormMain->resize(640, 500);
        // close() is false if the window refuses to close, and then there would be no clean exit
        // to test.
        QVERIFY(FormMain->close()); // a clean exit writes them
        // The next window reads them; the fixture would start from defaults.
        auto *next = new TFormMain;
        QVERIFY(next->command("view.pictures")->isChecked());
        QCOMPARE(next->StringGrid->cell_size(), 32);
        QCOMPARE(next->size(), QSize(640, 500));
        delete next;
    }
    Editor fresh; // settings removed: the designed defaults
    QVERIFY(!FormMain->command("view.pictures")->isChecked());
    QCOMPARE(FormMain->StringGrid->cell_size(), 20);
}

void TestSettings::recent_levels_open_and_missing_ones_go() {
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    QTemporaryDir dir;
    for (const char *name : {"a.xml", "b.xml"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<messagelist>\r\n<message>wc</message>\r\n</messagelist>\r\n");
    }
    FormMain->open_level(dir.filePath("a.xml"));
    // On disk at once, not at the exit: a crash keeps the recent levels.
    QCOMPARE(QSettings(settings_file(), QSettings::IniFormat).value("recent/files").toStringList(),
             QStringList{dir.filePath("a.xml")});
    FormMain->open_level(dir.filePath("b.xml"));
    QCOMPARE(FormMain->settings.recent, (QStringList{dir.filePath("b.xml"), dir.filePath("a.xml")}));
    // The Open button's menu lists them, newest first, and opens one as Open does.
    QCOMPARE(FormMain->ToolButton_open->popupMode(), QToolButton::MenuButtonPopup);
    QMenu *menu = FormMain->ToolButton_open->menu();
    // Sent by hand, as a real opening would send it, so that the entries are up to date without a
    // popup.
    emit menu->aboutToShow();
    QStringList names;
    // The entries show the bare file name, so two levels of one name in different folders can be
    // told apart by the tooltip alone.
    for (QAction *a : recent_entries(menu)) names << a->text();
    QCOMPARE(names, (QStringList{"b.xml", "a.xml"}));
    // Each shows its full path; the keyboard opens the menu on the focused button.
    QVERIFY(menu->toolTipsVisible());
    QCOMPARE(recent_entries(menu).at(0)->toolTip(), dir.filePath("b.xml"));
    FormMain->ToolButton_open->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(FormMain->ToolButton_open->hasFocus(), patience_ms);
    bool popped = false;
    QTimer poll;
    // The open menu runs an event loop of its own and keyClick() does not return until it closes.
    // This timer fires inside that loop, notes that the menu came up and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != menu) return;
        popped = true;
        menu->close();
    });
    poll.start(5);
    QTimer::singleShot(patience_ms, menu, &QMenu::close); // never hangs the suite
    QTest::keyClick(FormMain->ToolButton_open, Qt::Key_Down, Qt::AltModifier);
    poll.stop();
    QVERIFY2(popped, "Alt+Down on the Open button did not open its menu");
    // The list is b.xml, a.xml, so index 1 is a.xml. Opening it moves it to the front and b.xml to
    // index 1.
    recent_entries(menu).at(1)->trigger();
    QCOMPARE(FormMain->document()->file_name(), dir.filePath("a.xml"));
    QCOMPARE(FormMain->settings.recent.first(), dir.filePath("a.xml"));
    // A file gone since is said and taken off.
    QVERIFY(QFile::remove(dir.filePath("b.xml")));
    // The order has changed since the menu was last filled; after this refresh index 1 is b.xml,
    // the file just removed.
    emit menu->aboutToShow();
    recent_entries(menu).at(1)->trigger();
    // A failed open leaves the level that was open in place.
    QCOMPARE(FormMain->document()->file_name(), dir.filePath("a.xml"));
    QVERIFY(FormMain->StatusLine1->currentMessage().contains("b.xml"));
    QCOMPARE(FormMain->settings.recent, QStringList{dir.filePath("a.xml")});
    // A new QSettings shows that the removal was written at once, with no window closed in
    // between.
    QSettings written(settings_file(), QSettings::IniFormat);
    QCOMPARE(written.value("recent/files").toStringList(), QStringList{dir.filePath("a.xml")});
}

// room is the part of the screen a window may use. The window is made smaller only if it does not
// fit, then moved no further than it must.
void TestSettings::a_window_fits_its_screen_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QRect>("fitted");
    const QRect designed(279, 261, 487, 412); // the designed place and size, with a frame
    QTest::newRow("a 1080 screen: the designed place stays") << designed << QRect(0, 0, 1920, 1050) << designed;
    // The bottom edge would be at 261 + 412 = 673, past 510, so the top goes to 510 - 412 = 98.
    // The right edge, 279 + 487 = 766, is within 960, so x stays.
    QTest::newRow("a 1080 screen at scale 2: moved up the least")
        << designed << QRect(0, 0, 960, 510) << QRect(279, 98, 487, 412);
    QTest::newRow("a screen too small: shrunk to it, at its corner")
        << designed << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("a remembered size larger than the screen") << QRect(279, 261, 3000, 2000)
                                                              << QRect(0, 0, 1920, 1050) << QRect(0, 0, 1920, 1050);
    // The room starts at x 1920, so a place is judged against the room's own corner, not against
    // 0. Across it fits; downwards 900 + 412 passes 1024, so the top becomes 1024 - 412 = 612.
    QTest::newRow("a second screen to the right") << QRect(2000, 900, 487, 412) << QRect(1920, 0, 1280, 1024)
                                                  << QRect(2000, 612, 487, 412);
}

void TestSettings::a_window_fits_its_screen() {
    QFETCH(QRect, window);
    QFETCH(QRect, room);
    QFETCH(QRect, fitted);
    QCOMPARE(fitted_on_screen(window, room), fitted);
}

void TestSettings::the_window_opens_on_the_screen() {
    // The offscreen screen is 800 by 600: a remembered size past it is fitted.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_home().path()));
    // The window is made here without the Editor fixture, which starts from defaults and would
    // remove the size written below.
    EditorSettings values;
    values.window_size = QSize(2000, 1500);
    // With no QSettings given this writes the editor's own settings file, so the configuration
    // folder has to be set first. The window made next reads it in its constructor.
    write_settings(values);
    TFormMain window;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(room.contains(QRect(window.pos(), window.size())),
             qPrintable(QString("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    // Left behind, the huge size would be read by the next window made with this configuration
    // folder.
    QFile::remove(settings_file());
}

// Widgets need a QApplication, which this macro makes; the guiless one would not do.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
