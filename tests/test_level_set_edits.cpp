// The level set's edits on real folders, plain and in a git work tree: what
// each leaves, that undo puts every file back and redo does it again, and
// that no file is ever written over.
#include "document/level_set_edits.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Each test fills a throwaway folder, lets LevelSetEdits work on it, and compares the folder,
// written out as one line of text, with the text a data row expects. Qt Test pairs a slot with the
// one of the same name ending in _data and runs it once for each row.
class TestLevelSetEdits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void each_edit_is_one_step_undone_and_redone_data();
    void each_edit_is_one_step_undone_and_redone();
    void the_next_free_name_data();
    void the_next_free_name();
    void a_delete_goes_to_the_home_trash_or_nowhere_data();
    void a_delete_goes_to_the_home_trash_or_nowhere();

private:
    // The last test also makes its accounts inside this folder, so it has to outlive every test;
    // it is removed with the test object.
    QTemporaryDir home; // the trash lives here, never in the home of whoever runs the suite
};

namespace {

// Opening for writing empties a file that is already there. False means the file would not open or
// took fewer bytes than it was given.
bool put(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty, so a missing file fails a comparison with expected
// text instead of needing a check of its own.
QByteArray got(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder as "name=what it holds" in name order, hidden files too.
QString listing(const QString &folder) {
    QStringList parts;
    // Because the test files hold their own names, "level1.xml=level2.xml" tells which file ended
    // up where. Twenty bytes are enough for that, and cut a real level to a short, steady
    // beginning. A hidden leftover would show up here and fail the comparison.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        parts << name + "=" + QString::fromUtf8(got(QDir(folder).filePath(name)).left(20));
    return parts.join(' ');
}

// Waits without a time limit and returns what git printed, trimmed. The exit code is not looked
// at, so a failed command shows in the output or in the next comparison.
QString git(const QString &folder, const QStringList &arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("git", arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

using Edit = std::function<void(LevelSetEdits &, const QString &folder)>;

} // namespace

// Lets a std::function be a test column. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

void TestLevelSetEdits::initTestCase() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    // Git won't commit without an identity, and a build machine may have none. Processes started
    // later inherit these variables.
    for (const char *name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"}) qputenv(name, "Test");
    for (const char *name : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"}) qputenv(name, "test@example.org");
}

void TestLevelSetEdits::each_edit_is_one_step_undone_and_redone_data() {
    QTest::addColumn<QStringList>("files"); // each holds its own name
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("after");     // the listing after; empty: refused, nothing changed
    QTest::addColumn<QString>("git_status"); // in a work tree, what git says after (porcelain, sorted)
    const QStringList run{"level1.xml", "level2.xml", "level3.xml"};
    // The new name is given without its ending and still becomes start.xml. R in git's first
    // status column means the rename is already staged.
    QTest::newRow("rename")
        << run << Edit([](LevelSetEdits &e, const QString &) { e.rename("level1.xml", "start"); })
        << "level2.xml=level2.xml level3.xml=level3.xml start.xml=level1.xml" << "R  level1.xml -> start.xml";
    QTest::newRow("a rename never writes over another level")
        << run << Edit([](LevelSetEdits &e, const QString &) { e.rename("level1.xml", "level2.xml"); }) << "" << "";
    // Move returns the level's new path. Both names still exist afterwards with each other's
    // bytes, so git reports two modified files and no rename.
    QTest::newRow("move down: the two swap names")
        << run << Edit([](LevelSetEdits &e, const QString &) { QCOMPARE(QFileInfo(e.move("level1.xml", +1)).fileName(), "level2.xml"); })
        << "level1.xml=level2.xml level2.xml=level1.xml level3.xml=level3.xml" << "M  level1.xml|M  level2.xml";
    // The swap is with the neighbour in the list, not with the next number: level4 trades with
    // level1, though 2 and 3 are free.
    QTest::newRow("move up past a gap")
        << QStringList{"level1.xml", "level4.xml"}
        << Edit([](LevelSetEdits &e, const QString &) { QCOMPARE(QFileInfo(e.move("level4.xml", -1)).fileName(), "level1.xml"); })
        << "level1.xml=level4.xml level4.xml=level1.xml" << "M  level1.xml|M  level4.xml";
    QTest::newRow("move up at the top: nothing to swap with")
        << run << Edit([](LevelSetEdits &e, const QString &) { QVERIFY(e.move("level1.xml", -1).isEmpty()); }) << "" << "";
    // The old level3 becomes level4 and the copy of level2 takes the freed name. The gap at 4
    // takes up the shift, so level5 stays. The rename is staged while the copy is still untracked,
    // hence the two status lines.
    QTest::newRow("duplicate in a numbered set: the run after it moves up a number")
        << QStringList{"level1.xml", "level2.xml", "level3.xml", "level5.xml"}
        << Edit([](LevelSetEdits &e, const QString &) { QCOMPARE(QFileInfo(e.duplicate("level2.xml")).fileName(), "level3.xml"); })
        << "level1.xml=level1.xml level2.xml=level2.xml level3.xml=level2.xml level4.xml=level3.xml level5.xml=level5.xml"
        << "?? level3.xml|R  level3.xml -> level4.xml";
    QTest::newRow("duplicate keeps the numbers' width")
        << QStringList{"level09.xml", "level10.xml"}
        << Edit([](LevelSetEdits &e, const QString &) { e.duplicate("level09.xml"); })
        << "level09.xml=level09.xml level10.xml=level09.xml level11.xml=level10.xml" << "?? level10.xml|R  level10.xml -> level11.xml";
    // "start copy.xml" is taken, so the copy gets a 2. Git puts quotes round a name with a space
    // in it.
    QTest::newRow("duplicate outside a numbered set")
        << QStringList{"start.xml", "start copy.xml"}
        << Edit([](LevelSetEdits &e, const QString &) { e.duplicate("start.xml"); })
        << "start copy 2.xml=start.xml start copy.xml=start copy.xml start.xml=start.xml" << "?? \"start copy 2.xml\"";
    // The expected text is the first twenty bytes of the file: thirteen for the tag, two for the
    // line end and five of the next line.
    QTest::newRow("new level")
        << run << Edit([](LevelSetEdits &e, const QString &) { e.new_level("level4", 12); })
        << "level1.xml=level1.xml level2.xml=level2.xml level3.xml=level3.xml level4.xml=<messagelist>\r\n<mess"
        << "?? level4.xml";
    QTest::newRow("a new level never writes over another")
        << run << Edit([](LevelSetEdits &e, const QString &) { e.new_level("level2.xml", 10); }) << "" << "";
    QTest::newRow("delete two to the trash")
        << run << Edit([](LevelSetEdits &e, const QString &) { e.remove({"level1.xml", "level3.xml"}); })
        << "level2.xml=level2.xml" << "D  level1.xml|D  level3.xml";
}

void TestLevelSetEdits::each_edit_is_one_step_undone_and_redone() {
    QFETCH(QStringList, files);
    QFETCH(Edit, edit);
    QFETCH(QString, after);
    QFETCH(QString, git_status);
    // Every row runs twice, in a plain folder and then in a work tree, and must leave the same
    // files both times.
    for (const bool in_git : {false, true}) {
        QTemporaryDir dir;
        const QString folder = dir.path();
        for (const QString &name : files) QVERIFY(put(QDir(folder).filePath(name), name.toUtf8()));
        if (in_git) {
            git(folder, {"init", "-q"});
            git(folder, {"add", "-A"});
            // With all files committed the status starts out empty, so whatever it lists later
            // comes from the edit.
            git(folder, {"commit", "-q", "-m", "levels"});
        }
        const QString before = listing(folder);
        LevelSetEdits edits(folder);
        QCOMPARE(edits.in_git(), in_git);
        QSignalSpy told(&edits, &LevelSetEdits::filesChanged);
        bool refused = false;
        try {
            edit(edits, folder);
        } catch (const SetEditError &) {
            refused = true;
        }
        // A QCOMPARE that fails inside a row's lambda returns from the lambda alone, so the test
        // has to stop here itself.
        if (QTest::currentTestFailed()) return;
        // For these rows the folder must be unchanged and there must be no step to undo.
        if (after.isEmpty()) {
            QCOMPARE(listing(folder), before);
            QCOMPARE(edits.undo_stack()->count(), 0);
            Q_UNUSED(refused);
            continue;
        }
        QVERIFY(!refused);
        QCOMPARE(listing(folder), after);
        // One step even where several files changed, as when a duplicate also renames the levels
        // after it.
        QCOMPARE(edits.undo_stack()->count(), 1);
        QVERIFY(told.count() >= 1);
        if (in_git) {
            QStringList status = git(folder, {"status", "--porcelain"}).split('\n', Qt::SkipEmptyParts);
            status.sort();
            QCOMPARE(status.join('|'), git_status);
        }
        edits.undo_stack()->undo();
        QCOMPARE(listing(folder), before);
        // Undo has to restore git's index as well as the files; a change left staged would show
        // here.
        if (in_git) QCOMPARE(git(folder, {"status", "--porcelain"}), QString());
        edits.undo_stack()->redo();
        QCOMPARE(listing(folder), after);
    }
}

void TestLevelSetEdits::the_next_free_name_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("like");
    QTest::addColumn<QString>("name");
    // The highest number counts, not the first gap or the last name in text order, where level11
    // comes before level2.
    QTest::newRow("after the highest") << QStringList{"level1.xml", "level2.xml", "level11.xml"} << "level2.xml" << "level12.xml";
    QTest::newRow("an empty folder") << QStringList{} << "" << "level1.xml";
    QTest::newRow("another set's prefix") << QStringList{"stage3.xml", "level1.xml"} << "stage3.xml" << "stage4.xml";
    QTest::newRow("zero-padded") << QStringList{"level01.xml", "level02.xml"} << "level01.xml" << "level03.xml";
}

void TestLevelSetEdits::the_next_free_name() {
    QFETCH(QStringList, files);
    QFETCH(QString, like);
    QFETCH(QString, name);
    QTemporaryDir dir;
    for (const QString &file : files) QVERIFY(put(dir.filePath(file), "x"));
    QCOMPARE(LevelSetEdits(dir.path()).next_free_name(like), name);
}


// The home trash is made on a fresh account; where none can be made the delete
// is refused, and nothing is ever moved into the folder the editor runs in.
void TestLevelSetEdits::a_delete_goes_to_the_home_trash_or_nowhere_data() {
    QTest::addColumn<QString>("data_home"); // under the test's home; "plain" is a file there
    QTest::addColumn<bool>("trashed");
    QTest::newRow("the data folder is there") << "data" << true;
    QTest::newRow("a fresh account: no data folder yet") << "fresh/.local/share" << true;
    // No folder can be made beneath a plain file, whatever rights the user running the suite has.
    QTest::newRow("no trash can be made") << "plain/share" << false;
}

void TestLevelSetEdits::a_delete_goes_to_the_home_trash_or_nowhere() {
    QFETCH(QString, data_home);
    QFETCH(bool, trashed);
    // The levels on the home's own disk, so the home trash is the one to take.
    QTemporaryDir account(home.filePath("account-XXXXXX"));
    const QDir root(account.path());
    QVERIFY(root.mkpath("data") && root.mkpath("levels") && root.mkpath("runs-in"));
    QVERIFY(put(root.filePath("plain"), "not a folder"));
    const QString folder = root.filePath("levels");
    for (const char *name : {"level1.xml", "level2.xml"}) QVERIFY(put(QDir(folder).filePath(name), name));
    const QByteArray was_home = qgetenv("HOME"), was_data = qgetenv("XDG_DATA_HOME");
    const QString was_current = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(root.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(data_home)));
    // An empty working folder, so that anything moved there by mistake is seen below.
    QDir::setCurrent(root.filePath("runs-in"));
    // Runs on every way out, a failed check included. Being declared after the account folder, it
    // leaves that folder before it is removed.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(was_current);
        qputenv("HOME", was_home);
        qputenv("XDG_DATA_HOME", was_data);
    });

    LevelSetEdits edits(folder);
    bool refused = false;
    try {
        edits.remove({QDir(folder).filePath("level1.xml")});
    } catch (const SetEditError &) {
        refused = true;
    }
    QCOMPARE(QDir(root.filePath("runs-in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    const QString in_trash = root.filePath(data_home + "/Trash/files/level1.xml");
    if (!trashed) {
        QVERIFY(refused);
        QCOMPARE(listing(folder), "level1.xml=level1.xml level2.xml=level2.xml");
        QCOMPARE(edits.undo_stack()->count(), 0);
        return;
    }
    QVERIFY(!refused);
    QCOMPARE(listing(folder), "level2.xml=level2.xml");
    QCOMPARE(got(in_trash), QByteArray("level1.xml"));
    // The desktop trash keeps a record beside each trashed file, in info, under the same name with
    // .trashinfo added.
    QVERIFY(QFileInfo::exists(root.filePath(data_home + "/Trash/info/level1.xml.trashinfo")));
    edits.undo_stack()->undo();
    QCOMPARE(listing(folder), "level1.xml=level1.xml level2.xml=level2.xml");
    // Undo moves the file back out; a copy left in the trash would fail here.
    QVERIFY(!QFileInfo::exists(in_trash));
}

// No widgets are used, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestLevelSetEdits)
#include "test_level_set_edits.moc"
