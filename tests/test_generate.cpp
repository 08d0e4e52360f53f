// The generators and the scatter: every level playable, the same seed the
// same bytes, and the scatter only where a hero reaches.
#include "check/level_check.h"
#include "level/generate.h"
#include "level/level_file.h"

#include <QtTest>

// Runs the level generators and the scatter over many seeds, sizes and settings, and checks the
// cells they return. The generator tests look at rules that hold for any seed, at the numbers of
// coins and enemies, and at exact cells for one seed; the scatter test compares a small drawn
// level before and after. The helpers below read cells through the level's own columns and rows,
// so the sizes are checked before they are used. Each test with a _data partner runs once per row
// of it.
class TestGenerate : public QObject {
    Q_OBJECT

private slots:
    void every_seed_gives_a_playable_level_data();
    void every_seed_gives_a_playable_level();
    void settings_are_kept_data();
    void settings_are_kept();
    void a_seed_is_the_same_level_everywhere();
    void scatter_puts_only_where_a_hero_reaches_data();
    void scatter_puts_only_where_a_hero_reaches();
};

// Three levels as seed 42 made them when the generators were written.
#define MAZE_42 "wwwwwwwwwww|wp........w|w.wwwwwww.w|w.w...w.w.w|w.www.w.wcw|w.....w...w|wwwwwwwwwww|"
// Rows run from top to bottom and each ends in a bar, the last one too, because that is how
// rows_of writes them. The sizes must stay those the test asks for: 11 x 7, 20 x 13 and 14 x 9.
#define CAVES_42 "wwwwwwwwwwwwwwwwwwww|wwwwwwwwwwwwwwww..ww|wwwwwwwwwwwww.cc...w|wwwwwwww.wwww.w....w|wwwwwww...www.ww..ww|wwwwwww....ww.wwwwww|wwwwww........wwwwww|wwwwww........wwwwww|wwwww............pww|wwwww.........ww..ww|wwwwww........wwwwww|wwwwwwwwc....wwwwwww|wwwwwwwwwwwwwwwwwwww|"
#define ROOMS_42 "wwwwwwwwwwwwww|wwwwwwwwwwwwww|wwwwwwww...www|wwww.......www|ww....ww...www|ww.c..wwwwwwww|ww...pwwwwwwww|wwwwwwwwwwwwww|wwwwwwwwwwwwww|"

namespace {

int count_of(const Level &level, char code) { return int(std::count(level.cells.begin(), level.cells.end(), code)); }

bool walled_round(const Level &level) {
    for (int c = 0; c < level.columns; ++c)
        if (level.at(c, 0) != 'w' || level.at(c, level.rows - 1) != 'w') return false;
    for (int r = 0; r < level.rows; ++r)
        if (level.at(0, r) != 'w' || level.at(level.columns - 1, r) != 'w') return false;
    return true;
}

// Whether every cell that is no wall is reached from the first such cell.
bool one_region(const Level &level) {
    // A cell is marked when it is queued, not when it is taken out, so it enters the queue once at
    // most and the queue's final size is the number of cells reached.
    std::vector<char> seen(level.cells.size(), 0);
    std::vector<std::size_t> queue;
    // The search starts from one cell only: the loop stops as soon as the queue holds something. A
    // level of walls alone leaves it empty and passes, as 0 cells of 0 are reached.
    for (std::size_t i = 0; i < level.cells.size() && queue.empty(); ++i)
        if (level.cells[i] != 'w') queue.push_back(i), seen[i] = 1;
    // The queue grows while it is walked and nothing is removed. It is read by index because
    // push_back may move the storage, which would break an iterator.
    for (std::size_t k = 0; k < queue.size(); ++k) {
        // Cells lie column after column, so the row count is the divisor: with 7 rows, index 16 is
        // column 2, row 2.
        const int c = int(queue[k] / std::size_t(level.rows)), r = int(queue[k] % std::size_t(level.rows));
        for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            // This has to come before the index is taken: row -1 of one column would otherwise
            // land on the last row of the column before it.
            if (nc < 0 || nr < 0 || nc >= level.columns || nr >= level.rows) continue;
            const std::size_t i = level.index(nc, nr);
            if (!seen[i] && level.cells[i] != 'w') seen[i] = 1, queue.push_back(i);
        }
    }
    return queue.size() == std::size_t(level.cells.size() - std::size_t(count_of(level, 'w')));
}

} // namespace

void TestGenerate::every_seed_gives_a_playable_level_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("braid");
    QTest::addColumn<int>("seeds");
    for (LevelKind kind : level_kinds) {
        // The copy ends in a zero byte, which %s needs and a name given by pointer and size need
        // not have.
        const QByteArray name(kind_name(kind).data(), qsizetype(kind_name(kind).size()));
        // The sizes start at 3 x 3, where the outer wall leaves a single cell and the hero must
        // stand on it, and mix odd with even sides.
        for (auto [columns, rows] : {std::pair{3, 3}, {4, 7}, {10, 10}, {31, 20}, {64, 64}})
            QTest::addRow("%s %d x %d", name.data(), columns, rows) << int(kind) << columns << rows << 0 << 1000;
        QTest::addRow("%s 255 x 255", name.data()) << int(kind) << 255 << 255 << 0 << 1000;
    }
    QTest::addRow("maze with loops 40 x 40") << int(LevelKind::maze) << 40 << 40 << 50 << 1000;
    QTest::addRow("maze all loops 255 x 255") << int(LevelKind::maze) << 255 << 255 << 100 << 100;
}

void TestGenerate::every_seed_gives_a_playable_level() {
    QFETCH(int, kind);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, braid);
    QFETCH(int, seeds);
    for (int seed = 1; seed <= seeds; ++seed) {
        // Coins, enemies and hero are left at their defaults; the single hero demanded below
        // relies on the default putting one in.
        const GenerateSettings settings{.kind = LevelKind(kind), .columns = columns, .rows = rows,
                                        .seed = std::uint64_t(seed), .braid = braid};
        const Level level = generate_level(settings);
        const QString where = QStringLiteral("seed %1").arg(seed);
        QVERIFY2(level.columns == columns && level.rows == rows, qPrintable(where));
        QVERIFY2(count_of(level, 'p') == 1, qPrintable(where));
        const std::vector<Problem> problems = level_problems(level);
        // The message can be built even when the check passes, so the empty case is handled before
        // front() is called, which an empty vector does not allow.
        QVERIFY2(problems.empty(), qPrintable(where + ": rule " + QString::number(problems.empty() ? -1 : int(problems.front().rule))));
        QVERIFY2(walled_round(level), qPrintable(where));
        QVERIFY2(one_region(level), qPrintable(where));
        // Read back as the game reads it, with nothing to warn of.
        FileLayout layout;
        const Level read = read_level(write_level(level), &layout);
        QVERIFY2(file_problems(layout).empty() && read.cells == level.cells, qPrintable(where));
        // A second run in the same process would differ if the generator kept any state from one
        // call to the next.
        QVERIFY2(generate_level(settings).cells == level.cells, qPrintable(where + ": not the same twice"));
    }
}

void TestGenerate::settings_are_kept_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("coins");
    QTest::addColumn<int>("enemies");
    QTest::addColumn<bool>("hero");
    QTest::addColumn<int>("want_coins");
    QTest::addColumn<int>("want_enemies");
    QTest::newRow("maze, coins and enemies asked") << int(LevelKind::maze) << 12 << 5 << true << 12 << 5;
    QTest::newRow("caves, none of either") << int(LevelKind::caves) << 0 << 0 << true << 0 << 0;
    QTest::newRow("rooms, no hero for a range") << int(LevelKind::rooms) << 7 << 2 << false << 7 << 2;
    // A 20 x 20 maze has 81 rooms and 80 doors: 161 floor cells, the hero on one.
    QTest::newRow("maze, more coins than floor") << int(LevelKind::maze) << 1000 << 9 << true << 160 << 0;
    // A count of -1 asks for the default share of the floor, rounded down: 161 / 25 gives 6 coins
    // and 161 / 80 gives 2 enemies.
    QTest::newRow("maze, by the defaults") << int(LevelKind::maze) << -1 << -1 << true << 161 / 25 << 161 / 80;
}

void TestGenerate::settings_are_kept() {
    QFETCH(int, kind);
    QFETCH(int, coins);
    QFETCH(int, enemies);
    QFETCH(bool, hero);
    QFETCH(int, want_coins);
    QFETCH(int, want_enemies);
    const Level level = generate_level(
        {.kind = LevelKind(kind), .columns = 19, .rows = 19, .seed = 9, .coins = coins, .enemies = enemies, .hero = hero});
    QCOMPARE(count_of(level, 'p'), hero ? 1 : 0);
    // With 19 columns and rows the maze has 9 x 9 rooms, and joining 81 rooms without a loop takes
    // 80 doors. Coins, enemies and hero stand on floor, so everything that is no wall adds up to
    // 161 whatever was asked for. A default braid that opened loops would raise the number.
    if (LevelKind(kind) == LevelKind::maze)
        QCOMPARE(int(level.cells.size()) - count_of(level, 'w'), 161);
    QCOMPARE(count_of(level, 'c'), want_coins);
    QCOMPARE(count_of(level, 'b'), want_enemies);
}

void TestGenerate::a_seed_is_the_same_level_everywhere() {
    // These bytes were made once; any machine, compiler or standard library must make them again.
    const Level maze = generate_level({.kind = LevelKind::maze, .columns = 11, .rows = 7, .seed = 42});
    const Level caves = generate_level({.kind = LevelKind::caves, .columns = 20, .rows = 13, .seed = 42});
    const Level rooms = generate_level({.kind = LevelKind::rooms, .columns = 14, .rows = 9, .seed = 42});
    // Reads across each row although the cells are stored by column, so the text looks like the
    // level and a failed comparison can be read as a picture.
    const auto rows_of = [](const Level &level) {
        QString text;
        for (int r = 0; r < level.rows; ++r) {
            for (int c = 0; c < level.columns; ++c) text += QLatin1Char(level.at(c, r));
            text += '|';
        }
        return text;
    };
    QCOMPARE(rows_of(maze), QStringLiteral(MAZE_42));
    QCOMPARE(rows_of(caves), QStringLiteral(CAVES_42));
    QCOMPARE(rows_of(rooms), QStringLiteral(ROOMS_42));
    // Another seed, another level.
    QVERIFY(generate_level({.kind = LevelKind::maze, .columns = 11, .rows = 7, .seed = 43}).cells != maze.cells);
}

void TestGenerate::scatter_puts_only_where_a_hero_reaches_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<char>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("put");
    QTest::addColumn<QString>("allowed"); // '+' where a cell may be put, row by row
    // The wall in column 3 cuts the level in two. The hero's side has 9 cells, one of them his
    // own, so 100 coins asked come to 8.
    QTest::newRow("coins only on the hero's side of the wall")
        << "p..w..|...w..|...w.." << QRect(0, 0, 6, 3) << 'c' << 100 << 8 << ".++...|+++...|+++...";
    // The hero stands outside the range but can walk into it. It covers columns 3 and 4 of rows 1
    // and 2: four cells for three enemies.
    QTest::newRow("enemies within the range alone")
        << "p.....|......|......" << QRect(3, 1, 2, 2) << 'b' << 3 << 3 << "......|...++.|...++.";
    // Seven cells are no wall, but one already holds a coin and is not used again, which leaves 6
    // of the 9 asked.
    QTest::newRow("no hero: every empty floor cell")
        << "..w|c..|w.." << QRect(0, 0, 3, 3) << 'c' << 9 << 6 << "++.|.++|.++";
    QTest::newRow("a range of walls holds nothing")
        << "p.w|..w|..w" << QRect(2, 0, 1, 3) << 'c' << 4 << 0 << "...|...|...";
}

void TestGenerate::scatter_puts_only_where_a_hero_reaches() {
    QFETCH(QString, rows);
    QFETCH(QRect, area);
    QFETCH(char, code);
    QFETCH(int, count);
    QFETCH(int, put);
    QFETCH(QString, allowed);
    // Both drawings are split into rows and read as [row][column], while the level takes column
    // first. The first row sets the width, so all rows of a drawing must be equally long.
    const QStringList lines = rows.split('|'), may = allowed.split('|');
    Level level = empty_level(int(lines[0].size()), int(lines.size()));
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) level.at(c, r) = lines[r][c].toLatin1();
    const Level before = level;
    const CellArea range{area.left(), area.top(), area.width(), area.height()};
    // The room is asked for before the scatter fills cells, since filled cells no longer count.
    // The smaller of room and count is what must be put: 8 of 100 in the first case, 3 with room
    // for 4 in the second.
    const int room = scatter_room(level, range);
    QCOMPARE(std::min(room, count), put);
    QCOMPARE(scatter(level, range, code, count, 5), put);
    int changed = 0;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) {
            if (level.at(c, r) == before.at(c, r)) continue;
            ++changed;
            QCOMPARE(level.at(c, r), code);
            QVERIFY2(may[r][c] == '+', qPrintable(QStringLiteral("put at %1, %2").arg(c).arg(r)));
        }
    // Compared with the level itself, not only with the returned number: a cell chosen twice would
    // count once here and fail.
    QCOMPARE(changed, put);
    // The same seed, the same cells.
    Level again = before;
    scatter(again, range, code, count, 5);
    QCOMPARE(again.cells, level.cells);
}

QTEST_GUILESS_MAIN(TestGenerate)
#include "test_generate.moc"
