// The conflicts file a merge keeps beside its level: its text, the sum that
// tells a stale one, and every size a merge can write read back.
#include "level/conflicts_file.h"
#include "level/level_file.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The view borrows the array's storage, so the array must outlive it. The length is passed along,
// so a zero byte inside the text does not end it early.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

Level level_of(int side, char code) { return Level{side, side, std::string(std::size_t(side * side), code)}; }

// Replaces whatever the path held. A failed open or a short write gives false, and the file is
// closed on return, before a test reads it back.
bool put(const std::string &path, std::string_view bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// A new pair must keep that naming.
class TestConflictsFile : public QObject {
    Q_OBJECT

private slots:
    void conflicts_are_kept_whole_data();
    void conflicts_are_kept_whole();
    void the_sum_tells_levels_apart_data();
    void the_sum_tells_levels_apart();
    void what_stands_beside_a_level_data();
    void what_stands_beside_a_level();
    void the_largest_conflicts_file_reads_back();
};

void TestConflictsFile::conflicts_are_kept_whole_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("conflicts"); // -1: no conflicts file
    QTest::addColumn<bool>("summed");
    QTest::newRow("no conflict") << QByteArray("nibblor-conflicts 2\nlevel 00000000000000ff\n") << 0 << true;
    // A line is column, row, then three bytes in hex. 254 is the highest cell taken, and 0a, ff
    // and 00 show that newline, high and zero bytes stay plain text.
    QTest::newRow("two") << QByteArray("nibblor-conflicts 2\nlevel 0123456789abcdef\n1 0 63 62 2e\n254 3 0a ff 00\n")
                         << 2 << true;
    // Only this form may lack the level line; the same content under heading 2 is refused below.
    QTest::newRow("the first form, with no sum") << QByteArray("nibblor-conflicts 1\n1 0 63 62 2e\n") << 1 << false;
    QTest::newRow("no heading") << QByteArray("1 0 63 62 2e\n") << -1 << false;
    QTest::newRow("no sum") << QByteArray("nibblor-conflicts 2\n1 0 63 62 2e\n") << -1 << false;
    QTest::newRow("a sum cut short") << QByteArray("nibblor-conflicts 2\nlevel 0123\n") << -1 << false;
    QTest::newRow("a line cut short") << QByteArray("nibblor-conflicts 2\nlevel 0123456789abcdef\n1 0 63 62") << -1
                                      << false;
    QTest::newRow("a cell past any level") << QByteArray("nibblor-conflicts 1\n255 0 63 62 2e\n") << -1 << false;
    // 163 is hex for 355, more than a byte holds, so the whole text is refused rather than the
    // value cut down.
    QTest::newRow("not a byte") << QByteArray("nibblor-conflicts 1\n1 0 163 62 2e\n") << -1 << false;
    QTest::newRow("a negative cell") << QByteArray("nibblor-conflicts 1\n-1 0 63 62 2e\n") << -1 << false;
    QTest::newRow("something after") << QByteArray("nibblor-conflicts 1\n1 0 63 62 2e x\n") << -1 << false;
}

void TestConflictsFile::conflicts_are_kept_whole() {
    QFETCH(QByteArray, text);
    QFETCH(int, conflicts);
    QFETCH(bool, summed);
    const auto read = read_conflicts(view(text));
    // Mapping a refusal to -1 keeps it apart from a readable file with no conflicts, which gives
    // 0.
    QCOMPARE(read ? int(read->conflicts.size()) : -1, conflicts);
    if (!read) return;
    QCOMPARE(read->level.has_value(), summed);
    // Any byte, a newline among them, comes back as written, with the merged level's sum.
    const std::vector<Conflict> odd{{{3, 4}, '\n', char(0xff), '\0'}, {{0, 0}, 'c', 'b', '.'}};
    const Level merged = level_of(12, 'w');
    const auto again = read_conflicts(write_conflicts(odd, merged));
    QVERIFY(again);
    QCOMPARE(again->conflicts, odd);
    // Comparing optionals checks both that a sum was read and that it is the merged level's.
    QCOMPARE(again->level, std::optional(level_sum(merged)));
}

void TestConflictsFile::the_sum_tells_levels_apart_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same level") << 2 << 2 << QByteArray("w.c.") << true;
    QTest::newRow("one cell other") << 2 << 2 << QByteArray("w.cp") << false;
    // The bytes equal the base's, so only a sum that takes in the dimensions can differ.
    QTest::newRow("the same cells in another shape") << 4 << 1 << QByteArray("w.c.") << false;
    // The base's cells in reverse order: adding up the bytes alone would give the same sum, so
    // position has to count.
    QTest::newRow("turned") << 2 << 2 << QByteArray(".c.w") << false;
}

void TestConflictsFile::the_sum_tells_levels_apart() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QByteArray, cells);
    QFETCH(bool, same);
    const Level base{2, 2, "w.c."};
    QCOMPARE(level_sum(Level{columns, rows, cells.toStdString()}) == level_sum(base), same);
}

void TestConflictsFile::what_stands_beside_a_level_data() {
    // "=" stands for the text write_conflicts makes from the merged level, which the test builds
    // itself because it holds a computed sum.
    QTest::addColumn<QByteArray>("beside"); // empty: no conflicts file
    QTest::addColumn<bool>("changed_since");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("conflicts");
    using State = ConflictsBeside::State;
    QTest::newRow("none") << QByteArray() << false << int(State::none) << 0;
    QTest::newRow("the merge's") << QByteArray("=") << false << int(State::current) << 2;
    QTest::newRow("after the merge was aborted") << QByteArray("=") << true << int(State::stale) << 0;
    // With no sum to compare, a changed level cannot be noticed, so the file still counts as
    // current.
    QTest::newRow("the first form, from an older editor")
        << QByteArray("nibblor-conflicts 1\n1 1 63 62 2e\n") << true << int(State::current) << 1;
    // Column 20 lies outside the 10 by 10 level, so that conflict is dropped while the one at 1 1
    // stays.
    QTest::newRow("one of a larger level: only those within it")
        << QByteArray("nibblor-conflicts 1\n1 1 63 62 2e\n20 1 63 62 2e\n") << false << int(State::current) << 1;
    QTest::newRow("garbled") << QByteArray("nibblor-conflicts 9\n") << false << int(State::unreadable) << 0;
}

void TestConflictsFile::what_stands_beside_a_level() {
    QFETCH(QByteArray, beside);
    QFETCH(bool, changed_since);
    QFETCH(int, state);
    QFETCH(int, conflicts);
    // A fresh directory for each row, so the row with no conflicts file cannot find one left by
    // another.
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("a.xml")).toStdString();
    const Level merged = level_of(10, '.');
    const std::vector<Conflict> two{{{1, 1}, 'c', 'b', '.'}, {{2, 3}, 'w', 'p', '.'}};
    // The sum is taken from merged either way; writing a level of 'w' instead of '.' is what makes
    // it stale.
    QVERIFY(put(path, write_level(changed_since ? level_of(10, 'w') : merged)));
    if (beside == "=") QVERIFY(put(conflicts_path(path), write_conflicts(two, merged)));
    else if (!beside.isEmpty()) QVERIFY(put(conflicts_path(path), view(beside)));
    // Read with the level file, and given the level as the file holds it: the same.
    for (const ConflictsBeside &found : {conflicts_beside(path), conflicts_beside(path, read_level_file(path))}) {
        QCOMPARE(int(found.state), state);
        QCOMPARE(int(found.conflicts.size()), conflicts);
        // The size is negative only when there is no file; stale and unreadable files still have
        // an identity.
        QCOMPARE(found.identity.size >= 0, !beside.isEmpty());
    }
}

void TestConflictsFile::the_largest_conflicts_file_reads_back() {
    // Both sides repainted a whole 255 level: every cell in conflict.
    const Level merged = level_of(255, 'w');
    // 255 * 255 gives 65025 conflicts. In the form shown in the tables, the longest line, 254 254
    // ff fe fd, takes 17 bytes with its newline.
    std::vector<Conflict> all;
    for (int c = 0; c < 255; ++c)
        for (int r = 0; r < 255; ++r) all.push_back({{c, r}, char(0xff), char(0xfe), char(0xfd)});
    const std::string text = write_conflicts(all, merged);
    // Guards the test's own premise: were the text to fit the level file's limit, reading it back
    // would not show that conflicts files need a larger one.
    QVERIFY2(text.size() > max_level_file_bytes, "the largest file is no larger than a level file");
    QVERIFY(text.size() <= max_conflicts_file_bytes);
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("a.xml")).toStdString();
    QVERIFY(put(path, write_level(merged)));
    QVERIFY(put(conflicts_path(path), text));
    const ConflictsBeside found = conflicts_beside(path);
    QCOMPARE(int(found.state), int(ConflictsBeside::State::current));
    QCOMPARE(found.conflicts.size(), all.size());
}

// No application object is created, so these tests must not depend on an event loop.
QTEST_APPLESS_MAIN(TestConflictsFile)
#include "test_conflicts_file.moc"
