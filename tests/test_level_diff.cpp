// The cell-by-cell diff and the three-way merge as plain functions.
#include "level/level_diff.h"

#include <QtTest>

namespace {

// A level drawn as its rows, '|' between them.
Level drawn(const char *rows) {
    // The first row sets the width, so every later row must be at least as long. "w.|.." splits
    // into "w." and "..", a level of 2 columns and 2 rows.
    const QList<QByteArray> lines = QByteArray(rows).split('|');
    Level level = empty_level(int(lines[0].size()), int(lines.size()));
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) level.at(c, r) = lines[r][c];
    return level;
}

// One entry a change as "col,row:before>after". A zero code means the cell is missing on that side
// and prints as '-': an added coin reads "2,0:->c", a removed one "2,0:c>-".
QString said(const std::vector<CellChange> &changes) {
    QStringList list;
    for (const CellChange &c : changes)
        list << QString("%1,%2:%3>%4").arg(c.cell.col).arg(c.cell.row).arg(c.before ? QChar(c.before) : QChar('-'),
                                                                             c.after ? QChar(c.after) : QChar('-'));
    return list.join(' ');
}

QString said(const std::vector<Conflict> &conflicts) {
    QStringList list;
    // The codes stand in the order ours, theirs, base: "1,0:c/b/." is a cell where we put c, they
    // put b and the base had floor.
    for (const Conflict &c : conflicts)
        list << QString("%1,%2:%3/%4/%5").arg(c.cell.col).arg(c.cell.row).arg(QChar(c.ours), QChar(c.theirs), QChar(c.base));
    return list.join(' ');
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once for each
// row made there.
class TestLevelDiff : public QObject {
    Q_OBJECT

private slots:
    void the_cells_that_differ_data();
    void the_cells_that_differ();
    void three_way_merges_cell_by_cell_data();
    void three_way_merges_cell_by_cell();
};

void TestLevelDiff::the_cells_that_differ_data() {
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("removed");
    QTest::newRow("the same") << "wc|.p" << "wc|.p" << "" << "" << "";
    QTest::newRow("one cell") << "wc|.p" << "wc|cp" << "0,1:.>c" << "" << "";
    // Row 0 has two changes, yet (1,1) is told between them: a walk row by row would give 2,0
    // before 1,1.
    QTest::newRow("in the file's order: column after column") << "...|..." << "c.w|.b."
                                                              << "0,0:.>c 1,1:.>b 2,0:.>w" << "" << "";
    QTest::newRow("unknown bytes compare as bytes") << "x.|.." << "y.|.." << "0,0:x>y" << "" << "";
    QTest::newRow("wider and taller: the new cells added")
        << "w.|.." << "w.c|...|p.." << "" << "0,2:->p 1,2:->. 2,0:->c 2,1:->. 2,2:->." << "";
    QTest::newRow("narrower: the cells gone removed, the common part compared")
        << "w.c|..b" << "wp|.." << "1,0:.>p" << "" << "2,0:c>- 2,1:b>-";
}

void TestLevelDiff::the_cells_that_differ() {
    QFETCH(QString, old);
    QFETCH(QString, now);
    QFETCH(QString, changed);
    QFETCH(QString, added);
    QFETCH(QString, removed);
    const Level a = drawn(old.toLatin1()), b = drawn(now.toLatin1());
    // The first level is the old one. Swapped, the added and removed cells would change places.
    const LevelDiff diff = diff_levels(a, b);
    QCOMPARE(said(diff.changed), changed);
    QCOMPARE(said(diff.added), added);
    QCOMPARE(said(diff.removed), removed);
    QCOMPARE(diff.size_changed(), a.columns != b.columns || a.rows != b.rows);
    // Two drawings are equal as text just when their sizes and cells are, so the strings
    // themselves serve as the expected answer.
    QCOMPARE(diff.same(), old == now);
}

void TestLevelDiff::three_way_merges_cell_by_cell_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QString>("conflicts");
    QTest::newRow("no side changed") << "w.|.." << "w.|.." << "w.|.." << "w.|.." << "";
    QTest::newRow("our side alone") << "w.|.." << "wc|.." << "w.|.." << "wc|.." << "";
    QTest::newRow("their side alone") << "w.|.." << "w.|.." << "w.|.p" << "w.|.p" << "";
    QTest::newRow("each side its own cells") << "w.|.." << "wc|.." << "w.|.p" << "wc|.p" << "";
    // The same change on both sides is an agreement, so (1,0) becomes b with no conflict.
    QTest::newRow("both alike") << "w.|.." << "wb|.." << "wb|.." << "wb|.." << "";
    // At (1,0) both sides left the base's floor for different codes, so our c stays and the
    // conflict is listed. At (1,1) only their side changed, so their p still comes in.
    QTest::newRow("both differently: ours kept, the conflict told")
        << "w.|.." << "wc|.." << "wb|.p" << "wc|.p" << "1,0:c/b/.";
    // Going back to floor counts as a change like any other: our '.' against their b over the
    // base's c conflicts, and our floor is kept.
    QTest::newRow("one side put back what the other removed")
        << "wc|.." << "w.|.." << "wb|.." << "w.|.." << "1,0:./b/c";
    QTest::newRow("unknown bytes merge as bytes") << "x.|.." << "y.|.." << "x.|.z" << "y.|.z" << "";
    QTest::newRow("unknown bytes conflict as bytes") << "x.|.." << "y.|.." << "z.|.." << "y.|.." << "0,0:y/z/x";
    QTest::newRow("conflicts in the file's order") << "...|..." << "c.w|..." << "b.p|..." << "c.w|..."
                                                   << "0,0:c/b/. 2,0:w/p/.";
}

void TestLevelDiff::three_way_merges_cell_by_cell() {
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(QString, conflicts);
    const std::optional<MergedLevel> result =
        merge_levels(drawn(base.toLatin1()), drawn(ours.toLatin1()), drawn(theirs.toLatin1()));
    // The merge returns an optional, so it must be seen to hold a level before the lines below
    // reach into it.
    QVERIFY(result);
    // Compared as QString so that a failure prints both rows of codes.
    QCOMPARE(QString::fromStdString(result->level.cells), QString::fromStdString(drawn(merged.toLatin1()).cells));
    QCOMPARE(said(result->conflicts), conflicts);
}

// No application object is made, as only plain functions run here.
QTEST_APPLESS_MAIN(TestLevelDiff)
#include "test_level_diff.moc"
