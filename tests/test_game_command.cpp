// The game's command, split as a shell splits it and the level put in,
// without a window and without running anything.
#include "document/game_command.h"

#include <QtTest>

// Checks how a command text becomes words, and then a program with its arguments, by running
// split_command and game_launch over tables of cases. Qt Test runs each test once for every row
// its _data partner adds, and QFETCH finds the values by column name, so names and types in the
// two must agree. A failure counts as any non-empty error text; its wording is not compared. The
// launch that game_launch returns is only compared, never started.
class TestGameCommand : public QObject {
    Q_OBJECT

private slots:
    void commands_split_as_a_shell_splits_them_data();
    void commands_split_as_a_shell_splits_them();
    void the_level_goes_where_the_command_says_data();
    void the_level_goes_where_the_command_says();
};

void TestGameCommand::commands_split_as_a_shell_splits_them_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("fails");
    QTest::newRow("words parted by blanks") << "nibblor  --level\tx" << QStringList{"nibblor", "--level", "x"} << false;
    QTest::newRow("blanks before and after") << "  game  " << QStringList{"game"} << false;
    QTest::newRow("double quotes keep blanks") << "\"/opt/my game/run\" -w" << QStringList{"/opt/my game/run", "-w"}
                                               << false;
    QTest::newRow("single quotes keep everything") << "'a \"b\" \\c $d'" << QStringList{"a \"b\" \\c $d"} << false;
    QTest::newRow("escapes inside double quotes") << "\"a \\\"b\\\" \\\\ \\$ \\n\""
                                                  << QStringList{"a \"b\" \\ $ \\n"} << false;
    QTest::newRow("a backslash keeps the next character") << "my\\ game a\\'b" << QStringList{"my game", "a'b"} << false;
    QTest::newRow("quotes join a word") << "--level=\"a b\"'c d'" << QStringList{"--level=a bc d"} << false;
    QTest::newRow("an empty quoted word stays") << "game '' \"\"" << QStringList{"game", "", ""} << false;
    QTest::newRow("no shell: what a shell would run is a word") << "game; rm -rf ~ $(x) | y"
                                                                << QStringList{"game;", "rm", "-rf", "~", "$(x)", "|", "y"}
                                                                << false;
    // On an open quote the words already finished are dropped too: game is complete here, yet the
    // list must be empty.
    QTest::newRow("an open double quote") << "game \"level" << QStringList{} << true;
    QTest::newRow("an open single quote") << "game 'level" << QStringList{} << true;
    QTest::newRow("nothing") << "" << QStringList{} << false;
}

void TestGameCommand::commands_split_as_a_shell_splits_them() {
    QFETCH(QString, command);
    QFETCH(QStringList, words);
    QFETCH(bool, fails);
    QString error;
    QCOMPARE(split_command(command, &error), words);
    QCOMPARE(!error.isEmpty(), fails);
}

void TestGameCommand::the_level_goes_where_the_command_says_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fails");
    // Blanks in both folder and file name show when the path is put in: before the split it would
    // fall into three words. The test passes the same path as a literal, so the two must change
    // together.
    const QString path = "/home/me/my levels/level 1.xml";
    QTest::newRow("no %f: the path comes last") << "nibblor --fast" << "nibblor" << QStringList{"--fast", path} << false;
    QTest::newRow("%f where it stands, one word whatever its blanks")
        << "nibblor --level %f --fast" << "nibblor" << QStringList{"--level", path, "--fast"} << false;
    QTest::newRow("%f inside a word") << "nibblor --level=%f" << "nibblor" << QStringList{"--level=" + path} << false;
    QTest::newRow("%d is the folder, and the path still comes last")
        << "nibblor -C %d" << "nibblor" << QStringList{"-C", "/home/me/my levels", path} << false;
    // Each %% is used up as a pair, so %%f gives the plain text %f and does not count as the
    // level's place; the path is still added at the end.
    QTest::newRow("%% is a %, and no %f") << "nibblor 100%% %%f" << "nibblor" << QStringList{"100%", "%f", path}
                                          << false;
    QTest::newRow("another % stays") << "nibblor %x %" << "nibblor" << QStringList{"%x", "%", path} << false;
    QTest::newRow("a quoted program") << "'/opt/the game/nibblor' %f" << "/opt/the game/nibblor" << QStringList{path}
                                      << false;
    // Blanks alone split into no words without an error, but a launch needs a program, so here the
    // same emptiness must fail.
    QTest::newRow("no command") << "   " << "" << QStringList{} << true;
    QTest::newRow("an open quote") << "nibblor \"%f" << "" << QStringList{} << true;
}

void TestGameCommand::the_level_goes_where_the_command_says() {
    QFETCH(QString, command);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, fails);
    const GameLaunch launch = game_launch(command, "/home/me/my levels/level 1.xml");
    QCOMPARE(launch.program, program);
    QCOMPARE(launch.arguments, arguments);
    QCOMPARE(!launch.error.isEmpty(), fails);
}

QTEST_APPLESS_MAIN(TestGameCommand)
#include "test_game_command.moc"
