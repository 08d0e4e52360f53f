// Recovery copies with a document and no window: written while the level
// holds unsaved changes, gone once it holds none, found again only when the
// editor that wrote them no longer runs.
#include "document/level_document.h"
#include "document/recovery.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int patience_ms = 120000;

QByteArray cells(const Level &level) { return QByteArray::fromStdString(level.cells); }

QStringList copies(const QString &folder) {
    return QDir(folder).entryList({"*.xml", "*.json"}, QDir::Files, QDir::Name);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void a_copy_lasts_while_changes_are_unsaved_data();
    void a_copy_lasts_while_changes_are_unsaved();
    void a_running_editors_copy_is_never_taken();
    void a_long_stroke_is_copied_before_it_ends();
    void a_discard_or_save_during_a_write_leaves_nothing_data();
    void a_discard_or_save_during_a_write_leaves_nothing();
    void a_copy_that_cannot_be_written_is_said_once();
    void a_copy_that_does_not_read_back_whole_is_set_aside_data();
    void a_copy_that_does_not_read_back_whole_is_set_aside();
    void a_failed_write_keeps_the_copy_before();
    void many_copies_are_read_one_at_a_time();
    void adopting_a_copy_keeps_it_until_the_next_is_written();
};

void TestRecovery::a_copy_lasts_while_changes_are_unsaved_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("saved") << "save";
    QTest::newRow("undone back to the saved level") << "undo";
    QTest::newRow("discarded") << "discard";
}

void TestRecovery::a_copy_lasts_while_changes_are_unsaved() {
    QFETCH(QString, end);
    QTemporaryDir data, files;
    const QString folder = data.filePath("recovery");
    LevelDocument document;
    RecoveryCopy copy(&document, folder);
    copy.set_intervals(50, 200);
    document.paint(QPoint(2, 3), 'p');
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy.level_path()), patience_ms);
    copy.wait();
    // The copy is a level file: what the level holds now.
    QCOMPARE(cells(read_level_file(QFile::encodeName(copy.level_path()).toStdString())), cells(document.level()));

    if (end == "save") document.save(files.filePath("a.xml"));
    else if (end == "undo") document.undo_stack()->undo();
    else copy.discard();
    QCOMPARE(copies(folder), QStringList());
}

void TestRecovery::a_running_editors_copy_is_never_taken() {
    QTemporaryDir data, files;
    const QString folder = data.filePath("recovery");
    const QString own = files.filePath("own.xml");
    FileIdentity identity;
    {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        document.paint(QPoint(0, 0), 'w');
        document.save(own);
        identity = document.file_identity();
        document.new_level(3);
        document.undo_stack()->undo(); // the saved level again, under its name
        document.paint(QPoint(9, 9), 'c');
        copy.write_now();
        copy.wait();
        QVERIFY(QFile::exists(copy.level_path()));
        // Its editor runs: no other one may offer it.
        QVERIFY(scan_recovered(folder).found.empty());
    } // as a crash ends it: the copy stays, its lock goes with the editor

    RecoveryScan scan = scan_recovered(folder);
    std::vector<RecoveredLevel> &found = scan.found;
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found[0].file_name, own);
    QVERIFY(found[0].identity == identity);
    QString why;
    const std::optional<Level> level = found[0].load(why);
    QVERIFY2(level, qPrintable(why));
    QCOMPARE(level->columns, 10);
    QCOMPARE(level->at(0, 0), 'w');
    QCOMPARE(level->at(9, 9), 'c');
    // Locked while offered: a second editor starting now finds nothing.
    QVERIFY(scan_recovered(folder).found.empty());
    found[0].remove();
    QCOMPARE(copies(folder), QStringList());
}

void TestRecovery::a_long_stroke_is_copied_before_it_ends() {
    // Changes closer together than the quiet time still get a copy within
    // the longest wait, while the stroke goes on.
    QTemporaryDir data;
    LevelDocument document;
    RecoveryCopy copy(&document, data.filePath("recovery"));
    copy.set_intervals(200, 600);
    // A paint of another cell every 20 ms, on the event loop, as a drag paints.
    int cell = 0;
    QTimer stroke;
    stroke.setInterval(20);
    QObject::connect(&stroke, &QTimer::timeout, [&] {
        document.paint(QPoint(cell % 10, cell / 10 % 10), cell % 2 ? 'w' : 'c');
        ++cell;
    });
    stroke.start();
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(copy.level_path()), "no copy while the stroke went on", patience_ms);
    QVERIFY(stroke.isActive());
    copy.wait();
    // The copy holds a state of the stroke: cells of it painted.
    const Level copied = read_level_file(QFile::encodeName(copy.level_path()).toStdString());
    QVERIFY(copied.at(0, 0) == 'c');
}

void TestRecovery::a_discard_or_save_during_a_write_leaves_nothing_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("Discard while the copy is written") << false;
    QTest::newRow("Save while the copy is written") << true;
}

void TestRecovery::a_discard_or_save_during_a_write_leaves_nothing() {
    QFETCH(bool, save);
    QTemporaryDir data, files;
    const QString folder = data.filePath("recovery");
    {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        document.restore(empty_level(255, 255), {}, {}); // a large level, so the write takes a while
        for (int round = 0; round < 3; ++round) {
            document.paint(QPoint(round, round), 'w');
            copy.write_now();
            QVERIFY(copy.writing() || QFile::exists(copy.level_path()));
            if (save) document.save(files.filePath("a.xml"));
            else copy.discard();
            QCOMPARE(copies(folder), QStringList());
            QCoreApplication::processEvents(); // the write's end is heard, and counts for nothing
            QCOMPARE(copies(folder), QStringList());
        }
    } // ended as a crash ends it
    QVERIFY(scan_recovered(folder).found.empty());
}

void TestRecovery::a_copy_that_cannot_be_written_is_said_once() {
    QTemporaryDir data;
    QVERIFY(QFile(data.filePath("file")).open(QIODevice::WriteOnly));
    LevelDocument document;
    RecoveryCopy copy(&document, data.filePath("file/recovery")); // no folder can be made under a file
    QSignalSpy failed(&copy, &RecoveryCopy::writeFailed);
    for (const char code : {'w', 'c', 'p'}) {
        document.paint(QPoint(0, 0), code);
        copy.write_now();
        copy.wait();
        QCoreApplication::processEvents();
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QString("No recovery copy can be kept: the folder cannot be made."));
    QVERIFY(failed.at(0).at(1).toString().contains(data.filePath("file/recovery")));
    QVERIFY(document.is_modified()); // editing goes on
}

void TestRecovery::a_copy_that_does_not_read_back_whole_is_set_aside_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("seen_at_scan");
    QTest::newRow("cut short, as a full disk leaves it") << "cut" << "the copy is cut short" << true;
    QTest::newRow("the same size, other bytes") << "garbled" << "the copy is not what was written" << false;
    QTest::newRow("no description") << "no description" << "its description is missing or cannot be read" << true;
    QTest::newRow("a description that is no JSON") << "bad description" << "its description is missing or cannot be read"
                                                   << true;
}

void TestRecovery::a_copy_that_does_not_read_back_whole_is_set_aside() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(bool, seen_at_scan);
    QTemporaryDir data;
    const QString folder = data.filePath("recovery");
    QString level_file;
    {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        for (int c = 0; c < 10; ++c) document.paint(QPoint(c, c), 'w');
        copy.write_now();
        copy.wait();
        level_file = copy.level_path();
    }
    QFile file(level_file);
    const QString description = QString(level_file).replace(".xml", ".json");
    if (fault == "cut") {
        QVERIFY(file.resize(file.size() * 6 / 10)); // 6 of the 10 columns
    } else if (fault == "garbled") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(20));
        QVERIFY(file.write("c") == 1);
        file.close();
    } else if (fault == "no description") {
        QVERIFY(QFile::remove(description));
    } else {
        QFile meta(description);
        QVERIFY(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        meta.write("[1");
    }
    RecoveryScan scan = scan_recovered(folder);
    if (seen_at_scan) {
        QVERIFY(scan.found.empty());
    } else {
        // The size is right: only reading it shows the fault, and nothing is restored.
        QCOMPARE(scan.found.size(), std::size_t(1));
        QString why;
        QVERIFY(!scan.found[0].load(why));
        QCOMPARE(why, reason);
        set_aside(scan.found[0]);
        scan.set_aside.push_back({scan.found[0].file_name, why});
        scan.set_aside_folder = folder + "/set-aside";
    }
    QCOMPARE(scan.set_aside.size(), std::size_t(1));
    QCOMPARE(scan.set_aside[0].reason, reason);
    QCOMPARE(scan.set_aside_folder, folder + "/set-aside");
    // Out of the way: kept for whoever wants to look, never read at start again.
    QCOMPARE(copies(folder), QStringList());
    QVERIFY(QFile::exists(folder + "/set-aside/" + QFileInfo(level_file).fileName()));
    scan.offering.reset();
    const RecoveryScan again = scan_recovered(folder);
    QVERIFY(again.found.empty());
    QVERIFY(again.set_aside.empty());
}

void TestRecovery::a_failed_write_keeps_the_copy_before() {
    // Under a file-size limit the new copy cannot be written whole: the one
    // before must stay, whole, and be the one offered.
    QTemporaryDir data;
    const QString folder = data.filePath("recovery");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
    {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        QSignalSpy failed(&copy, &RecoveryCopy::writeFailed);
        document.paint(QPoint(3, 3), 'p');
        copy.write_now();
        copy.wait();
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 0);
        rlimit small = was;
        small.rlim_cur = 800; // a 10 by 10 copy fits, a 20 by 20 one does not
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        document.restore(empty_level(20, 20), {}, {}); // a larger level, still unsaved
        copy.write_now();
        copy.wait();
        QCoreApplication::processEvents();
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &was) == 0);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.at(0).at(1).toString().contains("File too large"), qPrintable(failed.at(0).at(1).toString()));
    } // killed with the failed write as its last
    RecoveryScan scan = scan_recovered(folder);
    QCOMPARE(scan.found.size(), std::size_t(1));
    QVERIFY(scan.set_aside.empty());
    QString why;
    const std::optional<Level> level = scan.found[0].load(why);
    QVERIFY2(level, qPrintable(why));
    QCOMPARE(level->columns, 10);
    QCOMPARE(level->at(3, 3), 'p');
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".nibblor-"), QStringList());
}

void TestRecovery::many_copies_are_read_one_at_a_time() {
    // Hundreds of copies left by crashed editors: one question for all, and no
    // file held open for each while they are offered.
    QTemporaryDir data;
    const QString folder = data.filePath("recovery");
    for (int i = 0; i < 300; ++i) {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        document.paint(QPoint(i % 10, i / 10 % 10), 'c');
        copy.write_now();
        copy.wait();
    }
    const auto open_files = [] { return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size(); };
    const qsizetype before = open_files();
    RecoveryScan scan = scan_recovered(folder);
    QCOMPARE(scan.found.size(), std::size_t(300));
    QVERIFY2(open_files() <= before + 1, qPrintable(QString::number(open_files() - before))); // the one offering lock
    QVERIFY(scan_recovered(folder).found.empty()); // offered here already
    for (const RecoveredLevel &copy : scan.found) copy.remove();
    QCOMPARE(copies(folder), QStringList());
}

void TestRecovery::adopting_a_copy_keeps_it_until_the_next_is_written() {
    // Restore, then a crash before this editor's own copy is on disk: the
    // restored work is offered again, not lost.
    QTemporaryDir data;
    const QString folder = data.filePath("recovery");
    {
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        document.paint(QPoint(1, 2), 'b');
        copy.write_now();
        copy.wait();
    }
    for (int round = 0; round < 2; ++round) {
        RecoveryScan scan = scan_recovered(folder);
        QCOMPARE(scan.found.size(), std::size_t(1));
        QString why;
        std::optional<Level> level = scan.found[0].load(why);
        QVERIFY2(level, qPrintable(why));
        QCOMPARE(level->at(1, 2), 'b');
        LevelDocument document;
        RecoveryCopy copy(&document, folder);
        QVERIFY(copy.adopt(scan.found[0]));
        document.restore(std::move(*level), {}, {});
        scan.offering.reset();
        // Its editor runs now: nobody else offers it.
        QVERIFY(scan_recovered(folder).found.empty());
        QCOMPARE(copies(folder).size(), 2);
        if (round == 1) {
            document.paint(QPoint(5, 5), 'w');
            copy.write_now();
            copy.wait();
        }
    } // each round ends as a kill would
    RecoveryScan scan = scan_recovered(folder);
    QCOMPARE(scan.found.size(), std::size_t(1));
    QString why;
    const std::optional<Level> level = scan.found[0].load(why);
    QVERIFY2(level, qPrintable(why));
    QCOMPARE(level->at(1, 2), 'b');
    QCOMPARE(level->at(5, 5), 'w'); // the adopted copy was replaced in place
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "test_recovery.moc"
