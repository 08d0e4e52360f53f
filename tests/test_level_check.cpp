// The level's rules as plain functions: a table of small levels and the
// problems each has, then the rules only a file has, on fixtures.
#include "level_check.h"
#include "level_text.h"

#include <QtTest>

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

} // namespace

class TestLevelCheck : public QObject {
    Q_OBJECT

private slots:
    void level_rules_data();
    void level_rules();
    void file_rules_data();
    void file_rules();
    void texts_name_the_cell();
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

QTEST_GUILESS_MAIN(TestLevelCheck)
#include "test_level_check.moc"
