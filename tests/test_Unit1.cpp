// The editor window: its state at start, the palette, and the save and open commands
// through the real file dialogs and error boxes.
#include "editor_fixture.h"
#include "level/level_file.h"
#include "document/recovery.h"
#include "windows/recovery_dialog.h"
#include "check/file_name.h"
#include "document/level_document.h"
#include "windows/tool_bar.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include <csignal>
#include <grp.h>
#include <QListWidget>
#include <QMenu>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The buttons that choose what a click paints, in the order tool_bar_data() lists them.
// pressed_elements() walks this list, so the order here is the order of the names in its answer.
QList<QToolButton *> element_buttons() {
    return {FormMain->ToolButton_WALL, FormMain->ToolButton_Nibblor, FormMain->ToolButton_bad_man,
            FormMain->ToolButton_coin, FormMain->ToolButton_clear};
}

// Joins the name of every pressed button, so comparing the answer with a single name also proves
// that no second button is pressed with it. With none pressed the answer is an empty string.
QString pressed_elements() {
    QStringList names;
    for (QToolButton *b : element_buttons())
        if (b->isChecked()) names << b->objectName();
    return names.join(',');
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file differs
// from an empty one. save_asks_before_replacing_another_file() relies on it: a file not yet there
// reads as the marker before the save and as a level after it.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries are listed too, so a temporary file that a save left under a dotted name shows up
// in a comparison. The names come sorted without regard to case, QDir's default, which the
// expected lists must follow.
QStringList folder_entries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What a save or open command showed on its way: the file dialog, and the
// error box if one came up.
struct Shown {
    // Read from the file dialog before anything is typed into it, so these are the command's own
    // offers.
    QString title, offered_name, offered_folder;
    QStringList filters;
    // Stays false when the command ended without an error box; icon, text, detail and buttons then
    // keep their defaults and mean nothing.
    bool box = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, detail;
    int buttons = 0;
    QString question; // a Replace question that came first
    QString reoffered; // the name in the file dialog shown again after Cancel in it
};

// Clicks a command button, types `typed` into its file dialog and confirms,
// or cancels when typed is empty; answers a Replace question with Replace
// or Cancel, then closes the error box that follows.
Shown run_command(QToolButton *button, const QString &typed, bool replace = true) {
    Shown shown;
    WhenAskedToSave discard; // for the level painted before
    // Limited by its filter to Replace questions, while the handler below takes no filter and
    // records the error box. The text is read before the click, since the click closes the box.
    WhenModal<QMessageBox> question(
        [&](QMessageBox *b) {
            shown.question = b->text();
            QTest::mouseClick(replace ? replace_button(b) : b->button(QMessageBox::Cancel), Qt::LeftButton);
        },
        is_replace_question);
    WhenModal<QMessageBox> box([&](QMessageBox *b) {
        shown.box = true;
        shown.icon = b->icon();
        shown.text = b->text();
        shown.detail = b->informativeText();
        shown.buttons = int(b->buttons().size());
        QTest::mouseClick(b->buttons().constFirst(), Qt::LeftButton);
    });
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) {
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        shown.title = d->windowTitle();
        shown.offered_name = edit->text();
        shown.offered_folder = d->directory().absolutePath();
        shown.filters = d->nameFilters();
        // Returning here leaves what was recorded above in place, so a cancelled command still
        // reports the dialog's title and offers.
        if (typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        type_name_and_accept(d, typed);
    });
    // Cancel in the Replace question goes back to the dialog: then it is cancelled.
    WhenModal<QFileDialog> again([&](QFileDialog *d) {
        // The name is read before Escape closes the dialog. When the dialog does not come back,
        // reoffered stays an empty string, which callers compare against.
        shown.reoffered = d->findChild<QLineEdit *>("fileNameEdit")->text();
        QTest::keyClick(d->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Escape);
    });
    // The handlers must exist before this click: the command's modal dialogs run inside it, and
    // they have come and gone by the time it returns. That is why the result can be handed back on
    // the next line with no wait.
    QTest::mouseClick(button, Qt::LeftButton);
    return shown;
}

Shown save_as(const QString &typed, bool replace = true) { return run_command(FormMain->ToolButton_save, typed, replace); }
Shown open_file(const QString &typed) { return run_command(FormMain->ToolButton_open, typed); }

// Each payload is one column of the level, read from the top down. {"wp", "bc"} is a level two
// cells wide with 'w' over 'p' on the left and 'b' over 'c' on the right. The line ends are those
// the editor writes, because saved files are compared with this byte for byte.
QByteArray level_file(const QList<QByteArray> &payloads) {
    QByteArray bytes = "<messagelist>\r\n";
    for (const QByteArray &p : payloads) bytes += "<message>" + p + "</message>\r\n";
    return bytes + "</messagelist>\r\n";
}

// Opening for writing alone empties a file that exists, so shorter bytes leave no tail of the old
// content. Answers false when the file cannot be opened or takes fewer bytes than given; callers
// wrap it in QVERIFY so that a test does not go on without its file.
bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Drops root's rights for a scope, so that permission bits stop the process.
// Root's supplementary groups go too, or a group 0 login still reads the file.
struct Unprivileged {
    // Without root there is nothing to drop, as permission bits already bind the process. The
    // order matters: groups are changed first and the user last, because once the effective user
    // is no longer root the process may not change its groups. Just the effective ids change, so
    // the real user stays root and the destructor can return to it.
    Unprivileged() : was_root(geteuid() == 0) {
        if (!was_root) return;
        // Called with size 0, getgroups() answers how many groups there are, which sizes the list
        // for the second call. A failure answers -1, which max() turns into an empty list instead
        // of a huge unsigned size.
        groups.resize(std::size_t(std::max(getgroups(0, nullptr), 0)));
        if (getgroups(int(groups.size()), groups.data()) < 0 || setgroups(0, nullptr) != 0 || setegid(65534) != 0 ||
            seteuid(65534) != 0)
            qFatal("dropping rights failed");
    }
    // Goes back in the opposite order: the user first, since the group calls need root again. A
    // failure aborts the whole run, because the tests that follow would otherwise run with the
    // wrong rights.
    ~Unprivileged() {
        if (was_root && (seteuid(0) != 0 || setegid(0) != 0 || setgroups(groups.size(), groups.data()) != 0))
            qFatal("taking rights back failed");
    }
    // Decided once in the constructor. The destructor cannot ask geteuid() again, as by then it
    // answers the dropped user.
    bool was_root;
    // The supplementary groups held before the drop, kept so that the destructor can put the same
    // list back.
    std::vector<gid_t> groups;
};

// Leaves a copy in the editors' recovery folder as an editor that was killed
// does; its level has code at (col, col).
void leave_copy(const QString &folder, int col, char code) {
    // The document is declared first because the copy points to it: the copy is then destroyed
    // first. One number serves as column and row, so leave_copy(folder, 4, 'b') puts an enemy at
    // (4, 4). wait() lets the write finish before both go out of scope, so the file is in the
    // folder when this returns.
    LevelDocument document;
    RecoveryCopy copy(&document, folder);
    document.paint(QPoint(col, col), code);
    copy.write_now();
    copy.wait();
}

// Counts a copy by its level file alone. A copy also has a .json file beside it, which this
// pattern leaves out, so the size of the list is the number of copies.
QStringList copies_in(const QString &folder) { return QDir(folder).entryList({"*.xml"}, QDir::Files); }

// Paints a recognisable level: a wall at (3, 0), the hero at (0, 2), a coin at (9, 9).
void paint_sample() {
    // Counts on the wall being the chosen element, as it is in a fresh editor; a test that picks
    // another element first would get that one at (3, 0) instead.
    click_cell(3, 0);
    FormMain->ToolButton_Nibblor->click();
    click_cell(0, 2);
    FormMain->ToolButton_coin->click();
    click_cell(9, 9);
    click_cell(4, 5); // the current cell, away from (0, 0)
    // The click before this one put a coin at (4, 5), since the coin was still chosen. The eraser
    // takes it off again and remains the chosen element afterwards, so a later click_cell() in a
    // test erases: save_and_open_end_to_end() removes its coin at (9, 9) that way.
    FormMain->ToolButton_clear->click();
    click_cell(4, 5);
}

} // namespace

// Qt Test runs each slot once for every row of the slot with the same name and "_data" added, or
// just once where there is none. The tests count on a fresh editor: an untitled level of 10 by 10
// floor cells, the wall chosen and the current cell at (0, 0). A test that leaves recovery copies
// or open windows behind has to clear them itself.
class TestUnit1 : public EditorTest {
    Q_OBJECT

private slots:
    void state_at_start();
    void tool_bar_data();
    void tool_bar();
    void element_buttons_data();
    void element_buttons();
    void command_keys_data();
    void command_keys();
    void resize_keeps_tool_bar_width();
    void save_and_open_end_to_end();
    void save_name_gets_one_extension_data();
    void save_name_gets_one_extension();
    void cancel_changes_nothing();
    void open_refuses_a_bad_file_data();
    void open_refuses_a_bad_file();
    void save_failures_data();
    void save_failures();
    void save_onto_a_full_disk_keeps_the_old_file();
    void completion_list_closes_with_its_dialog();
    void file_from_the_command_line_data();
    void file_from_the_command_line();
    void drops_data();
    void drops();
    void save_asks_before_replacing_another_file_data();
    void save_asks_before_replacing_another_file();
    void save_refuses_what_is_no_file_at_once_data();
    void save_refuses_what_is_no_file_at_once();
    void replacing_a_changed_level_asks_first_data();
    void replacing_a_changed_level_asks_first();
    void any_failure_is_shown_not_thrown_data();
    void any_failure_is_shown_not_thrown();
    void export_writes_the_level_as_shown();
    void unsaved_changes_survive_a_crash_data();
    void unsaved_changes_survive_a_crash();
    void a_copy_waits_when_the_answer_is_later();
    void a_restored_level_survives_a_kill_before_its_copy_is_written();
    void several_recovered_levels_come_in_one_question_data();
    void several_recovered_levels_come_in_one_question();
    void the_recovery_question_comes_before_the_file_named_at_start();
    void a_file_whose_name_is_not_utf8_opens_and_saves_under_it();
    void a_level_in_a_folder_named_past_the_basic_plane_opens_and_saves();
    void open_starts_in_the_folder_last_saved_to();
    void a_copy_that_cannot_be_kept_is_said_whole();
    void enter_takes_the_answer_that_keeps_work_data();
    void enter_takes_the_answer_that_keeps_work();
};

// Pins the state that the other tests take for granted, such as the level's size and the chosen
// wall. If this fails along with others, start here.
void TestUnit1::state_at_start() {
    QCOMPARE(shown_title(), QString("Редактор уровней для Nibblor"));
    QCOMPARE(FormMain->size(), QSize(479, 384));
    QCOMPARE(grid()->col_count(), 10);
    QCOMPARE(grid()->row_count(), 10);
    // grid_text() goes row by row and ends each row with '|', so an empty level is the same eleven
    // characters ten times over. Files, by contrast, hold columns.
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
    QCOMPARE(pressed_elements(), QString("ToolButton_WALL"));
    QCOMPARE(current_element, 'w');
    QCOMPARE(grid()->current_cell(), QPoint(0, 0));
    QCOMPARE(FormMain->focusWidget(), static_cast<QWidget *>(grid()));
    QCOMPARE(FormMain->ToolBar1->width(), 25);
    QCOMPARE(FormMain->pos(), QPoint(279, 261));
    // The bar shows its sky blue below the last button.
    QCOMPARE(FormMain->grab().toImage().pixelColor(12, 380), QColor(0xA6, 0xCA, 0xF0));
    // Cells are 20 pixels wide with a line of 1 pixel after each, so cell 1 begins at 1 × (20 + 1)
    // = 21 both ways.
    QCOMPARE(grid()->cell_rect(1, 1), QRect(21, 21, 20, 20));
    // The arrow keys paint at once, with no click first.
    QTest::keyClick(grid(), Qt::Key_Down);
    // The key moved from (0, 0) to (0, 1) and painted the wall where it arrived.
    QCOMPARE(grid()->cell(0, 1), 'w');
}

// The position is the button's place in the bar's layout. The check column tells the two kinds
// apart: the first three run a command and cannot stay pressed, the other five choose an element
// and can.
void TestUnit1::tool_bar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("check");
    QTest::newRow("new") << 0 << "ToolButton_new" << "New level" << false;
    QTest::newRow("open") << 1 << "ToolButton_open" << "Open level" << false;
    QTest::newRow("save") << 2 << "ToolButton_save" << "Save level" << false;
    QTest::newRow("wall") << 3 << "ToolButton_WALL" << "Стена (wall)" << true;
    // The designed hints, each with the element's own word where it differs
    // (shown here untranslated, as the tests run).
    QTest::newRow("hero") << 4 << "ToolButton_Nibblor" << "Nibblor (hero)" << true;
    QTest::newRow("enemy") << 5 << "ToolButton_bad_man" << "Плохой (enemy)" << true;
    QTest::newRow("coin") << 6 << "ToolButton_coin" << "Монета (coin)" << true;
    QTest::newRow("eraser") << 7 << "ToolButton_clear" << "Ластик (empty floor)" << true;
}

void TestUnit1::tool_bar() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(bool, check);
    // The cast gives null when the item at this place is some other widget, which the next line
    // turns into a failure instead of a crash further down.
    auto *button = qobject_cast<QToolButton *>(FormMain->ToolBar1->layout()->itemAt(position)->widget());
    QVERIFY(button);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->isCheckable(), check);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Tab reaches it; a click leaves the keyboard with the grid.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    // Resting the pointer on the button shows its hint.
    const QPoint middle = button->rect().center();
    // The help event is sent by hand, so the test needs neither a real pointer resting on the
    // button nor the delay before a hint. It carries the position twice: within the button, and on
    // the screen, where the hint is placed.
    QHelpEvent help(QEvent::ToolTip, middle, button->mapToGlobal(middle));
    QApplication::sendEvent(button, &help);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), patience_ms);
    QCOMPARE(QToolTip::text(), hint);
    // The hint is shared by the whole application, so it is hidden here; otherwise the next row
    // could find this one still visible.
    QToolTip::hideText();
}

// The clicks column is a list of words parted by spaces: "keyN" presses the digit N in the grid,
// and another word is the end of a button's name, so "WALL" means ToolButton_WALL.
void TestUnit1::element_buttons_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<char>("code");
    QTest::newRow("wall") << "WALL" << "ToolButton_WALL" << 'w';
    QTest::newRow("hero") << "Nibblor" << "ToolButton_Nibblor" << 'p';
    QTest::newRow("enemy releases the wall") << "bad_man" << "ToolButton_bad_man" << 'b';
    QTest::newRow("coin") << "coin" << "ToolButton_coin" << 'c';
    QTest::newRow("eraser") << "clear" << "ToolButton_clear" << '.';
    // A checkable button on its own would be released by a second click. This row and the next
    // make sure that an element stays chosen whatever is clicked.
    QTest::newRow("the pressed wall clicked again stays pressed") << "WALL WALL" << "ToolButton_WALL" << 'w';
    QTest::newRow("the coin clicked twice stays pressed") << "coin coin" << "ToolButton_coin" << 'c';
    QTest::newRow("the last of several wins") << "coin bad_man clear Nibblor" << "ToolButton_Nibblor" << 'p';
    QTest::newRow("key 4 acts as the coin button") << "key4" << "ToolButton_coin" << 'c';
    QTest::newRow("keys 1 to 5 in bar order") << "key3 key5 key2" << "ToolButton_Nibblor" << 'p';
    QTest::newRow("key 1 back to the wall") << "coin key1" << "ToolButton_WALL" << 'w';
}

void TestUnit1::element_buttons() {
    QFETCH(QString, clicks);
    QFETCH(QString, pressed);
    QFETCH(char, code);
    // For "key3 key5 key2" this sends '3', '5' and '2' to the grid, choosing the enemy, the eraser
    // and then the hero, so the hero's button is the one expected to stay pressed.
    for (const QString &click : clicks.split(' ')) {
        if (click.startsWith("key"))
            QTest::keyClick(grid(), char(click.back().toLatin1()));
        else
            QTest::mouseClick(FormMain->findChild<QToolButton *>("ToolButton_" + click), Qt::LeftButton);
    }
    QCOMPARE(pressed_elements(), pressed);
    QCOMPARE(current_element, code);
    // New is a command on the same bar, and choosing elements must not press it.
    QVERIFY(!FormMain->ToolButton_new->isChecked());
}

// The dialog that a key brings up is recognised by its window title, in the untranslated text that
// the tests run with.
void TestUnit1::command_keys_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+O opens a level") << QKeySequence(QKeySequence::Open) << "Open";
    QTest::newRow("Ctrl+S saves the level") << QKeySequence(QKeySequence::Save) << "Save As";
    QTest::newRow("Ctrl+N asks for a new level") << QKeySequence(QKeySequence::New) << "Ширина и высота уровня";
}

void TestUnit1::command_keys() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, title);
    QString shown;
    // Watching for the base class QDialog catches the file dialogs and the new-level dialog alike.
    // It is rejected at once, so the level must come out unchanged. If no dialog comes, the title
    // stays empty and the comparison below fails.
    WhenModal<QDialog> dialog([&](QDialog *d) {
        shown = d->windowTitle();
        d->reject();
    });
    QTest::keySequence(grid(), keys);
    QCOMPARE(shown, title);
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
}

void TestUnit1::resize_keeps_tool_bar_width() {
    // With the bar 25 pixels wide, the grid and the status line share the other 800 - 25 = 775.
    // The grid starts at (25, 0) and gives up the height of the status line at the bottom.
    FormMain->resize(800, 600);
    QTRY_COMPARE_WITH_TIMEOUT(FormMain->ToolBar1->width(), 25, patience_ms);
    // The status line takes a slim strip under the grid, not under the tool bar.
    const int status = FormMain->StatusLine1->height();
    QVERIFY(status > 0 && status <= 24);
    QCOMPARE(QRect(grid()->mapTo(FormMain, QPoint(0, 0)), grid()->size()), QRect(25, 0, 775, 600 - status));
    QCOMPARE(FormMain->StatusLine1->geometry(), QRect(25, 600 - status, 775, status));
    QTRY_VERIFY_WITH_TIMEOUT(!grid()->verticalScrollBar()->isVisible(), patience_ms);
    // No shorter than the tool bar's buttons, which all stay in reach.
    FormMain->new_level(20);
    // Now a level of 20 by 20 cells in a window asked to be very small. The width is granted,
    // which leaves 160 - 25 = 135 for the grid, but the height of 120 is not: the window stops at
    // its minimum hint. The waits are there because the layout settles after resize() returns.
    FormMain->resize(160, 120);
    QTRY_COMPARE_WITH_TIMEOUT(grid()->width(), 135, patience_ms);
    QCOMPARE(FormMain->ToolBar1->width(), 25);
    QTRY_COMPARE_WITH_TIMEOUT(FormMain->height(), FormMain->minimumSizeHint().height(), patience_ms);
    // A visible button counts as reachable when its bottom right corner lies within the window.
    // Hidden buttons are passed over here and looked for in the menu below.
    for (QToolButton *button : FormMain->ToolBar1->findChildren<QToolButton *>())
        if (button->isVisible())
            QVERIFY(FormMain->rect().contains(button->mapTo(FormMain, button->rect().bottomRight())));
    // A tool whose button found no room is on the menu of the last one.
    ToolColumn *tools = FormMain->tool_buttons();
    for (QToolButton *button : tools->buttons())
        QVERIFY2(button->isVisible() || tools->more()->menu()->actions().contains(button->defaultAction()),
                 qPrintable(button->objectName()));
    // The level no longer fits: it scrolls, and the keys bring the far corner into view.
    QTRY_VERIFY_WITH_TIMEOUT(grid()->verticalScrollBar()->isVisible(), patience_ms);
    QTRY_VERIFY_WITH_TIMEOUT(grid()->horizontalScrollBar()->isVisible(), patience_ms);
    // Ctrl+End goes to the last cell, (19, 19) in this level, and the view has to scroll until
    // that cell lies wholly inside it.
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(grid()->viewport()->rect().contains(grid()->cell_rect(19, 19)));
}

void TestUnit1::save_and_open_end_to_end() {
    QTemporaryDir dir;
    paint_sample();
    const Shown first = save_as(dir.filePath("level1"));
    QVERIFY(!first.box);
    QCOMPARE(first.title, QString("Save As"));
    QCOMPARE(first.filters, QStringList{"Игровой уровень (*.xml)"});
    QCOMPARE(first.offered_name, QString());
    // The file as paint_sample() should leave it, one string for each column from the top down.
    // The wall at (3, 0) is the first character of column 3, the hero at (0, 2) the third of
    // column 0, and the coin at (9, 9) the last of column 9.
    QList<QByteArray> columns(10, "..........");
    columns[3] = "w.........";
    columns[0] = "..p.......";
    columns[9] = ".........c";
    QCOMPARE(file_bytes(dir.filePath("level1.xml")), level_file(columns));

    // The next save offers the level's own file and replaces it unasked.
    click_cell(9, 9); // the eraser takes the coin off
    const Shown again = save_as(dir.filePath("level1"));
    QVERIFY(!again.box);
    QCOMPARE(again.question, QString());
    QCOMPARE(again.offered_name, QString("level1.xml"));
    QCOMPARE(again.offered_folder, QDir(dir.path()).absolutePath());
    columns[9] = "..........";
    QCOMPARE(file_bytes(dir.filePath("level1.xml")), level_file(columns));
    // The folder holds the level and nothing else, hidden files included, so neither save left a
    // temporary file behind.
    QCOMPARE(folder_entries(dir.path()), QStringList{"level1.xml"});

    // Opening shows the level as it was saved, current cell at (0, 0), nothing painted on the way.
    FormMain->ToolButton_bad_man->click();
    // The enemy is chosen just before, so an opening that painted the current cell would leave a
    // 'b' in the level. The byte comparison with level2.xml further down would show it in any
    // cell. The chosen element must outlive the opening as well.
    const Shown opened = open_file(dir.filePath("level1.xml"));
    QVERIFY(!opened.box);
    QCOMPARE(opened.title, QString("Open"));
    QCOMPARE(opened.filters, QStringList{"Игровой уровень (*.xml)"});
    QCOMPARE(grid()->current_cell(), QPoint(0, 0));
    QCOMPARE(grid()->cell(3, 0), 'w');
    QCOMPARE(grid()->cell(0, 2), 'p');
    QCOMPARE(grid()->cell(9, 9), '.');
    QCOMPARE(pressed_elements(), QString("ToolButton_bad_man"));
    QCOMPARE(current_element, 'b');

    // Saving it again writes the same bytes.
    QVERIFY(!save_as(dir.filePath("level2.xml")).box);
    QCOMPARE(file_bytes(dir.filePath("level2.xml")), file_bytes(dir.filePath("level1.xml")));

    // A fixture with rows of different lengths: every character kept, the rest floor.
    const Shown ragged = open_file(QFINDTESTDATA("data/ragged_lf.xml"));
    QVERIFY(!ragged.box);
    QCOMPARE(ragged.offered_name, QString("level1.xml")); // the open dialog remembers its own name
    // Four rows of three cells. Read downwards, the first column is 'a', 'b' and two floor cells
    // added to reach the height of the longest column. 'a' is kept as it stands although no button
    // paints it.
    QCOMPARE(grid_text(), QByteArray("aw.|bw.|.w.|.w.|"));
    QVERIFY(!open_file(QFINDTESTDATA("data/example_2x3.xml")).box);
    QCOMPARE(grid_text(), QByteArray("w.|c.|wb|"));
}

// The extension is added when missing and recognised in either case, so no name ends up as
// "LEVEL2.XML.xml".
void TestUnit1::save_name_gets_one_extension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("level1 writes level1.xml") << "level1" << "level1.xml";
    QTest::newRow("level1.xml writes level1.xml") << "level1.xml" << "level1.xml";
    QTest::newRow("LEVEL2.XML keeps its name") << "LEVEL2.XML" << "LEVEL2.XML";
}

void TestUnit1::save_name_gets_one_extension() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath("level1.xml"), "old")); // another file: asked, then replaced
    const Shown shown = save_as(dir.filePath(typed));
    QVERIFY(!shown.box);
    // A question is due just when the completed name meets the file written above. Typing "level1"
    // names no existing file by itself; it does once it has become "level1.xml".
    QCOMPARE(shown.question.isEmpty(), written != "level1.xml");
    QCOMPARE(file_bytes(dir.filePath(written)), level_file(QList<QByteArray>(10, "..........")));
    QStringList expected{written};
    // Prepended, not appended, because folder_entries() sorts without regard to case, and there
    // "level1.xml" comes before "LEVEL2.XML".
    if (written != "level1.xml") expected.prepend("level1.xml");
    QCOMPARE(folder_entries(dir.path()), expected);
}

void TestUnit1::cancel_changes_nothing() {
    QTemporaryDir dir;
    paint_sample();
    const QByteArray before = grid_text();
    // The painted level counts as changed, so run_command() first answers the question about
    // saving with Discard and then cancels the file dialog. The level must still be there: Discard
    // alone gives nothing up until a file has been chosen.
    const Shown open = open_file({});
    QVERIFY(!open.box);
    QCOMPARE(open.title, QString("Open"));
    const Shown save = save_as({});
    QVERIFY(!save.box);
    QCOMPARE(grid_text(), before);
    QCOMPARE(grid()->current_cell(), QPoint(4, 5));
    QCOMPARE(folder_entries(dir.path()), QStringList());
}

// Empty content means that no file is written at all, which makes the row for a missing file. The
// unreadable column takes every permission off the file.
void TestUnit1::open_refuses_a_bad_file_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("text");
    QTest::newRow("a missing file") << "missing.xml" << QByteArray() << false << "File not found.";
    QTest::newRow("a line cut short")
        << "cut.xml" << file_bytes(QFINDTESTDATA("data/cut_short.xml")) << false
        << "Invalid level file: line 2 has no closing tag.";
    // 256 cells, one more than a line may hold, so the row sits right at the limit.
    QTest::newRow("a line too long") << "long.xml" << level_file({QByteArray(256, 'w')}) << false
                                    << "Invalid level file: line 2 holds more than 255 cells.";
    QTest::newRow("a file that may not be read") << "secret.xml" << level_file({"ww"}) << true
                                                 << "File access denied.";
}

void TestUnit1::open_refuses_a_bad_file() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    QFETCH(QString, text);
    QTemporaryDir dir;
    // A temporary folder lets just its owner in. Others get the right to read and enter it here;
    // otherwise the process without root's rights would be stopped at the folder in every row, and
    // the errors about the file itself would not be reached.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    const QString path = dir.filePath(file);
    if (!content.isEmpty()) QVERIFY(write_file(path, content));
    if (unreadable) QVERIFY(QFile::setPermissions(path, {}));

    paint_sample();
    const QByteArray before = grid_text();
    Shown shown;
    {
        // The rights are dropped for the command alone and come back at the closing brace, before
        // the checks. A failed check returns from the test, and the folder must then be removable.
        Unprivileged guard;
        shown = open_file(path);
    }
    QVERIFY(shown.box);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, 1);
    QCOMPARE(shown.text, text);
    // The file's path is the last line of the detail. A line with the reason comes before it in
    // the unreadable row; the other rows have the path alone.
    QCOMPARE(shown.detail, (unreadable ? "You have no permission for this file or its folder.\n" : "") + path);
    QCOMPARE(grid_text(), before);
    QCOMPARE(grid()->col_count(), 10);
    QCOMPARE(grid()->current_cell(), QPoint(4, 5));
}

// The shown_file column is what the error box names: the typed name once its extension is added.
// So "folder" fails because of the folder made as "folder.xml".
void TestUnit1::save_failures_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown_file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that does not exist")
        << "nowhere/level" << "File not found." << "nowhere/level.xml" << "The folder does not exist.\n";
    QTest::newRow("a name that is a folder") << "folder" << "Is a folder." << "folder.xml"
                                             << "This is a folder, not a file.\n";
    QTest::newRow("a file that may not be replaced") << "kept" << "File access denied." << "kept.xml"
                                                     << "You have no permission for this file or its folder.\n";
}

void TestUnit1::save_failures() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, shown_file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.xml"));
    QVERIFY(write_file(dir.filePath("kept.xml"), "old level"));
    const QStringList before = folder_entries(dir.path());
    // Nobody else may write the folder or the file: a save must not replace it.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    // The two settings bar both ways of replacing the file: its own bits stop writing into it, and
    // the folder's bits stop renaming a new file over it. Owner and others are treated alike, so
    // the test holds for root stepping down and for an ordinary user who owns the files.
    QVERIFY(QFile::setPermissions(dir.filePath("kept.xml"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    Shown shown;
    {
        Unprivileged guard;
        shown = save_as(dir.filePath(typed));
    }
    // The right to write is given back before the first check on the result, because a failing
    // check leaves the test at once and the temporary folder could then not be emptied by an
    // ordinary user.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    QVERIFY(shown.box);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.detail, reason + dir.filePath(shown_file));
    QCOMPARE(folder_entries(dir.path()), before);
    QCOMPARE(file_bytes(dir.filePath("kept.xml")), QByteArray("old level"));
}

void TestUnit1::save_onto_a_full_disk_keeps_the_old_file() {
    QTemporaryDir dir;
    const QByteArray mount_point = QFile::encodeName(dir.path());
    // The mount is tried just for root, as || stops at the first true operand. Anyone else, or
    // root in a place where mounting is forbidden, gets the test skipped and not failed.
    if (geteuid() != 0 || ::mount("tmpfs", mount_point.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    // Unmounts on every way out of the test, failed checks included. It is declared after the
    // temporary folder and so runs before that folder is removed. MNT_DETACH takes the mount away
    // even if something still holds a file open on it.
    const auto unmount = qScopeGuard([&] { ::umount2(mount_point.constData(), MNT_DETACH); });
    const QString old_file = dir.filePath("level.xml");
    QVERIFY(write_file(old_file, "the old level"));
    {
        // Fill every block that is left.
        QFile filler(dir.filePath("filler"));
        // Without a buffer each write goes straight to the disk, so the loop sees at once when
        // there is no room. Of a 64k disk it can fill at most 65536 / 4096 = 16 blocks.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    // Taken with the filler in place, so the later comparison shows that the failed save left no
    // partial file beside the old level.
    const QStringList before = folder_entries(dir.path());
    paint_sample();
    const Shown shown = save_as(old_file);
    QVERIFY(shown.box);
    QCOMPARE(shown.text, QString("Disk full."));
    QCOMPARE(shown.detail, "There is no space left on the disk.\n" + old_file);
    QCOMPARE(file_bytes(old_file), QByteArray("the old level"));
    QCOMPARE(folder_entries(dir.path()), before);
}

void TestUnit1::completion_list_closes_with_its_dialog() {
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath("level1.xml"), level_file({"wp"})));
    // Set in the handler and checked after it: a check that fails inside the handler returns from
    // the handler alone, and the test would otherwise carry on as if the list had come up.
    bool listed = false;
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) {
        QVERIFY2(QTest::qWaitForWindowActive(d, patience_ms), "the open dialog never became active");
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), patience_ms);
        // The keys go to the window and not to the edit field, so they are routed as real typing
        // is and a list that pops up gets its share. The last letter is held back so that the list
        // still has a name to complete when it is looked for.
        for (const QChar ch : dir.filePath("level1.xm")) QTest::keyClick(d->windowHandle(), ch.toLatin1());
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), patience_ms);
        listed = true;
        QTest::keyClick(d->windowHandle(), 'l');
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        // The first Return may be used up by the completion list. If the dialog is still up after
        // it, a second one confirms the name.
        if (d->isVisible()) QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(dialog.ran());
    QVERIFY(listed);
    QCOMPARE(grid_text(), QByteArray("w|p|")); // one column, as the file holds it
    QVERIFY(!QApplication::activePopupWidget());
    // The next key reaches the editor.
    QString next;
    WhenModal<QFileDialog> save([&](QFileDialog *d) { next = d->windowTitle(); });
    // Sent to the window once more: a completion list left open would take this key, and no save
    // dialog would come.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(next, QString("Save As"));
}

// The kinds are 0 for exhausted memory, 1 for an ordinary exception with a message and 2 for a
// file error that carries an error number and a path.
void TestUnit1::any_failure_is_shown_not_thrown_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of memory") << 0 << "Out of memory.";
    QTest::newRow("an invalid argument") << 1 << "no such level.";
    QTest::newRow("a file error with its reason")
        << 2 << "File name too long.";
}

void TestUnit1::any_failure_is_shown_not_thrown() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QString shown, detail;
    WhenModal<QMessageBox> box([&](QMessageBox *b) {
        shown = b->text();
        detail = b->informativeText();
    });
    // run_guarded() reports false when the function it ran has thrown, after the box has been
    // shown and closed. An exception that got past it would fail the test here.
    const bool finished = run_guarded(FormMain, [kind] {
        if (kind == 0) throw std::bad_alloc();
        if (kind == 1) throw std::invalid_argument("no such level");
        throw LevelFileError(LevelFileError::Kind::io, ENAMETOOLONG, "/tmp/x.xml");
    });
    QVERIFY(!finished);
    // The box shows a whole sentence: the exception's "no such level" comes out as "no such
    // level.", with its full stop added.
    QCOMPARE(shown, text);
    QCOMPARE(detail, kind == 2 ? QString("The name is too long.\n/tmp/x.xml") : QString());
}

// An empty box column means that no error is expected. The good file holds the columns "wwc" and
// "p.b", which read by rows are "wp|w.|cb|".
void TestUnit1::file_from_the_command_line_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<QString>("box");
    QTest::newRow("a good file opens") << QFINDTESTDATA("data/wwc_pb.xml") << QByteArray("wp|w.|cb|") << "";
    QTest::newRow("a bad file: the error box, the fresh level")
        << QFINDTESTDATA("data/cut_short.xml") << QByteArray("..........|").repeated(10)
        << "Invalid level file: line 2 has no closing tag.";
    QTest::newRow("a missing file: the error box, the fresh level")
        << QDir::temp().filePath("no-such-level.xml") << QByteArray("..........|").repeated(10) << "File not found.";
}

void TestUnit1::file_from_the_command_line() {
    QFETCH(QString, file);
    QFETCH(QByteArray, cells);
    QFETCH(QString, box);
    QString shown;
    bool window_up = false;
    WhenModal<QMessageBox> error([&](QMessageBox *b) {
        shown = b->text();
        window_up = FormMain->isVisible();
    });
    FormMain->files()->open_at_start(file); // as the start-up does, once the window is shown
    // The opening happens after open_at_start() returns. In the rows with an error the grid equals
    // the expected cells from the beginning, so waiting for the cells alone would end before the
    // box came; hence the second condition.
    QTRY_VERIFY_WITH_TIMEOUT(grid_text() == cells && (box.isEmpty() || error.ran()), patience_ms);
    QCOMPARE(shown, box);
    if (!box.isEmpty()) QVERIFY(window_up);
    // A file that opens is one step to undo, and a file that fails leaves no step.
    QCOMPARE(FormMain->document()->undo_stack()->count(), box.isEmpty() ? 1 : 0);
    // The Open dialog then offers that name.
    QString offered;
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) { offered = d->selectedFiles().value(0); });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    // This holds in every row: a file that failed to open is still the name offered next.
    QCOMPARE(offered, file);
}

// A drop is taken when it is exactly one local file. Two files, a web address, a folder, and data
// with no file in it are each refused.
void TestUnit1::drops_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    const QUrl level = QUrl::fromLocalFile(QFINDTESTDATA("data/wwc_pb.xml"));
    QTest::newRow("a local level file") << QList{level} << true;
    QTest::newRow("two files") << QList{level, QUrl::fromLocalFile(QFINDTESTDATA("data/example_2x3.xml"))} << false;
    QTest::newRow("a file that is not local") << QList{QUrl("https://example.org/level.xml")} << false;
    QTest::newRow("a folder") << QList{QUrl::fromLocalFile(QDir::tempPath())} << false;
    QTest::newRow("no file at all") << QList<QUrl>{} << false;
}

void TestUnit1::drops() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    QMimeData data;
    // Plain text in place of an empty list of addresses, so this row drags something real that
    // happens not to be a file.
    if (urls.isEmpty()) data.setText("wwc");
    else data.setUrls(urls);
    const QPoint at = grid()->mapTo(FormMain, cell_centre(3, 3));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(FormMain, &enter);
    QCOMPARE(enter.isAccepted(), accepted); // the cursor shows whether it will drop
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(FormMain, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    if (accepted) {
        // The drop is accepted first and the level opens afterwards, so the grid has to be waited
        // for. Undoing the single step then brings the fresh level back, and one final check
        // serves all the rows.
        QTRY_COMPARE_WITH_TIMEOUT(grid_text(), QByteArray("wp|w.|cb|"), patience_ms);
        QCOMPARE(FormMain->document()->undo_stack()->count(), 1); // one step, like Open
        FormMain->command("edit.undo")->trigger();
    }
    // Lets anything still queued run, so that a refused drop which opened its file late would be
    // caught by the comparison below.
    QCoreApplication::processEvents();
    QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
}

// The target is the name to save under; "own, changed" is own.xml rewritten behind the editor's
// back. The written column says whether the save goes through, with or without a question.
void TestUnit1::save_asks_before_replacing_another_file_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("written");
    QTest::newRow("another file that exists: Cancel writes nothing")
        << "other" << false << "«other.xml» already exists. Replace it?" << false;
    QTest::newRow("another file that exists: Replace writes it")
        << "other" << true << "«other.xml» already exists. Replace it?" << true;
    QTest::newRow("its own file, changed by another program: Cancel keeps their change")
        << "own, changed" << false << "«own.xml» was changed by another program since it was opened. Replace it?"
        << false;
    QTest::newRow("its own file, changed by another program: Replace writes it")
        << "own, changed" << true << "«own.xml» was changed by another program since it was opened. Replace it?"
        << true;
    QTest::newRow("its own file, unchanged: no question") << "own" << false << "" << true;
    QTest::newRow("a new name: no question") << "new" << false << "" << true;
}

void TestUnit1::save_asks_before_replacing_another_file() {
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(QString, question);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString own = dir.filePath("own.xml"), path = target.startsWith("own") ? own : dir.filePath(target + ".xml");
    // Saving the fresh level first makes own.xml the document's own file. Whatever is written to
    // it later, by write_file() below, is another program's change.
    QVERIFY(!save_as(own).box);
    const QByteArray theirs = level_file({"wp", "bc"});
    QVERIFY(write_file(dir.filePath("other.xml"), theirs));
    if (target == "own, changed") QVERIFY(write_file(own, theirs));
    const QByteArray kept = file_bytes(path);
    paint_sample();
    // The four characters of ".xml" are cut off, so "other" is typed where other.xml exists. The
    // question can come just if the extension is added before looking for the file.
    const Shown shown = save_as(path.chopped(4), replace);
    QVERIFY(!shown.box);
    QCOMPARE(shown.question, question);
    // Cancel goes back to the dialog, with the name as typed still in it.
    QCOMPARE(shown.reoffered, !question.isEmpty() && !written ? QFileInfo(path.chopped(4)).fileName() : QString());
    if (!question.isEmpty() && !written) {
        // Cancel is the default and the Escape answer: asked again, Escape keeps the file too.
        bool cancel_default = false, cancel_escape = false;
        // A second round for the rows that cancel, this time answered with Escape in place of a
        // click on Cancel. The buttons are inspected while the box is up, and the results are
        // checked after the command, outside the handlers.
        WhenModal<QMessageBox> box([&](QMessageBox *b) {
            cancel_default = b->defaultButton() == b->button(QMessageBox::Cancel);
            cancel_escape = b->escapeButton() == b->button(QMessageBox::Cancel);
            QTest::keyClick(b, Qt::Key_Escape);
        });
        WhenModal<QFileDialog> dialog([&](QFileDialog *d) { type_name_and_accept(d, path); });
        WhenModal<QFileDialog> again([&](QFileDialog *d) { d->reject(); });
        QTest::mouseClick(FormMain->ToolButton_save, Qt::LeftButton);
        QVERIFY(box.ran());
        QVERIFY(again.ran());
        QVERIFY(cancel_default);
        QVERIFY(cancel_escape);
    }
    // Whether the bytes changed must match whether the save went through. This works for each row:
    // the painted sample differs from the fresh level and from the other program's, and a new file
    // differs from the marker that file_bytes() gave before it existed.
    QCOMPARE(file_bytes(path) == kept, !written);
    QCOMPARE(FormMain->document()->is_modified(), !written);
    QCOMPARE(FormMain->document()->file_name(), written ? path : own);
    // A name of this kind in the folder would be a temporary file that a save, finished or
    // cancelled, had left behind.
    QVERIFY(!folder_entries(dir.path()).join(' ').contains(".nibblor"));
}

void TestUnit1::save_refuses_what_is_no_file_at_once_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("a pipe") << "pipe" << "File access denied.";
    QTest::newRow("a device, through a link") << "device" << "File access denied.";
    QTest::newRow("a folder") << "folder" << "Is a folder.";
}

void TestUnit1::save_refuses_what_is_no_file_at_once() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("target.xml");
    // Opening a pipe for writing waits until something reads from it, so an editor that simply
    // opened the target would hang here. The kind of file has to be found out beforehand.
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Writing through this link would succeed and keep nothing, and the editor would count the
    // level as saved.
    if (kind == "device") QVERIFY(QFile::link("/dev/null", path));
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("target.xml"));
    paint_sample();
    const Shown shown = save_as(dir.filePath("target"));
    // Refused with its reason, before any question to replace it.
    QCOMPARE(shown.question, QString());
    QVERIFY(shown.box);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.text, error);
    // A refused save leaves the document changed and untitled, as before it.
    QVERIFY(FormMain->document()->is_modified());
    QCOMPARE(FormMain->document()->file_name(), QString());
}

// The seen column lists the steps in the order they must come up, and a row fails on a missing,
// extra or misplaced one. A Save that does not go through, cancelled or failing, ends the whole
// command: the dialog of the command itself must not appear after it.
void TestUnit1::replacing_a_changed_level_asks_first_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<bool>("replaced");
    const QStringList open_steps{"question", "open dialog"}, new_steps{"question", "new dialog"};
    for (const QString command : {"open", "new"}) {
        const QString next = command == "open" ? "open dialog" : "new dialog";
        QTest::addRow("%s: Cancel changes nothing", qPrintable(command))
            << command << "Cancel" << QStringList{"question"} << false;
        QTest::addRow("%s: Escape changes nothing", qPrintable(command))
            << command << "Escape" << QStringList{"question"} << false;
        QTest::addRow("%s: Discard goes on", qPrintable(command))
            << command << "Discard" << QStringList{"question", next} << true;
        QTest::addRow("%s: Save saves, then goes on", qPrintable(command))
            << command << "Save" << QStringList{"question", "save dialog", next} << true;
        QTest::addRow("%s: Enter is Save", qPrintable(command))
            << command << "Enter" << QStringList{"question", "save dialog", next} << true;
        QTest::addRow("%s: a Save whose dialog is cancelled cancels it", qPrintable(command))
            << command << "Save, cancelled" << QStringList{"question", "save dialog"} << false;
        QTest::addRow("%s: a Save that fails cancels it", qPrintable(command))
            << command << "Save, failing" << QStringList{"question", "save dialog", "error"} << false;
    }
}

void TestUnit1::replacing_a_changed_level_asks_first() {
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QStringList, seen);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    paint_sample();
    const QByteArray painted = grid_text();
    QStringList steps;
    // This handler and the next watch for the same class, so the icon tells the question from the
    // error. Every answer that begins with "Save" ends up in the last branch and presses Save;
    // what happens next is decided in the save dialog.
    WhenModal<QMessageBox> question([&](QMessageBox *b) {
        steps << "question";
        if (answer == "Escape") QTest::keyClick(b, Qt::Key_Escape);
        else if (answer == "Enter") QTest::keyClick(b, Qt::Key_Return);
        else if (answer == "Cancel") QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton);
        else if (answer == "Discard") QTest::mouseClick(b->button(QMessageBox::Discard), Qt::LeftButton);
        else QTest::mouseClick(b->button(QMessageBox::Save), Qt::LeftButton);
    }, [](QMessageBox *b) { return b->icon() == QMessageBox::Question; });
    WhenModal<QMessageBox> error([&](QMessageBox *) { steps << "error"; },
                                 [](QMessageBox *b) { return b->icon() == QMessageBox::Critical; });
    WhenModal<QFileDialog> save([&](QFileDialog *d) {
        steps << "save dialog";
        if (answer == "Save, cancelled") return QTest::keyClick(d, Qt::Key_Escape);
        // The folder "nowhere" does not exist, which makes this save fail with an error box.
        type_name_and_accept(d, dir.filePath(answer == "Save, failing" ? "nowhere/saved" : "saved"));
    }, [](QFileDialog *d) { return d->acceptMode() == QFileDialog::AcceptSave; });
    WhenModal<QFileDialog> open([&](QFileDialog *d) {
        steps << "open dialog";
        type_name_and_accept(d, QFINDTESTDATA("data/wwc_pb.xml"));
    }, [](QFileDialog *d) { return d->acceptMode() == QFileDialog::AcceptOpen; });
    // OK is pressed with the sizes as offered. The new level has nothing painted in it, so it
    // differs from the sample whatever its size.
    WhenModal<Tw_h_new_level> new_dialog([&](Tw_h_new_level *d) {
        steps << "new dialog";
        QTest::mouseClick(d->BitBtn_OK, Qt::LeftButton);
    });
    // All the dialogs run inside this key press, so the list of steps is complete when it returns.
    QTest::keyClick(FormMain->windowHandle(), command == "open" ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(steps, seen);
    QCOMPARE(grid_text() != painted, replaced);
    if (!replaced) QVERIFY(FormMain->document()->is_modified());
    // A save dialog also comes up in the rows where it is cancelled or fails, so seeing one is not
    // enough: the command must have gone on after it as well.
    const bool saved = seen.contains("save dialog") && replaced;
    QCOMPARE(QFileInfo::exists(dir.filePath("saved.xml")), saved);
    if (saved) {
        QList<QByteArray> columns(10, "..........");
        columns[3] = "w.........";
        columns[0] = "..p.......";
        columns[9] = ".........c";
        QCOMPARE(file_bytes(dir.filePath("saved.xml")), level_file(columns));
    }
}

void TestUnit1::export_writes_the_level_as_shown() {
    paint_sample(); // a wall at (3, 0), the hero at (0, 2), a coin at (9, 9); the current cell (4, 5)
    FormMain->StringGrid->zoom_to(8); // flat colours: one colour a cell
    QTemporaryDir dir;
    WhenModal<QFileDialog> save([&](QFileDialog *d) { type_name_and_accept(d, dir.filePath("level")); });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(save.ran(), "no export dialog came");
    const QImage picture(dir.filePath("level.png"));
    QCOMPARE(picture.size(), QSize(91, 91)); // ten cells of 8 and their lines, and the line on the left and top
    // A cell and its line take 9 pixels, after 1 pixel for the outer line, and 3 more lead well
    // into the cell. For the wall at (3, 0) that is x = 1 + 27 + 3 = 31 and y = 1 + 0 + 3 = 4.
    const auto at = [&](int col, int row) { return QColor(picture.pixel(1 + col * 9 + 3, 1 + row * 9 + 3)).name(); };
    QCOMPARE(at(3, 0), QColor::fromRgb(element_of('w')->colour).name());
    QCOMPARE(at(0, 2), QColor::fromRgb(element_of('p')->colour).name());
    QCOMPARE(at(9, 9), QColor::fromRgb(element_of('c')->colour).name());
    QCOMPARE(at(4, 5), QColor::fromRgb(element_of('.')->colour).name()); // no current-cell mark
    QVERIFY(FormMain->document()->is_modified()); // exporting is no save
}

void TestUnit1::unsaved_changes_survive_a_crash_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("restore");
    QTest::newRow("a level from its file, restored under its name") << true << true;
    QTest::newRow("an untitled level, restored untitled") << false << true;
    QTest::newRow("discarded: nothing is left") << true << false;
}

void TestUnit1::a_copy_waits_when_the_answer_is_later() {
    // Escape in the one-copy question: nothing restored, nothing lost.
    const QString folder = FormMain->recovery()->folder_path();
    leave_copy(folder, 4, 'b');
    WhenModal<QMessageBox> question([](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); });
    offer_recovered(FormMain);
    QVERIFY(question.ran());
    QCOMPARE(grid()->cell(4, 4), '.');
    QCOMPARE(copies_in(folder).size(), 1);
    // Offered again at the next look, with the time of its last change, a moment ago.
    const RecoveryScan scan = scan_recovered(folder);
    QCOMPARE(scan.found.size(), std::size_t(1));
    // The bound is wide enough for a slow machine and still catches a time read in the wrong zone,
    // which would be off by 3600 seconds or more. A negative age would mean a change in the
    // future.
    const qint64 age = scan.found.front().edited.secsTo(QDateTime::currentDateTime());
    QVERIFY2(age >= 0 && age < 300, qPrintable(QString("the copy's time is %1 s away from now").arg(age)));
    QCOMPARE(scan.found.front().looks.painted, 1);
    // The copy was left in place on purpose by Escape, so the test removes it; the next look into
    // this folder would offer it again.
    for (const QString &name : copies_in(folder)) QFile::remove(QDir(folder).filePath(name));
}

void TestUnit1::unsaved_changes_survive_a_crash() {
    QFETCH(bool, titled);
    QFETCH(bool, restore);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(write_file(path, level_file(QList<QByteArray>(10, ".........."))));
    if (titled) FormMain->open_level(path);
    paint_sample();
    const QByteArray painted = grid_text();
    const std::string level = FormMain->document()->level().cells;
    const QDir folder(FormMain->recovery()->folder_path());
    // Stops the test before it touches a recovery folder outside the suite's own data folder, such
    // as that of the person running it.
    QVERIFY(folder.path().startsWith(data_home().path()));
    FormMain->recovery()->set_intervals(20, 200); // the suite waits on its work, not on the clock
    // The copy holds the last change once it has settled.
    const auto copied = [&] {
        // A file that cannot be read as a level counts as no copy yet, and the wait around this
        // simply looks again. The cells are compared with the final level because an earlier copy
        // may hold just some of the painted changes.
        for (const QString &name : folder.entryList({"*.xml"}, QDir::Files)) try {
                if (read_level_file(QFile::encodeName(folder.filePath(name)).toStdString()).cells == level) return true;
            } catch (const std::exception &) {
            }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(copied(), patience_ms);
    editor->crash();
    // Emptied before the new one is made: the assignment alone would build the second editor while
    // the first still existed, and destroy the first afterwards.
    editor.reset();
    editor = std::make_unique<Editor>();
    QVERIFY2(editor->shown, "the second editor window never showed");
    QString asked;
    WhenModal<QMessageBox> question([&](QMessageBox *b) {
        asked = b->text();
        QTest::mouseClick(restore ? replace_button(b) : b->button(QMessageBox::Discard), Qt::LeftButton);
    });
    offer_recovered(FormMain);
    QVERIFY2(question.ran(), "the recovered level was not offered");
    const QString name = titled ? "a.xml" : "untitled level";
    // The text between the size and the closing words is left open here, and the whole message is
    // printed if either end does not match.
    QVERIFY2(asked.startsWith("Unsaved changes to «" + name + "» (10 × 10, ") &&
                 asked.endsWith(") were recovered. Restore them?"), qPrintable(asked));
    if (!restore) {
        QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
        // Discard removes both files of the copy, the level and the .json beside it.
        QCOMPARE(folder.entryList({"*.xml", "*.json"}, QDir::Files), QStringList());
        return;
    }
    QCOMPARE(grid_text(), painted);
    QCOMPARE(FormMain->document()->file_name(), titled ? path : QString());
    // The restored work is not in any saved file yet, so the title must still mark it as changed.
    QVERIFY(shown_title().endsWith('*'));
    // Only this editor's own copy is left.
    QCOMPARE(folder.entryList({"*.xml"}, QDir::Files),
             QStringList{QFileInfo(FormMain->recovery()->level_path()).fileName()});
    // An untitled level has no file of its own to go back to, so the saving part applies to the
    // titled row alone.
    if (!titled) return;
    // Ctrl+S, Enter saves it to its own file with no question.
    WhenModal<QFileDialog> save([&](QFileDialog *d) { type_name_and_accept(d, "a.xml"); });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(save.ran());
    QCOMPARE(read_level_file(QFile::encodeName(path).toStdString()).cells, level);
    QVERIFY(!shown_title().endsWith('*'));
    // Once the level is safely in its file the recovery copy has no more use, and the folder must
    // be empty.
    QCOMPARE(folder.entryList({"*.xml", "*.json"}, QDir::Files), QStringList());
}

void TestUnit1::a_restored_level_survives_a_kill_before_its_copy_is_written() {
    // Restore, then this editor cannot write its own copy (a full disk, a
    // size limit) and is killed: the restored work must come back again.
    const QString folder = FormMain->recovery()->folder_path();
    leave_copy(folder, 7, 'p');
    // Writing past the size limit sends this signal, which by default ends the process. Ignored,
    // it turns into an ordinary write error that the editor can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
    rlimit none = was;
    // Just the soft limit is lowered. The hard one stays as it was, so that the process may raise
    // the soft limit again below without special rights. At 0 no file can grow by even one byte.
    none.rlim_cur = 0;
    {
        WhenModal<QMessageBox> question([](QMessageBox *b) { QTest::mouseClick(replace_button(b), Qt::LeftButton); });
        offer_recovered(FormMain);
        QVERIFY(question.ran());
    }
    QCOMPARE(grid()->cell(7, 7), 'p');
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &none) == 0);
    // A new change after restoring gives the editor something to write, and that write is the one
    // that has to fail.
    click_cell(2, 2);
    FormMain->recovery()->write_now();
    FormMain->recovery()->wait();
    // Lifted before the second editor starts, since the limit holds for the whole process and
    // would hinder that editor's files too.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &was) == 0);
    editor->crash();
    editor.reset();
    editor = std::make_unique<Editor>();
    QVERIFY2(editor->shown, "the second editor window never showed");
    WhenModal<QMessageBox> again([](QMessageBox *b) { QTest::mouseClick(replace_button(b), Qt::LeftButton); });
    offer_recovered(FormMain);
    QVERIFY2(again.ran(), "the restored level was lost with the editor that restored it");
    // The cell from the first copy is what counts. The change at (2, 2) is not asked for, as it
    // came when nothing could be written.
    QCOMPARE(grid()->cell(7, 7), 'p');
    QVERIFY(shown_title().endsWith('*'));
    FormMain->recovery()->discard();
}

void TestUnit1::several_recovered_levels_come_in_one_question_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Restore the one chosen; the others wait for the next start") << "restore";
    QTest::newRow("Restore all, as offered: each in a window of its own") << "all";
    QTest::newRow("Discard all, asked first") << "discard";
    QTest::newRow("Discard all, then Cancel: every copy stays") << "discard, cancel";
    QTest::newRow("Later (Escape): every copy stays") << "later";
}

void TestUnit1::several_recovered_levels_come_in_one_question() {
    QFETCH(QString, answer);
    const QString folder = FormMain->recovery()->folder_path();
    // Each copy marks a cell of its own, (1, 1), (2, 2) and (3, 3), so the tests below can tell
    // from the grid which copy was restored.
    for (int i = 0; i < 3; ++i) leave_copy(folder, i + 1, 'c');
    QStringList entries;
    WhenModal<RecoveredDialog> question([&](RecoveredDialog *d) {
        for (int i = 0; i < d->list->count(); ++i) entries << d->list->item(i)->text();
        if (answer == "restore") {
            // Of the copies 3, 2, 1, newest at the top, this picks copy 2. The middle one is
            // chosen because a dialog that ignored the selection and took the first or last would
            // then be found out.
            d->list->setCurrentRow(1);
            QTest::mouseClick(d->restore_button, Qt::LeftButton);
        } else if (answer == "all") {
            QTest::keyClick(d, Qt::Key_Return);
        } else if (answer.startsWith("discard")) {
            bool asked = false;
            // Set up inside the outer handler because this box opens on top of the dialog, during
            // the click on its discard button. Its buttons are found by role: the destructive one
            // goes ahead, the rejecting one backs out.
            WhenModal<QMessageBox> sure([&](QMessageBox *b) {
                asked = b->defaultButton() == b->button(QMessageBox::Cancel);
                for (QAbstractButton *button : b->buttons())
                    if (b->buttonRole(button) == (answer == "discard" ? QMessageBox::DestructiveRole : QMessageBox::RejectRole))
                        QTest::mouseClick(button, Qt::LeftButton);
            });
            QTest::mouseClick(d->discard_button, Qt::LeftButton);
            QVERIFY2(sure.ran() && asked, "Discard all did not ask first, with Cancel the default");
            // Backing out of the box returns to the list of levels, which is still open and has to
            // be closed by itself.
            if (answer != "discard") QTest::keyClick(d, Qt::Key_Escape);
        } else {
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
    offer_recovered(FormMain);
    QVERIFY2(question.ran(), "the recovered levels were not offered");
    QCOMPARE(entries.size(), 3);
    for (const QString &entry : std::as_const(entries))
        QVERIFY2(entry.startsWith("«untitled level», 10 × 10, 1 ") && entry.contains(" painted, last changed "),
                 qPrintable(entry));
    if (answer == "restore") {
        // The newest first: the second is the one painted second.
        QCOMPARE(grid()->cell(2, 2), 'c');
        QCOMPARE(grid()->cell(1, 1), '.');
        QVERIFY(shown_title().endsWith('*'));
        QCOMPARE(copies_in(folder).size(), 3); // the restored one is this editor's own now
        FormMain->recovery()->discard();
        QCOMPARE(copies_in(folder).size(), 2);
    } else if (answer == "all") {
        // This window takes one, two new windows the others.
        const QList<TFormMain *> windows = editor_windows();
        QCOMPARE(windows.size(), 3);
        // A set, because it does not matter which window took which level, just that each of the
        // three turned up.
        QSet<int> painted;
        for (TFormMain *window : windows) {
            QVERIFY(window->document()->is_modified());
            for (int i = 1; i <= 3; ++i)
                if (window->document()->cell(i, i) == 'c') painted << i;
            // Discarding the copies and marking the undo stacks clean keeps these windows' changes
            // from reaching into the tests that follow.
            window->recovery()->discard();
            window->document()->undo_stack()->setClean();
        }
        QCOMPARE(painted, (QSet<int>{1, 2, 3}));
        QCOMPARE(copies_in(folder).size(), 0);
    } else {
        QCOMPARE(grid_text(), QByteArray("..........|").repeated(10));
        QCOMPARE(copies_in(folder).size(), answer == "discard" ? 0 : 3);
    }
    // Clears whatever the answer left in the folder, each level together with its .json, so the
    // next row begins with no copies.
    for (const QString &name : copies_in(folder)) {
        QFile::remove(folder + "/" + name);
        QFile::remove(folder + "/" + QString(name).replace(".xml", ".json"));
    }
}

void TestUnit1::the_recovery_question_comes_before_the_file_named_at_start() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    // A level of walls throughout, so the cell (4, 4) tells the two apart at the end: 'w' from
    // this file, 'b' from the recovered copy.
    QVERIFY(write_file(path, level_file(QList<QByteArray>(10, "wwwwwwwwww"))));
    leave_copy(FormMain->recovery()->folder_path(), 4, 'b');
    QString shown_under_question;
    WhenAskedToSave asked(QMessageBox::Discard);
    WhenModal<QMessageBox> question([&](QMessageBox *b) {
        // Read while the question is still up. An empty name shows that the file has not been
        // opened yet, which after the question could no longer be told.
        shown_under_question = FormMain->document()->file_name();
        QTest::mouseClick(replace_button(b), Qt::LeftButton);
    }, [](QMessageBox *b) { return b->text().contains("were recovered"); });
    start_with(FormMain, {path});
    QVERIFY(question.ran());
    QCOMPARE(shown_under_question, QString()); // the file was not yet open under it
    // The restored level counts as changed, so opening the file must first ask about saving it.
    // The handler above answers Discard, which is why the file's walls are what remains.
    QVERIFY2(asked.asked(), "the file replaced the restored level without a word");
    QCOMPARE(FormMain->document()->file_name(), path);
    QCOMPARE(grid()->cell(4, 4), 'w');
}

void TestUnit1::a_file_whose_name_is_not_utf8_opens_and_saves_under_it() {
    QTemporaryDir dir;
    // The byte 0xff cannot occur in UTF-8, so an ordinary conversion to QString and back would
    // lose it; the name is carried as raw bytes instead. The escape ends at the dot, as a dot is
    // no hexadecimal digit.
    const std::string bytes = name_to_bytes(dir.path()) + "/lev\xff.xml";
    const QByteArray content = level_file(QList<QByteArray>(10, "cccccccccc"));
    write_level_file(bytes, std::string_view(content.constData(), std::size_t(content.size())));
    FormMain->open_named(QFileInfo(name_from_bytes(bytes)).absoluteFilePath());
    QCOMPARE(grid()->cell(0, 0), 'c');
    click_cell(1, 1);
    // Return accepts the offered name untouched, so the name has to pass through the dialog and
    // come out as the same bytes.
    WhenModal<QFileDialog> save([](QFileDialog *d) { QTest::keyClick(d->windowHandle(), Qt::Key_Return); });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(save.ran());
    QVERIFY(!shown_title().endsWith('*'));
    // Read by the original bytes. Had the save gone to another spelling of the name, this file
    // would still hold its 'c' at (1, 1).
    QCOMPARE(read_level_file(bytes).at(1, 1), 'w');
    ::unlink(bytes.c_str()); // a name Qt's own cleanup cannot spell
}

void TestUnit1::a_level_in_a_folder_named_past_the_basic_plane_opens_and_saves() {
    QTemporaryDir dir;
    // The sign takes two 16-bit units in a QString and four bytes in the file's name, so code that
    // handles a name one unit at a time would break it.
    const QString folder = dir.filePath(QStringLiteral("📁 levels"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/level🎮.xml");
    QVERIFY(write_file(path, level_file(QList<QByteArray>(10, "cccccccccc"))));
    FormMain->open_named(path);
    QCOMPARE(FormMain->document()->file_name(), path);
    QCOMPARE(grid()->cell(0, 0), 'c');
    QVERIFY(shown_title().contains(QStringLiteral("level🎮.xml")));
    click_cell(1, 1);
    // Ctrl+S, Enter: the dialog offers the level's own file, in that folder.
    QString offered;
    WhenModal<QFileDialog> save([&](QFileDialog *d) {
        offered = d->directory().absolutePath();
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(save.ran());
    QCOMPARE(offered, QDir(folder).absolutePath());
    QVERIFY(!shown_title().endsWith('*'));
    QCOMPARE(read_level_file(QFile::encodeName(path).toStdString()).at(1, 1), 'w');
    // Saved under another name there, as the dialog gives it.
    const QString other = folder + QStringLiteral("/другой.xml");
    WhenModal<QFileDialog> save_as_other([&](QFileDialog *d) {
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        edit->setFocus();
        edit->setText(QFileInfo(other).fileName()); // as an input method types it
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    // A second change makes the new file differ from the one saved before, so the last check
    // proves that this save wrote it.
    click_cell(2, 2);
    QTest::mouseClick(FormMain->ToolButton_save, Qt::LeftButton);
    QVERIFY(save_as_other.ran());
    QCOMPARE(FormMain->document()->file_name(), other);
    QCOMPARE(read_level_file(QFile::encodeName(other).toStdString()).at(2, 2), 'w');
}

void TestUnit1::open_starts_in_the_folder_last_saved_to() {
    QTemporaryDir first, second;
    QVERIFY(write_file(first.filePath("a.xml"), level_file(QList<QByteArray>(10, ".........."))));
    QVERIFY(!open_file(first.filePath("a.xml")).box);
    click_cell(1, 1);
    QVERIFY(!save_as(second.filePath("b")).box);
    const Shown next = open_file(QString()); // looked at, then cancelled
    // The level was opened from the first folder and then saved to the second, and the open dialog
    // follows the later of the two. The name "a.xml" is not offered, as it belongs to the first
    // folder.
    QCOMPARE(next.offered_folder, QDir(second.path()).absolutePath());
    QCOMPARE(next.offered_name, QString());
}

void TestUnit1::enter_takes_the_answer_that_keeps_work_data() {
    QTest::addColumn<QString>("question");
    QTest::newRow("recovered changes: Enter restores them") << "recovery";
    QTest::newRow("another file exists: Enter keeps it") << "replace";
    QTest::newRow("a picture exists: Enter keeps it") << "export";
    QTest::newRow("closing a changed level: Enter saves it") << "close";
}

// Enter is pressed without choosing a button, so each box is judged by its default. That differs
// from row to row: Restore for recovered work, Cancel where a file would be replaced, Save when
// closing.
void TestUnit1::enter_takes_the_answer_that_keeps_work() {
    QFETCH(QString, question);
    QTemporaryDir dir;
    const QString other = dir.filePath("other.xml"), picture = dir.filePath("other.png");
    QVERIFY(write_file(other, "their level"));
    QVERIFY(write_file(picture, "their picture"));
    // Recovery is offered into an unchanged editor; the other rows need a change, without which
    // closing would have nothing to ask about.
    if (question == "recovery") leave_copy(FormMain->recovery()->folder_path(), 6, 'b');
    else click_cell(2, 2);
    QString asked;
    WhenModal<QMessageBox> box([&](QMessageBox *b) {
        asked = b->text();
        QTest::keyClick(b, Qt::Key_Return);
    });
    // What a Save or a Cancel leads to: a file dialog, given a name or cancelled.
    bool save_dialog = false;
    WhenModal<QFileDialog> dialog([&](QFileDialog *d) {
        // Here the dialog follows the question, as the result of Enter meaning Save, and is
        // cancelled. In the replace and export rows it comes before the question and is given the
        // name of a file that exists.
        if (question == "close") {
            save_dialog = d->acceptMode() == QFileDialog::AcceptSave;
            d->reject();
        } else {
            type_name_and_accept(d, question == "export" ? picture : other);
        }
    });
    WhenModal<QFileDialog> again([](QFileDialog *d) { d->reject(); }); // back after Cancel
    if (question == "recovery") offer_recovered(FormMain);
    else if (question == "replace") QTest::mouseClick(FormMain->ToolButton_save, Qt::LeftButton);
    else if (question == "export") QTest::keyClick(FormMain->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    else QVERIFY(!FormMain->close()); // the save dialog was cancelled: the window stays
    QVERIFY2(box.ran(), "no question came");
    if (question == "recovery") {
        QCOMPARE(grid()->cell(6, 6), 'b');
        FormMain->recovery()->discard();
    } else if (question == "close") {
        QVERIFY2(save_dialog, qPrintable("Enter did not save: " + asked));
    } else {
        // The dialog coming back shows that Enter was taken as Cancel, and the untouched bytes
        // show that nothing was written.
        QVERIFY(again.ran());
        QCOMPARE(file_bytes(question == "export" ? picture : other),
                 QByteArray(question == "export" ? "their picture" : "their level"));
    }
}

void TestUnit1::a_copy_that_cannot_be_kept_is_said_whole() {
    // A size limit stops every copy: the status line says so in a sentence
    // that fits the designed window, where and why in its tool tip.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit was {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
    rlimit none = was;
    none.rlim_cur = 120; // room for the copy's lock, none for the copy
    // The limit holds for the whole process, so it is in force just for the change and the one
    // write it has to stop, and is lifted before anything is checked.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &none) == 0);
    click_cell(2, 2);
    FormMain->recovery()->write_now();
    FormMain->recovery()->wait();
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &was) == 0);
    StatusLine *status = FormMain->StatusLine1;
    // The status line may learn of the failure after wait() has returned, so the message is waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(status->currentMessage(), QString("No recovery copy can be kept: File too large."),
                              patience_ms);
    // The message must fit the window at the size it starts with, so this makes sure that the
    // window has not grown to make room for it.
    QCOMPARE(FormMain->size(), QSize(479, 384));
    QVERIFY(status->fontMetrics().horizontalAdvance(status->currentMessage()) < status->width());
    QVERIFY(status->toolTip().contains(QDir::toNativeSeparators(FormMain->recovery()->folder_path())));
    QVERIFY(status->toolTip().contains("a limit set for this program"));
    // The status line shows just the short sentence, so a screen reader needs the longer
    // explanation given to it as well.
    QCOMPARE(status->accessibleDescription(), status->toolTip());
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because Q_OBJECT stands in a class defined in this source file, and the generated code needs
// that class to be complete.
QTEST_MAIN(TestUnit1)
#include "test_Unit1.moc"
