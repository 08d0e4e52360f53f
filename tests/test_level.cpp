// The level and its edits as plain functions, with no window: a table each.
#include "level/level.h"
#include "level_rows.h"

#include <QtTest>
#include <cmath>

// Checks the level's edit functions by writing small levels as text rows joined by '|', running
// one function and comparing the result as text again. A slot ending in _data fills a table, and
// the slot of the same name without that ending runs once per row, fetching columns by name, so
// names and types must match on both sides. The slots share no state and can run in whatever
// order. The two metatype declarations let areas and transforms be table columns.
Q_DECLARE_METATYPE(CellArea)
Q_DECLARE_METATYPE(Transform)

class TestLevel : public QObject {
    Q_OBJECT

private slots:
    void index_is_column_after_column();
    void element_table();
    void element_colours_differ_in_lightness_data();
    void element_colours_differ_in_lightness();
    void edits_data();
    void edits();
    void paste_lines_data();
    void paste_lines();
    void transformed_cells_go_where_the_level_goes_data();
    void transformed_cells_go_where_the_level_goes();
};

namespace {

// CIELAB lightness (L*, 0 to 100) of an sRGB colour: what is left of it in
// greyscale, and what the common colour blindnesses keep.
double lightness(std::uint32_t rgb) {
    // Undoes the sRGB gamma, with a straight piece near black and a power curve above it.
    const auto linear = [](double u) { return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4); };
    const double r = linear(((rgb >> 16) & 255) / 255.0), g = linear(((rgb >> 8) & 255) / 255.0),
                 b = linear((rgb & 255) / 255.0);
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // The straight piece near zero makes black come out exactly 0: 116 * 16/116 - 16. White has y
    // = 1 and gives 116 - 16 = 100.
    return 116 * (y > 0.008856 ? std::cbrt(y) : 7.787 * y + 16.0 / 116) - 16;
}

} // namespace

void TestLevel::element_colours_differ_in_lightness_data() {
    QTest::addColumn<char>("a");
    QTest::addColumn<char>("b");
    // Starting at i + 1 takes each pair once and none with itself. The last element therefore
    // appears only as b; in the order element_table() pins, that is the floor, and the other four
    // each come up as a at least once, so testing a alone against the background limits covers
    // them.
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            QTest::addRow("%c and %c", elements[i].code, elements[j].code) << elements[i].code << elements[j].code;
}

void TestLevel::element_colours_differ_in_lightness() {
    QFETCH(char, a);
    QFETCH(char, b);
    const double difference = std::abs(lightness(element_of(a)->colour) - lightness(element_of(b)->colour));
    QVERIFY2(difference >= 12, qPrintable(QString("only %1 apart").arg(difference)));
    // Letters stand on the light cell background: all but the floor's must read.
    if (a != '.') QVERIFY(lightness(element_of(a)->colour) <= 62);
    // And the same on a dark desktop's dark cells.
    const double dark_difference = std::abs(lightness(element_of(a)->dark_colour) - lightness(element_of(b)->dark_colour));
    QVERIFY2(dark_difference >= 12, qPrintable(QString("only %1 apart on a dark desktop").arg(dark_difference)));
    // The limit turns round on dark cells: letters must be light enough here, where above they had
    // to be dark enough.
    if (a != '.') QVERIFY(lightness(element_of(a)->dark_colour) >= 61);
}

void TestLevel::index_is_column_after_column() {
    // Two columns of three rows: column 0 is "ace" and column 1 is "bdf", so the cell at column 1,
    // row 2 has index 1 * 3 + 2 = 5.
    const Level level = level_from("ab|cd|ef");
    QCOMPARE(level.cells, std::string("acebdf"));
    QCOMPARE(level.index(1, 2), std::size_t(5));
    QCOMPARE(level.at(1, 0), 'b');
    const CodeCounts counts = count_codes("wwpc.c#");
    QCOMPARE(counts['w'], 2);
    QCOMPARE(counts['c'], 2);
    QCOMPARE(counts['#'], 1);
    QCOMPARE(counts['b'], 0);
}

void TestLevel::element_table() {
    QByteArray codes;
    for (const Element &e : elements) {
        codes += e.code;
        // Compares addresses: the lookup must return the table's own entry, so two entries with
        // one code would fail here.
        QCOMPARE(element_of(e.code), &e);
        QVERIFY(QFile::exists(QFINDTESTDATA(QStringLiteral("../res/glyphs/%1.svg").arg(e.glyph))));
    }
    QCOMPARE(codes, QByteArray("wpbc."));
    QCOMPARE(element_of('W'), nullptr);
    QCOMPARE(element_of('\0'), nullptr);
    QCOMPARE(QString::fromUtf8(element_of('w')->hint), QString("Стена"));
}

void TestLevel::edits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("after");
    // For flood and paste this is the area the edit must report; for text and cells it is the
    // input, the area to read or to write. An area is left, top, width, height.
    QTest::addColumn<CellArea>("changed");
    QTest::newRow("flood: a room stops at its walls")
        << "flood" << QByteArray("www.|w..w|ww.w|...w") << 1 << 1 << QByteArray("www.|wccw|wwcw|cccw")
        << CellArea{0, 1, 3, 3};
    QTest::newRow("flood: only edges join, not corners")
        << "flood" << QByteArray(".w.|w.w|.w.") << 1 << 1 << QByteArray(".w.|wcw|.w.") << CellArea{1, 1, 1, 1};
    QTest::newRow("flood: a wall region filled from a wall")
        << "flood" << QByteArray("ww.|.w.|.ww") << 0 << 0 << QByteArray("cc.|.c.|.cc") << CellArea{0, 0, 3, 3};
    // Filling with the code already there must report an empty area.
    QTest::newRow("flood: the same element changes nothing")
        << "flood" << QByteArray("cc|.c") << 0 << 0 << QByteArray("cc|.c") << CellArea{};
    QTest::newRow("paste from a cell") << "paste" << QByteArray("....|....|....") << 1 << 1
                                      << QByteArray("....|.pb.|.bp.") << CellArea{1, 1, 2, 2};
    // Of the two pasted lines "pb" and "bp" only the first 'p' falls inside the level, and the
    // reported area shrinks to that one cell.
    QTest::newRow("paste cut at the edges") << "paste" << QByteArray("...|...") << 2 << 1 << QByteArray("...|..p")
                                           << CellArea{2, 1, 1, 1};
    QTest::newRow("range text, one line per row")
        << "text" << QByteArray("wpb|c.w|...") << 1 << 0 << QByteArray("pb\n.w\n") << CellArea{1, 0, 2, 2};
    QTest::newRow("cells in an area and put back elsewhere")
        << "cells" << QByteArray("wp..|cb..") << 2 << 0 << QByteArray("wpwp|cbcb") << CellArea{2, 0, 2, 2};
}

void TestLevel::edits() {
    QFETCH(QString, edit);
    QFETCH(QByteArray, before);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QByteArray, after);
    QFETCH(CellArea, changed);
    Level level = level_from(before);
    if (edit == "flood") {
        QCOMPARE(flood_fill(level, {col, row}, 'c'), changed);
    } else if (edit == "paste") {
        QCOMPARE(paste(level, {col, row}, {"pb", "bp"}), changed);
    } else if (edit == "text") {
        QCOMPARE(QByteArray::fromStdString(range_text(level, changed)), after);
        // Here the expected value is the text itself, not the level's rows, so the comparison at
        // the end must not run.
        return;
    } else {
        put_cells(level, changed, cells_in(level, CellArea{0, 0, 2, 2}));
    }
    QCOMPARE(rows_of(level), after);
}

void TestLevel::paste_lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error"); // line:column:character of the first bad one
    QTest::newRow("LF lines") << "wp\nbc\n" << QStringList{"wp", "bc"} << "";
    // CR LF counts as one line break and a lone CR as another, while space and tab each become
    // floor.
    QTest::newRow("CR LF, lone CR, tab and space") << "w p\r\nc\t\rb" << QStringList{"w.p", "c.", "b"} << "";
    QTest::newRow("a capital letter is no element") << "wp\nW" << QStringList{} << "2:1:W";
    QTest::newRow("a letter past the ASCII range") << "..é" << QStringList{} << "1:3:é";
}

void TestLevel::paste_lines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    // Views the string's own UTF-16 buffer without copying, so text must stay alive and unchanged
    // while the view is used.
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    try {
        QStringList got;
        // The leading :: is needed: inside this class the plain name finds the test slot, not the
        // function under test.
        for (const std::string &line : ::paste_lines(view)) got << QString::fromStdString(line);
        QCOMPARE(got, lines);
        // Reached only when nothing was thrown, so a row that expects an error cannot pass this
        // way.
        QVERIFY(error.isEmpty());
    } catch (const LevelFileError &e) {
        QCOMPARE(e.kind, LevelFileError::Kind::paste_character);
        const char32_t ch = e.character;
        QCOMPARE(QStringLiteral("%1:%2:%3").arg(e.line).arg(e.column).arg(QString::fromUcs4(&ch, 1)), error);
    }
}

void TestLevel::transformed_cells_go_where_the_level_goes_data() {
    QTest::addColumn<Transform>("how");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("transpose") << Transform::transpose << QByteArray("ab|cd|ef") << QByteArray("ace|bdf");
    QTest::newRow("mirror left to right") << Transform::mirror_left_right << QByteArray("ab|cd|ef")
                                          << QByteArray("ba|dc|fe");
    QTest::newRow("mirror top to bottom") << Transform::mirror_top_bottom << QByteArray("ab|cd|ef")
                                          << QByteArray("ef|cd|ab");
    // The cell at column c, row r goes to column rows - 1 - r, row c: 'a' at 0,0 lands at 1,0.
    QTest::newRow("rotate a wide level clockwise") << Transform::rotate_clockwise << QByteArray("abcd|efgh")
                                                   << QByteArray("ea|fb|gc|hd");
}

void TestLevel::transformed_cells_go_where_the_level_goes() {
    QFETCH(Transform, how);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const Level level = level_from(before);
    const Level out = transformed(level, how);
    QCOMPARE(rows_of(out), after);
    // Every cell's own mapping agrees with the level's, and the inverse brings it back.
    for (int c = 0; c < level.columns; ++c)
        for (int r = 0; r < level.rows; ++r) {
            const CellPoint to = transformed({c, r}, level.columns, level.rows, how);
            QCOMPARE(out.at(to.col, to.row), level.at(c, r));
            // The way back takes the size of the result, since transposing and rotating swap
            // columns and rows. In the 4 by 2 level 'b' goes from 1,0 to 1,1, and the inverse must
            // read that within 2 by 4. Only the rotation differs from its own inverse, so it is
            // the row that shows whether the last argument is heeded.
            QCOMPARE(transformed(to, out.columns, out.rows, how, true), (CellPoint{c, r}));
        }
}

// Runs without a GUI application. The include below is needed because a Q_OBJECT class is defined
// in this source file itself.
QTEST_GUILESS_MAIN(TestLevel)
#include "test_level.moc"
