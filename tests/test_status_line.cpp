// The status line: the counts it keeps against a count of the saved file, the
// cell it names, the level's size and the cell size.
#include "editor_fixture.h"
#include "check/language.h"

#include <QClipboard>
#include "level/level_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The counts as the status line words them, counted afresh from a saved file.
QString counts_in_file(const QString &path) {
    QFile file(path);
    // This text equals no counts, so a failed save shows up as a mismatch that says why.
    if (!file.open(QIODevice::ReadOnly)) return "unreadable";
    std::array<int, 256> n{};
    for (QByteArray line : file.readAll().split('\n')) {
        // Only lines that begin with the tag hold cells; the rest of the XML must not be counted.
        if (!line.startsWith("<message>")) continue;
        // The opening tag is 9 characters long. In <message>w..</message> the closing tag is found
        // at 12, so 12 - 9 = 3 characters are kept.
        line = line.mid(9, line.indexOf("</message>") - 9);
        // char may be signed, and a byte above 127 would then index before the array; the cast
        // keeps it within 0 to 255.
        for (const char c : line) ++n[uchar(c)];
    }
    // Every byte that is not one of the five elements is summed here, and the text mentions the
    // sum only when it isn't zero.
    int other = 0;
    for (int b = 0; b < 256; ++b)
        if (!QByteArray("wpbc.").contains(char(b))) other += n[b];
    QString text = QStringLiteral("w %1 p %2 b %3 c %4 . %5").arg(n['w']).arg(n['p']).arg(n['b']).arg(n['c']).arg(n['.']);
    return other ? text + QStringLiteral(" other %1").arg(other) : text;
}

// Moves the pointer with no button held. The point is in the viewport's coordinates, as
// cell_centre gives it.
void hover(QPoint at) {
    QTest::mouseMove(grid()->viewport(), at);
}

// Handling one event can post another, as a new layout asks for a repaint, so a single pass may
// leave painting undone. Three passes let such chains run out before pixels are compared.
void flush_paints() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The status line as the window system shows it, and as it would be drawn afresh.
bool shown_as_drawn(StatusLine *status) {
    // Without this, a repaint still in the queue would look like stale pixels.
    flush_paints();
    // The screen grab holds whatever was last put there, leftovers included, while grab() on the
    // widget below renders it anew. Both become RGB32, because images of different formats never
    // compare equal.
    const QImage window = FormMain->screen()->grabWindow(FormMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = status->devicePixelRatioF();
    const QRect box(QPointF(status->mapTo(FormMain, QPoint(0, 0))).toPoint() * ratio, status->size() * ratio);
    QImage fresh = status->grab().toImage().convertToFormat(QImage::Format_RGB32);
    fresh.setDevicePixelRatio(1);
    QImage shown = window.copy(box);
    shown.setDevicePixelRatio(1);
    return shown == fresh;
}

} // namespace

// The tests work on the editor window that the fixture provides, through FormMain and grid(). The
// expected values reckon from its starting state: an empty 10 × 10 level with the wall as the tool
// and 0, 0 as the current cell.
class TestStatusLine : public EditorTest {
    Q_OBJECT

private slots:
    void counts_match_the_saved_file_data();
    void counts_match_the_saved_file();
    void names_the_cell_under_the_pointer();
    void shows_size_and_cell_size();
    void shows_the_range_size_while_it_is_made();
    void says_when_a_paste_is_cut_at_the_edge_data();
    void says_when_a_paste_is_cut_at_the_edge();
    void the_view_switch_has_a_glyph_of_its_own();
    void readouts_are_never_cut_data();
    void readouts_are_never_cut();
    void a_note_leaves_no_stale_pixels_data();
    void a_note_leaves_no_stale_pixels();
};

void TestStatusLine::counts_match_the_saved_file_data() {
    // Steps separated by semicolons, each a word with its numbers. The test below reads them and
    // stops at a word it doesn't know.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("counts");
    QTest::newRow("at start") << "" << "w 0 p 0 b 0 c 0 . 100";
    QTest::newRow("a paint changes two counts") << "click 1 1" << "w 1 p 0 b 0 c 0 . 99";
    // The second click turns the wall at 1, 1 into a hero, so the wall count has to go down again:
    // 1 hero, 1 coin and 98 floor cells make 100.
    QTest::newRow("painting over a painted cell") << "click 1 1; hero; click 1 1; coin; click 2 2"
                                                  << "w 0 p 1 b 0 c 1 . 98";
    QTest::newRow("undo counts back") << "click 1 1; click 2 2; undo" << "w 1 p 0 b 0 c 0 . 99";
    QTest::newRow("a New recounts") << "click 1 1; new 12" << "w 0 p 0 b 0 c 0 . 144";
    // The file has 12 cells: four elements, 5 floor cells and 3 bytes that are none.
    QTest::newRow("an Open with odd bytes counts them as other")
        << "open" << "w 1 p 1 b 1 c 1 . 5 other 3";
    // The undo takes back the Open alone: the 100 cells return with the wall painted before it.
    QTest::newRow("undo of the Open") << "click 0 0; open; undo" << "w 1 p 0 b 0 c 0 . 99";
}

// Holds the live counts and the saved file against the same expected text. Counts adjusted edit by
// edit could drift from the level, and the fresh count of the file would show it.
void TestStatusLine::counts_match_the_saved_file() {
    QFETCH(QString, script);
    QFETCH(QString, counts);
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        // simplified() drops the space after a semicolon; otherwise the first word would be empty.
        const QStringList w = step.simplified().split(' ');
        if (w[0] == "click") click_cell(w[1].toInt(), w[2].toInt());
        else if (w[0] == "hero") FormMain->ToolButton_Nibblor->click();
        else if (w[0] == "coin") FormMain->ToolButton_coin->click();
        else if (w[0] == "undo") FormMain->command("edit.undo")->trigger();
        else if (w[0] == "new") FormMain->new_level(w[1].toInt());
        else if (w[0] == "open") FormMain->open_level(QFINDTESTDATA("data/odd_bytes.xml"));
        else QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(FormMain->StatusLine1->counts_text(), counts);
    QTemporaryDir dir;
    // The name goes in without its ending, and the file is read back as level.xml.
    FormMain->save_level(dir.filePath("level"));
    QCOMPARE(counts_in_file(dir.filePath("level.xml")), counts);
}

// Follows the two sources of the position: the cell under the pointer while there is one, and the
// current cell otherwise. The order matters, since each check builds on where the pointer and the
// current cell were left.
void TestStatusLine::names_the_cell_under_the_pointer() {
    StatusLine *status = FormMain->StatusLine1;
    QCOMPARE(status->position_text(), QString("0, 0"));
    hover(cell_centre(7, 3));
    QCOMPARE(status->position_text(), QString("7, 3"));
    hover(cell_centre(2, 5));
    click_cell(2, 5);
    QCOMPARE(status->position_text(), QString("2, 5"));
    // Sent by hand, so the pointer counts as gone without a real move off the grid.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid()->viewport(), &leave);
    QCOMPARE(status->position_text(), QString("2, 5")); // the current cell
    QTest::keyClick(grid(), Qt::Key_Right);
    // With no cell under the pointer, the text follows the key: one right of 2, 5.
    QCOMPARE(status->position_text(), QString("3, 5"));
    // Column 9 is the last of ten. A pointer held to the nearest cell would give 9, 0 here instead
    // of the current cell.
    hover(QPoint(grid()->cell_rect(9, 9).right() + 30, 5)); // beyond the last column
    QCOMPARE(status->position_text(), QString("3, 5"));
}

void TestStatusLine::shows_size_and_cell_size() {
    StatusLine *status = FormMain->StatusLine1;
    QCOMPARE(status->size_text(), QString("10 × 10"));
    FormMain->open_level(QFINDTESTDATA("data/example_2x3.xml"));
    // Columns come first, then rows; a level that isn't square shows the order.
    QCOMPARE(status->size_text(), QString("2 × 3"));
    FormMain->new_level(40);
    QCOMPARE(status->size_text(), QString("40 × 40"));
    QVERIFY(status->findChild<QToolButton *>()->defaultAction() == FormMain->command("view.pictures"));
    QCOMPARE(status->cell_size_text(), QString("20 px"));
    grid()->zoom_by(1);
    QCOMPARE(status->cell_size_text(), QString("24 px"));
}

void TestStatusLine::shows_the_range_size_while_it_is_made() {
    StatusLine *status = FormMain->StatusLine1;
    click_cell(2, 2);
    // A single cell shows no size after its position.
    QCOMPARE(status->position_text(), QString("2, 2"));
    // Dragged: the cell under the pointer and the range's size.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(2, 2));
    QTest::mouseMove(grid()->viewport(), cell_centre(4, 3));
    // Both ends count: columns 2 to 4 are 3, rows 2 to 3 are 2. The button is still down, so the
    // size must follow the drag and not wait for the release.
    QCOMPARE(status->position_text(), QString("4, 3  3 × 2"));
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(4, 3));
    // Extended from the keyboard.
    QTest::keyClick(grid(), Qt::Key_Right, Qt::ShiftModifier);
    // The range now runs to column 5, which makes 4. Only the end of the text is compared, so the
    // check doesn't depend on which cell is named.
    QVERIFY2(status->position_text().endsWith("  4 × 2"), qPrintable(status->position_text()));
}

// The level's last column and row are 9, so a block of 2 × 2 fits at 8, 8 and no further. The
// texts vary the line ends, since how many rows are read decides whether anything is cut.
void TestStatusLine::says_when_a_paste_is_cut_at_the_edge_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("inside the level") << QPoint(2, 2) << "cc\ncc" << false;
    QTest::newRow("past the right edge") << QPoint(9, 2) << "cc\ncc" << true;
    QTest::newRow("past the bottom") << QPoint(2, 9) << "cc\r\ncc\r\n" << true;
    // The line end at the close must not count as a third row, which would fall on row 10 and
    // report a cut.
    QTest::newRow("to the edge exactly") << QPoint(8, 8) << "cc\ncc\n" << false;
    QTest::newRow("lone CR line ends, to the edge exactly") << QPoint(8, 8) << "cc\rcc" << false;
    // Read as three rows, these fall on rows 8, 9 and 10, and the last is cut. Taken as one row of
    // five bytes, the text would fit.
    QTest::newRow("lone CR line ends, past the bottom") << QPoint(0, 8) << "c\rc\rc" << true;
}

void TestStatusLine::says_when_a_paste_is_cut_at_the_edge() {
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    // A range of one cell marks where the paste starts.
    FormMain->selection()->set(at, at);
    QGuiApplication::clipboard()->setText(text);
    // The key goes to the window rather than to the grid, so it takes the way of a real shortcut.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    // The first cell lands in every case: a cut paste still puts down what fits.
    QCOMPARE(grid()->cell(at.x(), at.y()), 'c');
    QCOMPARE(FormMain->StatusLine1->currentMessage().contains("cut at the level's edge"), cut);
}

void TestStatusLine::the_view_switch_has_a_glyph_of_its_own() {
    const QImage view = FormMain->command("view.pictures")->icon().pixmap(16, 16).toImage();
    const QImage hero = FormMain->command("element.hero")->icon().pixmap(16, 16).toImage();
    // An empty image would differ from the hero's as well, so the next check alone would accept a
    // missing icon.
    QVERIFY(!view.isNull());
    QVERIFY(view != hero);
}

void TestStatusLine::readouts_are_never_cut_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("side");
    QTest::newRow("English, a 255 level") << "en" << 255;
    QTest::newRow("Russian, a 255 level") << "ru" << 255;
    QTest::newRow("English, a 10 level with other bytes") << "en" << 10;
    QTest::newRow("Russian, a 10 level with other bytes") << "ru" << 10;
}

void TestStatusLine::readouts_are_never_cut() {
    QFETCH(QString, language);
    QFETCH(int, side);
    // The old editor has to go first. Assigning over it would build the new one while the old
    // still stood. The language is installed in between, so the new window makes its texts in it.
    editor.reset();
    install_language(language);
    editor = std::make_unique<Editor>();
    QVERIFY2(editor->shown, "the editor window never showed");
    // Whether the readouts fit depends on the width, so the test holds only at this size.
    QCOMPARE(FormMain->size(), QSize(479, 384)); // the designed window
    // The longest counts: every element in the thousands, and bytes that are none.
    Level level = empty_level(side, side);
    // The six bytes repeat, and # is no element, so the text for other bytes shows too. A side of
    // 255 gives 65025 cells, over 10000 of each byte; a side of 10 gives 16 or 17 of each.
    for (std::size_t i = 0; i < level.cells.size(); ++i) level.cells[i] = "wpbc.#"[i % 6];
    FormMain->document()->replace(level);
    StatusLine *status = FormMain->StatusLine1;
    // Which readouts fit is settled only after the layout has run, so this waits rather than looks
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(!status->shown_readouts().isEmpty(), patience_ms);
    QApplication::processEvents();
    const QList<QWidget *> shown = status->shown_readouts();
    for (QWidget *part : shown) {
        // A readout is shown in full or not at all: one that is on show must have the width it
        // asks for.
        QVERIFY2(part->width() >= part->sizeHint().width(),
                 qPrintable(QString("%1 is %2 wide, needs %3").arg(part->metaObject()->className()).arg(part->width()).arg(part->sizeHint().width())));
        QVERIFY(status->rect().contains(part->geometry()));
    }
    const auto *problems = status->problems_button;
    if (shown.contains(problems))
        QVERIFY(problems->width() >= problems->fontMetrics().horizontalAdvance(problems->text()));
    // Whatever gave way is in the tool tip.
    if (shown.size() < 5) {
        // A readout may give way to the others as long as its text can still be found here.
        QVERIFY(status->toolTip().contains(status->size_text()));
        QVERIFY(status->toolTip().contains(status->problems_text()));
    }
    QVERIFY(!shown.isEmpty()); // the most important readouts always show
    // A count gaining a digit moves nothing beside it.
    const int problems_x = problems->x();
    FormMain->document()->fill(QRect(0, 0, side, 1), 'w', "Fill");
    QApplication::processEvents();
    QCOMPARE(problems->x(), problems_x);
    remove_language();
}

void TestStatusLine::a_note_leaves_no_stale_pixels_data() {
    // Each word is one step. Words the test has no branch for are typed as a key, by their first
    // letter, which picks a tool.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("a range, a refused turn, Escape, the tools, a click")
        << QStringList{"range", "ctrl+shift+t", "escape", "s", "b", "click"};
    QTest::newRow("conflicts resolved, another tool, a click") << QStringList{"resolved", "s", "click"};
}

void TestStatusLine::a_note_leaves_no_stale_pixels() {
    QFETCH(QStringList, steps);
    StatusLine *status = FormMain->StatusLine1;
    // Sets how long a note stays, so that the wait at the end can see it go within the test's
    // patience.
    status->set_note_ms(1000);
    // The two pictures must agree before any step, or a later difference would say nothing about
    // notes.
    QVERIFY(shown_as_drawn(status));
    for (const QString &step : steps) {
        QWindow *window = FormMain->windowHandle();
        if (step == "range") {
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(1, 1));
            QTest::mouseMove(grid()->viewport(), cell_centre(4, 2));
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(4, 2));
        } else if (step == "ctrl+shift+t") {
            QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(!status->currentMessage().isEmpty()); // a range of 4 by 2 does not turn: it says why
        } else if (step == "escape") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (step == "click") {
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(4, 2));
        } else if (step == "resolved") {
            // Puts the note up directly, with no conflict needed.
            status->say(QStringLiteral("2 conflicts resolved."));
        } else {
            QTest::keyClick(window, step.at(0).toLatin1());
        }
        // Compared after each step, because a later repaint could wipe out leftovers and hide the
        // step that made them.
        QVERIFY2(shown_as_drawn(status), qPrintable("stale pixels after " + step));
        // While a note shows, it stands alone: only the permanent problems and cell size beside it.
        if (!status->currentMessage().isEmpty())
            QVERIFY2(status->shown_readouts().size() <= 2, "a readout shows through the note");
    }
    // The note goes after its time, and the readouts come back whole.
    QTRY_VERIFY_WITH_TIMEOUT(status->currentMessage().isEmpty(), patience_ms);
    QVERIFY2(shown_as_drawn(status), "stale pixels once the note went");
    // No more than two may show beside a note, so three or more prove that the others came back.
    QVERIFY(status->shown_readouts().size() >= 3);
}

// Makes a full application, as the tests need real windows, a clipboard and a screen to grab from.
QTEST_MAIN(TestStatusLine)
#include "test_status_line.moc"
