// Undo and redo through the real window, the modified mark and the file name in
// the title, the question on close, and the commands as shared actions.
#include "editor_fixture.h"
#include "level_edit.h"
#include "level_file.h"

#include <QAction>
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
    QStringList cells;
    for (int r = 0; r < grid()->row_count(); ++r)
        for (int c = 0; c < grid()->col_count(); ++c)
            if (grid()->cell(c, r) != '.') cells << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(grid()->cell(c, r));
    QString text = QStringLiteral("%1x%2").arg(grid()->col_count()).arg(grid()->row_count());
    if (!cells.isEmpty()) text += ' ' + cells.join(' ');
    if (shown_title().endsWith('*')) text += " *";
    return text;
}

void key(const QKeySequence &keys) {
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(FormMain->windowHandle(), keys[i].key(), keys[i].keyboardModifiers());
}

// Runs a command through its file dialog, typing name; a box that follows is
// recorded in box_text and closed.
QString file_command(const QKeySequence &keys, const QString &name) {
    QString box_text;
    WhenModal<QMessageBox> box([&](QMessageBox *b) { box_text = b->text(); });
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) { type_name_and_accept(d, name); });
    key(keys);
    if (!dialog.ran()) return "no dialog";
    return box_text;
}

void new_level(int side) {
    WhenModal<Tw_h_new_level> dialog([&](Tw_h_new_level *d) {
        QVERIFY2(QTest::qWaitForWindowActive(d, patience_ms), "the new-level dialog never became active");
        QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->SpinEdit1->findChild<QLineEdit *>(), QString::number(side));
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    key(QKeySequence::New);
    QVERIFY(dialog.ran());
}

QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestLevelEdit : public QObject {
    Q_OBJECT

private slots:
    void init() {
        editor = std::make_unique<Editor>();
        QVERIFY2(editor->shown, "the editor window never showed");
        QVERIFY2(QTest::qWaitForWindowActive(FormMain, patience_ms), "the editor window never became active");
    }
    void cleanup() {
        editor.reset();
        VERIFY_NO_UNEXPECTED_MODAL();
    }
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

private:
    std::unique_ptr<Editor> editor;
};

void TestLevelEdit::edit_sequences_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("paint, undo, redo")
        << "click 3 4; undo; redo" << QStringList{"10x10 3,4=w *", "10x10", "10x10 3,4=w *"};
    QTest::newRow("a paint that changes nothing adds no step")
        << "click 3 4; click 3 4; undo; undo" << QStringList{"10x10 3,4=w *", "10x10 3,4=w *", "10x10", "10x10"};
    QTest::newRow("arrow keys paint a step each")
        << "click 1 1; key Right; key Right; undo; undo"
        << QStringList{"10x10 1,1=w *", "10x10 1,1=w 2,1=w *", "10x10 1,1=w 2,1=w 3,1=w *", "10x10 1,1=w 2,1=w *",
                       "10x10 1,1=w *"};
    QTest::newRow("undo past the saved state and redo back to it")
        << "click 0 1; save; click 0 2; undo; undo; redo; redo"
        << QStringList{"10x10 0,1=w *", "10x10 0,1=w", "10x10 0,1=w 0,2=w *", "10x10 0,1=w", "10x10 *",
                       "10x10 0,1=w", "10x10 0,1=w 0,2=w *"};
    QTest::newRow("New is one step, undone whole")
        << "click 9 9; new 12; undo; redo" << QStringList{"10x10 9,9=w *", "12x12 *", "10x10 9,9=w *", "12x12 *"};
    QTest::newRow("a New after undo drops the redo branch")
        << "click 2 2; click 3 3; undo; new 10; redo; undo"
        << QStringList{"10x10 2,2=w *", "10x10 2,2=w 3,3=w *", "10x10 2,2=w *", "10x10 *", "10x10 *",
                       "10x10 2,2=w *"};
    QTest::newRow("Open is one step and clean; undo brings back the level before")
        << "click 5 5; open example_2x3.xml; undo; redo"
        << QStringList{"10x10 5,5=w *", "3x2 0,0=w 1,0=c 2,0=w 2,1=b", "10x10 5,5=w *", "3x2 0,0=w 1,0=c 2,0=w 2,1=b"};
    QTest::newRow("a failed Open adds no step")
        << "open cut_short.xml; undo" << QStringList{"10x10", "10x10"};
    QTest::newRow("the undo and redo buttons do what the keys do")
        << "click 4 4; undo-button; redo-button" << QStringList{"10x10 4,4=w *", "10x10", "10x10 4,4=w *"};
    QTest::newRow("choosing an element, moving and a range are no steps")
        << "click 1 1; element 3; drag 2 2 4 4; undo"
        << QStringList{"10x10 1,1=w *", "10x10 1,1=w *", "10x10 1,1=w 2,2=b *", "10x10 1,1=w *"};
}

void TestLevelEdit::edit_sequences() {
    QFETCH(QString, script);
    QFETCH(QStringList, states);
    QTemporaryDir dir;
    QStringList seen;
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
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell_centre(w[1].toInt(), w[2].toInt()));
            QTest::mouseMove(grid()->viewport(), cell_centre(w[3].toInt(), w[4].toInt()));
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cell_centre(w[3].toInt(), w[4].toInt()));
        } else QFAIL(qPrintable("unknown step " + step));
        seen << state();
    }
    QCOMPARE(seen, states);
}

void TestLevelEdit::undo_and_redo_paint_nothing() {
    // Paints far apart on a large level, then undo all and redo all: no select-cell,
    // the current cell stays, and the view shows each restored cell.
    new_level(60);
    click_cell(1, 1);
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier); // paints (59, 59)
    const QByteArray painted = grid_text();
    int events = 0;
    connect(grid(), &LevelGrid::selectCell, this, [&](int, int, bool &) { ++events; });
    key(QKeySequence::Undo);
    QCOMPARE(grid()->cell(59, 59), '.');
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(59, 59)));
    key(QKeySequence::Undo);
    QCOMPARE(grid()->cell(1, 1), '.');
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(1, 1)));
    key(QKeySequence::Undo); // the New: back to 10 by 10, the current cell brought inside
    QCOMPARE(grid()->col_count(), 10);
    QCOMPARE(grid()->current_cell(), QPoint(9, 9));
    QCOMPARE(grid()->cell(9, 9), '.');
    key(QKeySequence::Redo);
    key(QKeySequence::Redo);
    key(QKeySequence::Redo);
    QCOMPARE(grid_text(), painted);
    QCOMPARE(grid()->current_cell(), QPoint(9, 9));
    QCOMPARE(events, 0);
}

void TestLevelEdit::title_names_the_file() {
    QTemporaryDir dir;
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor"));
    click_cell(2, 2);
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor*"));
    QCOMPARE(file_command(QKeySequence::Save, dir.filePath("level1")), QString());
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml"));
    QCOMPARE(file_command(QKeySequence::Open, QFINDTESTDATA("data/wwc_pb.xml")), QString());
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — wwc_pb.xml"));
    key(QKeySequence::Undo); // the level before the Open, and the name it went by
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml*"));
    QCOMPARE(file_command(QKeySequence::Open, dir.filePath("missing.xml")), QString("File not found."));
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor — level1.xml*"));
}

void TestLevelEdit::close_asks_when_changed_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged: no question, closes") << false << "" << true << false;
    QTest::newRow("Save, dialog cancelled: stays open") << true << "save-cancel" << false << false;
    QTest::newRow("Save, file saved: closes") << true << "save" << true << true;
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
    WhenModal<QMessageBox> box([&](QMessageBox *b) {
        question = b->text();
        default_button = b->standardButton(b->defaultButton());
        if (answer == "esc") return QTest::keyClick(b->windowHandle(), Qt::Key_Escape);
        const auto which = answer.startsWith("save") ? QMessageBox::Save
                           : answer == "discard"     ? QMessageBox::Discard
                                                     : QMessageBox::Cancel;
        QTest::mouseClick(b->button(which), Qt::LeftButton);
    });
    QString error;
    WhenModal<QMessageBox> error_box([&](QMessageBox *b) { error = b->text(); });
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) {
        if (answer == "save-cancel") return QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        type_name_and_accept(d, dir.filePath(answer == "save" ? "kept" : "nowhere/kept"));
    });
    QSignalSpy destroyed(FormMain, &QObject::destroyed);
    FormMain->setAttribute(Qt::WA_DeleteOnClose, false);
    FormMain->close();
    QCOMPARE(FormMain->isVisible(), !closed);
    QCOMPARE(question, changed ? QString("Сохранить изменения уровня?") : QString());
    if (changed) QCOMPARE(default_button, QMessageBox::Save);
    QCOMPARE(QFile::exists(dir.filePath("kept.xml")), saved);
    QCOMPARE(error, answer == "save-fails" ? QString("File not found.") : QString());
    QCOMPARE(grid_text(), before);
}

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
    const QHash<QString, QAction *> actions = {
        {"action_new", FormMain->action_new},       {"action_open", FormMain->action_open},
        {"action_save", FormMain->action_save},     {"action_wall", FormMain->action_wall},
        {"action_hero", FormMain->action_hero},     {"action_enemy", FormMain->action_enemy},
        {"action_coin", FormMain->action_coin},     {"action_eraser", FormMain->action_eraser},
        {"action_undo", FormMain->action_undo},     {"action_redo", FormMain->action_redo}};
    QAction *command = actions.value(action);
    auto *tool_button = FormMain->findChild<QToolButton *>(button);
    QVERIFY(command && tool_button);
    QVERIFY(FormMain->actions().contains(command)); // the key works wherever the focus is
    QCOMPARE(command->shortcut(), keys);
    // Undo and redo need something to act on; each is disabled when there is none.
    if (action == "action_undo" || action == "action_redo") {
        QVERIFY(!tool_button->isEnabled());
        click_cell(1, 1);
        click_cell(2, 1);
        if (action == "action_redo") FormMain->undo_stack.undo(), FormMain->undo_stack.undo();
        QVERIFY(tool_button->isEnabled());
    }
    QSignalSpy triggered(command, &QAction::triggered);
    int dialogs = 0;
    WhenModal<QDialog> first([&](QDialog *) { ++dialogs; });
    QTest::mouseClick(tool_button, Qt::LeftButton);
    WhenModal<QDialog> second([&](QDialog *) { ++dialogs; });
    key(keys);
    QCOMPARE(triggered.count(), 2);
    QCOMPARE(dialogs, action == "action_new" || action == "action_open" || action == "action_save" ? 2 : 0);
    if (action == "action_undo") QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    if (action == "action_redo") QCOMPARE(grid()->cell(2, 1), 'w');
}

void TestLevelEdit::grid_menu_offers_undo_and_redo() {
    click_cell(3, 3);
    QStringList entries;
    QMenu *menu = nullptr;
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(6, 6));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell_centre(6, 6), grid()->viewport()->mapToGlobal(cell_centre(6, 6)));
    QTimer::singleShot(0, [&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction *a : menu->actions())
            entries << a->text() + (a->isEnabled() ? "" : " (off)") + " " + a->shortcut().toString() +
                           (a->isShortcutVisibleInContextMenu() ? "" : " (key hidden)");
        menu->close();
    });
    QApplication::sendEvent(grid()->viewport(), &event);
    QVERIFY2(menu, "no menu came up");
    QCOMPARE(entries, (QStringList{"Undo Ctrl+Z", "Redo (off) " + FormMain->action_redo->shortcut().toString(),
                                   " ", "Pictures Ctrl+P", "Zoom in Ctrl++", "Zoom out Ctrl+-",
                                   "Actual size Ctrl+0", "Fit Ctrl+9"}));
    QCOMPARE(grid()->cell(6, 6), '.'); // the right button paints nothing
    QCOMPARE(grid()->current_cell(), QPoint(3, 3));
}

void TestLevelEdit::commands_hold_what_they_changed() {
    // A paint step is a few bytes; a New keeps only the level it replaced.
    static_assert(sizeof(PaintCell) <= sizeof(QUndoCommand) + 16);
    new_level(255);
    QCOMPARE(FormMain->undo_stack.count(), 1);
    key(QKeySequence::Undo);
    QCOMPARE(grid()->col_count(), 10);
}

QTEST_MAIN(TestLevelEdit)
#include "test_level_edit.moc"
