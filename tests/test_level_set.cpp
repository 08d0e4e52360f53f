// The level set's model without a window: the folder's level files in the
// order people count them, read in the background, filtered, and kept up
// with the folder as files come, change, move and go.
#include "check/language.h"
#include "level_files.h"
#include "view/level_set.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper limit for each wait, two minutes. The waits return as soon as their condition holds, so a
// long limit costs time only when a test is about to fail.
constexpr int patience_ms = 120000;

// A walled level of the size given, with a hero unless told otherwise.
QByteArray level_of(int columns, int rows, bool hero = true) {
    QByteArray file = "<messagelist>\r\n";
    for (int c = 0; c < columns; ++c) {
        QByteArray column(rows, '.');
        column[0] = column[rows - 1] = 'w';
        if (hero && c == columns / 2) column[rows / 2] = 'p';
        file += "<message>" + column + "</message>\r\n";
    }
    return file + "</messagelist>\r\n";
}

// Takes the base model type so that the same check serves the level set and the filter laid over
// it. The order is kept, so comparing the list also tests the sorting.
QStringList names(const QAbstractItemModel &model) {
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row) list << model.index(row, 0).data().toString();
    return list;
}

// Runs the event loop while it waits, so timers and queued signals are still delivered. Returns
// false when the time runs out, and the caller must check it: a QVERIFY in here would leave only
// this helper, not the test.
bool read_all(LevelSetModel &model) {
    return QTest::qWaitFor([&] { return model.all_read(); }, patience_ms);
}

// Looks a level up by name because its row shifts as files come and go. A name that is not listed
// gives an invalid QVariant, which reads as null, empty text or 0, so an empty answer alone does
// not prove that the file is there.
QVariant at(const LevelSetModel &model, const QString &name, int role) {
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data().toString() == name) return model.index(row).data(role);
    return {};
}

} // namespace

// Each test builds its own model on a folder made anew by init, waits for the background work with
// the event loop running, then reads the results through the model's roles. The _data functions
// supply the rows for the test of the same name, and init runs again before each row.
class TestLevelSet : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init. The spoken texts and the error message are compared word
    // for word in English, so the language must be fixed first.
    void initTestCase() { QCOMPARE(install_language("en"), QString("en")); }
    void init();
    void the_folder_is_listed_as_people_count();
    void each_level_is_read_and_summed_up_data();
    void each_level_is_read_and_summed_up();
    void pictures_come_when_asked_and_stay_small();
    void the_filter_keeps_names_and_problems_data();
    void the_filter_keeps_names_and_problems();
    void the_set_follows_the_folder_data();
    void the_set_follows_the_folder();
    void pictures_kept_do_not_grow_with_the_folder();
    void pictures_grow_with_the_level();
    void a_picture_follows_its_file_rewritten_in_place();
    void the_set_follows_its_folder_away_and_back_data();
    void the_set_follows_its_folder_away_and_back();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString file(const QString &name) const { return dir->filePath(name); }
};

void TestLevelSet::init() {
    // Replacing the pointer deletes the folder of the previous test, so changes made by one test
    // or data row never reach the next.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(put(file("level10.xml"), level_of(40, 40)));
    QVERIFY(put(file("level2.xml"), level_of(12, 8, false)));        // no hero: 1 problem
    QVERIFY(put(file("Level1.xml"), level_of(255, 255)));
    QVERIFY(put(file("broken.xml"), "<messagelist>\r\n<message>ww")); // no level at all
    // This file, the text file and the one in the subfolder must stay out of the list, though two
    // of them hold a proper level.
    QVERIFY(put(file(".hidden.xml"), level_of(5, 5)));
    QVERIFY(put(file("notes.txt"), "not a level"));
    QVERIFY(QDir(dir->path()).mkdir("sub"));
    QVERIFY(put(file("sub/level3.xml"), level_of(5, 5)));
}

void TestLevelSet::the_folder_is_listed_as_people_count() {
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_folder(dir->path());
    // Checked with no wait after set_folder, so the names must be listed before it returns. Runs
    // of digits compare as numbers, which puts level2 before level10, while case still counts:
    // capital L comes before b, and b before l.
    QCOMPARE(names(model), (QStringList{"Level1.xml", "broken.xml", "level2.xml", "level10.xml"}));
    QCOMPARE(model.index(3).data(LevelSetModel::PathRole).toString(), file("level10.xml"));
    // The event loop has not run since set_folder, so -1 for "not read" can still be seen here. It
    // has to differ from 0, which means read and without problems.
    QCOMPARE(model.index(3).data(LevelSetModel::ProblemsRole).toInt(), -1); // not read yet, as it comes
}

void TestLevelSet::each_level_is_read_and_summed_up_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a level with no problem") << "level10.xml" << QSize(40, 40) << 0 << "level10.xml, 40 × 40, 0 problems";
    QTest::newRow("a level with a problem") << "level2.xml" << QSize(12, 8) << 1 << "level2.xml, 12 × 8, 1 problem";
    QTest::newRow("the largest level") << "Level1.xml" << QSize(255, 255) << 0 << "Level1.xml, 255 × 255, 0 problems";
    QTest::newRow("a file that is no level: its error, counted as a problem")
        << "broken.xml" << QSize(0, 0) << 1 << "broken.xml, Invalid level file: line 2 has no closing tag";
}

void TestLevelSet::each_level_is_read_and_summed_up() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, problems);
    QFETCH(QString, spoken);
    LevelSetModel model;
    model.set_intervals(20, 10);
    // The spy must exist before set_folder, or an early signal would be missed.
    QSignalSpy done(&model, &LevelSetModel::allRead);
    model.set_folder(dir->path());
    QVERIFY2(read_all(model), "the files were never all read");
    // One signal for the whole folder, not one for each of its four files.
    QCOMPARE(done.count(), 1);
    QCOMPARE(at(model, name, LevelSetModel::SizeRole).toSize(), size);
    QCOMPARE(at(model, name, LevelSetModel::ProblemsRole).toInt(), problems);
    QCOMPARE(at(model, name, Qt::AccessibleTextRole).toString(), spoken);
    // Only the broken file may carry an error. level2.xml has a problem too, but it is a readable
    // level, so its error stays empty.
    QCOMPARE(at(model, name, LevelSetModel::ErrorRole).toString().isEmpty(), !name.startsWith("broken"));
}

void TestLevelSet::pictures_come_when_asked_and_stay_small() {
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_picture_side(96);
    model.set_folder(dir->path());
    QVERIFY(read_all(model));
    for (const QString name : {"Level1.xml", "level2.xml", "level10.xml"}) {
        // Asked for, then drawn in the background and told by dataChanged.
        QTRY_VERIFY_WITH_TIMEOUT(!at(model, name, Qt::DecorationRole).value<QImage>().isNull(), patience_ms);
        const QImage picture = at(model, name, Qt::DecorationRole).value<QImage>();
        QVERIFY2(std::max(picture.width(), picture.height()) <= 96, qPrintable(name));
        // The longer side must land between 80 and 96, for the 12 × 8 level as well as the 255 ×
        // 255 one, so small levels are scaled up and large ones down.
        QVERIFY2(std::max(picture.width(), picture.height()) >= 80, qPrintable(name)); // as large as fits
    }
    QVERIFY(at(model, "broken.xml", Qt::DecorationRole).isNull()); // its error is shown instead
}

void TestLevelSet::the_filter_keeps_names_and_problems_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("problems_only");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("everything") << "" << false
                                << QStringList{"Level1.xml", "broken.xml", "level2.xml", "level10.xml"};
    QTest::newRow("names containing the text, whatever the case") << "LEVEL1" << false
                                                                   << QStringList{"Level1.xml", "level10.xml"};
    QTest::newRow("problems only: a problem or an error") << "" << true << QStringList{"broken.xml", "level2.xml"};
    // Each condition drops different files: the text drops broken.xml, and the problem count drops
    // Level1.xml and level10.xml.
    QTest::newRow("both") << "level" << true << QStringList{"level2.xml"};
    QTest::newRow("nothing matches") << "zzz" << false << QStringList{};
}

void TestLevelSet::the_filter_keeps_names_and_problems() {
    QFETCH(QString, text);
    QFETCH(bool, problems_only);
    QFETCH(QStringList, kept);
    LevelSetModel model;
    model.set_intervals(20, 10);
    LevelSetFilter filter;
    filter.setSourceModel(&model);
    filter.set_text(text);
    filter.set_problems_only(problems_only);
    // The filter is already in place when the folder is set, so it meets the rows first as unread
    // and must judge them again once their counts are known.
    model.set_folder(dir->path());
    QVERIFY(read_all(model));
    // Kept up as the levels are read: a level found to have none leaves "Problems only".
    QCOMPARE(names(filter), kept);
}

void TestLevelSet::the_set_follows_the_folder_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("looked_at");
    QTest::addColumn<QSize>("size");
    const QStringList all{"Level1.xml", "broken.xml", "level2.xml", "level10.xml"};
    QTest::newRow("a file added sorts in") << "add" << QStringList{"Level1.xml", "broken.xml", "level2.xml", "level3.xml",
                                                                   "level10.xml"}
                                           << "level3.xml" << QSize(7, 6);
    // The level looked at is one that stays: level10.xml moves up a row when level2.xml goes, and
    // must keep its own size.
    QTest::newRow("a file removed") << "remove" << QStringList{"Level1.xml", "broken.xml", "level10.xml"} << "level10.xml"
                                    << QSize(40, 40);
    // The new name sorts after level10.xml because 20 is more than 10, so the row has to move as
    // well as change its name.
    QTest::newRow("a file renamed") << "rename" << QStringList{"Level1.xml", "broken.xml", "level10.xml", "level20.xml"}
                                    << "level20.xml" << QSize(12, 8);
    // The list of names is the same before and after in this row and the two below, so only the
    // size shows that the file was read again.
    QTest::newRow("a file changed in place") << "in place" << all << "level2.xml" << QSize(9, 9);
    QTest::newRow("a file saved over by rename, as the editor saves") << "saved" << all << "level10.xml" << QSize(3, 4);
    QTest::newRow("a broken file mended") << "mended" << all << "broken.xml" << QSize(2, 2);
}

void TestLevelSet::the_set_follows_the_folder() {
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(QString, looked_at);
    QFETCH(QSize, size);
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_folder(dir->path());
    // The first reading must be finished before the change, or the new content could be picked up
    // by it and the test would pass without any following.
    QVERIFY(read_all(model));
    if (change == "add") QVERIFY(put(file("level3.xml"), level_of(7, 6)));
    else if (change == "remove") QVERIFY(QFile::remove(file("level2.xml")));
    else if (change == "rename") QVERIFY(QFile::rename(file("level2.xml"), file("level20.xml")));
    else if (change == "in place") QVERIFY(put(file("level2.xml"), level_of(9, 9)));
    else if (change == "saved") QVERIFY(put_by_rename(file("level10.xml"), level_of(3, 4)));
    else QVERIFY(put(file("broken.xml"), level_file("ww", "wp")));
    // Within a second or so, by the folder's watch or the look now and then.
    QTRY_COMPARE_WITH_TIMEOUT(names(model), listed, patience_ms);
    QTRY_COMPARE_WITH_TIMEOUT(at(model, looked_at, LevelSetModel::SizeRole).toSize(), size, patience_ms);
    // Needs no wait of its own, since the new size has already arrived. For the mended file it
    // shows that the old error left together with the old result.
    QVERIFY(at(model, looked_at, LevelSetModel::ErrorRole).toString().isEmpty());
}

void TestLevelSet::pictures_kept_do_not_grow_with_the_folder() {
    QTemporaryDir many;
    // A hundred files more than the model may keep, so pictures have to be dropped along the way.
    const int files = LevelSetModel::kept_pictures + 100;
    for (int i = 0; i < files; ++i) QVERIFY(put(many.filePath(QString("l%1.xml").arg(i)), level_of(4, 4)));
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_folder(many.path());
    QCOMPARE(model.rowCount(), files);
    QVERIFY(read_all(model));
    // Every picture asked for, a screen at a time, as a long scroll through the set does.
    constexpr int screen = 50;
    for (int first = 0; first < files; first += screen) {
        const int last = std::min(files, first + screen);
        // The data call stands before "&& all" so that it is made for every row on each try. The
        // other way round, the first missing picture would cut the loop short and the rest of the
        // screen would not be asked for. All rows must have their picture in the same pass, so the
        // kept pictures must cover a whole screen.
        const auto drawn = [&] {
            bool all = true;
            for (int row = first; row < last; ++row) all = !model.index(row).data(Qt::DecorationRole).isNull() && all;
            return all;
        };
        QVERIFY(QTest::qWaitFor(drawn, patience_ms));
        // Checked after each screen, so the limit has to hold during the scroll and not just at
        // its end.
        QVERIFY(model.pictures_kept() <= LevelSetModel::kept_pictures);
    }
    // Equal to the limit, not merely under it: old pictures make room one by one as needed, and
    // the store is not emptied when full.
    QCOMPARE(model.pictures_kept(), LevelSetModel::kept_pictures);
}

void TestLevelSet::pictures_grow_with_the_level() {
    // Each level's picture fills the side: a larger level is never drawn smaller.
    QTemporaryDir sides;
    // The sizes crowd around 48 and 96, where whole pixels per cell would show up: 48 cells at 2
    // pixels fill 96, but 52 cells would fit only at 1 pixel and come out 52 wide, smaller than
    // the level before.
    const QList<int> all{8, 10, 30, 45, 47, 48, 52, 96, 97, 130, 255};
    for (const int side : all) QVERIFY(put(sides.filePath(QString("l%1.xml").arg(side)), level_of(side, side)));
    QVERIFY(put(sides.filePath("wide.xml"), level_of(60, 20)));
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_picture_side(96);
    model.set_folder(sides.path());
    QVERIFY(read_all(model));
    int before = 0;
    for (const int side : all) {
        const QString name = QString("l%1.xml").arg(side);
        QTRY_VERIFY_WITH_TIMEOUT(!at(model, name, Qt::DecorationRole).value<QImage>().isNull(), patience_ms);
        const QImage picture = at(model, name, Qt::DecorationRole).value<QImage>();
        QCOMPARE(std::max(picture.width(), picture.height()), 96);
        QVERIFY2(picture.width() >= before, qPrintable(name));
        before = picture.width();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!at(model, "wide.xml", Qt::DecorationRole).value<QImage>().isNull(), patience_ms);
    const QImage wide = at(model, "wide.xml", Qt::DecorationRole).value<QImage>();
    QCOMPARE(wide.width(), 96);
    // With its proportions kept, 60 × 20 drawn 96 wide is 96 * 20 / 60 = 32 high. The bound leaves
    // some room for rounding but rules out a picture stretched to a square.
    QVERIFY(wide.height() < 40);
}

void TestLevelSet::a_picture_follows_its_file_rewritten_in_place() {
    LevelSetModel model;
    model.set_intervals(20, 10);
    model.set_picture_side(96);
    model.set_folder(dir->path());
    QVERIFY(read_all(model));
    QTRY_VERIFY_WITH_TIMEOUT(!at(model, "level10.xml", Qt::DecorationRole).value<QImage>().isNull(), patience_ms);
    const QImage before = at(model, "level10.xml", Qt::DecorationRole).value<QImage>();
    // The same size, other cells, written in place: no folder event, only its stamp tells.
    QByteArray other = level_of(40, 40);
    // Only floor cells are replaced, one byte for one, so tags, walls and hero stay and the file
    // keeps its length as well as its 40 × 40 size.
    for (qsizetype i = 30; i < 400; i += 3)
        if (other[i] == '.') other[i] = 'c';
    QVERIFY(put(file("level10.xml"), other));
    // Both halves are needed: a null image also differs from the old one, so without the second
    // half the wait could end before the new picture is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(at(model, "level10.xml", Qt::DecorationRole).value<QImage>() != before &&
                                 !at(model, "level10.xml", Qt::DecorationRole).value<QImage>().isNull(),
                             patience_ms);
}

void TestLevelSet::the_set_follows_its_folder_away_and_back_data() {
    QTest::addColumn<bool>("back");
    QTest::newRow("moved away: said, and empty") << false;
    QTest::newRow("made again under its name, as a checkout does: followed") << true;
}

void TestLevelSet::the_set_follows_its_folder_away_and_back() {
    QFETCH(bool, back);
    QTemporaryDir top;
    // A folder inside the temporary one, so that it can be renamed and made again while its parent
    // stays.
    const QString folder = top.filePath("levels");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(put(folder + "/level1.xml", level_of(5, 5)));
    LevelSetModel model;
    model.set_intervals(20, 10);
    QSignalSpy gone(&model, &LevelSetModel::folderGoneChanged);
    model.set_folder(folder);
    QVERIFY(read_all(model));
    QVERIFY(QDir().rename(folder, top.filePath("levels_moved")));
    QTRY_VERIFY_WITH_TIMEOUT(model.folder_gone(), patience_ms);
    // Read without a wait: by the time the folder is said to be gone, its levels must have left
    // the list.
    QCOMPARE(model.rowCount(), 0);
    // Counted from before set_folder, so opening a folder that exists must not signal, and losing
    // it must signal exactly once.
    QCOMPARE(gone.size(), 1);
    if (!back) return;
    QVERIFY(QDir().mkpath(folder));
    // A different name from the first level, so the list can match only if the new folder was
    // really read and nothing old was brought back.
    QVERIFY(put(folder + "/level7.xml", level_of(6, 6)));
    QTRY_VERIFY_WITH_TIMEOUT(!model.folder_gone(), patience_ms);
    // Waited for separately, since the folder may be seen again before the file is put into it.
    QTRY_COMPARE_WITH_TIMEOUT(names(model), QStringList{"level7.xml"}, patience_ms);
    // Watched anew: a file added now shows too.
    QVERIFY(put(folder + "/level8.xml", level_of(6, 6)));
    QTRY_COMPARE_WITH_TIMEOUT(names(model), (QStringList{"level7.xml", "level8.xml"}), patience_ms);
}

// Supplies main and the application object whose event loop the waits run. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLevelSet)
#include "test_level_set.moc"
