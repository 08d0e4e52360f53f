// The open levels without a window: finding a level by its file however it
// is named, the current level, and the copies kept when the session ends.
#include "document/file_watch.h"
#include "document/level_document.h"
#include "level_files.h"
#include "document/open_levels.h"
#include "document/recovery.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Checks OpenLevels on real files in a temporary folder. initTestCase writes two level files and
// gives one of them further names, a symbolic and a hard link, which the lookups then use. Each
// test builds its own OpenLevels, and the entries from add() tie a document to its watch and its
// recovery copy. The last test follows changed levels through keep_all() to the disk and reads
// them back with scan_recovered().
class TestOpenLevels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void a_level_is_found_by_its_file_data();
    void a_level_is_found_by_its_file();
    void the_current_level_follows_the_windows();
    void each_level_has_its_own_watch_and_copy();
    void the_session_end_keeps_every_changed_level();

private:
    QTemporaryDir dir;
    QString copies() const { return dir.filePath("recovery"); }
    QString a() const { return dir.filePath("a.xml"); }
};

void TestOpenLevels::initTestCase() {
    // Set before any level is opened, so settings looked up under this variable come from the
    // temporary folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    QVERIFY(put(a(), level_file("wc", "p.")));
    QVERIFY(put(dir.filePath("b.xml"), level_file("ww", "ww")));
    // The folder must exist for "sub/../a.xml" to lead anywhere on disk.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QFile::link(a(), dir.filePath("link.xml")));
    // QFile::link makes symbolic links only, so the hard link needs the system call, which returns
    // 0 on success.
    QVERIFY(::link(QFile::encodeName(a()).constData(), QFile::encodeName(dir.filePath("hard.xml")).constData()) == 0);
}

void TestOpenLevels::a_level_is_found_by_its_file_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("the same name") << a() << true;
    QTest::newRow("through a folder and back") << dir.filePath("sub/../a.xml") << true;
    QTest::newRow("a symbolic link to it") << dir.filePath("link.xml") << true;
    // Neither hard link points to the other, so resolving paths cannot match them. Only the
    // identity of the file itself shows that they are one.
    QTest::newRow("another hard link to it") << dir.filePath("hard.xml") << true;
    QTest::newRow("another level file") << dir.filePath("b.xml") << false;
    QTest::newRow("a file that does not exist") << dir.filePath("none.xml") << false;
}

void TestOpenLevels::a_level_is_found_by_its_file() {
    QFETCH(QString, asked);
    QFETCH(bool, found);
    OpenLevels levels(copies());
    levels.add(); // untitled: never found by a name
    LevelDocument *opened = levels.add().document;
    opened->open(a());
    QCOMPARE(levels.find(asked), found ? opened : nullptr);
}

void TestOpenLevels::the_current_level_follows_the_windows() {
    OpenLevels levels(copies());
    // Listening starts before the first add(), so that change is counted as well.
    QSignalSpy changed(&levels, &OpenLevels::currentChanged);
    LevelDocument *first = levels.add().document;
    QCOMPARE(levels.current(), first); // the first level is current as it comes
    LevelDocument *second = levels.add().document;
    QCOMPARE(levels.current(), first);
    levels.set_current(second);
    QCOMPARE(levels.current(), second);
    // A QPointer turns null when its object is destroyed. No event loop runs before the check, so
    // remove() has to delete the document at once, not later.
    QPointer<LevelDocument> gone = second;
    levels.remove(second);
    QVERIFY2(!gone, "a removed level stayed in memory");
    QCOMPARE(levels.current(), first); // another open level, never a dangling one
    QCOMPARE(levels.levels().size(), std::size_t(1));
    // The three are the first add(), set_current(second) and the removal of the current level.
    // Adding the second level changed nothing.
    QCOMPARE(changed.count(), 3);
    levels.remove(first);
    QCOMPARE(levels.current(), nullptr);
    QVERIFY(levels.levels().empty());
}

void TestOpenLevels::each_level_has_its_own_watch_and_copy() {
    OpenLevels levels(copies());
    const OpenLevels::Entry one = levels.add(), two = levels.add();
    QVERIFY(one.watch && two.watch && one.recovery && two.recovery);
    QVERIFY(one.watch != two.watch);
    // With a shared path, one level's copy would overwrite the other's.
    QVERIFY(one.recovery->level_path() != two.recovery->level_path());
    QCOMPARE(levels.entry(two.document)->recovery, two.recovery);
    // A change in one level is the other's business in nothing.
    one.document->open(a());
    two.document->open(dir.filePath("b.xml"));
    one.document->paint(QPoint(1, 1), 'c');
    QVERIFY(one.document->is_modified());
    QVERIFY(!two.document->is_modified());
    // Opening a file is itself one undo step. A second step here would mean that the paint in the
    // other level had leaked in.
    QCOMPARE(two.document->undo_stack()->count(), 1); // its own Open only
}

void TestOpenLevels::the_session_end_keeps_every_changed_level() {
    // A folder of its own, so the scan below finds only the copies made in this test.
    QTemporaryDir folder;
    OpenLevels levels(folder.path());
    // The three cases are a changed level with no file, a changed level with one, and a level
    // opened but not changed.
    const OpenLevels::Entry changed = levels.add(), other = levels.add(), clean = levels.add();
    changed.document->paint(QPoint(0, 0), 'c');
    other.document->open(a());
    other.document->paint(QPoint(0, 0), 'b');
    clean.document->open(dir.filePath("b.xml"));
    // The copies are on disk when the call returns: no event loop runs after it.
    levels.keep_all();
    QVERIFY2(QFile::exists(changed.recovery->level_path()), "a changed untitled level was not kept");
    QVERIFY2(QFile::exists(other.recovery->level_path()), "a changed level with a file was not kept");
    QVERIFY2(!QFile::exists(clean.recovery->level_path()), "a level with no change left a copy");
    // They are offered at the next start once this editor is gone.
    const QString kept_other = other.recovery->level_path();
    levels.remove(changed.document);
    levels.remove(other.document);
    // Removing a level after keep_all() leaves its copy on disk; otherwise the scan would have
    // nothing to offer.
    QVERIFY(QFile::exists(kept_other));
    const RecoveryScan scan = scan_recovered(folder.path());
    QCOMPARE(scan.found.size(), std::size_t(2));
    QStringList files;
    for (const RecoveredLevel &copy : scan.found) files << copy.file_name;
    // The untitled level comes back with an empty file name. Checking with contains() leaves the
    // order of the scan open.
    QVERIFY2(files.contains(a()) && files.contains(QString()), qPrintable(files.join(", ")));
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestOpenLevels)
#include "test_open_levels.moc"
