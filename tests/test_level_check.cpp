// The level's rules as plain functions: a table of small levels and the
// problems each has, then the rules only a file has, on fixtures.
#include "check/level_check.h"
#include "app/modes.h"
#include "check/level_text.h"

#include <QtTest>
#include <random>
#include <sstream>

namespace {

// A level drawn as a text editor shows it: one string per row.
Level from_rows(const QStringList &rows) {
    Level level = empty_level(int(rows.constFirst().size()), int(rows.size()));
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) level.at(c, r) = rows[r].at(c).toLatin1();
    return level;
}

// Each problem as "rule col,row", the count and byte where the rule has them.
QStringList described(const std::vector<Problem> &problems) {
    QStringList list;
    for (const Problem &p : problems) {
        QString text = rule_id(p.rule);
        if (p.has_cell()) text += QStringLiteral(" %1,%2").arg(p.cell.col).arg(p.cell.row);
        if (p.rule == Rule::unknown_element) text += QStringLiteral(" '%1'x%2").arg(p.code).arg(p.count);
        if (p.line) text += QStringLiteral(" @%1:%2").arg(p.line).arg(p.column);
        list << text;
    }
    return list;
}

// The reachability rule the plain way: a search a cell at a time from every hero.
QStringList unreached_coins(const Level &level) {
    std::vector<char> seen(level.cells.size(), 0);
    std::vector<CellPoint> todo;
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r)
            if (level.at(c, r) == 'p') todo.push_back({c, r}), seen[level.index(c, r)] = 1;
    if (todo.empty()) return {};
    while (!todo.empty()) {
        const CellPoint p = todo.back();
        todo.pop_back();
        for (const CellPoint n : {CellPoint{p.col, p.row - 1}, CellPoint{p.col + 1, p.row},
                                  CellPoint{p.col, p.row + 1}, CellPoint{p.col - 1, p.row}}) {
            if (n.col < 0 || n.row < 0 || n.col >= level.columns || n.row >= level.rows) continue;
            if (level.at(n.col, n.row) == 'w' || seen[level.index(n.col, n.row)]) continue;
            seen[level.index(n.col, n.row)] = 1;
            todo.push_back(n);
        }
    }
    QStringList coins;
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r)
            if (level.at(c, r) == 'c' && !seen[level.index(c, r)])
                coins << QStringLiteral("unreachable-coin %1,%2").arg(c).arg(r);
    return coins;
}

} // namespace

class TestLevelCheck : public QObject {
    Q_OBJECT

private slots:
    void level_rules_data();
    void level_rules();
    void file_rules_data();
    void file_rules();
    void texts_name_the_cell();
    void whole_check_agrees_with_a_plain_search_data();
    void whole_check_agrees_with_a_plain_search();
    void a_long_corridor_is_followed_to_its_end_data();
    void a_long_corridor_is_followed_to_its_end();
    void quick_checks_agree_with_whole_checks_data();
    void quick_checks_agree_with_whole_checks();
    void many_files_are_told_in_order_data();
    void many_files_are_told_in_order();
    void large_cuts_are_named_whole_data();
    void large_cuts_are_named_whole();
};

void TestLevelCheck::level_rules_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("a playable level") << QStringList{"p.c", "wwb"} << QStringList{};
    QTest::newRow("no hero") << QStringList{"..c", "wwb"} << QStringList{"no-hero"};
    QTest::newRow("an empty level: no hero, no coin to reach") << QStringList{"."} << QStringList{"no-hero"};
    QTest::newRow("two heroes: the second in reading order, column after column")
        << QStringList{".p", "p."} << QStringList{"another-hero 1,0"};
    QTest::newRow("a coin walled in") << QStringList{"p.w.", "..wc", "..w."} << QStringList{"unreachable-coin 3,1"};
    QTest::newRow("a coin reachable only round a corner")
        << QStringList{"p.w..", "w.w.c", "w...w"} << QStringList{};
    QTest::newRow("no diagonal step") << QStringList{"pw", "wc"} << QStringList{"unreachable-coin 1,1"};
    QTest::newRow("enemies, coins and floor let the hero through")
        << QStringList{"pbcw", "wwb.", "c.cw"} << QStringList{};
    QTest::newRow("the edge is a wall") << QStringList{"cwp"} << QStringList{"unreachable-coin 0,0"};
    QTest::newRow("a second hero reaches what the first cannot")
        << QStringList{"pwc", "wwp"} << QStringList{"another-hero 2,1"};
    QTest::newRow("no hero: reachability is not checked") << QStringList{"cw", "w."} << QStringList{"no-hero"};
    QTest::newRow("a byte outside the codes, once per byte, at its first cell")
        << QStringList{"px", "#x", "x."} << QStringList{"unknown-element 0,1 '#'x1", "unknown-element 0,2 'x'x3"};
    QTest::newRow("an unknown byte is no wall") << QStringList{"p?c"} << QStringList{"unknown-element 1,0 '?'x1"};
}

void TestLevelCheck::level_rules() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, problems);
    QCOMPARE(described(level_problems(from_rows(rows))), problems);
}

void TestLevelCheck::file_rules_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("a file as the editor writes it") << "wwc_pb.xml" << QStringList{};
    QTest::newRow("ragged lines: one problem each, at the first cell missing")
        << "ragged_lf.xml" << QStringList{"short-line 0,2 @2:12", "short-line 2,0 @4:10"};
    QTest::newRow("an empty file") << "empty.xml" << QStringList{"no-message-line"};
    QTest::newRow("only the list tags") << "tags_only.xml" << QStringList{"no-message-line"};
    QTest::newRow("a first line that is not the list tag") << "no_list_tag.xml" << QStringList{"first-line @1:1"};
}

void TestLevelCheck::file_rules() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, problems);
    FileLayout layout;
    read_level_file(QFile::encodeName(QFINDTESTDATA("data/" + fixture)).toStdString(), nullptr, &layout);
    QCOMPARE(described(file_problems(layout)), problems);
}

void TestLevelCheck::texts_name_the_cell() {
    // A cell's problem is placed where its byte stands: the line of its
    // column's message, the byte of its row after the tag.
    FileLayout layout;
    const Level level = read_level("<messagelist>\r\n<message>pw</message>\r\n</messagelist>\r\n"
                                   "<message>wc</message>\r\n</messagelist>\r\n", &layout);
    std::vector<Problem> problems = level_problems(level);
    locate(problems, layout);
    QCOMPARE(described(problems), QStringList{"unreachable-coin 1,1 @4:11"});
    QCOMPARE(problem_line(problems[0]), QString("1, 1: the hero cannot reach this coin"));
    QCOMPARE(problem_line(Problem{Rule::no_hero}), QString("the level has no hero"));
}

void TestLevelCheck::whole_check_agrees_with_a_plain_search_data() {
    // Sizes about the 64-row words a column is checked in, and mixes from
    // open floor to mazes at the edge of being cut in pieces.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("mix"); // the codes drawn from, alike
    QTest::newRow("one row") << 200 << 1 << "wwc..";
    QTest::newRow("one column") << 1 << 255 << "wwc..";
    QTest::newRow("63 rows") << 40 << 63 << "wwwc...";
    QTest::newRow("64 rows") << 40 << 64 << "wwwc...";
    QTest::newRow("65 rows") << 40 << 65 << "wwwc...";
    QTest::newRow("128 rows, open") << 30 << 128 << "wc......";
    QTest::newRow("255 by 255, winding") << 255 << 255 << "wwwwccc...";
    QTest::newRow("255 by 255, many heroes") << 255 << 255 << "wpbc.";
}

void TestLevelCheck::whole_check_agrees_with_a_plain_search() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QString, mix);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random{seed};
        Level level = empty_level(columns, rows);
        for (char &cell : level.cells) cell = mix.at(int(random() % std::uint32_t(mix.size()))).toLatin1();
        level.at(int(random() % std::uint32_t(columns)), int(random() % std::uint32_t(rows))) = 'p';
        QStringList coins;
        for (const QString &problem : described(level_problems(level)))
            if (problem.startsWith("unreachable-coin")) coins << problem;
        QCOMPARE(coins, unreached_coins(level));
    }
}

void TestLevelCheck::a_long_corridor_is_followed_to_its_end_data() {
    QTest::addColumn<int>("length");
    for (const int length : {64, 65, 127, 128, 129, 130, 192, 193, 255})
        QTest::newRow(qPrintable(QString("%1 rows").arg(length))) << length;
}

void TestLevelCheck::a_long_corridor_is_followed_to_its_end() {
    // A corridor one cell wide, walled on both sides, the hero at its top and
    // a coin at its far end: reachable, whole and as the editor paints it.
    QFETCH(int, length);
    Level level = empty_level(3, 255);
    for (int r = 0; r < 255; ++r) level.at(0, r) = level.at(2, r) = 'w';
    for (int r = length; r < 255; ++r) level.at(1, r) = 'w';
    level.at(1, 0) = 'p';
    level.at(1, length - 1) = 'c';
    const auto reached = [](const std::vector<Problem> &problems) {
        return std::none_of(problems.begin(), problems.end(), [](const Problem &p) { return p.rule == Rule::unreachable_coin; });
    };
    QVERIFY2(reached(level_problems(level)), "the whole check lost the corridor");
    QCOMPARE(unreached_coins(level), QStringList());
    // As the editor meets it: the level painted cell by cell, walls last, the
    // quick checks kept up at each cell.
    Level painted = empty_level(3, 255);
    ProblemTracker tracker;
    tracker.check(painted);
    const auto paint = [&](int c, int r, char code) {
        const char before = painted.at(c, r);
        painted.at(c, r) = code;
        tracker.cell_changed(painted, {c, r}, before);
    };
    paint(1, 0, 'p');
    paint(1, length - 1, 'c');
    for (int r = 0; r < 255; ++r) paint(0, r, 'w');
    for (int r = 254; r >= 0; --r) paint(2, r, 'w');
    for (int r = length; r < 255; ++r) paint(1, r, 'w');
    QVERIFY2(reached(tracker.problems()), "the quick checks lost the corridor");
    QCOMPARE(tracker.problems(), level_problems(painted));
}

void TestLevelCheck::quick_checks_agree_with_whole_checks_data() {
    QTest::addColumn<QString>("codes"); // what is painted, one cell at a time
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("walls and coins about one hero") << "wwwwc.b" << 1 << 13 << 9;
    QTest::newRow("mostly walls: many regions cut off and joined") << "wwwwwwwc." << 2 << 13 << 9;
    QTest::newRow("heroes come and go") << "wwc.p" << 3 << 13 << 9;
    QTest::newRow("odd bytes come and go") << "wc.x#" << 4 << 13 << 9;
    QTest::newRow("columns longer than a word") << "wwwwwc.." << 5 << 7 << 140;
    QTest::newRow("a wide maze") << "wwwwwc." << 6 << 60 << 20;
}

namespace {

// Paints one cell through the tracker; empty when it then says what a whole
// check says and names every cell whose problem came or went, else what differs.
QString paint_and_compare(ProblemTracker &tracker, Level &level, CellPoint cell, char code) {
    const char before = level.at(cell.col, cell.row);
    std::vector<bool> was;
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r) was.push_back(tracker.flagged(c, r, level.at(c, r)));
    level.at(cell.col, cell.row) = code;
    tracker.cell_changed(level, cell, before);
    const std::vector<Problem> whole = level_problems(level);
    if (tracker.problems() != whole || tracker.count() != whole.size()) return "the problems differ";
    // Named in one of the parts, each within the whole area changed.
    const auto holds = [](CellArea area, int c, int r) {
        return c >= area.left && c <= area.right() && r >= area.top && r <= area.bottom();
    };
    for (const CellArea &part : tracker.changed_parts())
        if (united(part, tracker.changed()) != tracker.changed()) return "a part lies outside the area changed";
    for (int c = 0, k = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r, ++k) {
            const bool now = tracker.flagged(c, r, level.at(c, r));
            const std::vector<CellArea> &parts = tracker.changed_parts();
            const bool inside = std::any_of(parts.begin(), parts.end(), [&](CellArea p) { return holds(p, c, r); });
            if (now != was[std::size_t(k)] && CellPoint{c, r} != cell && !inside)
                return QString("cell %1, %2 not named").arg(c).arg(r);
        }
    return {};
}

} // namespace

void TestLevelCheck::quick_checks_agree_with_whole_checks() {
    // After every one-cell change the tracker, quick where it can be, must say
    // what a whole check says, and name every cell whose problem came or went.
    // A wall, a coin, an enemy or floor never needs the whole check.
    QFETCH(QString, codes);
    QFETCH(int, seed);
    QFETCH(int, columns);
    QFETCH(int, rows);
    std::mt19937 random{std::uint32_t(seed)};
    Level level = empty_level(columns, rows);
    level.at(columns / 2, rows / 2) = 'p';
    ProblemTracker tracker;
    tracker.check(level);
    for (int step = 0; step < 4000; ++step) {
        const CellPoint cell{int(random() % std::uint32_t(columns)), int(random() % std::uint32_t(rows))};
        const char before = level.at(cell.col, cell.row);
        if (before == 'p' && !codes.contains('p')) continue; // the hero stays, or nothing is checked
        const char after = codes.at(int(random() % codes.size())).toLatin1();
        const std::size_t whole_checks = tracker.whole_checks();
        const QString differs = paint_and_compare(tracker, level, cell, after);
        QVERIFY2(differs.isEmpty(), qPrintable(QString("step %1: %2").arg(step).arg(differs)));
        if (QString(".wcb").contains(before) && QString(".wcb").contains(after))
            QVERIFY2(tracker.whole_checks() == whole_checks, qPrintable(QString("step %1: a whole check").arg(step)));
    }
}

void TestLevelCheck::large_cuts_are_named_whole_data() {
    // A wall down a level of coins with one gap: closing the gap cuts off or
    // joins thousands of cells, more than a quick check looks at.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("a few cells cut off") << 8 << 5;
    QTest::newRow("half of a 255 level cut off") << 255 << 255;
}

void TestLevelCheck::large_cuts_are_named_whole() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    Level level = empty_level(columns, rows);
    level.cells.assign(level.cells.size(), 'c');
    level.at(0, 0) = 'p';
    for (int r = 1; r < rows; ++r) level.at(columns / 2, r) = 'w';
    ProblemTracker tracker;
    tracker.check(level);
    for (const char code : {'w', 'c', 'w', '.'}) {
        const QString differs = paint_and_compare(tracker, level, {columns / 2, 0}, code);
        QVERIFY2(differs.isEmpty(), qPrintable(QString("painting %1: %2").arg(code).arg(differs)));
        QCOMPARE(tracker.count(), code == 'w' ? std::size_t((columns - columns / 2 - 1) * rows) : std::size_t(0));
    }
}

void TestLevelCheck::many_files_are_told_in_order_data() {
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QStringList>("fixtures"); // repeated to make a set checked side by side
    QTest::addColumn<int>("status");
    QTest::newRow("levels with warnings") << false << QStringList{"wwc_pb.xml", "ragged_lf.xml", "odd_bytes.xml"} << 0;
    QTest::newRow("strict: the warnings fail") << true << QStringList{"wwc_pb.xml", "ragged_lf.xml"} << 1;
    QTest::newRow("strict, none with a warning") << true << QStringList{"wwc_pb.xml"} << 0;
    QTest::newRow("a file that is no level among them") << false << QStringList{"example_2x3.xml", "cut_short.xml"} << 1;
}

void TestLevelCheck::many_files_are_told_in_order() {
    // However many files are checked at once, the lines come file after file
    // in the order named, each file's as it says when checked alone.
    QFETCH(bool, strict);
    QFETCH(QStringList, fixtures);
    QFETCH(int, status);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::vector<std::string> files;
    std::string alone;
    for (int i = 0; i < 60; ++i) {
        const QString name = folder.filePath(QStringLiteral("level%1.xml").arg(i));
        QVERIFY(QFile::copy(QFINDTESTDATA("data/" + fixtures[i % fixtures.size()]), name));
        files.push_back(QFile::encodeName(name).toStdString());
        std::ostringstream one;
        check_levels({files.back()}, one, {.strict = strict});
        alone += one.str();
    }
    std::ostringstream together;
    QCOMPARE(check_levels(files, together, {.strict = strict}), status);
    QCOMPARE(QString::fromStdString(together.str()), QString::fromStdString(alone));
}

QTEST_GUILESS_MAIN(TestLevelCheck)
#include "test_level_check.moc"
