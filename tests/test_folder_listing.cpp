// Folders of levels as the checker and the level set list them: the order
// people count in, hidden names and other files passed by, subfolders after.
#include "check/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the order of names and the listing of folders with no window, each from a table of rows.
// The listing test builds the same small tree of real files in a new temporary folder for each
// row, then compares whole lists, so a wrong order fails just as a missing or extra name does.
class TestFolderListing : public QObject {
    Q_OBJECT

private slots:
    void natural_order_data();
    void natural_order();
    void folders_stand_for_their_level_files_data();
    void folders_stand_for_their_level_files();
};

void TestFolderListing::natural_order_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("level2 before level10") << "level2.xml" << "level10.xml";
    QTest::newRow("level9 before level10") << "level9.xml" << "level10.xml";
    // Byte by byte the 9 would sort after the 1; the number with fewer digits has to come first
    // without being converted to an integer.
    QTest::newRow("numbers past 64 bits") << "a99999999999999999999" << "a100000000000000000000";
    QTest::newRow("letters byte by byte") << "alpha.xml" << "beta.xml";
    QTest::newRow("a shorter name first") << "level" << "level1";
    // The values are equal but the names are not. Were neither less than the other, a sort could
    // leave them in either order.
    QTest::newRow("leading zeros: the same number, one order still") << "level02" << "level2";
    QTest::newRow("digits before letters, as bytes") << "1a" << "a1";
}

// Checks what std::sort needs of a comparison: less one way, not the other, and never less than
// itself.
void TestFolderListing::natural_order() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QVERIFY(natural_less(a.toStdString(), b.toStdString()));
    QVERIFY(!natural_less(b.toStdString(), a.toStdString()));
    QVERIFY(!natural_less(a.toStdString(), a.toStdString()));
}

void TestFolderListing::folders_stand_for_their_level_files_data() {
    QTest::addColumn<QStringList>("names"); // under the folder; "." is the folder itself
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a folder: its level files in natural order, not its subfolders")
        << QStringList{"."} << false << QStringList{"level2.xml", "level10.xml"};
    // Although "deeper" sorts before "level1.xml", sub/level1.xml comes first, as files go before
    // subfolders at each depth.
    QTest::newRow("recursive: the subfolders' too, each after the folder's own files")
        << QStringList{"."} << true << QStringList{"level2.xml", "level10.xml", "sub/level1.xml", "sub/deeper/z.xml"};
    QTest::newRow("a file stays as named, and in its place; a missing name too")
        << QStringList{"notes.txt", ".", "missing.xml"} << false
        << QStringList{"notes.txt", "level2.xml", "level10.xml", "missing.xml"};
    QTest::newRow("a folder with no level file stands for nothing") << QStringList{"empty"} << true << QStringList{};
}

void TestFolderListing::folders_stand_for_their_level_files() {
    QFETCH(QStringList, names);
    QFETCH(bool, recursive);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    QDir root(dir.path());
    // folder.xml is a folder with a level's ending and must not be listed as a level.
    QVERIFY(root.mkpath("sub/deeper") && root.mkpath("empty") && root.mkpath("folder.xml"));
    // The hidden names and the .tmp file must stay out of the listing, and level10 is made before
    // level2 so that creation order cannot pass for natural order.
    for (const QString name : {"level10.xml", "level2.xml", ".hidden.xml", ".level2.xml.tmp", "notes.txt",
                               "sub/level1.xml", "sub/deeper/z.xml", "empty/readme"}) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    std::vector<std::string> given;
    for (const QString &name : names) given.push_back(QFile::encodeName(name == "." ? dir.path() : root.filePath(name)).toStdString());
    QStringList seen;
    // Made relative again, because the temporary folder's path differs from run to run.
    for (const std::string &name : with_folders_listed(given, recursive))
        seen << QDir(dir.path()).relativeFilePath(QFile::decodeName(name.c_str()));
    QCOMPARE(seen, listed);
}

QTEST_GUILESS_MAIN(TestFolderListing)
#include "test_folder_listing.moc"
