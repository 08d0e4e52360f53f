// The new-level dialog: the size typed and how it is confirmed, cancel, and what survives.
#include "editor_fixture.h"
#include "level/level_file.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Drives the new-level dialog with mouse and key events, then checks the grid, the dialog and the
// window's title. Most tests go through new_level(), which sets up a handler for the modal dialog,
// sends Ctrl+N to the main window and lets the handler type and finish while the dialog is open.
// What can only be observed at that moment comes back in a DialogSeen, and a test checks its shown
// flag before trusting what follows. The dialog object outlives its closing and keeps its number,
// so a later opening within a test depends on the earlier ones.
struct DialogSeen {
    bool shown = false;
    QString offered; // the spin box's text as the dialog opened
    bool spin_focused = false;
};

// Opens the dialog with Ctrl+N, types `typed` over the value, then finishes with
// "click" (OK by mouse), "enter", "cancel", "esc", or "up"/"down" and a click on OK.
DialogSeen new_level(const QString &typed, const QString &finish) {
    DialogSeen seen;
    // Answers the question about unsaved changes, which comes up when the caller has painted the
    // level first. It has to be in place before Ctrl+N is sent.
    WhenAskedToSave discard;
    // The handler holds seen, typed and finish by reference. It is declared after seen, so it is
    // destroyed first and cannot write to a dead object.
    WhenModal<Tw_h_new_level> dialog([&](Tw_h_new_level *d) {
        seen.shown = true;
        seen.offered = d->SpinEdit1->text();
        // Focus arrives from the window system some time after the dialog shows, so it is waited
        // for. A timeout leaves the flag false and the typing still goes on.
        seen.spin_focused = QTest::qWaitFor([d] { return d->SpinEdit1->hasFocus(); }, patience_ms);
        QWidget *edit = d->SpinEdit1->findChild<QLineEdit *>();
        // A lone "-" leaves the offered number untouched. Otherwise the old number is selected and
        // deleted first: with an empty text no key follows, and only the Delete makes the field
        // empty.
        if (typed != "-") {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, typed);
        }
        // The arrow acts on the number just typed, before anything has confirmed it.
        if (finish == "up" || finish == "down") {
            QTest::keyClick(edit, finish == "up" ? Qt::Key_Up : Qt::Key_Down);
            QTest::mouseClick(d->BitBtn_OK, Qt::LeftButton);
        } else if (finish == "click") {
            QTest::mouseClick(d->BitBtn_OK, Qt::LeftButton);
        } else if (finish == "enter") {
            // Enter reaches the field while its text is still being edited, a different path from
            // a click on OK. That is why size_data has 300, 3 and the empty field under both.
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (finish == "cancel") {
            QTest::mouseClick(d->BitBtn_Cancel, Qt::LeftButton);
        } else {
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        if (d->isVisible()) d->reject(); // never leave it open
    });
    // The window has the keyboard back after the last dialog, so Ctrl+N reaches it.
    if (!QTest::qWaitForWindowActive(FormMain, patience_ms)) qWarning("the editor window never became active");
    else QTest::keyClick(FormMain->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    // If the main window never became active, no key was sent and shown is still false, so the
    // caller's check of it fails.
    return seen;
}

// The '|' that ends each row in the text is not counted: a 12 by 12 level needs exactly 144 dots.
bool all_floor() { return grid_text().count('.') == grid()->col_count() * grid()->row_count(); }

} // namespace

// The tests count on starting from a 10 by 10 level: cancel_changes_nothing compares with 10
// columns without setting a size itself. A slot ending in _data supplies the rows for the slot of
// the same name without the ending.
class TestNewLevel : public EditorTest {
    Q_OBJECT

private slots:
    void dialog_at_start();
    void size_data();
    void size();
    void smaller_level_clears_and_moves_current_inside();
    void cancel_changes_nothing_data();
    void cancel_changes_nothing();
    void reopening_shows_the_last_value();
    void focused_button_takes_enter_and_space_data();
    void focused_button_takes_enter_and_space();
    void element_and_button_survive();
    void level_255_saves_255_lines();
    void a_blank_new_level_is_no_change();
};

void TestNewLevel::dialog_at_start() {
    QVERIFY(!w_h_new_level); // made when first needed
    // The New button shows it, focused on the number.
    QString offered;
    bool focused = false;
    bool glyphs = false;
    // The handler only records what it sees. A failing QVERIFY inside it would return from the
    // lambda alone and skip the reject() that closes the dialog.
    WhenModal<Tw_h_new_level> seen([&](Tw_h_new_level *shown) {
        glyphs = !shown->BitBtn_OK->icon().isNull() && !shown->BitBtn_Cancel->icon().isNull();
        offered = shown->SpinEdit1->text();
        focused = QTest::qWaitFor([shown] { return shown->SpinEdit1->hasFocus(); }, patience_ms);
        shown->reject();
    });
    QTest::mouseClick(FormMain->ToolButton_new, Qt::LeftButton);
    QVERIFY(seen.ran());
    QCOMPARE(offered, QString("10"));
    QVERIFY(focused);
    QVERIFY(glyphs); // the OK and Cancel glyphs, loaded when first shown
    // Closing hides the dialog without destroying it, so its layout and limits can still be read
    // here.
    Tw_h_new_level *d = w_h_new_level;
    QVERIFY(d && !d->isVisible());
    QCOMPARE(d->windowTitle(), QString("Ширина и высота уровня"));
    QCOMPARE(d->Label1->text(), QString("Ширина и высота уровня"));
    QCOMPARE(d->size(), QSize(269, 124));
    QCOMPARE(d->SpinEdit1->geometry(), QRect(96, 8, 49, 22));
    QCOMPARE(d->BitBtn_OK->geometry(), QRect(40, 48, 75, 33));
    QCOMPARE(d->BitBtn_Cancel->geometry(), QRect(128, 48, 75, 33));
    QCOMPARE(d->SpinEdit1->minimum(), 10);
    QCOMPARE(d->SpinEdit1->maximum(), 255);
    QCOMPARE(d->SpinEdit1->value(), 10);
    QCOMPARE(d->BitBtn_OK->text(), QString("OK"));
    QCOMPARE(d->BitBtn_Cancel->text(), QString("Cancel"));
    QVERIFY(d->BitBtn_OK->isDefault());
    QCOMPARE(d->BitBtn_OK->layoutDirection(), Qt::RightToLeft); // the glyph right of the caption
    QVERIFY(!(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
}

// Each row gives the text typed, the way to finish and the side expected for both width and
// height. The side is held between 10 and 255, and a text with no number in it gives 10.
void TestNewLevel::size_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<int>("side");
    QTest::newRow("10 by click") << "10" << "click" << 10;
    QTest::newRow("12 by Enter") << "12" << "enter" << 12;
    QTest::newRow("12 by click") << "12" << "click" << 12;
    QTest::newRow("255 by click") << "255" << "click" << 255;
    QTest::newRow("300 by Enter is brought to 255") << "300" << "enter" << 255;
    QTest::newRow("300 by click is brought to 255") << "300" << "click" << 255;
    // Twenty nines do not fit even a 64-bit integer, so the limit must hold where a plain
    // conversion to a number would fail.
    QTest::newRow("a long number is brought to 255") << "99999999999999999999" << "enter" << 255;
    QTest::newRow("3 by click is brought to 10") << "3" << "click" << 10;
    QTest::newRow("3 by Enter is brought to 10") << "3" << "enter" << 10;
    QTest::newRow("an empty field counts as 10") << "" << "click" << 10;
    QTest::newRow("an empty field by Enter counts as 10") << "" << "enter" << 10;
    QTest::newRow("abc counts as 10") << "abc" << "enter" << 10;
    // A field that merely dropped the sign would give 40, so a side of 10 shows that the minus
    // counts.
    QTest::newRow("a negative number is brought to 10") << "-40" << "click" << 10;
    QTest::newRow("Up at 255 stays 255") << "255" << "up" << 255;
    // The step starts from the typed 12. Starting from the 10 the dialog offered would give 11.
    QTest::newRow("Up from 12 steps to 13") << "12" << "up" << 13;
    QTest::newRow("Down at 10 stays 10") << "10" << "down" << 10;
    QTest::newRow("Down from 40 steps to 39") << "40" << "down" << 39;
}

void TestNewLevel::size() {
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, side);
    // Painting a cell gives the new level something to clear, so all_floor() below proves more
    // than that an empty level stayed empty. It also marks the level as changed.
    click_cell(3, 3);
    const DialogSeen seen = new_level(typed, finish);
    QVERIFY(seen.shown);
    QVERIFY(seen.spin_focused);
    QCOMPARE(grid()->col_count(), side);
    QCOMPARE(grid()->row_count(), side);
    QVERIFY(all_floor());
    QVERIFY(!w_h_new_level->isVisible());
    // The dialog's own number is corrected too: after typing 300 it holds 255, not just the grid.
    QCOMPARE(w_h_new_level->SpinEdit1->value(), side);
}

void TestNewLevel::smaller_level_clears_and_moves_current_inside() {
    QVERIFY(new_level("20", "enter").shown);
    QCOMPARE(grid()->col_count(), 20);
    click_cell(1, 1);
    click_cell(8, 9);
    // Ctrl+End goes to the last cell, (19, 19), which will lie outside the 12 by 12 level made
    // next.
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid()->current_cell(), QPoint(19, 19));
    QVERIFY(new_level("12", "click").shown);
    QCOMPARE(grid()->col_count(), 12);
    QCOMPARE(grid()->row_count(), 12);
    QCOMPARE(grid_text(), QByteArray("............|").repeated(12));
    // Each coordinate is brought back to the last valid index, so (19, 19) becomes (11, 11).
    QCOMPARE(grid()->current_cell(), QPoint(11, 11));
    // Growing keeps the current cell where it is.
    click_cell(5, 6);
    QVERIFY(new_level("30", "enter").shown);
    QCOMPARE(grid()->current_cell(), QPoint(5, 6));
    // The cell painted at (5, 6) is gone although the current cell stayed there: growing clears
    // the level as shrinking does.
    QVERIFY(all_floor());
}

void TestNewLevel::cancel_changes_nothing_data() {
    QTest::addColumn<QString>("finish");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "esc";
}

void TestNewLevel::cancel_changes_nothing() {
    QFETCH(QString, finish);
    click_cell(2, 7);
    // Two cells painted around a change of element, so the comparison covers more than one click.
    FormMain->ToolButton_coin->click();
    click_cell(6, 1);
    const QByteArray before = grid_text();
    QVERIFY(new_level("50", finish).shown);
    QCOMPARE(grid_text(), before);
    QCOMPARE(grid()->col_count(), 10);
    QCOMPARE(grid()->current_cell(), QPoint(6, 1));
}

void TestNewLevel::reopening_shows_the_last_value() {
    QVERIFY(new_level("42", "enter").shown);
    // Cancel keeps the typed 77 in the dialog for the next opening, while the grid stays at the
    // confirmed 42.
    QCOMPARE(new_level("77", "cancel").offered, QString("42"));
    QCOMPARE(new_level("-", "esc").offered, QString("77"));
    QCOMPARE(grid()->col_count(), 42);
}

void TestNewLevel::focused_button_takes_enter_and_space_data() {
    // The number of Tab presses from the number field: 1 reaches OK and 2 reaches Cancel. 3 is a
    // special case, two Tabs and then one Shift+Tab back to OK.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("new_level");
    const QString number = "SpinEdit1";
    QTest::newRow("Enter in the number confirms") << 0 << Qt::Key_Return << number << true;
    QTest::newRow("Enter on OK confirms") << 1 << Qt::Key_Return << "BitBtn_OK" << true;
    QTest::newRow("Space on OK confirms") << 1 << Qt::Key_Space << "BitBtn_OK" << true;
    QTest::newRow("Enter on Cancel cancels") << 2 << Qt::Key_Return << "BitBtn_Cancel" << false;
    // Qt::Key_Enter is the key on the keypad; the main one is Qt::Key_Return.
    QTest::newRow("keypad Enter on Cancel cancels") << 2 << Qt::Key_Enter << "BitBtn_Cancel" << false;
    QTest::newRow("Space on Cancel cancels") << 2 << Qt::Key_Space << "BitBtn_Cancel" << false;
    QTest::newRow("Enter after Shift+Tab back from Cancel to OK confirms")
        << 3 << Qt::Key_Return << "BitBtn_OK" << true;
}

void TestNewLevel::focused_button_takes_enter_and_space() {
    QFETCH(int, tabs);
    QFETCH(Qt::Key, key);
    QFETCH(QString, focus);
    // This name hides the helper new_level() inside the function, which drives the dialog by
    // itself.
    QFETCH(bool, new_level);
    click_cell(4, 4);
    const QByteArray before = grid_text();
    QString focused;
    WhenAskedToSave discard;
    WhenModal<Tw_h_new_level> dialog([&](Tw_h_new_level *d) {
        QVERIFY2(QTest::qWaitForWindowActive(d, patience_ms), "the dialog never became active");
        // Nothing is cleared first, so a side of 20 also shows that the offered number is selected
        // when the dialog opens: digits added to the 10 would not make 20.
        QTest::keyClicks(d->SpinEdit1->findChild<QLineEdit *>(), "20");
        // Keys as a keyboard sends them: to the window, which hands them to its focus.
        for (int i = 0; i < std::min(tabs, 2); ++i) QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
        if (tabs == 3) QTest::keyClick(d->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Read before the last key, because that key closes the dialog.
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        QTest::keyClick(d->windowHandle(), key);
    });
    QTest::mouseClick(FormMain->ToolButton_new, Qt::LeftButton);
    QVERIFY(dialog.ran());
    QCOMPARE(focused, focus);
    QCOMPARE(grid()->col_count(), new_level ? 20 : 10);
    QCOMPARE(grid_text() == before, !new_level);
    QVERIFY(!w_h_new_level->isVisible());
}

void TestNewLevel::element_and_button_survive() {
    FormMain->ToolButton_coin->click();
    QVERIFY(new_level("15", "click").shown);
    QCOMPARE(current_element, 'c');
    QVERIFY(FormMain->ToolButton_coin->isChecked());
    QVERIFY(!FormMain->ToolButton_WALL->isChecked());
    // The last cell of a 15 by 15 level, so the click also shows that the new edge can be painted.
    click_cell(14, 14);
    QCOMPARE(grid()->cell(14, 14), 'c');
}

void TestNewLevel::level_255_saves_255_lines() {
    QVERIFY(new_level("255", "enter").shown);
    QTemporaryDir dir;
    // The name is given without an extension, and the file read back is big.xml.
    FormMain->save_level(dir.filePath("big"));
    QFile file(dir.filePath("big.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray line = "<message>" + QByteArray(255, '.') + "</message>\r\n";
    QCOMPARE(file.readAll(), "<messagelist>\r\n" + line.repeated(255) + "</messagelist>\r\n");
}

void TestNewLevel::a_blank_new_level_is_no_change() {
    click_cell(3, 3);
    QVERIFY(shown_title().endsWith('*'));
    QVERIFY(new_level("12", "click").shown); // asks to save the painted level: Discard
    QCOMPARE(grid()->col_count(), 12);
    QVERIFY(!shown_title().endsWith('*'));
    // The next New, and closing, have nothing to ask about.
    WhenAskedToSave asked(QMessageBox::Cancel);
    QVERIFY(new_level("14", "click").shown);
    QCOMPARE(grid()->col_count(), 14);
    // close() returns true only if the window accepted it. A save question answered with Cancel
    // would have kept the window open.
    QVERIFY(FormMain->close());
    QVERIFY2(!asked.asked(), "a blank level was taken for a change");
}

QTEST_MAIN(TestNewLevel)
#include "test_new_level.moc"
