// Recovery copies with a document and no window: written while the level
// holds unsaved changes, gone once it holds none, found again only when the
// editor that wrote them no longer runs.
#include "level_document.h"
#include "recovery.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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
    void a_copy_that_cannot_be_written_is_said_once();
    void a_garbled_copy_is_left_alone();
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
        QVERIFY(take_recovered(folder).empty());
    } // as a crash ends it: the copy stays, its lock goes with the editor

    std::vector<RecoveredLevel> found = take_recovered(folder);
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found[0].file_name, own);
    QVERIFY(found[0].identity == identity);
    QCOMPARE(found[0].level.columns, 10);
    QCOMPARE(found[0].level.at(0, 0), 'w');
    QCOMPARE(found[0].level.at(9, 9), 'c');
    // Locked while offered: a second editor starting now finds nothing.
    QVERIFY(take_recovered(folder).empty());
    found[0].remove();
    QCOMPARE(copies(folder), QStringList());
}

void TestRecovery::a_long_stroke_is_copied_before_it_ends() {
    // Changes closer together than the quiet time still get a copy within
    // the longest wait.
    QTemporaryDir data;
    LevelDocument document;
    RecoveryCopy copy(&document, data.filePath("recovery"));
    // A paint every tenth of a second, on the event loop, as a drag paints.
    int cell = 0;
    QTimer stroke;
    stroke.setInterval(100);
    QObject::connect(&stroke, &QTimer::timeout, [&] {
        document.paint(QPoint(cell % 10, cell / 10 % 10), cell % 2 ? 'w' : 'c');
        ++cell;
    });
    stroke.start();
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(copy.level_path()), "no copy while the stroke went on", patience_ms);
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
    QVERIFY(failed.at(0).at(0).toString().contains(data.filePath("file/recovery")));
    QVERIFY(document.is_modified()); // editing goes on
}

void TestRecovery::a_garbled_copy_is_left_alone() {
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath("recovery")));
    for (const auto &[name, bytes] : {std::pair{"a.xml", QByteArray("not a level")}, {"a.json", QByteArray("{}")},
                                      {"b.xml", QByteArray("<messagelist>\r\n")}, {"b.json", QByteArray("[1")}}) {
        QFile file(data.filePath(QString("recovery/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QVERIFY(take_recovered(data.filePath("recovery")).empty());
    QCOMPARE(copies(data.filePath("recovery")).size(), 4);
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "test_recovery.moc"
