// The filter on its own, with no window: what a command gives back as the
// range, and every way it can fail, each changing nothing.
#include "document/level_filter.h"

#include <QSignalSpy>
#include <QtTest>

// Runs real commands through a LevelFilter and compares the stored result with a table row. A row
// supplies a command, a time limit and the expected failure, rows and text; the test starts the
// filter, waits for finished, then reads result(). A second test stops a running filter by hand.
// The commands need a Unix shell and its usual tools.
class TestLevelFilter : public QObject {
    Q_OBJECT

private slots:
    void a_command_gives_the_range_or_a_reason_data();
    void a_command_gives_the_range_or_a_reason();
    void stop_ends_it_at_once();
};

using Failure = FilterResult::Failure;
// Lets Failure be a data column: addColumn and QFETCH look the type up in Qt's meta-type system.
Q_DECLARE_METATYPE(Failure)

void TestLevelFilter::a_command_gives_the_range_or_a_reason_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QStringList>("rows"); // when it succeeds
    QTest::addColumn<QString>("said");    // what it says on its error output, or its detail
    // The range is "w.c" over ".pw": three columns, two rows.
    QTest::newRow("rows back as the range") << "tr w ." << 10 << Failure::none << QStringList{"..c", ".p."} << "";
    QTest::newRow("CR LF line ends are read too")
        << "sed 's/$/\\r/'" << 10 << Failure::none << QStringList{"w.c", ".pw"} << "";
    QTest::newRow("its exit status, and what it said")
        << "sh -c 'echo no >&2; exit 5'" << 10 << Failure::exit_status << QStringList{} << "no\n";
    QTest::newRow("too few rows") << "head -n 1" << 10 << Failure::bad_output << QStringList{}
                                  << "it gave 1 rows of up to 3 cells for 2 rows of 3";
    // Without the g flag sed doubles the first c of a line: "w.c" becomes "w.cc", 4 cells, while
    // ".pw" stays at 3, so the widest row is reported.
    QTest::newRow("a row too long") << "sed s/c/cc/" << 10 << Failure::bad_output << QStringList{}
                                    << "it gave 2 rows of up to 4 cells for 2 rows of 3";
    QTest::newRow("a byte that is no element") << "tr w Q" << 10 << Failure::bad_output << QStringList{}
                                               << "line 1, column 1: «Q» is no element";
    // yes never ends by itself, so the size limit has to act before the 10 seconds are up, or the
    // failure would be timed_out.
    QTest::newRow("more than the range holds") << "yes" << 10 << Failure::too_much_output << QStringList{} << "";
    QTest::newRow("past its time") << "sleep 30" << 1 << Failure::timed_out << QStringList{} << "";
    // The shell writes the background sleep's process id to its error output; the test reads it
    // there to look for that process afterwards.
    QTest::newRow("a child past its time is stopped with it")
        << "sh -c 'sleep 600 & echo $! >&2; wait'" << 1 << Failure::timed_out << QStringList{} << "";
    QTest::newRow("no such program") << "/nowhere/filter" << 10 << Failure::cannot_start << QStringList{} << "";
    QTest::newRow("nothing set") << "  " << 10 << Failure::cannot_start << QStringList{} << "no filter command is set";
    QTest::newRow("a killed filter") << "sh -c 'kill -9 $$'" << 10 << Failure::crashed << QStringList{} << "";
}

void TestLevelFilter::a_command_gives_the_range_or_a_reason() {
    QFETCH(QString, command);
    QFETCH(int, seconds);
    QFETCH(Failure, failure);
    QFETCH(QStringList, rows);
    QFETCH(QString, said);
    LevelFilter filter;
    QSignalSpy finished(&filter, &LevelFilter::finished);
    filter.start(filter_launch(command, {}), "w.c\n.pw\n", 3, 2, seconds * 1000);
    // The minute is the test's own patience, well beyond the longest limit in the table, 10
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(!filter.running());
    const FilterResult &result = filter.result();
    QCOMPARE(result.failure, failure);
    QStringList got;
    for (const std::string &row : result.rows) got << QString::fromStdString(row);
    QCOMPARE(got, rows);
    if (failure == Failure::exit_status) QCOMPARE(result.exit_code, 5);
    // An empty text in the table is not compared. A non-zero exit keeps its words in error_output,
    // the other failures in detail.
    if (!said.isEmpty()) QCOMPARE(failure == Failure::exit_status ? result.error_output : result.detail, said);
    QCOMPARE(LevelFilter::describe(result).isEmpty(), failure == Failure::none);
    if (command.contains("echo $!")) {
        // What the filter started went with it: gone, or a zombie left for its new parent.
        const QString child = result.error_output.trimmed();
        // An empty id would turn the path into /proc//stat, the system's own file rather than a
        // process's.
        QVERIFY(!child.isEmpty());
        // In this file the state letter follows the program's name in brackets, so ") Z " marks a
        // zombie.
        const auto gone = [&child] {
            QFile stat("/proc/" + child + "/stat");
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        };
        QTRY_VERIFY_WITH_TIMEOUT(gone(), 20000); // far less than its sleep
    }
}

void TestLevelFilter::stop_ends_it_at_once() {
    LevelFilter filter;
    QSignalSpy finished(&filter, &LevelFilter::finished);
    filter.start(filter_launch("sleep 30", {}), "w\n", 1, 1, 60000);
    QVERIFY(filter.running());
    filter.stop();
    // No events are processed between stop() and this count, so finished must be emitted from
    // within stop() itself.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(filter.result().failure, Failure::stopped);
    QVERIFY(filter.result().rows.empty());
}

// A core application without a window system is enough for processes, timers and signals.
QTEST_GUILESS_MAIN(TestLevelFilter)
#include "test_level_filter.moc"
