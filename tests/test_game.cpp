// The game one key away: F5 saves the level, runs the game's command on its
// file and shows what it printed and how it ended.
#include "editor_fixture.h"
#include "view/game_panel.h"
#include "level_files.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

namespace {

QString shown_output() { return FormMain->game_panel()->output->toPlainText(); }

// Sent to the native window and not to a widget, so the key passes through shortcut handling as a
// real one does.
void press_f5() { QTest::keyClick(FormMain->windowHandle(), Qt::Key_F5); }

void set_command(const QString &command) {
    FormMain->settings.game_command = command;
}

// Waits for the panel to say how the game ended.
bool ended(const char *how = "The game") {
    // Waits for any of the four endings and only then looks for the expected text. A game that
    // cannot start thus fails ended("exit status 0") at once instead of using up the whole wait.
    return QTest::qWaitFor([&] {
        const QString text = shown_output();
        return text.contains("exit status") || text.contains("cannot start") || text.contains("crashed") ||
               text.contains("was stopped");
    }, patience_ms) && shown_output().contains(how);
}

// Whether the process runs: gone, or ended and waiting to be reaped, it does not.
bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // The state letter stands two places after the bracket that closes the program's name. In "42
    // (sleep) Z 1" the bracket is at 9 and the state at 11. The last bracket is sought because a
    // name may hold brackets itself.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// A file not there yet gives an empty list, so this can be polled while the shell is still
// starting.
QList<qint64> pids_in(const QString &path) {
    QList<qint64> pids;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) pids << line.trimmed().toLongLong();
    return pids;
}

} // namespace

// Plays the game with small shell commands and reads the outcome from the panel's text. The
// process runs beside the event loop, so each result is waited for; where the text cannot tell
// enough, the command writes a path or process numbers to a file that the test reads.
class TestGame : public EditorTest {
    Q_OBJECT

private slots:
    void with_no_command_f5_asks_for_one_then_saves_and_runs();
    void the_game_reads_the_level_as_it_stands_data();
    void the_game_reads_the_level_as_it_stands();
    void a_game_that_cannot_start_says_why_data();
    void a_game_that_cannot_start_says_why();
    void a_command_with_an_open_quote_is_not_taken();
    void a_second_f5_asks_before_stopping_the_game();
    void the_games_programs_end_with_it_data();
    void the_games_programs_end_with_it();
    void shift_f5_runs_a_copy_with_the_hero_at_the_current_cell();
    void output_is_joined_decoded_and_bounded_data();
    void output_is_joined_decoded_and_bounded();
};

void TestGame::with_no_command_f5_asks_for_one_then_saves_and_runs() {
    QTemporaryDir dir;
    // The word after a script given to sh -c becomes $0, hence the closing "sh". The command names
    // no %f, so the level's path is added at its end and arrives as $1.
    const QString command = "/bin/sh -c 'echo \"played $1 in $PWD\"' sh";
    WhenModal<GameCommandDialog> asked([&](GameCommandDialog *d) {
        QVERIFY(d->edit->text().isEmpty());
        d->edit->setText(command);
        QTest::keyClick(d->edit, Qt::Key_Return);
    });
    // Both handlers have to be in place before F5, which leads through the command dialog to the
    // save dialog.
    WhenModal<QFileDialog> save([&](QFileDialog *d) { type_name_and_accept(d, dir.filePath("first.xml")); });
    click_cell(2, 2);
    press_f5();
    QVERIFY2(asked.ran(), "F5 with no command set did not ask for one");
    QVERIFY2(save.ran(), "an untitled level was not saved before the game");
    QVERIFY(ended("exit status 0"));
    QVERIFY2(shown_output().contains("played " + dir.filePath("first.xml") + " in " + dir.path()),
             qPrintable(shown_output()));
    QVERIFY(FormMain->game_panel()->isVisible());
    QCOMPARE(read_settings().game_command, command); // kept for the next start
    QVERIFY(!FormMain->document()->is_modified());
}

void TestGame::shift_f5_runs_a_copy_with_the_hero_at_the_current_cell() {
    QTemporaryDir dir;
    const QString path = dir.filePath("my level.xml");
    const QByteArray saved = level_file("p.", "..");
    QVERIFY(put(path, saved));
    FormMain->open_named(path);
    click_cell(1, 0); // a change left unsaved: the copy has it, the file does not
    // The level's columns are now "pw" and "w.". In the copy the hero moves from (0, 0) to (1, 1),
    // which makes them ".w" and "wp".
    click_cell(0, 1, {}, Qt::LeftButton);
    // Makes (1, 1) the current cell without painting it.
    FormMain->selection()->set({1, 1}, {1, 1});
    // The game prints the copy and where it is, and the copy is gone once it ended.
    const QString where = dir.filePath("where");
    // Here $0 is the file to report in and $1 the copy. QString::arg replaces %1 only and leaves
    // %f for the editor to fill in.
    set_command(QString("/bin/sh -c 'cat \"$1\"; echo \"$1\" > \"$0\"' %1 %f").arg(where));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(ended("exit status 0"));
    // Two columns: the first "p" moved off, the painted wall kept, the hero at (1, 1).
    QVERIFY2(shown_output().contains("<message>.w</message>") && shown_output().contains("<message>wp</message>"),
             qPrintable(shown_output()));
    QFile told(where);
    QVERIFY(told.open(QIODevice::ReadOnly));
    const QString copy = QString::fromUtf8(told.readAll()).trimmed();
    // The copy keeps the level's file name but lies outside the level's folder.
    QVERIFY(copy.endsWith("my level.xml") && !copy.startsWith(dir.path()));
    QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(copy), "the copy stayed after the game", patience_ms);
    // The level and its file stay as they were.
    QVERIFY(FormMain->document()->is_modified());
    QCOMPARE(FormMain->document()->cell(0, 0), 'p');
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: neither the unsaved wall nor the moved hero may reach the file.
    QCOMPARE(file.readAll(), saved);
}

void TestGame::the_game_reads_the_level_as_it_stands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown");
    QTest::newRow("%f where it stands") << "/bin/cat %f" << "<message>....w";
    QTest::newRow("%d is the folder") << "/bin/ls %d" << "my level.xml";
    QTest::newRow("an exit status other than 0 is shown") << "/bin/sh -c 'exit 3'" << "exit status 3.";
}

void TestGame::the_game_reads_the_level_as_it_stands() {
    QFETCH(QString, command);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    // The space matters: were the path put in before the command is split into words, cat would be
    // given two names.
    const QString path = dir.filePath("my level.xml");
    QVERIFY(put(path, level_file("..........", "..........").replace("</messagelist>", "")));
    FormMain->open_named(path);
    // Column 0, row 4. Each message holds a column, so the first one now starts "....w".
    click_cell(0, 4); // a change the game must see
    set_command(command);
    press_f5();
    QVERIFY(ended());
    QVERIFY2(shown_output().contains(shown), qPrintable(shown_output()));
    QVERIFY2(!FormMain->document()->is_modified(), "the level was not saved before the game read it");
}

void TestGame::a_game_that_cannot_start_says_why_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("said");
    // A bare name is looked for in PATH, while one with a slash is taken as a path; the three rows
    // need three different messages.
    QTest::newRow("no such program") << "nibblor-game-that-is-nowhere %f"
                                     << "The game cannot start: no program «nibblor-game-that-is-nowhere» is found in the "
                                        "folders of PATH.";
    QTest::newRow("no such file") << "/nowhere/game" << "The game cannot start: there is no file «/nowhere/game».";
    QTest::newRow("a file that is no program") << "%d/a.xml"
                                               << "The game cannot start: «%d/a.xml» is no program that may be run.";
}

void TestGame::a_game_that_cannot_start_says_why() {
    QFETCH(QString, command);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "ww")));
    FormMain->open_named(dir.filePath("a.xml"));
    set_command(command);
    press_f5();
    QVERIFY(ended("cannot start"));
    // The %d in the command is filled in by the editor, the one in the expected text here, once
    // the folder is known.
    said.replace("%d", dir.path());
    QVERIFY2(shown_output().contains(said), qPrintable(shown_output()));
    QVERIFY(!FormMain->game_panel()->running());
    QVERIFY(!FormMain->game_panel()->stop_button->isEnabled());
}

void TestGame::a_command_with_an_open_quote_is_not_taken() {
    // A known command to begin with, so that the last check can tell that it was kept.
    set_command("/bin/true");
    bool stayed = false;
    WhenModal<GameCommandDialog> asked([&](GameCommandDialog *d) {
        d->edit->setText("game \"level");
        QTest::keyClick(d->edit, Qt::Key_Return);
        // Noted while the dialog is still open and checked after it has closed. The reject that
        // follows is needed because a refused command leaves the dialog standing.
        stayed = d->isVisible() && d->problem->isVisible() && d->problem->text().contains("never closed");
        d->reject();
    });
    FormMain->command("game.command")->trigger();
    QVERIFY(asked.ran());
    QVERIFY2(stayed, "a command whose quote never closes was taken without a word");
    QCOMPARE(FormMain->settings.game_command, QString("/bin/true"));
}

void TestGame::a_second_f5_asks_before_stopping_the_game() {
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "ww")));
    FormMain->open_named(dir.filePath("a.xml"));
    // With exec the shell turns into sleep, so the number read below belongs to the one process
    // there is.
    set_command("/bin/sh -c 'exec sleep 1000' sh"); // the level's path is $1, not sleep's
    press_f5();
    QTRY_VERIFY_WITH_TIMEOUT(FormMain->game_panel()->running(), patience_ms);
    // Looked up anew at each call, since a restart changes the number. It is 0 while no process
    // runs, hence the wait for more than 0.
    const auto game_pid = [] { return FormMain->game_panel()->findChild<QProcess *>()->processId(); };
    QTRY_VERIFY_WITH_TIMEOUT(game_pid() > 0, patience_ms);
    const qint64 first = game_pid();
    // No comes first: it must leave the first process running, and the Yes after it is then
    // compared with that same number.
    for (const bool stop : {false, true}) {
        WhenModal<QMessageBox> asked([&](QMessageBox *b) {
            QTest::mouseClick(b->button(stop ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        }, [](QMessageBox *b) { return b->text().contains("still running"); });
        // The closed question had the focus; the next F5 needs the editor window active again.
        QVERIFY(QTest::qWaitForWindowActive(FormMain, patience_ms));
        press_f5();
        QVERIFY2(asked.ran(), "a second F5 did not ask about the running game");
        QTRY_VERIFY_WITH_TIMEOUT(FormMain->game_panel()->running() && game_pid() > 0, patience_ms);
        if (stop) QVERIFY2(game_pid() != first, "the game was not started again");
        else QCOMPARE(game_pid(), first);
    }
    QTest::mouseClick(FormMain->game_panel()->stop_button, Qt::LeftButton);
    QVERIFY(ended("was stopped"));
}

void TestGame::the_games_programs_end_with_it_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("the window closed") << "close";
    QTest::newRow("Stop after the game itself ended") << "leftover";
}

void TestGame::the_games_programs_end_with_it() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "ww")));
    FormMain->open_named(dir.filePath("a.xml"));
    // A shell that starts one program in the background, then deaf to the
    // polite signal, another in the foreground; each says its number.
    const QString pids = dir.filePath("pids");
    // $0 is the file for the numbers. In the first command the shell ends at once and leaves its
    // sleep behind. In the second, sleep 1002 starts after the trap and inherits the ignored TERM,
    // so neither it nor the shell yields to that signal; sleep 1001 started earlier and does. The
    // wait keeps the shell running.
    set_command(how == "leftover"
                    ? QString("/bin/sh -c 'sleep 1001 & echo $! > \"$0\"' %1").arg(pids)
                    : QString("/bin/sh -c 'sleep 1001 & echo $! > \"$0\"; trap \"\" TERM; sleep 1002 & echo $! >> \"$0\"; wait' %1")
                          .arg(pids));
    press_f5();
    // Shortens the time between the polite signal and the forced end.
    FormMain->game_panel()->set_grace_ms(200);
    const int count = how == "leftover" ? 1 : 2;
    QTRY_COMPARE_WITH_TIMEOUT(pids_in(pids).size(), count, patience_ms);
    const QList<qint64> started = pids_in(pids);
    // Without this, programs that had never run would pass the check at the end.
    for (const qint64 pid : started) QVERIFY(alive(pid));
    if (how == "leftover") {
        QVERIFY(ended("exit status 0"));
        // The game's own process is gone by now, so Stop has to depend on what it started as well.
        QVERIFY2(FormMain->game_panel()->stop_button->isEnabled(), "Stop was not offered for what the game left running");
        QVERIFY(shown_output().contains("still run"));
    }
    if (how == "close") {
        // Nothing below may ask for the panel after this; only the noted numbers are used.
        delete FormMain->game_panel(); // as its window goes
    } else {
        QTest::mouseClick(FormMain->game_panel()->stop_button, Qt::LeftButton);
    }
    // After the grace time at most, none of them runs.
    for (const qint64 pid : started)
        QTRY_VERIFY2_WITH_TIMEOUT(!alive(pid), qPrintable(QString("program %1 outlived the game").arg(pid)), patience_ms);
}

void TestGame::output_is_joined_decoded_and_bounded_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown"); // what the panel holds between the command and its end
    // Four backslashes here are two in the command, one after the shell's double quotes, and
    // printf then reads \n. The pause makes the halves arrive in separate reads.
    QTest::newRow("a line written in two pieces is one line")
        << "/bin/sh -c 'printf abc; sleep 0.3; printf \"def\\\\n\"' sh" << "abcdef";
    // Octal 303 and 251 are the bytes C3 A9, the UTF-8 form of é. Decoding each read on its own
    // would give two broken characters.
    QTest::newRow("a character split between two reads is one character")
        << "/bin/sh -c 'printf \"\\\\303\"; sleep 0.3; printf \"\\\\251\\\\n\"' sh" << "é";
}

void TestGame::output_is_joined_decoded_and_bounded() {
    QFETCH(QString, command);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("a.xml"), level_file("ww", "ww")));
    FormMain->open_named(dir.filePath("a.xml"));
    set_command(command);
    press_f5();
    QVERIFY(ended("exit status 0"));
    const QStringList lines = shown_output().split('\n');
    // The three lines are the command, its output and the ending.
    QVERIFY2(lines.size() == 3 && lines[1] == shown, qPrintable(shown_output()));
    // Printed without end and with no newline: the panel keeps its bound.
    set_command("/bin/sh -c 'head -c 1200000 /dev/zero | tr \"\\\\000\" x' sh");
    press_f5();
    QVERIFY(ended("exit status 0"));
    // The 1,200,000 characters form a single line, so a limit on the number of lines would not
    // hold them; the text must be cut within a line.
    QVERIFY(FormMain->game_panel()->output->document()->characterCount() <= GamePanel::kept_characters + 200);
    // The bound must not be met by dropping the output altogether.
    QVERIFY(shown_output().contains("xxxxxxxxxx"));
}

QTEST_MAIN(TestGame)
#include "test_game.moc"
