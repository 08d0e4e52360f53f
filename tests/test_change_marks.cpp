// The change marks without a window: the cells that differ from the level's
// file or another, kept up through edits, undo, reload and save.
#include "document/change_marks.h"
#include "document/level_document.h"
#include "level/level_file.h"
#include "level_files.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each data row works on its own files and its own document, since several steps write to disk.
class TestChangeMarks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void marks_follow_the_level_data();
    void marks_follow_the_level();
    void the_walk_goes_round_in_the_files_order();

private:
    // Replaced by init(). Dropping the old directory deletes its files with it.
    std::unique_ptr<QTemporaryDir> dir;
    QString file(const char *name) const { return dir->filePath(name); }
};

// QtTest calls this before every test function and every data row. A row that saves or rewrites
// a.xml therefore cannot affect the next.
void TestChangeMarks::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(put(file("a.xml"), level_file("ww", "w.")));
    // Differs from a.xml in three cells, (0, 1), (1, 0) and (1, 1), which is the count the
    // "compare" step expects.
    QVERIFY(put(file("b.xml"), level_file("wc", "pb")));
    QVERIFY(put(file("wide.xml"), "<messagelist>\r\n<message>ww</message>\r\n</messagelist>\r\n"));
    // Three columns of two rows: no shape a transform keeps.
    QVERIFY(put(file("three.xml"),
                "<messagelist>\r\n<message>wc</message>\r\n<message>..</message>\r\n<message>p.</message>\r\n"
                "</messagelist>\r\n"));
}

void TestChangeMarks::marks_follow_the_level_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("count");
    QTest::newRow("as opened: none") << "open" << 0;
    QTest::newRow("two cells painted") << "paint" << 2;
    // Two cells are painted and one of them gets its old element again, so one mark is left.
    QTest::newRow("painted back as the file has it") << "paint back" << 1;
    QTest::newRow("undone") << "undo" << 0;
    QTest::newRow("saved: the file holds it now") << "save" << 0;
    QTest::newRow("the file changed by another program, read again") << "reload" << 0;
    QTest::newRow("compared with another file") << "compare" << 3;
    // The file's single column equals the level's first, so the marks are the two cells of the
    // second.
    QTest::newRow("with a smaller file: the cells it lacks are changed") << "smaller" << 2;
    QTest::newRow("hidden: nothing kept") << "hide" << 0;
    QTest::newRow("untitled: no file to differ from") << "untitled" << 0;
    // The outer columns "wc" and "p." change places, which alters all four of their cells. The
    // middle one is empty and stays the same.
    QTest::newRow("three by two, mirrored left to right: the cells that moved") << "mirror" << 4;
    // -1 stands for no fixed count: the marks are then checked only against the count made at the
    // end of the test.
    QTest::newRow("three by two, turned: two by three, compared where both have cells") << "turn" << -1;
    QTest::newRow("three by two, then New: untitled, no file to differ from") << "new" << 0;
}

void TestChangeMarks::marks_follow_the_level() {
    QFETCH(QString, step);
    QFETCH(int, count);
    LevelDocument document;
    // Declared after the document it points to, so it is destroyed first.
    ChangeMarks marks(&document);
    QSignalSpy told(&marks, &ChangeMarks::marksChanged);
    const bool three = step == "mirror" || step == "turn" || step == "new";
    if (step != "untitled") document.open(file(three ? "three.xml" : "a.xml"));
    marks.set_shown(true);
    if (step == "mirror") document.transform(Transform::mirror_left_right);
    if (step == "turn") document.transform(Transform::rotate_clockwise);
    if (step == "new") document.new_level(10);
    if (step == "paint" || step == "paint back") {
        document.paint(QPoint(1, 1), 'c');
        document.paint(QPoint(0, 0), 'p');
        QVERIFY(marks.marked(1, 1) && marks.marked(0, 0) && !marks.marked(1, 0));
        // was() gives the element in the file the marks are against, not the one painted now.
        QCOMPARE(marks.was(1, 1), '.');
        if (step == "paint back") document.paint(QPoint(0, 0), 'w');
    } else if (step == "undo") {
        document.paint(QPoint(1, 1), 'c');
        document.undo_stack()->undo();
    } else if (step == "save") {
        document.paint(QPoint(1, 1), 'c');
        // Saving under the same name makes the painted cell part of the reference, so its mark has
        // to go.
        document.save(file("a.xml"));
    } else if (step == "reload") {
        QVERIFY(put(file("a.xml"), level_file("cc", "cc")));
        document.reload();
        // Shows that the new file was really read. Without this, zero marks could also mean that
        // nothing had happened.
        QCOMPARE(document.cell(0, 0), 'c');
    } else if (step == "compare") {
        marks.compare_with(file("b.xml"));
        QCOMPARE(marks.compared_file(), file("b.xml"));
    } else if (step == "smaller") {
        marks.compare_with(file("wide.xml")); // one column: the second is new
        // A zero byte means the other file has no such cell.
        QCOMPARE(marks.was(1, 0), '\0');
    } else if (step == "hide") {
        document.paint(QPoint(1, 1), 'c');
        marks.set_shown(false);
        QVERIFY(!marks.marked(1, 1));
    } else if (step == "untitled") {
        document.paint(QPoint(1, 1), 'c');
    }
    // Whatever the step, the marks are exactly the cells that differ from
    // what they are against, counted here afresh.
    int differ = 0;
    // An untitled level has no reference, and hidden marks are none by design. In both cases
    // differ stays 0.
    if (!marks.reference_file().isEmpty() && step != "hide") {
        // Read anew from disk, so the count does not lean on what the marks themselves keep.
        const Level against = read_level_file(QFile::encodeName(marks.reference_file()).toStdString());
        for (int c = 0; c < document.columns(); ++c)
            for (int r = 0; r < document.rows(); ++r) {
                // The bounds come first, so at() is not asked for a cell the file lacks. A cell
                // outside the file counts as changed.
                const bool changed = c >= against.columns || r >= against.rows || document.cell(c, r) != against.at(c, r);
                differ += changed;
                QCOMPARE(marks.marked(c, r), changed);
            }
    }
    QCOMPARE(marks.count(), count >= 0 ? count : differ);
    // Where the table gives a number, the fresh count has to reach it too, so a wrong number in
    // the table cannot pass.
    if (count >= 0 && !marks.reference_file().isEmpty() && step != "hide") QCOMPARE(differ, count);
    QVERIFY(told.count() > 0); // views were told to draw the marks again
}

void TestChangeMarks::the_walk_goes_round_in_the_files_order() {
    LevelDocument document;
    ChangeMarks marks(&document);
    document.open(file("a.xml"));
    // (-1, -1) is the answer when there is no marked cell to go to.
    QCOMPARE(marks.next(QPoint(0, 0), true), QPoint(-1, -1)); // none while not shown
    marks.set_shown(true);
    QCOMPARE(marks.next(QPoint(0, 0), true), QPoint(-1, -1)); // none changed
    document.paint(QPoint(1, 0), 'c');
    document.paint(QPoint(0, 1), 'c');
    // Column after column, each top to bottom, round the end.
    QCOMPARE(marks.next(QPoint(0, 0), true), QPoint(0, 1));
    QCOMPARE(marks.next(QPoint(0, 1), true), QPoint(1, 0));
    QCOMPARE(marks.next(QPoint(1, 0), true), QPoint(0, 1));
    QCOMPARE(marks.next(QPoint(0, 1), false), QPoint(1, 0));
    QCOMPARE(marks.next(QPoint(1, 1), false), QPoint(1, 0));
    // Three columns of two rows: the order is by columns of this level's height.
    document.open(file("three.xml"));
    // The marks are still shown after another file is opened, and are now against that file.
    document.paint(QPoint(2, 1), 'b');
    document.paint(QPoint(0, 1), 'b');
    // The marked cells are at places 5 and 1, and (1, 0) is at 2. Forwards leads to 5, backwards
    // to 1.
    QCOMPARE(marks.next(QPoint(1, 0), true), QPoint(2, 1));
    QCOMPARE(marks.next(QPoint(2, 1), true), QPoint(0, 1));
    QCOMPARE(marks.next(QPoint(1, 0), false), QPoint(0, 1));
    QCOMPARE(marks.next(QPoint(0, 0), false), QPoint(2, 1));
}

// Runs with a core application only, so the test needs no display, and nothing it uses may create
// a widget.
QTEST_GUILESS_MAIN(TestChangeMarks)
#include "test_change_marks.moc"
