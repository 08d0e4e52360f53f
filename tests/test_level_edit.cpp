// Undo and redo through the real window, the modified mark and the file name in
// the title, the question on close, and the commands as shared actions.
#include "editor_fixture.h"
#include "document/level_document.h"
#include "document/level_edit.h"
#include "level/level_file.h"
#include "level_rows.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Every cell that is not empty floor as "col,row=code", with the size and the
// title's modified mark: "10x10 3,4=w *".
QString state() {
    // Rows are the outer loop, so cells come out row by row, left to right: the 2x3 example reads
    // 0,0 0,1 0,2 1,2. An expected string has to list its cells in the same order. The size always
    // leads, so a blank level is just "10x10".
    QStringList cells;
    for (int r = 0; r < grid()->row_count(); ++r)
        for (int c = 0; c < grid()->col_count(); ++c)
            if (grid()->cell(c, r) != '.') cells << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(grid()->cell(c, r));
    QString text = QStringLiteral("%1x%2").arg(grid()->col_count()).arg(grid()->row_count());
    if (!cells.isEmpty()) text += ' ' + cells.join(' ');
    // The mark is read from the title the window shows, not from the document, so these strings
    // also test that the title keeps up with undo, redo and save.
    if (shown_title().endsWith('*')) text += " *";
    return text;
}

// Keys go to the window rather than to a chosen widget, so they pass through shortcut handling and
// focus as typed ones do. A QKeySequence can hold several combinations in a row; they are sent one
// after another. A standard key such as QKeySequence::Undo converts to the platform's main
// binding.
void key(const QKeySequence &keys) {
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(FormMain->windowHandle(), keys[i].key(), keys[i].keyboardModifiers());
}

// Runs a command through its file dialog, typing name; a box that follows is
// recorded in box_text and closed.
QString file_command(const QKeySequence &keys, const QString &name) {
    // Stays empty when no box follows the dialog, so callers compare with QString() to say the
    // command went through without a complaint.
    QString box_text;
    WhenAskedToSave discard;
    WhenModal<QMessageBox> box([&](QMessageBox *b) { box_text = b->text(); });
    // The watchers have to stand before key() is called: the dialogs come and go inside that call,
    // and dialog.ran() is read straight after it.
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) { type_name_and_accept(d, name); });
    key(keys);
    // A text of its own rather than an empty one; otherwise a shortcut that opened nothing would
    // look like a command that succeeded.
    if (!dialog.ran()) return "no dialog";
    return box_text;
}

// Goes through the New shortcut and its dialog: Ctrl+A selects the number already in the spin box,
// so the typed digits replace it instead of being added to it, and Return accepts. The QVERIFY
// macros return from the lambda or from this helper, not from the calling test; a failure is
// recorded, but the caller runs on.
void new_level(int side) {
    WhenAskedToSave discard;
    WhenModal<Tw_h_new_level> dialog([&](Tw_h_new_level *d) {
        QVERIFY2(QTest::qWaitForWindowActive(d, patience_ms), "the new-level dialog never became active");
        QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->SpinEdit1->findChild<QLineEdit *>(), QString::number(side));
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    key(QKeySequence::New);
    QVERIFY(dialog.ran());
}

// A file that cannot be opened gives a marker text, so a missing file is not taken for an empty
// one.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Takes the rows as text with '|' between them, "ab|cd" being two by two. It has to leave nothing
// to undo: the tests press Undo even after a command that changed nothing and still expect this
// level.
void show_level(const QByteArray &rows) {
    const Level level = level_from(rows);
    FormMain->document()->replace(level);
}

// Reads the document, while grid_text() reads what the grid shows. The two formats differ: here
// '|' stands between rows, there it also follows the last one, so their results cannot be compared
// with each other.
QByteArray grid_rows() { return rows_of(FormMain->document()->level()); }

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a partner ending in _data
// once for each row that partner adds. The expectations take it that a run begins with a blank,
// unnamed, unmodified 10 by 10 level and the wall as the chosen element.
class TestLevelEdit : public EditorTest {
    Q_OBJECT

private slots:
    void edit_sequences_data();
    void edit_sequences();
    void undo_and_redo_paint_nothing();
    void title_names_the_file();
    void close_asks_when_changed_data();
    void close_asks_when_changed();
    void keys_and_buttons_trigger_one_action_data();
    void keys_and_buttons_trigger_one_action();
    void grid_menu_offers_undo_and_redo();
    void commands_hold_what_they_changed();
    void range_commands_data();
    void range_commands();
    void clipboard_round_trip();
    void flood_fill_data();
    void flood_fill();
    void transforms_data();
    void transforms();
    void open_then_save_writes_the_file_as_it_was();
};

// A script is a list of steps parted by ';', and states holds what state() returns after each
// step, so both must have the same number of entries. "click 3 4" is column 3, row 4.
void TestLevelEdit::edit_sequences_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("paint, undo, redo")
        << "click 3 4; undo; redo" << QStringList{"10x10 3,4=w *", "10x10", "10x10 3,4=w *"};
    // If the second click had added a step, the first undo would take back that one and still show
    // 3,4=w. The second undo finds nothing left and changes nothing.
    QTest::newRow("a paint that changes nothing adds no step")
        << "click 3 4; click 3 4; undo; undo" << QStringList{"10x10 3,4=w *", "10x10 3,4=w *", "10x10", "10x10"};
    // An arrow key moves the current cell and paints where it lands: from 1,1 two presses reach
    // 2,1 and 3,1. Two undos take off 3,1, then 2,1, and leave the click.
    QTest::newRow("arrow keys paint a step each")
        << "click 1 1; key Right; key Right; undo; undo"
        << QStringList{"10x10 1,1=w *", "10x10 1,1=w 2,1=w *", "10x10 1,1=w 2,1=w 3,1=w *", "10x10 1,1=w 2,1=w *",
                       "10x10 1,1=w *"};
    // The mark follows the distance from the saved step, not whether the level has content: after
    // the second undo the grid is blank yet marked "10x10 *", because the file holds 0,1=w. One
    // redo lands on the saved step and the mark goes.
    QTest::newRow("undo past the saved state and redo back to it")
        << "click 0 1; save; click 0 2; undo; undo; redo; redo"
        << QStringList{"10x10 0,1=w *", "10x10 0,1=w", "10x10 0,1=w 0,2=w *", "10x10 0,1=w", "10x10 *",
                       "10x10 0,1=w", "10x10 0,1=w 0,2=w *"};
    QTest::newRow("New is one step, undone whole; the blank level is no change")
        << "click 9 9; new 12; undo; redo; click 1 1" << QStringList{"10x10 9,9=w *", "12x12", "10x10 9,9=w *", "12x12",
                                                        "12x12 1,1=w *"};
    // The undo leaves the paint of 3,3 waiting to be redone. New takes its place, so the redo
    // finds nothing and the undo goes back to the level with 2,2 alone.
    QTest::newRow("a New after undo drops the redo branch")
        << "click 2 2; click 3 3; undo; new 10; redo; undo"
        << QStringList{"10x10 2,2=w *", "10x10 2,2=w 3,3=w *", "10x10 2,2=w *", "10x10", "10x10",
                       "10x10 2,2=w *"};
    // New shows no mark but does not become the saved state; that stays with the opened file, so
    // two undos, past the paint and past the New, reach it unmarked.
    QTest::newRow("undo back past a New to the saved level: unmarked as it was")
        << "open example_2x3.xml; new 10; click 1 1; undo; undo"
        << QStringList{"2x3 0,0=w 0,1=c 0,2=w 1,2=b", "10x10", "10x10 1,1=w *", "10x10", "2x3 0,0=w 0,1=c 0,2=w 1,2=b"};
    // Undoing the Open brings the mark back, as the paint at 5,5 was never saved. The redo
    // restores the opened level and its unmarked title.
    QTest::newRow("Open is one step and clean; undo brings back the level before")
        << "click 5 5; open example_2x3.xml; undo; redo"
        << QStringList{"10x10 5,5=w *", "2x3 0,0=w 0,1=c 0,2=w 1,2=b", "10x10 5,5=w *", "2x3 0,0=w 0,1=c 0,2=w 1,2=b"};
    // The box text is not checked here. What counts is that the level stays as it was and that the
    // undo finds no step left by the failed load.
    QTest::newRow("a failed Open adds no step")
        << "open cut_short.xml; undo" << QStringList{"10x10", "10x10"};
    QTest::newRow("the undo and redo buttons do what the keys do")
        << "click 4 4; undo-button; redo-button" << QStringList{"10x10 4,4=w *", "10x10", "10x10 4,4=w *"};
    // Key 3 picks the enemy, code b, and the press that starts the drag paints 2,2 with it. The
    // single undo must remove that b: had the choice of element or the range been a step, it would
    // have been undone instead and 2,2=b would remain.
    QTest::newRow("choosing an element, moving and a range are no steps")
        << "click 1 1; element 3; drag 2 2 4 4; undo"
        << QStringList{"10x10 1,1=w *", "10x10 1,1=w *", "10x10 1,1=w 2,2=b *", "10x10 1,1=w *"};
}

void TestLevelEdit::edit_sequences() {
    QFETCH(QString, script);
    QFETCH(QStringList, states);
    QTemporaryDir dir;
    QStringList seen;
    // The parts after the first begin with a space; simplified() strips it, so w[0] is always the
    // bare command word.
    for (const QString &step : script.split(';')) {
        const QStringList w = step.simplified().split(' ');
        if (w[0] == "click") click_cell(w[1].toInt(), w[2].toInt());
        else if (w[0] == "key") QTest::keyClick(grid(), w[1] == "Right" ? Qt::Key_Right : Qt::Key_Down);
        else if (w[0] == "undo") key(QKeySequence::Undo);
        else if (w[0] == "redo") key(QKeySequence::Redo);
        else if (w[0] == "undo-button") QTest::mouseClick(FormMain->ToolButton_undo, Qt::LeftButton);
        else if (w[0] == "redo-button") QTest::mouseClick(FormMain->ToolButton_redo, Qt::LeftButton);
        else if (w[0] == "element") QTest::keyClick(FormMain->windowHandle(), char('0' + w[1].toInt()));
        else if (w[0] == "new") new_level(w[1].toInt());
        else if (w[0] == "save") QCOMPARE(file_command(QKeySequence::Save, dir.filePath("level")), QString());
        else if (w[0] == "open") file_command(QKeySequence::Open, QFINDTESTDATA("data/" + w[1]));
        else if (w[0] == "drag") {
            // The press paints its cell, and the move with the button held stretches the range to
            // the second cell. All three events go to the viewport, since cell_centre() gives
            // positions there.
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(w[1].toInt(), w[2].toInt()));
            QTest::mouseMove(grid()->viewport(), cell_centre(w[3].toInt(), w[4].toInt()));
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(w[3].toInt(), w[4].toInt()));
        } else QFAIL(qPrintable("unknown step " + step));
        // Taken after each step and compared as one list at the end, so a mismatch is reported
        // with the index of the step that went wrong.
        seen << state();
    }
    QCOMPARE(seen, states);
}

void TestLevelEdit::undo_and_redo_paint_nothing() {
    // Paints far apart on a large level, then undo all and redo all: no select-cell,
    // the current cell stays, and the view shows each restored cell.
    new_level(60);
    // Painting opposite corners of a 60 by 60 level means that one view cannot show both at a
    // readable size, so each undo has to bring its cell into sight.
    click_cell(1, 1);
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier); // paints (59, 59)
    const QByteArray painted = grid_text();
    int events = 0;
    // Connected after the two paints, so the count starts at zero and takes in just what undo and
    // redo cause. An event here would mean that restoring a cell had gone through the same path as
    // selecting and painting it.
    connect(grid(), &LevelGrid::selectCell, this, [&](int, int, bool &) { ++events; });
    key(QKeySequence::Undo);
    QCOMPARE(grid()->cell(59, 59), '.');
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(59, 59)));
    // The view is still at the far corner, so cell (1, 1) can lie wholly inside the viewport only
    // if the undo scrolled to it.
    key(QKeySequence::Undo);
    QCOMPARE(grid()->cell(1, 1), '.');
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(1, 1)));
    key(QKeySequence::Undo); // the New: back to 10 by 10, the current cell brought inside
    QCOMPARE(grid()->col_count(), 10);
    // The current cell was (59, 59), which a 10 by 10 level does not have; it is pulled to the
    // nearest cell, (9, 9). The next check shows that landing there painted nothing.
    QCOMPARE(grid()->current_cell(), QPoint(9, 9));
    QCOMPARE(grid()->cell(9, 9), '.');
    // Three redos mirror the three undos: the New, the paint at (1, 1), the paint at (59, 59). The
    // current cell stays at (9, 9) instead of jumping to the repainted cells.
    key(QKeySequence::Redo);
    key(QKeySequence::Redo);
    key(QKeySequence::Redo);
    QCOMPARE(grid_text(), painted);
    QCOMPARE(grid()->current_cell(), QPoint(9, 9));
    QCOMPARE(events, 0);
}

void TestLevelEdit::title_names_the_file() {
    QTemporaryDir dir;
    // With no name yet the title is the program's caption alone, without a dash; the mark is then
    // put straight after it.
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor"));
    click_cell(2, 2);
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor*"));
    // The name is typed without an extension and the title shows level1.xml, so saving adds it.
    QCOMPARE(file_command(QKeySequence::Save, dir.filePath("level1")), QString());
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml"));
    QCOMPARE(file_command(QKeySequence::Open, QFINDTESTDATA("data/wwc_pb.xml")), QString());
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — wwc_pb.xml"));
    key(QKeySequence::Undo); // the level before the Open, and the name it went by
    // The mark is expected although this level was saved just before: the Open made its own level
    // the unmodified one, so any step away from it counts as a change.
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml*"));
    // A failed Open must leave the name alone too, or the next Save would offer the name of a file
    // that was never loaded.
    QCOMPARE(file_command(QKeySequence::Open, dir.filePath("missing.xml")), QString("File not found."));
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml*"));
}

// The answer says which button is pressed and, for the three that start with "save", what happens
// in the file dialog afterwards. The saved column tells whether kept.xml must exist at the end.
void TestLevelEdit::close_asks_when_changed_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged: no question, closes") << false << "" << true << false;
    QTest::newRow("Save, dialog cancelled: stays open") << true << "save-cancel" << false << false;
    QTest::newRow("Save, file saved: closes") << true << "save" << true << true;
    // The file dialog is accepted, but the name lies in a folder that does not exist. The window
    // must stay open, since closing would lose the level that could not be written.
    QTest::newRow("Save fails: stays open") << true << "save-fails" << false << false;
    QTest::newRow("Discard: closes") << true << "discard" << true << false;
    QTest::newRow("Cancel: stays open, level untouched") << true << "cancel" << false << false;
    QTest::newRow("Esc cancels") << true << "esc" << false << false;
}

void TestLevelEdit::close_asks_when_changed() {
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    if (changed) click_cell(6, 3);
    const QByteArray before = grid_text();
    QString question;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    // Answers the question. In the unchanged row no box appears, so question and default_button
    // keep their starting values, which the checks below rely on.
    WhenModal<QMessageBox> box([&](QMessageBox *b) {
        question = b->text();
        default_button = b->standardButton(b->defaultButton());
        if (answer == "esc") return QTest::keyClick(b->windowHandle(), Qt::Key_Escape);
        // All the "save" answers press the same button; they part ways in the file dialog further
        // down.
        const auto which = answer.startsWith("save") ? QMessageBox::Save
                           : answer == "discard"     ? QMessageBox::Discard
                                                     : QMessageBox::Cancel;
        QTest::mouseClick(b->button(which), Qt::LeftButton);
    });
    QString error;
    // A second watcher of the same type takes the box that can follow the question, so the error
    // text is kept apart from the question's text.
    WhenModal<QMessageBox> error_box([&](QMessageBox *b) { error = b->text(); });
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) {
        if (answer == "save-cancel") return QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        // "kept" goes into the temporary folder, which exists; "nowhere/kept" names a subfolder
        // nobody created, which makes the write fail.
        type_name_and_accept(d, dir.filePath(answer == "save" ? "kept" : "nowhere/kept"));
    });
    QSignalSpy destroyed(FormMain, &QObject::destroyed);
    // The window is looked at after close(), so it must not be deleted by it; a closed window is
    // then one that is hidden.
    FormMain->setAttribute(Qt::WA_DeleteOnClose, false);
    FormMain->close();
    QCOMPARE(FormMain->isVisible(), !closed);
    // The question names the level it is about.
    QCOMPARE(question, changed ? QString("Сохранить изменения уровня без имени?") : QString());
    if (changed) QCOMPARE(default_button, QMessageBox::Save);
    QCOMPARE(QFile::exists(dir.filePath("kept.xml")), saved);
    QCOMPARE(error, answer == "save-fails" ? QString("File not found.") : QString());
    // Holds for all answers: neither asking, saving, failing nor discarding may alter the level
    // shown.
    QCOMPARE(grid_text(), before);
}

// The action column is a key into the table in the test below; the button column is the object
// name that findChild() looks up.
void TestLevelEdit::keys_and_buttons_trigger_one_action_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("New") << "ToolButton_new" << "action_new" << QKeySequence(QKeySequence::New);
    QTest::newRow("Open") << "ToolButton_open" << "action_open" << QKeySequence(QKeySequence::Open);
    QTest::newRow("Save") << "ToolButton_save" << "action_save" << QKeySequence(QKeySequence::Save);
    QTest::newRow("wall") << "ToolButton_WALL" << "action_wall" << QKeySequence(Qt::Key_1);
    QTest::newRow("hero") << "ToolButton_Nibblor" << "action_hero" << QKeySequence(Qt::Key_2);
    QTest::newRow("enemy") << "ToolButton_bad_man" << "action_enemy" << QKeySequence(Qt::Key_3);
    QTest::newRow("coin") << "ToolButton_coin" << "action_coin" << QKeySequence(Qt::Key_4);
    QTest::newRow("eraser") << "ToolButton_clear" << "action_eraser" << QKeySequence(Qt::Key_5);
    QTest::newRow("Undo") << "ToolButton_undo" << "action_undo" << QKeySequence(QKeySequence::Undo);
    QTest::newRow("Redo") << "ToolButton_redo" << "action_redo" << QKeySequence(QKeySequence::Redo);
}

void TestLevelEdit::keys_and_buttons_trigger_one_action() {
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    // Ties the row's action name to the command the window registers under its own id. An unknown
    // name gives a null pointer, which the QVERIFY below turns into a failure.
    const QHash<QString, QAction *> actions = {
        {"action_new", FormMain->command("file.new")},       {"action_open", FormMain->command("file.open")},
        {"action_save", FormMain->command("file.save")},     {"action_wall", FormMain->command("element.wall")},
        {"action_hero", FormMain->command("element.hero")},     {"action_enemy", FormMain->command("element.enemy")},
        {"action_coin", FormMain->command("element.coin")},     {"action_eraser", FormMain->command("element.eraser")},
        {"action_undo", FormMain->command("edit.undo")},     {"action_redo", FormMain->command("edit.redo")}};
    QAction *command = actions.value(action);
    auto *tool_button = FormMain->findChild<QToolButton *>(button);
    QVERIFY(command && tool_button);
    QVERIFY(FormMain->actions().contains(command)); // the key works wherever the focus is
    QCOMPARE(command->shortcut(), keys);
    // Undo and redo need something to act on; each is disabled when there is none.
    if (action == "action_undo" || action == "action_redo") {
        QVERIFY(!tool_button->isEnabled());
        // Two paints, because the command is triggered twice below, by button and by key. With one
        // step the action would be disabled after the button, and its shortcut would do nothing.
        click_cell(1, 1);
        click_cell(2, 1);
        // Both paints are undone directly on the stack, leaving two steps for the button and the
        // key to redo.
        if (action == "action_redo") FormMain->document()->undo_stack()->undo(), FormMain->document()->undo_stack()->undo();
        QVERIFY(tool_button->isEnabled());
    }
    // The spy starts after the setup above. A button wired to code of its own instead of the
    // action would leave the count at 1.
    QSignalSpy triggered(command, &QAction::triggered);
    int dialogs = 0;
    // One watcher for the button's dialog and another for the key's, each in place before the
    // dialog can open. New, Open and Save must raise one each time, the others none.
    WhenModal<QDialog> first([&](QDialog *) { ++dialogs; });
    QTest::mouseClick(tool_button, Qt::LeftButton);
    WhenModal<QDialog> second([&](QDialog *) { ++dialogs; });
    key(keys);
    QCOMPARE(triggered.count(), 2);
    QCOMPARE(dialogs, action == "action_new" || action == "action_open" || action == "action_save" ? 2 : 0);
    // After two undos both paints are gone and the grid is blank: ten rows of ten dots, each
    // closed by '|'. For redo, (2, 1) is the paint that comes back second, so it shows that both
    // redos took effect.
    if (action == "action_undo") QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    if (action == "action_redo") QCOMPARE(grid()->cell(2, 1), 'w');
}

void TestLevelEdit::grid_menu_offers_undo_and_redo() {
    // Gives Undo a step to name, while nothing has been undone, so the menu must show "Undo Paint"
    // enabled and "Redo" off.
    click_cell(3, 3);
    QStringList entries;
    QMenu *menu = nullptr;
    // A click simulated on a widget delivers mouse events alone, so the context-menu event that
    // the system would add is built here and sent by hand below.
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(6, 6));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell_centre(6, 6), grid()->viewport()->mapToGlobal(cell_centre(6, 6)));
    // Queued before the event is sent: the menu runs an event loop of its own, and the timer fires
    // inside it, reads the entries and closes the menu so that sendEvent() can return. After that,
    // menu is only tested for null.
    QTimer::singleShot(0, [&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction *a : menu->actions())
            if (a->isVisible()) // as shown: the conflicts' commands hide while the level has none
                entries << a->text() + (a->isEnabled() ? "" : " (off)") + " " + a->shortcut().toString() +
                               (a->isShortcutVisibleInContextMenu() ? "" : " (key hidden)");
        menu->close();
    });
    QApplication::sendEvent(grid()->viewport(), &event);
    QVERIFY2(menu, "no menu came up");
    // An entry is its text, a space and its shortcut, so a separator reads as a single space and
    // an entry without a shortcut ends in one. Redo's shortcut is asked of the command because it
    // differs between platforms.
    QCOMPARE(entries, (QStringList{"Undo Paint Ctrl+Z", "Redo (off) " + FormMain->command("edit.redo")->shortcut().toString(),
                                   " ", "Tool ", "Fill Return", "Fill region Ctrl+Return", "Clear Del", "Cut Ctrl+X",
                                   "Copy Ctrl+C", "Paste Ctrl+V", "Crop to range (off) ", " ",
                                   "Transpose Ctrl+Shift+T", "Mirror left to right Ctrl+Shift+H",
                                   "Mirror top to bottom Ctrl+Shift+V", "Rotate clockwise Ctrl+Shift+R",
                                   "Resize level… ", "Generate… ", "Scatter… ", "Filter through a command… ", " ", "Pictures Ctrl+P", "Show reach Ctrl+R", "Zoom ", "Problems Ctrl+Shift+P", "History Ctrl+Shift+Y", "Changes ", " ",
                                   "Export picture… Ctrl+E", "The game ", "Levels "}));
    QCOMPARE(grid()->cell(6, 6), '.'); // the right button paints nothing
    QCOMPARE(grid()->current_cell(), QPoint(6, 6)); // but the menu acts on the cell clicked
    // The buttons' hints name the step too.
    QTest::mouseClick(FormMain->ToolButton_undo, Qt::LeftButton);
    QCOMPARE(FormMain->ToolButton_redo->toolTip(), QString("Redo Paint"));
    // Adds a step of another kind, so the hint has to change from the paint to "Undo Fill" at
    // once.
    FormMain->command("range.fill")->trigger();
    QCOMPARE(FormMain->ToolButton_undo->toolTip(), QString("Undo Fill"));
}

// The size limit is checked when the test is compiled; the rest runs a New of 255 by 255, 65025
// cells, and wants it to be a single step that one undo takes back whole.
void TestLevelEdit::commands_hold_what_they_changed() {
    // A paint step is a few bytes; a New keeps only the level it replaced.
    static_assert(sizeof(PaintCell) <= sizeof(QUndoCommand) + 16);
    new_level(255);
    QCOMPARE(FormMain->document()->undo_stack()->count(), 1);
    key(QKeySequence::Undo);
    QCOMPARE(grid()->col_count(), 10);
}

void TestLevelEdit::range_commands_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("error");
    // Four by four, walls around the edge and one coin at column 2, row 2. The rows below give
    // points as column, row.
    const QByteArray level = "wwww|w..w|w.cw|wwww";
    // The corners (1, 1) and (2, 2) span the inner four cells; both inner rows become wbbw, so the
    // fill goes over the coin as well.
    QTest::newRow("Enter fills the range with the element") << level << QPoint(1, 1) << QPoint(2, 2) << "fill" << ""
                                                            << QByteArray("wwww|wbbw|wbbw|wwww") << "";
    QTest::newRow("a range at the border") << level << QPoint(3, 0) << QPoint(3, 3) << "clear" << ""
                                           << QByteArray("www.|w...|w.c.|www.") << "";
    QTest::newRow("Backspace clears too") << level << QPoint(0, 3) << QPoint(3, 3) << "backspace" << ""
                                          << QByteArray("wwww|w..w|w.cw|....") << "";
    QTest::newRow("cut copies, then clears") << level << QPoint(2, 1) << QPoint(3, 2) << "cut" << ""
                                             << QByteArray("wwww|w...|w...|wwww") << "";
    // The range is one cell, yet two lines of two are pasted: the current cell is the top left
    // corner, and the text sets the extent.
    QTest::newRow("paste from the current cell") << level << QPoint(1, 1) << QPoint(1, 1) << "paste" << "pb\nbp"
                                                 << QByteArray("wwww|wpbw|wbpw|wwww") << "";
    // The first line and the p before the x are valid, yet nothing may be laid down: the text is
    // checked as a whole first. Line and column in the message count from 1.
    QTest::newRow("a bad character pastes nothing and says where") << level << QPoint(1, 1) << QPoint(1, 1) << "paste"
                                                                   << "pb\npxb" << level
                                                                   << "Cannot paste: \"x\" at line 2, column 2 is no level element.";
    QTest::newRow("an empty clipboard pastes nothing, silently") << level << QPoint(1, 1) << QPoint(1, 1) << "paste"
                                                                << "" << level << "";
    // The top row is wall already, so no step may be added; an undo that changes nothing would
    // only puzzle the user.
    QTest::newRow("a fill that changes nothing") << level << QPoint(0, 0) << QPoint(3, 0) << "fill-wall" << ""
                                                 << level << "";
}

void TestLevelEdit::range_commands() {
    QFETCH(QByteArray, before);
    QFETCH(QPoint, current);
    QFETCH(QPoint, end);
    QFETCH(QString, command);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, after);
    QFETCH(QString, error);
    show_level(before);
    FormMain->selection()->set(current, end);
    // The element is chosen by key before the command: wall for "fill-wall", the enemy, b, for the
    // others. Only the fills make use of it.
    QTest::keyClick(FormMain->windowHandle(), command == "fill-wall" ? Qt::Key_1 : Qt::Key_3);
    QGuiApplication::clipboard()->setText(clipboard);
    // Counted after the level is in place, so the difference at the end belongs to the command
    // alone.
    const int steps = FormMain->document()->undo_stack()->count();
    QStringList boxes;
    WhenModal<QMessageBox> box([&](QMessageBox *b) { boxes << b->text(); });
    if (command.startsWith("fill")) key(QKeySequence(Qt::Key_Return));
    else if (command == "clear") key(QKeySequence(Qt::Key_Delete));
    else if (command == "backspace") key(QKeySequence(Qt::Key_Backspace));
    else if (command == "cut") key(QKeySequence::Cut);
    else if (command == "paste") key(QKeySequence::Paste);
    QCOMPARE(grid_rows(), after);
    QCOMPARE(boxes, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + (after == before ? 0 : 1));
    QCOMPARE(grid()->current_cell(), current);
    if (command == "cut") QCOMPARE(QGuiApplication::clipboard()->text(), QString(".w\ncw\n"));
    // The status line's counts follow the edit and its undo.
    const auto counted = [] {
        QStringList parts;
        for (const char code : {'w', 'p', 'b', 'c', '.'})
            parts << QStringLiteral("%1 %2").arg(code).arg(grid_rows().count(code));
        return parts.join(' ');
    };
    QCOMPARE(FormMain->StatusLine1->counts_text(), counted());
    key(QKeySequence::Undo);
    QCOMPARE(grid_rows(), before);
    QCOMPARE(FormMain->StatusLine1->counts_text(), counted());
}

void TestLevelEdit::clipboard_round_trip() {
    show_level("wpbc.|.cccw|b...b");
    // The corners (1, 0) and (3, 2) are both included, giving three columns by three rows: pbc,
    // ccc and three dots. The copied text ends each row with a newline, the last one too.
    FormMain->selection()->set({1, 0}, {3, 2});
    key(QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text().toLatin1(), QByteArray("pbc\nccc\n...\n"));
    FormMain->new_level(10);
    click_cell(5, 6); // paints it with the wall, then the paste lays the copy over it
    key(QKeySequence::Paste);
    const Level level = FormMain->document()->level();
    // QRect takes a corner and a size, unlike the selection's two corners: this is columns 5 to 7,
    // rows 6 to 8. The empty floor in the copy is pasted like any other code.
    QCOMPARE(QByteArray::fromStdString(range_text(level, to_area(QRect(5, 6, 3, 3)))), QByteArray("pbc\nccc\n...\n"));
    // The click left a wall at (5, 6), where the p of the copy lands; a count of 0 shows that the
    // paste replaced it and that the document's totals were updated.
    QCOMPARE(FormMain->document()->counts()['w'], 0);
}

void TestLevelEdit::flood_fill_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QByteArray>("after");
    // The flood spreads through sides, not corners: from (1, 1) to (2, 1), down to (2, 2) and (2,
    // 3), then left to (0, 3). The dot at (3, 0) meets (2, 1) at a corner only and stays empty.
    QTest::newRow("a room stops at its walls") << QByteArray("www.|w..w|ww.w|...w") << QPoint(1, 1)
                                               << QByteArray("www.|wccw|wwcw|cccw");
    QTest::newRow("the same element changes nothing") << QByteArray("cc|.c") << QPoint(0, 0)
                                                      << QByteArray("cc|.c");
    QByteArray board = checkerboard(255);
    QByteArray one = board;
    // A row takes 256 characters with its '|', so cell (128, 77) sits at 77 * 256 + 128 = 19840.
    // On a checkerboard the cells beside it hold another code, so the flood must end at this one.
    one[77 * 256 + 128] = 'c'; // (128, 77), each row 255 codes and a '|'
    QTest::newRow("a 255 by 255 checkerboard, small cells: the cell clicked") << board << QPoint(128, 77) << one;
}

void TestLevelEdit::flood_fill() {
    QFETCH(QByteArray, before);
    QFETCH(QPoint, start);
    QFETCH(QByteArray, after);
    // A Ctrl+click reaches the flood, at the cell clicked, as one step.
    show_level(before);
    FormMain->ToolButton_coin->click();
    // The large board is far bigger than the view: the cells are made small and the start is
    // scrolled into sight, because the click is a real one and must hit a visible cell.
    grid()->zoom_to(4);
    grid()->show_cell(start);
    const int steps = FormMain->document()->undo_stack()->count();
    click_cell(start.x(), start.y(), Qt::ControlModifier);
    QCOMPARE(grid_rows(), after);
    QCOMPARE(FormMain->document()->undo_stack()->count(), steps + (before == after ? 0 : 1)); // one step
    key(QKeySequence::Undo);
    QCOMPARE(grid_rows(), before);
}

// The letters are labels that tell the cells apart, so one cell out of place shows. The current
// cell must travel with its letter: in the transpose, f goes from (1, 2) to (2, 1). The cycle is
// how many runs bring the level back, 2 for the mirrors and the transpose, 4 for the rotation.
void TestLevelEdit::transforms_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("cycle");
    QTest::newRow("transpose") << "transpose" << QByteArray("ab|cd|ef") << QByteArray("ace|bdf") << QPoint(1, 2)
                               << QPoint(2, 1) << 2;
    QTest::newRow("mirror left to right") << "left-right" << QByteArray("ab|cd|ef") << QByteArray("ba|dc|fe")
                                          << QPoint(0, 2) << QPoint(1, 2) << 2;
    QTest::newRow("mirror top to bottom") << "top-bottom" << QByteArray("ab|cd|ef") << QByteArray("ef|cd|ab")
                                          << QPoint(0, 0) << QPoint(0, 2) << 2;
    QTest::newRow("rotate clockwise") << "rotate" << QByteArray("ab|cd|ef") << QByteArray("eca|fdb") << QPoint(0, 0)
                                      << QPoint(2, 0) << 4;
    // Two rows of four become four rows of two: the bottom row efgh turns into the left column,
    // and h moves from (3, 1) to (0, 3). A level that is not square shows up a mix of width and
    // height.
    QTest::newRow("rotate a wide level") << "rotate" << QByteArray("abcd|efgh") << QByteArray("ea|fb|gc|hd")
                                         << QPoint(3, 1) << QPoint(0, 3) << 4;
}

void TestLevelEdit::transforms() {
    QFETCH(QString, how);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QPoint, current);
    QFETCH(QPoint, moved);
    QFETCH(int, cycle);
    const QHash<QString, QKeySequence> keys = {{"transpose", QKeySequence("Ctrl+Shift+T")},
                                               {"left-right", QKeySequence("Ctrl+Shift+H")},
                                               {"top-bottom", QKeySequence("Ctrl+Shift+V")},
                                               {"rotate", QKeySequence("Ctrl+Shift+R")}};
    show_level(before);
    // Set through the selection and not by a click, which would paint the cell and add a step.
    FormMain->selection()->set(current, current);
    int events = 0;
    connect(grid(), &LevelGrid::selectCell, this, [&](int, int, bool &) { ++events; });
    key(keys[how]);
    QCOMPARE(grid_rows(), after);
    QCOMPARE(grid()->current_cell(), moved); // follows its cell, unpainted
    // One step and its undo, alone: a full cycle would hide a wrong way back.
    key(QKeySequence::Undo);
    QCOMPARE(grid_rows(), before);
    QCOMPARE(grid()->current_cell(), current);
    key(QKeySequence::Redo);
    QCOMPARE(grid()->current_cell(), moved);
    // Starts at 1 because the redo above already stands for the first run; a rotation gets three
    // more and is back where it began.
    for (int i = 1; i < cycle; ++i) key(keys[how]);
    QCOMPARE(grid_rows(), before);
    QCOMPARE(grid()->current_cell(), current);
    // The full cycle already shows the first level, so equality after these undos proves little by
    // itself. The redo that follows must give the level after one run, which works only if the
    // undos really walked back over all the steps.
    for (int i = 0; i < cycle; ++i) key(QKeySequence::Undo);
    QCOMPARE(grid_rows(), before);
    key(QKeySequence::Redo);
    QCOMPARE(grid_rows(), after);
    QCOMPARE(grid()->current_cell(), moved);
    QCOMPARE(events, 0);
}

// Opening and saving without an edit must give the same bytes, not merely the same level, so that
// a file's own layout survives. The level is opened and saved by direct calls, without dialogs.
void TestLevelEdit::open_then_save_writes_the_file_as_it_was() {
    QTemporaryDir dir;
    for (const char *fixture : {"data/wwc_pb.xml", "data/example_2x3.xml", "data/fresh10.xml", "data/line255.xml"}) {
        const QString path = QFINDTESTDATA(fixture);
        FormMain->open_level(path);
        FormMain->save_level(dir.filePath("again.xml"));
        QCOMPARE(file_bytes(dir.filePath("again.xml")), file_bytes(path));
        // A transpose is an edit of its own: it turns the file's lines into rows.
        key(QKeySequence("Ctrl+Shift+T"));
        FormMain->save_level(dir.filePath("turned.xml"));
        // The turned level must give a different file, or the comparison above could pass by
        // writing back the old bytes whatever the level holds. The fresh10 file is excused and may
        // come out equal.
        QVERIFY(file_bytes(dir.filePath("turned.xml")) != file_bytes(path) || QByteArray(fixture).contains("fresh10"));
    }
}

// Supplies main() with the application object and runs the slots of the class. The .moc file has
// to be included here because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestLevelEdit)
#include "test_level_edit.moc"
