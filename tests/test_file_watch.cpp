// The watch on the level's own file, with a document and no window: another
// program's change made from here, in place and by rename, and waited on.
#include "level/conflicts_file.h"
#include "document/file_watch.h"
#include "document/level_document.h"
#include "level_files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int patience_ms = 120000;

QByteArray cells(const LevelDocument &document) {
    return QByteArray::fromStdString(document.level().cells);
}

// The conflicts file a merge that left level writes: a conflict at (1, 0).
QByteArray conflicts_of(const QByteArray &file) {
    const Level level = read_level(std::string_view(file.constData(), std::size_t(file.size())));
    return QByteArray::fromStdString(write_conflicts({{{1, 0}, level.at(1, 0), 'b', '.'}}, level));
}

QByteArray cells_of(const QByteArray &file) {
    return QByteArray::fromStdString(read_level(std::string_view(file.constData(), std::size_t(file.size()))).cells);
}

} // namespace

class TestFileWatch : public QObject {
    Q_OBJECT

private slots:
    void another_programs_change_data();
    void another_programs_change();
    void a_removed_file_marks_the_level_changed_data();
    void a_removed_file_marks_the_level_changed();
    void an_invalid_file_keeps_the_level();
    void watching_goes_on_after_a_save_and_a_reload();
    void a_restored_levels_file_changed_since_is_said();
    void a_merges_conflicts_are_read_as_they_come_data();
    void a_merges_conflicts_are_read_as_they_come();
};

void TestFileWatch::another_programs_change_data() {
    QTest::addColumn<bool>("by_rename");
    QTest::addColumn<bool>("modified");
    QTest::newRow("written in place, nothing unsaved: read again") << false << false;
    QTest::newRow("renamed over it, nothing unsaved: read again") << true << false;
    QTest::newRow("written in place over unsaved changes: they stay") << false << true;
    QTest::newRow("renamed over unsaved changes: they stay") << true << true;
}

void TestFileWatch::another_programs_change() {
    QFETCH(bool, by_rename);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    LevelDocument document;
    FileWatch watch(&document);
    QSignalSpy reloaded(&watch, &FileWatch::reloaded), changed(&watch, &FileWatch::changed);
    document.open(path);
    if (modified) document.paint(QPoint(1, 1), 'c');
    const QByteArray mine = cells(document);

    QVERIFY(by_rename ? put_by_rename(path, level_file("pb", "cc")) : put(path, level_file("pb", "cc")));
    if (!modified) {
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, patience_ms);
        QCOMPARE(reloaded.at(0).at(0).toString(), path);
        QCOMPARE(cells(document), QByteArray("pbcc"));
        QVERIFY(!document.is_modified());
        // The reload is an undo step: Ctrl+Z shows what was there before.
        QCOMPARE(document.undo_stack()->undoText(), QString("Reload"));
        document.undo_stack()->undo();
        QCOMPARE(cells(document), mine);
        QVERIFY(document.is_modified());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, patience_ms);
        QCOMPARE(reloaded.size(), 0);
        QCOMPARE(cells(document), mine);
        QVERIFY(document.is_modified());
        QVERIFY(document.own_file_changed()); // a save now asks first
        // Reload when asked: the file's level, the user's one step away.
        QVERIFY(watch.reload());
        QCOMPARE(cells(document), QByteArray("pbcc"));
        QVERIFY(!document.is_modified());
        document.undo_stack()->undo();
        QCOMPARE(cells(document), mine);
    }
    // The file as now read is what a save compares with: no question.
    QVERIFY(!document.own_file_changed());
}

void TestFileWatch::a_removed_file_marks_the_level_changed_data() {
    QTest::addColumn<bool>("moved");
    QTest::newRow("deleted") << false;
    QTest::newRow("moved away") << true;
}

void TestFileWatch::a_removed_file_marks_the_level_changed() {
    QFETCH(bool, moved);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    LevelDocument document;
    FileWatch watch(&document);
    QSignalSpy gone(&watch, &FileWatch::gone);
    document.open(path);
    QVERIFY(moved ? QFile::rename(path, dir.filePath("elsewhere.xml")) : QFile::remove(path));
    QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, patience_ms);
    QVERIFY(document.is_modified()); // so closing asks
    QCOMPARE(cells(document), QByteArray("ww.."));
    QCOMPARE(document.file_name(), path);
}

void TestFileWatch::an_invalid_file_keeps_the_level() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    LevelDocument document;
    FileWatch watch(&document);
    QSignalSpy failed(&watch, &FileWatch::reloadFailed), reloaded(&watch, &FileWatch::reloaded);
    document.open(path);
    QVERIFY(put(path, QByteArray(2 << 20, 'x'))); // over the size a level may have
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, patience_ms);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(reloaded.size(), 0);
    QCOMPARE(cells(document), QByteArray("ww.."));
    QVERIFY(document.is_modified()); // it matches no file now: closing asks
    QCOMPARE(document.undo_stack()->count(), 1); // only the open
}

void TestFileWatch::watching_goes_on_after_a_save_and_a_reload() {
    // A save and a reload each put a new file under the name: the watch must
    // follow it, and our own save is no change from outside.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    LevelDocument document;
    FileWatch watch(&document);
    QSignalSpy reloaded(&watch, &FileWatch::reloaded), changed(&watch, &FileWatch::changed);
    document.open(path);
    document.paint(QPoint(0, 0), 'p');
    document.save(path);
    QVERIFY(put(path, level_file("bb", "..")));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, patience_ms);
    QCOMPARE(cells(document), QByteArray("bb.."));
    QVERIFY(put_by_rename(path, level_file("cc", "..")));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 2, patience_ms);
    QCOMPARE(cells(document), QByteArray("cc.."));
    QCOMPARE(changed.size(), 0);
    // Open, paint, save, then the two reloads: the save made no reload of its own.
    QStringList steps;
    for (int i = 0; i < document.undo_stack()->count(); ++i) steps << document.undo_stack()->text(i);
    QCOMPARE(steps, (QStringList{"Open", "Paint", "Reload", "Reload"}));
}

void TestFileWatch::a_restored_levels_file_changed_since_is_said() {
    // A recovered level's file may have been saved over after the crash: the
    // change is said at once, with no event from the file to wait for.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put(path, level_file("ww", "..")));
    const FileIdentity was = file_identity(QFile::encodeName(path).toStdString());
    QVERIFY(put_by_rename(path, level_file("pp", "..")));
    LevelDocument document;
    FileWatch watch(&document);
    QSignalSpy changed(&watch, &FileWatch::changed);
    document.restore(Level{2, 2, "wwc."}, path, was);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, patience_ms);
    QCOMPARE(cells(document), QByteArray("wwc."));
    QVERIFY(document.is_modified());
}

void TestFileWatch::a_merges_conflicts_are_read_as_they_come_data() {
    QTest::addColumn<QByteArray>("merged"); // the level the merge leaves; empty: the level as it was
    QTest::addColumn<QByteArray>("then");   // the level file after; empty: as the merge left it
    QTest::addColumn<int>("conflicts");
    QTest::addColumn<bool>("stale");
    const QByteArray mine = level_file("ww", "..");
    QTest::newRow("a merge that left the level as it was") << QByteArray() << QByteArray() << 1 << false;
    QTest::newRow("a merge that changed the level") << level_file("wc", "..") << QByteArray() << 1 << false;
    QTest::newRow("a merge aborted: the level back, the conflicts file left")
        << level_file("wc", "..") << mine << 0 << true;
}

void TestFileWatch::a_merges_conflicts_are_read_as_they_come() {
    QFETCH(QByteArray, merged);
    QFETCH(QByteArray, then);
    QFETCH(int, conflicts);
    QFETCH(bool, stale);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    const QByteArray mine = level_file("ww", "..");
    QVERIFY(put(path, mine));
    LevelDocument document;
    FileWatch watch(&document);
    watch.set_settle_ms(20);
    QSignalSpy looked(&watch, &FileWatch::looked), said(&document, &LevelDocument::conflictsStale);
    document.open(path);
    const std::size_t before = document.problem_count();
    // As git does: the merge driver keeps the conflicts, then the level is written
    // where it changed; left alone where it did not.
    QVERIFY(put(path + ".conflicts", conflicts_of(merged.isEmpty() ? mine : merged)));
    if (!merged.isEmpty()) QVERIFY(put_by_rename(path, merged));
    QTRY_COMPARE_WITH_TIMEOUT(int(document.conflicts().size()), 1, patience_ms);
    QCOMPARE(document.problem_count(), before + 1);
    QVERIFY(document.has_problem(1, 0));
    if (!then.isEmpty()) {
        QVERIFY(put_by_rename(path, then));
        QTRY_COMPARE_WITH_TIMEOUT(cells(document), cells_of(then), patience_ms);
    }
    QCOMPARE(int(document.conflicts().size()), conflicts);
    QCOMPARE(said.size(), stale ? 1 : 0);
    // A stale file is one problem, of no cell; the conflicts file stays as it was.
    if (stale) QCOMPARE(document.problems().back().rule, Rule::stale_conflicts);
    QVERIFY(QFile::exists(path + ".conflicts"));
    // Looked at again, nothing new: said once.
    const qsizetype looks = looked.size();
    watch.look_now();
    QCOMPARE(looked.size(), looks + 1);
    QCOMPARE(said.size(), stale ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestFileWatch)
#include "test_file_watch.moc"
