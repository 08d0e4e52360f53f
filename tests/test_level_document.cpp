// The document and the renderer alone, with no window: edits, their signals,
// undo and the clean state, the file, and pixels of a rendered level.
#include "level/conflicts_file.h"
#include "document/level_document.h"
#include "view/level_render.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

// Lets a Level be a test data column and be taken out again by QFETCH. It has to stand at global
// scope, before the first addColumn<Level>.
Q_DECLARE_METATYPE(Level)

#include <random>
#include <sys/stat.h>

#include "level/level_file.h"

namespace {

// A level of the given side whose cells are random elements, or floor with count cells changed.
Level level_of(int side, unsigned seed, int count = -1) {
    // The seed alone settles the cells, so a call with the same arguments gives the same level
    // again.
    Level level = empty_level(side, side);
    std::mt19937 random(seed);
    // The string ends in a hidden zero byte; the modulus of 5 below keeps the draw to the five
    // codes before it. With a count, the same cell may be drawn twice, so count is the most cells
    // that become wall, not the exact number.
    const char codes[] = "wpbc.";
    if (count < 0)
        for (char &cell : level.cells) cell = codes[random() % 5];
    else
        for (int i = 0; i < count; ++i) level.cells[random() % level.cells.size()] = 'w';
    return level;
}

// True only if the file opened and took every byte. The file closes when the function returns, so
// a caller can open the path at once.
bool put_level(const QString &path, const Level &level) {
    QFile file(path);
    const std::string bytes = write_level(level);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A walled 6 by 4 level with a merge's two conflicts at (1, 1) and (3, 2), kept beside it.
struct Conflicted {
    // Must stay the first member: path is built from it as the members are initialised in order.
    // The folder and its files go when the struct does, so it has to outlive the opens and saves
    // that use it.
    QTemporaryDir dir;
    QString path = dir.filePath("a.xml");
    Level level = [] {
        Level l = empty_level(6, 4);
        // Only the top and bottom rows become wall. Columns 0 and 5 of rows 1 and 2 stay floor,
        // which the crop's expected state relies on.
        for (int c = 0; c < 6; ++c) l.at(c, 0) = l.at(c, 3) = 'w';
        l.at(1, 1) = 'c';
        l.at(3, 2) = 'b';
        return l;
    }();
    // Each entry is the cell, then our code, their code and the base's. Our codes match what the
    // level holds at these cells, as a merge that keeps our side leaves it.
    std::vector<Conflict> conflicts{{{1, 1}, 'c', 'b', '.'}, {{3, 2}, 'b', 'p', '.'}};
    // The conflicts are written against this struct's level, so the file beside it belongs to
    // a.xml as saved here. Passing a shorter or different list changes only the companion file.
    bool write(const std::vector<Conflict> &kept) const {
        return put_level(path, level) && put_bytes(path + ".conflicts", write_conflicts(kept, level));
    }
    // Static, and takes raw bytes, so that a test can also put down files that write_level and
    // write_conflicts would not produce, such as a short line or an unknown header.
    static bool put_bytes(const QString &path, std::string_view bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    }
};

// Every cell that is not empty floor as "col,row=code", with the size, the
// changed mark and the file's name: "10x10 3,4=w * in level.xml".
QString state_of(const LevelDocument &document) {
    QString text = QStringLiteral("%1x%2").arg(document.columns()).arg(document.rows());
    // Cells are told row after row here, whatever order the level keeps them in, so expected
    // strings must list all of row 0 before row 1.
    for (int r = 0; r < document.rows(); ++r)
        for (int c = 0; c < document.columns(); ++c)
            if (document.cell(c, r) != '.') text += QStringLiteral(" %1,%2=%3").arg(c).arg(r).arg(document.cell(c, r));
    // The mark comes before the name, so a changed, named level ends in " * in level.xml".
    if (document.is_modified()) text += " *";
    if (!document.file_name().isEmpty()) text += " in " + QFileInfo(document.file_name()).fileName();
    return text;
}

// A missing file and an empty one both give an empty array. A test that has to tell them apart
// must also ask QFile::exists.
QByteArray read_all(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test builds its own document, so no state passes between the slots and they may run alone
// or in any order.
class TestLevelDocument : public QObject {
    Q_OBJECT

private slots:
    void edits_signal_their_cells_data();
    void edits_signal_their_cells();
    void new_and_open_are_one_step_each_data();
    void new_and_open_are_one_step_each();
    void open_and_save();
    void failed_save_keeps_the_changed_mark();
    void a_replaced_level_keeps_only_what_changed_data();
    void a_replaced_level_keeps_only_what_changed();
    void the_history_stays_under_its_budget_data();
    void the_history_stays_under_its_budget();
    void render_data();
    void render();
    void a_level_looks_the_same_after_other_sizes_data();
    void a_level_looks_the_same_after_other_sizes();
    void fractional_scales_keep_every_cell_alike();
    void an_opens_step_takes_its_findings_back();
    void any_mix_of_edits_undo_and_redo_restores_each_level_data();
    void any_mix_of_edits_undo_and_redo_restores_each_level();
    void resize_and_crop_data();
    void resize_and_crop();
    void an_edit_resolves_the_conflicts_it_writes_data();
    void an_edit_resolves_the_conflicts_it_writes();
    void a_save_touches_only_a_conflicts_file_it_showed_data();
    void a_save_touches_only_a_conflicts_file_it_showed();
    void a_trimmed_history_still_knows_a_changed_level();
};

void TestLevelDocument::edits_signal_their_cells_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QRect>("region"); // empty: the whole level replaced
    QTest::addColumn<QString>("step");  // the undo step's text; empty: no step
    QTest::addColumn<int>("coins");
    QTest::newRow("a paint") << "paint" << QRect(3, 4, 1, 1) << "Paint" << 1;
    QTest::newRow("a paint that changes nothing") << "paint floor" << QRect() << "" << 0;
    QTest::newRow("a fill of a range") << "fill" << QRect(1, 1, 3, 2) << "Fill" << 6;
    // The document starts as 10 by 10 floor, so a flood from any cell reaches all 100.
    QTest::newRow("a flood of the open level") << "flood" << QRect(0, 0, 10, 10) << "Flood fill" << 100;
    // The text is 3 wide and 4 high. Placed at (8,8), only columns 8 and 9 and rows 8 and 9 exist,
    // which leaves 2 by 2 cells.
    QTest::newRow("a paste cut at the edge") << "paste" << QRect(8, 8, 2, 2) << "Paste" << 4;
    // Transposing a blank level leaves its cells as they were, but it still counts as a step and
    // replaces the whole level.
    QTest::newRow("a transform") << "transpose" << QRect() << "Transpose" << 0;
    QTest::newRow("a new level") << "new" << QRect() << "New level" << 0;
}

void TestLevelDocument::edits_signal_their_cells() {
    QFETCH(QString, edit);
    QFETCH(QRect, region);
    QFETCH(QString, step);
    QFETCH(int, coins);
    LevelDocument document;
    // The spies are set up before the edit so that the counts below take in every signal it sends.
    QSignalSpy cells(&document, &LevelDocument::cellsChanged);
    QSignalSpy replaced(&document, &LevelDocument::levelReplaced);
    QSignalSpy modified(&document, &LevelDocument::modifiedChanged);
    if (edit == "paint") document.paint(QPoint(3, 4), 'c');
    else if (edit == "paint floor") document.paint(QPoint(3, 4), '.');
    else if (edit == "fill") document.fill(QRect(1, 1, 3, 2), 'c', "Fill");
    else if (edit == "flood") document.flood(QPoint(5, 5), 'c');
    else if (edit == "paste") document.paste(QPoint(8, 8), "ccc\ncc\ncc\ncc");
    else if (edit == "transpose") document.transform(Transform::transpose);
    else document.new_level(12);

    // A null region is used both for a replaced level and for an edit that did nothing. The step's
    // text tells them apart: only the first has one.
    const bool whole = region.isNull() && !step.isEmpty();
    QCOMPARE(cells.size(), region.isNull() ? 0 : 1);
    if (!region.isNull()) QCOMPARE(cells.at(0).at(0).toRect(), region);
    QCOMPARE(replaced.size(), whole ? 1 : 0);
    QCOMPARE(document.counts()['c'], coins);
    // What is not a coin must be floor. The size is asked from the document because a new level of
    // 12 has 144 cells, not 100.
    QCOMPARE(document.counts()['.'], document.columns() * document.rows() - coins);
    QCOMPARE(document.undo_stack()->count(), step.isEmpty() ? 0 : 1);
    QCOMPARE(document.undo_stack()->undoText(), step);
    // A blank new level holds nothing to lose until it is edited.
    const bool marks = !step.isEmpty() && edit != "new";
    QCOMPARE(document.is_modified(), marks);
    QCOMPARE(modified.size(), marks ? 1 : 0);
    if (step.isEmpty()) return;

    // Undo signals the same cells, puts the level back and is clean again; redo repeats the edit.
    const Level after = document.level();
    document.undo_stack()->undo();
    // Before the edit the level was 10 by 10 floor, so undo must give 100 floor cells, also after
    // the New of side 12.
    QCOMPARE(document.level().cells, std::string(100, '.'));
    QCOMPARE(document.counts()['c'], 0);
    QVERIFY(!document.is_modified());
    // One signal came from the edit and one from its undo. A replaced level tells of itself by the
    // other signal, so its count here stays 0.
    QCOMPARE(cells.size(), whole ? 0 : 2);
    if (!whole) QCOMPARE(cells.at(1).at(0).toRect(), region);
    document.undo_stack()->redo();
    QCOMPARE(document.level().cells, after.cells);
    QCOMPARE(document.counts()['c'], coins);
    QCOMPARE(document.is_modified(), marks);
}

void TestLevelDocument::new_and_open_are_one_step_each_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("states"); // after each step
    // What state_of() gives for the opened file: no mark, since the document equals the file, and
    // its name at the end.
    const QString example = "2x3 0,0=w 0,1=c 0,2=w 1,2=b in example_2x3.xml";
    QTest::newRow("New is one step, undone whole; the blank level is no change")
        << "paint 9 9; new 12; undo; redo; paint 1 1"
        << QStringList{"10x10 9,9=w *", "12x12", "10x10 9,9=w *", "12x12", "12x12 1,1=w *"};
    // The redo after the New has nothing to go to, so "10x10" appears twice. The last undo then
    // goes back to the paint at (2,2); the one at (3,3) is gone for good.
    QTest::newRow("a New after undo drops the redo branch")
        << "paint 2 2; paint 3 3; undo; new 10; redo; undo"
        << QStringList{"10x10 2,2=w *", "10x10 2,2=w 3,3=w *", "10x10 2,2=w *", "10x10", "10x10", "10x10 2,2=w *"};
    // Two states of one history read as unmarked here, the blank level the New made and the opened
    // one. A single clean index would not be enough to tell that.
    QTest::newRow("undo back past a New to the opened level: unmarked as it was")
        << "open example_2x3.xml; new 10; paint 1 1; undo; undo"
        << QStringList{example, "10x10", "10x10 1,1=w *", "10x10", example};
    // The name belongs to the undo step as much as the cells do. Without it, a save after the undo
    // could not know it was level.xml again.
    QTest::newRow("a New forgets the saved name; its undo brings it back, unchanged")
        << "paint 1 1; save; new 5; undo"
        << QStringList{"10x10 1,1=w *", "10x10 1,1=w in level.xml", "5x5", "10x10 1,1=w in level.xml"};
    QTest::newRow("Open is one step and clean; undo brings back the level before")
        << "paint 5 5; open example_2x3.xml; undo; redo"
        << QStringList{"10x10 5,5=w *", example, "10x10 5,5=w *", example};
    // The undo after the refusal takes the paint back, which shows that the failed Open left no
    // step of its own on the stack.
    QTest::newRow("a failed Open adds no step") << "paint 5 5; open cut_short.xml; undo"
                                                << QStringList{"10x10 5,5=w *", "refused: 10x10 5,5=w *", "10x10"};
    // Undone past the save, the level is blank yet marked, because level.xml holds the wall at
    // (0,1). The name stays, as the save was no step.
    QTest::newRow("undo past the saved state and redo back to it")
        << "paint 0 1; save; paint 0 2; undo; undo; redo; redo"
        << QStringList{"10x10 0,1=w *", "10x10 0,1=w in level.xml", "10x10 0,1=w 0,2=w * in level.xml",
                       "10x10 0,1=w in level.xml", "10x10 * in level.xml", "10x10 0,1=w in level.xml",
                       "10x10 0,1=w 0,2=w * in level.xml"};
}

void TestLevelDocument::new_and_open_are_one_step_each() {
    QFETCH(QString, script);
    QFETCH(QStringList, states);
    QTemporaryDir dir;
    LevelDocument document;
    // Fixes the starting size at 10 by 10, then empties the history so that a script's undo can't
    // go back past its own first step.
    document.replace(empty_level(10, 10));
    document.undo_stack()->clear();
    QStringList seen;
    for (const QString &step : script.split(';')) {
        // Splitting at ';' leaves a leading space on each step but the first; simplified() removes
        // it, so w[0] is the command.
        const QStringList w = step.simplified().split(' ');
        QString refused;
        try {
            if (w[0] == "paint") document.paint(QPoint(w[1].toInt(), w[2].toInt()), 'w');
            else if (w[0] == "new") document.new_level(w[1].toInt());
            else if (w[0] == "open") document.open(QFINDTESTDATA("data/" + w[1]));
            else if (w[0] == "save") document.save(dir.filePath("level.xml"));
            else if (w[0] == "undo") document.undo_stack()->undo();
            else if (w[0] == "redo") document.undo_stack()->redo();
            else QFAIL(qPrintable("unknown step " + step));
        } catch (const LevelFileError &) {
            // The loop goes on after a refusal and records the state all the same, so the row also
            // checks that the failed call left level, mark and name alone.
            refused = "refused: ";
        }
        seen << refused + state_of(document);
    }
    QCOMPARE(seen, states);
}

void TestLevelDocument::open_and_save() {
    QTemporaryDir dir;
    LevelDocument document;
    QSignalSpy names(&document, &LevelDocument::fileNameChanged);
    // Gives the undo of the Open a changed, unnamed level to come back to.
    document.paint(QPoint(1, 2), 'w');
    document.open(QFINDTESTDATA("data/wwc_pb.xml"));
    QCOMPARE(document.columns(), 2);
    QCOMPARE(document.rows(), 3);
    QCOMPARE(document.cell(0, 2), 'c');
    QVERIFY(!document.is_modified());
    QCOMPARE(document.file_name(), QFINDTESTDATA("data/wwc_pb.xml"));
    QVERIFY(document.file_identity().size > 0);
    QCOMPARE(document.undo_stack()->undoText(), QString("Open"));
    // Undo of the open brings back the painted level and its name; it differs from the file.
    document.undo_stack()->undo();
    QCOMPARE(document.cell(1, 2), 'w');
    QCOMPARE(document.file_name(), QString());
    QVERIFY(document.is_modified());
    // A save adds the extension, names the document and marks the state clean.
    document.save(dir.filePath("level"));
    QCOMPARE(document.file_name(), dir.filePath("level.xml"));
    QVERIFY(!document.is_modified());
    // The name changed at the Open, at its undo and at the save. The paint must not have signalled
    // it.
    QCOMPARE(names.size(), 3);
    // Inode and size are read from the disk again, apart from the document, so an identity taken
    // before the save's bytes were in place would not match.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("level.xml")).constData(), &st), 0);
    QCOMPARE(document.file_identity().inode, static_cast<unsigned long long>(st.st_ino));
    QCOMPARE(document.file_identity().size, static_cast<long long>(st.st_size));
}

void TestLevelDocument::failed_save_keeps_the_changed_mark() {
    QTemporaryDir dir;
    const QString path = dir.filePath("level.xml");
    LevelDocument document;
    // This save gives the document a name and a clean state, so the failed save below has
    // something it could wrongly change.
    document.save(path);
    document.paint(QPoint(0, 0), 'p');
    // Below a file, where no folder can be: the save fails whoever runs it.
    QVERIFY_THROWS_EXCEPTION(LevelFileError, document.save(path + "/again.xml"));
    QVERIFY(document.is_modified());
    QCOMPARE(document.file_name(), path);
    QVERIFY(!QFile::exists(path + "/again.xml"));
}

void TestLevelDocument::render_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // The expected colours are taken from the running application's palette, so the rows hold
    // under any desktop theme.
    const QPalette palette = QGuiApplication::palette();
    // The level "w." over ".c": a wall, floor, floor, a coin.
    QTest::newRow("a cell's background") << 20 << false << QPoint(2, 2) << palette.color(QPalette::Window);
    // A cell of 20 pixels covers x 0 to 19 and the line is at 20, so the next cell starts at 21.
    QTest::newRow("the line right of a cell") << 20 << false << QPoint(20, 5) << palette.color(QPalette::Mid);
    QTest::newRow("the line below a cell") << 20 << false << QPoint(5, 20) << palette.color(QPalette::Mid);
    // The second cell starts at x 21, so x 31 is 10 pixels into it, the middle of a floor cell.
    QTest::newRow("floor is plain among pictures") << 20 << true << QPoint(31, 10) << palette.color(QPalette::Window);
    QTest::newRow("a wall's picture") << 20 << true << QPoint(6, 10) << QColor(0xb0, 0x50, 0x30);
    // Cells of 8 pixels repeat every 9, so the coin at (1,1) begins at pixel 9 and (13,13) lies
    // well inside it. At this size the whole cell is one colour.
    QTest::newRow("a small coin is its flat colour") << 8 << false << QPoint(13, 13) << QColor::fromRgb(element_of('c')->colour);
    QTest::newRow("a small wall is its flat colour") << 8 << true << QPoint(3, 3) << QColor::fromRgb(element_of('w')->colour);
    QTest::newRow("small cells keep a line") << 8 << false << QPoint(8, 3) << palette.color(QPalette::Mid);
    // With no line the pitch equals the size, so x 4 is already the first pixel of the second cell
    // and shows the floor's colour, not the line's.
    QTest::newRow("the smallest cells have none") << 4 << false << QPoint(4, 1) << QColor::fromRgb(element_of('.')->colour);
}

void TestLevelDocument::render() {
    QFETCH(int, size);
    QFETCH(bool, pictures);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    LevelRenderer renderer;
    renderer.set_cell_size(size);
    renderer.set_pictures(pictures);
    const QImage image = renderer.render_level(Level{2, 2, "w..c"});
    // The pitch takes in the line after a cell, so the image ends with the last cell's line: two
    // cells of 20 make 42 pixels a side.
    const int pitch = LevelRenderer::pitch_of(size);
    QCOMPARE(image.size(), QSize(2 * pitch, 2 * pitch));
    // The names hold only red, green and blue, so alpha plays no part, and a failure prints two
    // readable colours.
    QCOMPARE(QColor(image.pixel(pixel)).name(), colour.name());
}

void TestLevelDocument::a_level_looks_the_same_after_other_sizes_data() {
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<bool>("pictures");
    QTest::newRow("to the fit size and back") << QList<int>{20, 4, 20} << false;
    QTest::newRow("back and forth, letters both") << QList<int>{20, 12, 20, 12, 20} << false;
    QTest::newRow("a third size between") << QList<int>{20, 12, 16, 20, 12} << false;
    QTest::newRow("pictures, back and forth") << QList<int>{20, 32, 20, 32} << true;
}

// Each size drawn as a renderer made for it draws it, whatever sizes came before.
void TestLevelDocument::a_level_looks_the_same_after_other_sizes() {
    QFETCH(QList<int>, sizes);
    QFETCH(bool, pictures);
    // The two strings join into one of eight cells. The x and # are there so that codes outside
    // the usual five are drawn as well.
    const Level level{4, 2, "w.cp" "bx#."};
    // This one renderer lives through all the sizes, while a fresh one is made for each. Anything
    // it kept from an earlier size and drew again would make the two images differ.
    LevelRenderer renderer;
    renderer.set_pictures(pictures);
    for (const int size : sizes) {
        renderer.set_cell_size(size);
        LevelRenderer fresh;
        fresh.set_pictures(pictures);
        fresh.set_cell_size(size);
        QVERIFY2(renderer.render_level(level) == fresh.render_level(level), qPrintable(QString("at %1 px").arg(size)));
    }
}

void TestLevelDocument::fractional_scales_keep_every_cell_alike() {
    // At 1.5 device pixels a pixel, a 21-pixel pitch is no whole number: every
    // cell still gets the same device pixels, and every line is as wide.
    LevelRenderer renderer;
    renderer.set_ratio(1.5);
    renderer.set_cell_size(20);
    // 20 pixels at 1.5 are 30. The pitch of 21 would be 31.5 and is taken as 32, which leaves 2
    // device pixels for every line.
    QCOMPARE(renderer.device_size(), 30);
    QCOMPARE(renderer.device_pitch(), 32);
    const QImage image = renderer.render_level(empty_level(7, 1));
    const QRgb line = QGuiApplication::palette().color(QPalette::Mid).rgb();
    QString lines;
    // Row 5 lies inside the cells, above the line below them, so only the upright lines show up as
    // bars.
    for (int x = 0; x < image.width(); ++x) lines += image.pixel(x, 5) == line ? '|' : ' ';
    QString expected;
    // Seven times 30 blanks and 2 bars make 224 characters. The string has one for each pixel
    // across, so the image's width is checked too.
    for (int c = 0; c < 7; ++c) expected += QString(30, ' ') + "||";
    QCOMPARE(lines, expected);
}

void TestLevelDocument::a_replaced_level_keeps_only_what_changed_data() {
    QTest::addColumn<Level>("before");
    QTest::addColumn<Level>("after");
    QTest::addColumn<int>("most_bytes");
    QTest::addColumn<int>("least_bytes");
    // Up to 3 cells are changed in each level, so the two differ in 6 at most. Keeping them whole
    // would cost 65025 cells each, far beyond the 1024 bytes allowed.
    QTest::newRow("a reload of a 255 level with 3 cells changed: a few bytes")
        << level_of(255, 1, 3) << level_of(255, 2, 3) << 1024 << 0;
    // 255 by 255 is 65025 cells at a byte each, so both levels take 130050. The extra 1024 leaves
    // room for what a step holds beside its cells.
    QTest::newRow("a 255 level over another all different: both whole")
        << level_of(255, 1) << level_of(255, 2) << 2 * 65025 + 1024 << 2 * 65025;
    // Levels of different size are not compared cell by cell here. The 100 cells of the small one
    // and the 65025 of the large one make up the upper limit.
    QTest::newRow("another size: both whole") << level_of(10, 1) << level_of(255, 2) << 65025 + 100 + 1024 << 65025;
    // The lower limit asks that the replaced 255 level is held; the 400 cells of the new one would
    // fit within the allowance.
    QTest::newRow("an empty level over a 255 level: only the level replaced")
        << level_of(255, 1) << empty_level(20, 20) << 65025 + 1024 << 65025;
}

void TestLevelDocument::a_replaced_level_keeps_only_what_changed() {
    QFETCH(Level, before);
    QFETCH(Level, after);
    QFETCH(int, most_bytes);
    QFETCH(int, least_bytes);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.xml"), b = dir.filePath("b.xml");
    QVERIFY(put_level(a, before) && put_level(b, after));
    LevelDocument document;
    document.open(a);
    // Taken after the first Open, so that only the second one's cost is measured.
    const std::size_t held = document.history_bytes();
    document.open(b);
    // Made signed, so that a history that had shrunk would show as a negative number and fail the
    // lower limit.
    const auto step = qsizetype(document.history_bytes() - held);
    QVERIFY2(step <= most_bytes && step >= least_bytes, qPrintable(QString::number(step)));
    // Undo and redo give each level back cell for cell, under its own name.
    document.undo_stack()->undo();
    QCOMPARE(QByteArray::fromStdString(document.level().cells), QByteArray::fromStdString(before.cells));
    QCOMPARE(document.file_name(), a);
    // The level is just what a.xml holds, yet it reads as changed: the clean state now belongs to
    // the later Open, and undo has gone back past it.
    QVERIFY(document.is_modified());
    document.undo_stack()->redo();
    QCOMPARE(QByteArray::fromStdString(document.level().cells), QByteArray::fromStdString(after.cells));
    QCOMPARE(document.columns(), after.columns);
    QVERIFY(!document.is_modified());
}

void TestLevelDocument::the_history_stays_under_its_budget_data() {
    QTest::addColumn<int>("saved_at"); // the fill after which the level is saved; -1: only opened
    QTest::addColumn<int>("undone");   // undos after the last fill
    QTest::newRow("saved long ago: that step is dropped, no state is clean") << -1 << 0;
    // Fills are counted from 0 to 29, so three more follow the one that was saved.
    QTest::newRow("saved lately: the clean state stays where it was") << 26 << 0;
    // Saved after the last fill and then undone once, so the clean state lies ahead of the stack's
    // index, where dropping old steps must not lose it.
    QTest::newRow("saved, then undone: the clean state is a step to redo") << 29 << 1;
}

void TestLevelDocument::the_history_stays_under_its_budget() {
    // Each fill of a whole 255 level holds its cells before and after; many of
    // them must not grow the history past its budget.
    QFETCH(int, saved_at);
    QFETCH(int, undone);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(put_level(path, level_of(255, 1)));
    LevelDocument document;
    // One fill keeps 2 * 65025 = 130050 bytes, so at most 8 of the 30 fit within these 1048576.
    constexpr std::size_t budget = 1 << 20;
    document.set_history_budget(budget);
    QSignalSpy trimmed(&document, &LevelDocument::historyTrimmed);
    document.open(path);
    const char codes[] = "wcbp";
    for (int i = 0; i < 30; ++i) {
        // Neighbouring fills differ in code, so each one changes cells and makes a step. Fill i
        // leaves codes[i % 4] everywhere.
        document.fill(QRect(0, 0, 255, 255), codes[i % 4], "Fill");
        if (i == saved_at) document.save(path);
    }
    for (int i = 0; i < undone; ++i) document.undo_stack()->undo();
    QVERIFY2(document.history_bytes() <= budget, qPrintable(QString::number(document.history_bytes())));
    QCOMPARE(trimmed.size(), 1); // said once, however often it trims
    QUndoStack &undo = *document.undo_stack();
    // The Open and 30 fills would be 31 steps, so fewer shows that some were dropped. At least two
    // must be left for the walk back below to mean anything.
    QVERIFY(undo.count() < 31);
    QVERIFY(undo.count() >= 2);
    // The steps kept still take the level back, each to what it was, and
    // only the saved state shows as unchanged.
    const int last = 29 - undone;
    // After k undos the level must show fill last - k. With last 29, the first three passes expect
    // p, b and c, from 29 % 4 = 1 onward down.
    for (int k = 0; undo.index() > 0; ++k) {
        QCOMPARE(document.cell(100, 100), codes[(last - k) % 4]);
        QCOMPARE(document.cell(254, 0), codes[(last - k) % 4]);
        QCOMPARE(document.is_modified(), last - k != saved_at);
        undo.undo();
    }
    // The walk stops at index 0, where the oldest step kept began. The saved state lies later or
    // was dropped, so this one must be marked.
    QVERIFY(document.is_modified()); // the oldest state kept was never saved
    // QUndoStack gives -1 when it has no clean state. The opened level's step is gone, and no
    // other state may take over as clean.
    if (saved_at < 0) QCOMPARE(undo.cleanIndex(), -1);
    // Redoes all the steps at once, up to fill 29, which is clean only if that was the one saved.
    undo.setIndex(undo.count());
    QCOMPARE(document.is_modified(), saved_at != 29);
}


void TestLevelDocument::any_mix_of_edits_undo_and_redo_restores_each_level_data() {
    QTest::addColumn<unsigned>("seed");
    // Fixed seeds make a run repeat exactly, and each row is named by its seed, so a failure can
    // be run again alone.
    for (const unsigned seed : {1u, 2u, 3u, 17u, 2026u}) QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

// Random paints (some joining a stroke), fills, floods, strokes under a
// symmetry, resizes, undos and redos, checked against a plain record of the
// level after each step: every undo and redo must give exactly that level.
void TestLevelDocument::any_mix_of_edits_undo_and_redo_restores_each_level() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    // Gives 0 to n - 1. The cast keeps the modulus unsigned, so the result is never negative.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    LevelDocument document;
    document.new_level(12);
    // Index 0 now means the blank 12 by 12 level, which is also the first entry of the record
    // below.
    document.undo_stack()->clear();
    std::vector<Level> after_step{document.level()}; // by the stack's index
    const char codes[] = {'w', 'p', 'b', 'c', '.'};
    for (int i = 0; i < 3000; ++i) {
        QUndoStack *stack = document.undo_stack();
        const int op = pick(10);
        const int columns = document.columns(), rows = document.rows();
        const QPoint cell(pick(columns), pick(rows));
        const char code = codes[pick(5)];
        // An undo or redo that isn't possible is not skipped: the step falls through to the paint
        // at the end. Paints are thus the most frequent edit.
        const bool undo = op == 0 && stack->canUndo(), redo = op == 1 && stack->canRedo();
        if (undo) {
            stack->undo();
        } else if (redo) {
            stack->redo();
        } else if (op == 2) {
            // The range may reach up to 3 cells past the right or bottom edge, so it is cut to the
            // level first.
            document.fill(QRect(cell, QSize(1 + pick(4), 1 + pick(4))) & QRect(0, 0, columns, rows), code, "Fill",
                          Mirror::centred(Symmetry(pick(symmetry_count)), document.level().area()));
        } else if (op == 3) {
            document.flood(cell, code, Mirror::centred(Symmetry(pick(symmetry_count)), document.level().area()));
        } else if (op == 4) {
            const QPoint to(pick(columns), pick(rows));
            document.draw(stroke_runs({1 + pick(3), pick(2) == 0}, to_cell(cell), to_cell(to), document.level().area()), code,
                          "Stroke", Mirror::through(Symmetry(pick(symmetry_count)), to_cell(to)));
        } else if (op == 5 && pick(8) == 0) {
            // Sides run from 8 to 15 and each anchor part from 0 to 2. Only one in eight of these
            // draws resizes, so the other edits get long runs at one size.
            document.resize_level(8 + pick(8), 8 + pick(8), {pick(3), pick(3)}, code);
        } else {
            // A held key's trail joins the paint before it.
            document.paint(cell, code, pick(3) == 0, Mirror::centred(Symmetry(pick(symmetry_count)), document.level().area()));
        }
        // Read after the operation: this is the entry of the record that the level must now match
        // or fill.
        const int at = stack->index();
        if (undo || redo) {
            QVERIFY2(document.level().cells == after_step[std::size_t(at)].cells &&
                         document.level().columns == after_step[std::size_t(at)].columns,
                     qPrintable(QStringLiteral("seed %1, step %2: %3 left the level other than it was")
                                    .arg(seed).arg(i).arg(redo ? "a redo" : "an undo")));
            continue;
        }
        // An edit that changed nothing made no step and left the redo steps be.
        if (std::size_t(stack->count()) == after_step.size() - 1 && document.level().cells == after_step[std::size_t(at)].cells &&
            document.level().columns == after_step[std::size_t(at)].columns)
            continue;
        // Else a new step, or one joined to the step before; the steps after it are gone.
        after_step.resize(std::size_t(at) + 1);
        // A joined paint leaves the index where it was and overwrites that entry; a new step fills
        // the one after. If 3 steps stood and one undo led to index 2, a new paint gives index 3
        // and replaces the entry that could have been redone.
        after_step[std::size_t(at)] = document.level();
        // The record also holds the level before any step, hence one entry more than the stack has
        // steps.
        QCOMPARE(std::size_t(stack->count()), after_step.size() - 1);
    }
    // All the way back, and forward again.
    QUndoStack *stack = document.undo_stack();
    // The random run may never have gone far back, so this visits every state still held, and the
    // loop below does the same forward.
    while (stack->canUndo()) {
        stack->undo();
        QVERIFY(document.level().cells == after_step[std::size_t(stack->index())].cells);
    }
    while (stack->canRedo()) {
        stack->redo();
        QVERIFY(document.level().cells == after_step[std::size_t(stack->index())].cells);
    }
}

void TestLevelDocument::resize_and_crop_data() {
    // "resize" takes columns, rows, the anchor's two parts and the code for new cells. "crop"
    // takes the range's left column, top row, width and height.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after"); // as state_of() gives it
    // An empty string here says that the edit must make no step at all.
    QTest::addColumn<QList<QPoint>>("conflicts");
    // The walled 6 by 4 level, its conflicts at (1, 1) and (3, 2).
    QTest::newRow("grown about the centre, walls round")
        << "resize 8 6 1 1 w"
        << "8x6 0,0=w 1,0=w 2,0=w 3,0=w 4,0=w 5,0=w 6,0=w 7,0=w 0,1=w 1,1=w 2,1=w 3,1=w 4,1=w 5,1=w 6,1=w 7,1=w "
           "0,2=w 2,2=c 7,2=w 0,3=w 4,3=b 7,3=w 0,4=w 1,4=w 2,4=w 3,4=w 4,4=w 5,4=w 6,4=w 7,4=w 0,5=w 1,5=w 2,5=w "
           "3,5=w 4,5=w 5,5=w 6,5=w 7,5=w * in a.xml"
        << QList<QPoint>{{2, 2}, {4, 3}};
    // Only columns 0 to 2 and rows 0 and 1 are kept. The conflict at (3,2) lies outside them; the
    // one at (1,1) keeps its place.
    QTest::newRow("shrunk to the top left: a conflict cut off goes")
        << "resize 3 2 0 0 ." << "3x2 0,0=w 1,0=w 2,0=w 1,1=c * in a.xml" << QList<QPoint>{{1, 1}};
    // The range starts at (3,1), so the cell at (3,2) becomes (0,1) and its conflict moves along.
    // The one at (1,1) is cut off.
    QTest::newRow("cropped to the range") << "crop 3 1 3 2" << "3x2 0,1=b * in a.xml" << QList<QPoint>{{0, 1}};
    QTest::newRow("the same size and anchor: no step") << "resize 6 4 1 1 w" << "" << QList<QPoint>{{1, 1}, {3, 2}};
}

void TestLevelDocument::resize_and_crop() {
    QFETCH(QString, how);
    QFETCH(QString, after);
    QFETCH(QList<QPoint>, conflicts);
    Conflicted c;
    QVERIFY(c.write(c.conflicts));
    LevelDocument document;
    document.open(c.path);
    const QString before = state_of(document);
    const int steps = document.undo_stack()->count();
    // Set up after the Open, whose own signal would otherwise be counted and let the check below
    // pass by itself.
    QSignalSpy replaced(&document, &LevelDocument::levelReplaced);
    const QStringList w = how.split(' ');
    if (w[0] == "resize") document.resize_level(w[1].toInt(), w[2].toInt(), {w[3].toInt(), w[4].toInt()}, w[5].at(0).toLatin1());
    else document.crop_to(QRect(w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()));
    if (after.isEmpty()) {
        QCOMPARE(document.undo_stack()->count(), steps);
        QCOMPARE(state_of(document), before);
        return;
    }
    QCOMPARE(state_of(document), after);
    QCOMPARE(document.undo_stack()->count(), steps + 1);
    QVERIFY(!replaced.isEmpty()); // the views, the problems and the status line follow
    // The conflicts' new places are compared in order, so the list must come through the change
    // without being shuffled.
    QList<QPoint> kept;
    for (const Conflict &conflict : document.conflicts()) kept << QPoint(conflict.cell.col, conflict.cell.row);
    QCOMPARE(kept, conflicts);
    // A moved conflict has to be marked as a problem at its new cell as well, not just listed
    // there.
    for (const QPoint cell : conflicts) QVERIFY(document.has_problem(cell.x(), cell.y()));
    document.undo_stack()->undo();
    QCOMPARE(state_of(document), before);
    // Both are back, even the one that a shrink or a crop had cut away.
    QCOMPARE(document.conflicts().size(), std::size_t(2));
    document.undo_stack()->redo();
    QCOMPARE(state_of(document), after);
}

void TestLevelDocument::an_opens_step_takes_its_findings_back() {
    // A file with a short line and a merge's conflicts: undo of the Open
    // takes both back with the level, and a save elsewhere keeps none of them.
    Conflicted c;
    QVERIFY(c.write(c.conflicts));
    // Replaces the level just written. Each message is a column: the first gives 4 rows, the
    // second only 2, so (1,2) is the first cell missing.
    QVERIFY(Conflicted::put_bytes(c.path, "<messagelist>\r\n<message>wcw.</message>\r\n<message>w.</message>\r\n"
                                          "</messagelist>\r\n"));
    // The cells are the two columns in turn, "wcw." and "w..." with the missing ones as floor. The
    // conflicts must be written against this same level, or they would not belong to the one that
    // was opened.
    QVERIFY(Conflicted::put_bytes(c.path + ".conflicts",
                                  write_conflicts({{{0, 1}, 'c', 'b', '.'}}, Level{2, 4, "wcw.w..."})));
    LevelDocument document;
    document.open(c.path);
    QCOMPARE(document.conflicts().size(), std::size_t(1));
    QVERIFY(document.has_problem(0, 1)); // the conflict
    QVERIFY(document.has_problem(1, 2)); // the short line's first missing cell
    const std::size_t opened = document.problem_count();
    document.undo_stack()->undo();
    QVERIFY(document.conflicts().empty());
    QVERIFY(!document.has_problem(0, 1));
    // With the file's findings gone, what is left must be just what the restored level itself
    // gives.
    QCOMPARE(document.problems().size(), level_problems(document.level()).size());
    const QString other = c.dir.filePath("b.xml");
    document.save(other);
    QVERIFY2(!QFile::exists(other + ".conflicts"), "the undone Open's conflicts were saved beside another level");
    // The findings come back from the step, not from a second reading of the file; the count must
    // be the same as after the Open.
    document.undo_stack()->redo();
    QCOMPARE(document.conflicts().size(), std::size_t(1));
    QCOMPARE(document.problem_count(), opened);
}

void TestLevelDocument::an_edit_resolves_the_conflicts_it_writes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("left");
    QTest::newRow("a paint on a conflict's cell") << "paint" << 1;
    QTest::newRow("a paint elsewhere") << "paint elsewhere" << 2;
    QTest::newRow("a held key's stroke over both") << "stroke" << 0;
    // The range covers columns 0 to 2 of rows 1 and 2, so it takes in (1,1) but not (3,2).
    QTest::newRow("a range filled over one") << "fill" << 1;
    QTest::newRow("a shape's cells over both") << "shape" << 0;
    QTest::newRow("a paste over one") << "paste" << 1;
    QTest::newRow("Keep ours, then a paint: the paint stays") << "keep then paint" << 0;
}

void TestLevelDocument::an_edit_resolves_the_conflicts_it_writes() {
    QFETCH(QString, edit);
    QFETCH(int, left);
    Conflicted c;
    QVERIFY(c.write(c.conflicts));
    LevelDocument document;
    document.open(c.path);
    QCOMPARE(document.conflicts().size(), std::size_t(2));
    const Level opened = document.level();
    const int steps = document.undo_stack()->count();
    if (edit == "paint") document.paint(QPoint(1, 1), 'w');
    if (edit == "paint elsewhere") document.paint(QPoint(4, 1), 'w');
    // The last two calls pass true and join the first paint, so the three cells and both conflicts
    // are one undo step.
    if (edit == "stroke") {
        document.paint(QPoint(1, 1), 'p');
        document.paint(QPoint(2, 1), 'p', true);
        document.paint(QPoint(3, 2), 'p', true);
    }
    // The cell (1,1) already holds c, the code being filled. Its conflict is resolved all the
    // same, because the fill writes the cell.
    if (edit == "fill") document.fill(QRect(0, 1, 3, 2), 'c', "Fill");
    if (edit == "shape") {
        Level after = document.level();
        after.at(1, 1) = after.at(3, 2) = 'w';
        // The rectangle covers columns 1 to 3 of rows 1 and 2, so it has to contain every cell in
        // which the new level differs.
        document.change_to(after, QRect(1, 1, 3, 2), "Line");
    }
    if (edit == "paste") document.paste(QPoint(3, 2), "p");
    if (edit == "keep then paint") {
        // Resolves only (3,2) and, with false, keeps our code there. The paint then settles the
        // other conflict as a second step.
        document.resolve_conflicts(QRect(3, 2, 1, 1), false);
        document.paint(QPoint(1, 1), 'w');
    }
    QCOMPARE(int(document.conflicts().size()), left);
    if (edit == "keep then paint") QCOMPARE(document.cell(1, 1), 'w');
    // One undo step an edit (a stroke too) takes its cells and its conflicts back together.
    QCOMPARE(document.undo_stack()->count(), steps + (edit == "keep then paint" ? 2 : 1));
    while (document.undo_stack()->index() > steps) document.undo_stack()->undo();
    QCOMPARE(document.level().cells, opened.cells);
    // The whole list is compared, so undo must restore the codes of all three sides and the order,
    // not only the cells.
    QCOMPARE(document.conflicts(), c.conflicts);
    while (document.undo_stack()->canRedo()) document.undo_stack()->redo();
    QCOMPARE(int(document.conflicts().size()), left);
}

void TestLevelDocument::a_save_touches_only_a_conflicts_file_it_showed_data() {
    QTest::addColumn<QString>("beside"); // what stands beside the level at the save
    QTest::addColumn<bool>("resolve_all");
    // The three kinds of result are checked apart below: whether the file exists, whether its
    // bytes are the same, and what it says when read.
    QTest::addColumn<int>("kept"); // conflicts in the file after the save; -1: no file; -2: as it was
    QTest::newRow("shown, all resolved: removed") << "shown" << true << -1;
    QTest::newRow("shown, one left: kept with the saved level's sum") << "shown" << false << 1;
    QTest::newRow("written after the open by another merge: left") << "came later" << true << -2;
    QTest::newRow("stale: left") << "stale" << true << -2;
    QTest::newRow("unreadable: left") << "unreadable" << true << -2;
    QTest::newRow("none, one conflict left: written") << "removed meanwhile" << false << 1;
}

void TestLevelDocument::a_save_touches_only_a_conflicts_file_it_showed() {
    QFETCH(QString, beside);
    QFETCH(bool, resolve_all);
    QFETCH(int, kept);
    Conflicted c;
    const QString companion = c.path + ".conflicts";
    QVERIFY(c.write(c.conflicts));
    // Removed before the Open, so the document has no conflicts to show. The file that appears
    // later is not its own to change.
    if (beside == "came later") QVERIFY(QFile::remove(companion));
    // Written against a blank level of the same size, so what it records does not fit the level in
    // a.xml.
    if (beside == "stale") QVERIFY(Conflicted::put_bytes(companion, write_conflicts(c.conflicts, empty_level(6, 4))));
    if (beside == "unreadable") QVERIFY(Conflicted::put_bytes(companion, "nibblor-conflicts 7\n"));
    LevelDocument document;
    document.open(c.path);
    // Puts a different conflict, at (4,1), in place after the Open. The level's own file is
    // written again too, with the same cells.
    if (beside == "came later") QVERIFY(c.write({{{4, 1}, '.', 'c', '.'}}));
    if (beside == "removed meanwhile") QVERIFY(QFile::remove(companion));
    // Taken after all the preparation and before the save, so a difference later can only come
    // from the lines between.
    const QByteArray before = read_all(companion);
    // The small range holds the conflict at (1,1) alone and leaves the one at (3,2) for the file.
    document.resolve_conflicts(resolve_all ? QRect(0, 0, 6, 4) : QRect(1, 1, 1, 1), true);
    // A floor cell without a conflict. It gives the save a real change even in the rows where no
    // conflicts were shown.
    document.paint(QPoint(4, 2), 'p');
    document.save(c.path);
    QCOMPARE(QFile::exists(companion), kept != -1);
    // The check above already showed that the file exists, so an empty reading can't pass for a
    // missing file here.
    if (kept == -2) QCOMPARE(read_all(companion), before);
    if (kept >= 0) {
        const QByteArray text = read_all(companion);
        const auto read = read_conflicts(std::string_view(text.constData(), std::size_t(text.size())));
        QVERIFY(read);
        QCOMPARE(int(read->conflicts.size()), kept);
        // The sum must be that of the level with the resolved cell and the paint in it. One from
        // before the save would make the file stale at the next Open.
        QCOMPARE(read->level, std::optional(level_sum(document.level())));
    }
}

void TestLevelDocument::a_trimmed_history_still_knows_a_changed_level() {
    // New, fills, New: the history's second blank level is the state a paint leaves.
    LevelDocument document;
    // The steps are this New, three fills and another New, which puts the second blank level at
    // index 5.
    document.new_level(255);
    for (const char code : {'w', 'c', 'b'}) document.fill(QRect(0, 0, 255, 255), code, "Fill");
    document.new_level(255);
    QVERIFY(!document.is_modified());
    // Just above what the history holds: the paint's step pushes the oldest out.
    document.set_history_budget(document.history_bytes() + 64);
    QSignalSpy trimmed(&document, &LevelDocument::historyTrimmed);
    document.paint(QPoint(3, 3), 'p');
    QCOMPARE(trimmed.size(), 1);
    // The paint's state would be index 6. Once the oldest step is dropped, it takes the number 5
    // that the blank level had, so whatever remembers unmarked states by index has to move with
    // the trim.
    QVERIFY2(document.is_modified(), "a painted level reads as unchanged once its history was trimmed");
    // One step back is the New's blank level, now under a lower index, and it must still be known
    // as unmarked.
    document.undo_stack()->undo();
    QVERIFY2(!document.is_modified(), "the blank level a New made reads as changed after the trim");
    document.undo_stack()->redo();
    QVERIFY(document.is_modified());
}

// Makes an application object before the tests run, which the palette and the rendered images here
// need.
QTEST_MAIN(TestLevelDocument)
#include "test_level_document.moc"
