// The window on a dark desktop: everything drawn stays legible, measured on
// its picture, whether the palette was dark at the start or turned dark later.
#include "dark_palette.h"
#include "editor_fixture.h"
#include "level_files.h"
#include "level/level.h"
#include "level/level_file.h"
#include "document/change_marks.h"
#include "view/glyphs.h"
#include "view/level_render.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

// Measures the editor window and its dialogs from grabbed pictures, so a colour counts as it is
// drawn and not as some palette role promises. The light palette is taken once before the tests;
// it is put back after each of them and is also the yardstick for the dark grid lines. The dark
// test gathers unreadable parts in one list and fails at its end with all of them, while a broken
// precondition stops it at once. The light test compares exact colours instead of ratios.
class TestDesktopPalette : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void a_dark_desktop_stays_legible_data();
    void a_dark_desktop_stays_legible();
    void the_light_desktop_keeps_the_designed_colours();

private:
    QPalette light;
};

namespace {

// Lowest ratio, as N:1, that passes for letters and glyphs. The change mark is held to 3 and the
// grid lines to their own ratio on the light palette.
constexpr double text_contrast = 4.5;

// Grabs the widget as it is drawn now, hands the ratio back through ink, which must not be null,
// and returns a line naming the widget for a fault list. The caller judges whether the ratio is
// enough.
QString legibility_of(QWidget *widget, double *ink) {
    const Legibility seen = legibility(widget->grab().toImage());
    *ink = seen.ink;
    return QStringLiteral("%1 \"%2\" (%3): %4:1 on %5")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->accessibleName(), widget->objectName())
        .arg(seen.ink, 0, 'f', 2)
        .arg(QColor(seen.background).name());
}

// Every text and glyph a dialog shows, each against its own background.
void check_dialog(QDialog *dialog, QStringList &faults) {
    // A failed check here returns from this helper only: the test is recorded as failed, but the
    // caller carries on.
    QVERIFY(QTest::qWaitForWindowExposed(dialog, patience_ms));
    int seen = 0;
    for (QWidget *part : dialog->findChildren<QWidget *>()) {
        // QAbstractButton takes in push buttons, check boxes, radio buttons and tool buttons.
        // Plain containers are left out, since their picture would hold their children's
        // backgrounds too.
        const bool text = qobject_cast<QLabel *>(part) || qobject_cast<QAbstractButton *>(part) ||
                          qobject_cast<QSpinBox *>(part);
        if (!text || !part->isVisible() || part->width() < 4) continue;
        // With no text there is no ink to measure, and the label would be listed as a fault. A
        // label that shows a picture has no text either and is passed over as well.
        if (auto *label = qobject_cast<QLabel *>(part); label && label->text().isEmpty()) continue;
        double ink = 0;
        const QString said = legibility_of(part, &ink);
        ++seen;
        if (ink < text_contrast) faults << dialog->windowTitle() + ": " + said;
    }
    // Without this a dialog whose parts were all skipped would pass unmeasured.
    if (!seen) faults << dialog->windowTitle() + ": nothing to read";
}

} // namespace

void TestDesktopPalette::initTestCase() {
    // Fusion everywhere: the desktop's own style draws as the palette says.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Asked of the style just set, so setStyle has to come first.
    light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);
}

// Qt Test calls this after each data row too, also when the row failed, so a dark palette never
// reaches the next one.
void TestDesktopPalette::cleanup() { QApplication::setPalette(light); }

// The first row covers colours picked while the window is built, the second those that must be
// picked anew when the palette changes.
void TestDesktopPalette::a_dark_desktop_stays_legible_data() {
    QTest::addColumn<bool>("dark_at_start");
    QTest::newRow("dark before the window opens") << true;
    QTest::newRow("turned dark while the window is open") << false;
}

void TestDesktopPalette::a_dark_desktop_stays_legible() {
    QFETCH(bool, dark_at_start);
    if (dark_at_start) QApplication::setPalette(dark_palette());
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    Level level = empty_level(12, 10);
    level.at(1, 1) = 'w';
    level.at(2, 1) = 'p';
    level.at(3, 1) = 'b';
    level.at(4, 1) = 'c';
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("level.xml"));
    QVERIFY(put(path, QByteArray::fromStdString(write_level(level))));
    FormMain->open_level(path);
    // Switched on before the painting below, whose mark is then measured in the picture.
    FormMain->changes()->set_shown(true);
    if (!dark_at_start) {
        // Proves the window began light; otherwise a bar that was dark all along would pass as one
        // that changed.
        QCOMPARE(FormMain->ToolBar1->grab().toImage().pixel(1, 1), QColor(0xA6, 0xCA, 0xF0).rgb());
        QApplication::setPalette(dark_palette());
        QCoreApplication::processEvents();
    }
    QVERIFY(is_dark(FormMain->palette()));
    QStringList faults;

    // The tool bar turned dark with the desktop, and every glyph on it reads.
    const QRgb bar = FormMain->ToolBar1->grab().toImage().pixel(1, 1);
    // Lightness runs from 0 to 255. The designed sky blue has (240 + 166) / 2 = 203, so a bar that
    // kept it fails here.
    QVERIFY2(QColor(bar).lightness() < 100, qPrintable(QColor(bar).name()));
    int buttons = 0;
    for (QToolButton *button : FormMain->ToolBar1->findChildren<QToolButton *>()) {
        if (!button->isVisible()) continue;
        ++buttons;
        double ink = 0;
        const QString said = legibility_of(button, &ink);
        if (ink < text_contrast) faults << "tool bar: " + said;
    }
    // Guards against a loop that met hardly any visible button and so found no fault.
    QVERIFY(buttons >= 10);

    // Each readout of the status line.
    int readouts = 0;
    for (QWidget *part : FormMain->StatusLine1->findChildren<QWidget *>()) {
        // Only parts with no child widgets are measured, so each picture holds a single readout.
        if (!part->isVisible() || part->width() < 8 || !part->findChildren<QWidget *>().isEmpty()) continue;
        const Legibility seen = legibility(part->grab().toImage());
        if (seen.ink == 1) continue; // an empty readout
        ++readouts;
        if (seen.ink < text_contrast) {
            double ink = 0;
            faults << "status line: " + legibility_of(part, &ink);
        }
    }
    QVERIFY(readouts >= 3);

    // The grid's letters, its lines as plain to see as on a light desktop, and a change's mark.
    const QPalette dark = FormMain->StringGrid->palette();
    // Columns 1 to 4 of row 1 hold the four letters placed above.
    for (int c = 1; c <= 4; ++c) {
        const QImage cell = FormMain->StringGrid->viewport()->grab(grid()->cell_rect(c, 1)).toImage();
        const Legibility seen = legibility(cell);
        if (seen.ink < text_contrast) faults << QStringLiteral("the letter %1: %2:1").arg(QChar(level.at(c, 1))).arg(seen.ink);
    }
    const double lines = contrast(grid_line_colour(dark).rgb(), dark.color(QPalette::Window).rgb());
    const double light_lines = contrast(grid_line_colour(light).rgb(), light.color(QPalette::Window).rgb());
    QVERIFY2(lines >= light_lines, qPrintable(QStringLiteral("lines %1:1, on a light desktop %2:1").arg(lines).arg(light_lines)));
    const QImage lined = FormMain->StringGrid->viewport()->grab().toImage();
    const QRect box = grid()->cell_rect(6, 6);
    // The line lies just outside the cell's rectangle. QRect::right() is the last pixel inside: a
    // cell from x = 100 and 24 wide ends at 123, and its line is at 124. This also ties the ratio
    // above to what the grid really draws.
    QCOMPARE(lined.pixel(box.right() + 1, box.center().y()), grid_line_colour(dark).rgb());
    click_cell(6, 6); // paints a wall
    QTRY_VERIFY_WITH_TIMEOUT(FormMain->changes()->marked(6, 6), patience_ms);
    const QImage marked = FormMain->StringGrid->viewport()->grab(grid()->cell_rect(6, 6)).toImage();
    // Its corner, outside the current cell's frame.
    const double mark = contrast(marked.pixel(0, 0), dark.color(QPalette::Window).rgb());
    if (mark < 3) faults << QStringLiteral("the change mark: %1:1").arg(mark);

    // Every dialog the window opens.
    const QStringList dialogs{"file.new", "level.resize", "range.replace"};
    for (const QString &id : dialogs) {
        // Made before the command is triggered, so that it is ready when the dialog opens.
        WhenModal<QDialog> dialog([&](QDialog *shown) { check_dialog(shown, faults); });
        FormMain->command(id)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.ran(), patience_ms);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

void TestDesktopPalette::the_light_desktop_keeps_the_designed_colours() {
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    QCOMPARE(FormMain->ToolBar1->grab().toImage().pixel(1, 1), QColor(0xA6, 0xCA, 0xF0).rgb());
    // On a light palette an element keeps the colour of its table entry unchanged.
    QCOMPARE(element_colour('w', FormMain->palette()).rgb(), QColor::fromRgb(element_of('w')->colour).rgb());
    QCOMPARE(grid_line_colour(light), light.color(QPalette::Mid));
    // And back from dark: the designed sky blue again.
    QApplication::setPalette(dark_palette());
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    QCOMPARE(FormMain->ToolBar1->grab().toImage().pixel(1, 1), QColor(0xA6, 0xCA, 0xF0).rgb());
}

QTEST_MAIN(TestDesktopPalette)
#include "test_desktop_palette.moc"
