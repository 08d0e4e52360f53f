// The program's command line, run as a process: help, version, usage errors and
// the level checker, with no display at all.
#include <QDir>
#include <QFile>
#include "level/conflicts_file.h"
#include "level/generate.h"
#include "level/level_file.h"
#include "level/level.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one finished run left behind. Tests compare all three parts, so a run that ended well but
// printed an unexpected line still fails.
struct Run {
    // Stays -1 when the program could not be started or was ended by a signal. No exit code a
    // process can return equals it, so every comparison with an expected status then fails.
    int status = -1;
    // The non-empty lines of each stream in the order printed. Blank lines are dropped, so no test
    // built on this can tell whether one was there. Only the newline is a separator: a carriage
    // return stays at the end of its line.
    QStringList out, err;
};

using Locale = QMap<QString, QString>;

// The environment of a user who reads English, as most rows here do.
const Locale english{{"LANG", "en_US.UTF-8"}};

// Runs the editor with no display and no platform set: nothing here may need
// one. The locale's variables are the ones given, no others.
Run run(const QStringList &arguments, const QString &folder = {}, const Locale &locale = english) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tester's own session must not leak into a row. An inherited LC_ALL, for instance, would
    // win over the LANG that a row sets, and an inherited DISPLAY would let a window open where
    // the rows expect the display to be missing.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(name);
    // As a desktop session gives it, unless the row asks for none (an empty value).
    static const QTemporaryDir runtime;
    // Qt prints a warning on the error output when this variable is unset, which would upset the
    // rows that count error lines. The folder is static, so it stays in place for each later run
    // as well.
    if (!environment.contains("XDG_RUNTIME_DIR")) environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // This loop comes last so that a row has the final word. An entry with an empty value takes
    // its variable out again, even the XDG_RUNTIME_DIR that was put in just above.
    for (auto it = locale.begin(); it != locale.end(); ++it)
        if (it.value().isEmpty()) environment.remove(it.key());
        else environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(NIBBLOR_EDITOR), arguments);
    Run result;
    // There is no time limit here, so a program that hangs holds the test until QtTest's own
    // watchdog ends it. Output is collected while waiting, so a run that prints thousands of lines
    // does not block on a full pipe.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return result;
    result.status = process.exitCode();
    // Decoding as UTF-8 turns any other byte into a replacement character. Tests about names that
    // are not UTF-8 therefore start the program themselves and compare raw bytes.
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return result;
}

// QFINDTESTDATA searches the places where QtTest expects test data, and gives an empty string,
// with a warning in the test's log, when the file is not found.
QString data(const char *name) { return QFINDTESTDATA(QString("data/") + name); }

// A level file of the columns given, top to bottom each.
QByteArray columns_file(const QList<QByteArray> &columns) {
    // Each column is one line, after the opening line and nine bytes of tag. Column c, row r, both
    // from 0, thus sits at line c + 2, byte r + 10: cell 1, 1 is at 3:11, the place that the
    // expected messages below name. The CRLF endings matter too, because merged levels are
    // compared with this byte for byte.
    QByteArray file = "<messagelist>\r\n";
    for (const QByteArray &column : columns) file += "<message>" + column + "</message>\r\n";
    return file + "</messagelist>\r\n";
}

// True only if the file opened and took every byte. The file is closed on return, so its content
// is on the file system before a program is started on it. An existing file is emptied first.
bool write_to(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// QtTest calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named without that ending, which then runs once for each row. There
// are no member fields, so every test builds its own folder and files. Most go through run();
// those that need raw bytes, a resource limit or an editor that keeps running set up a QProcess of
// their own.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void command_lines_data();
    void command_lines();
    void help_prints_usage();
    void a_run_that_succeeds_says_nothing_on_stderr();
    void check_never_hangs_on_special_files();
    void check_takes_thousands_of_files();
    void check_prints_each_name_on_one_line();
    void check_json_is_one_document_for_a_script();
    void render_draws_the_level_data();
    void render_draws_the_level();
    void pictures_are_written_whole_or_not_at_all_data();
    void pictures_are_written_whole_or_not_at_all();
    void names_with_spaces_and_newlines_in_every_mode();
    void names_are_taken_as_the_bytes_given();
    void a_file_named_at_start_is_opened_by_its_whole_name();
    void levels_compared_and_merged_data();
    void levels_compared_and_merged();
    void a_merge_writes_whole_or_not_at_all();
    void files_that_are_no_levels_merge_as_text_data();
    void files_that_are_no_levels_merge_as_text();
    void a_merge_lands_whole_or_not_at_all_data();
    void a_merge_lands_whole_or_not_at_all();
    void an_output_that_cannot_be_written_is_trouble_data();
    void an_output_that_cannot_be_written_is_trouble();
    void a_second_start_opens_its_files_in_the_running_editor();
    void two_starts_at_once_make_one_editor_data();
    void two_starts_at_once_make_one_editor();
    void render_and_thumbnail_refuse_bad_input_data();
    void render_and_thumbnail_refuse_bad_input();
    void one_language_at_a_time_data();
    void one_language_at_a_time();
    void a_save_over_a_size_limit_cannot_end_the_editor();
    void generate_and_filter_data();
    void generate_and_filter();
    void render_of_a_folder_is_its_sheet();
};

void TestCommandLine::command_lines_data() {
    QTest::addColumn<QStringList>("arguments");
    // Throughout this table 0 means success, 1 means that a level, a picture or the display was
    // the trouble, and 2 means that the command line itself was wrong.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out");
    // Only the number of error lines is given: their wording is free, but command_lines() requires
    // the first to begin with the program's name.
    QTest::addColumn<int>("err_lines");
    const QString good = data("wwc_pb.xml"), ragged = data("ragged_lf.xml"), cut = data("cut_short.xml");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringList{"nibblor-editor 1.0"} << 0;
    // A window's command line is read once Qt has taken its own options, in either dash form.
    QTest::newRow("an unknown option") << QStringList{"-platform", "offscreen", "--bogus"} << 2 << QStringList{} << 1;
    // The same -platform offscreen that the row above passes without complaint is refused here: in
    // this mode Qt's options are not taken out first, so they count as unknown.
    QTest::newRow("--check takes no window options")
        << QStringList{"--check", "-platform", "offscreen", good} << 2 << QStringList{} << 1;
    QTest::newRow("--check with no file") << QStringList{"--check"} << 2 << QStringList{} << 1;
    QTest::newRow("a window with no display: one line, no crash") << QStringList{good} << 1 << QStringList{} << 1;
    // With no display, a command line that no window could take is still a usage error.
    QTest::newRow("an unknown option, no display") << QStringList{"--bogus", good} << 2 << QStringList{} << 1;
    // Status 1, not 2: several files are an acceptable command line, so the one thing wrong is the
    // display.
    QTest::newRow("two files to open, no display: the display is missing") << QStringList{good, ragged} << 1
                                                                           << QStringList{} << 1;
    QTest::newRow("Qt's own options, no display: the display is missing")
        << QStringList{"-style", "fusion", "--reverse", good} << 1 << QStringList{} << 1;
    // The argument holds a real newline, while the expected line holds a backslash and an n. The
    // message is on standard output, where --check reports bad files too, so no error line is
    // expected.
    QTest::newRow("--render names a bad level on one line")
        << QStringList{"--render", "/nowhere/new\nline.xml", "OUT"} << 1
        << QStringList{"/nowhere/new\\nline.xml: File not found."} << 0;
    QTest::newRow("--check of a valid level") << QStringList{"--check", good} << 0
                                              << QStringList{good + ": ok, 2 × 3, 1 hero, 1 coin, 1 enemy"} << 0;
    QTest::newRow("--check of a line cut short")
        << QStringList{"--check", cut} << 1 << QStringList{cut + ": Invalid level file: line 2 has no closing tag."} << 0;
    QTest::newRow("--check of a missing file") << QStringList{"--check", "/nowhere/level.xml"} << 1
                                               << QStringList{"/nowhere/level.xml: File not found."} << 0;
    // A folder stands for its level files, in the order people count them.
    static const QTemporaryDir folder;
    // The folder is static because the rows are run after this function has returned; a local one
    // would have deleted its files by then.
    const QString dir = folder.path();
    QDir(dir).mkpath("sub");
    QDir(dir).mkpath("empty");
    // level10 is created before level2 and also comes first in plain text order, so neither
    // creation order nor a simple sort gives the expected list. The hidden file appears in no
    // expected output, with --recursive or without.
    for (const QString name : {"level10.xml", "level2.xml", ".hidden.xml", "sub/level1.xml"}) QFile::copy(good, dir + "/" + name);
    // Opening it is enough to create an empty file. It is no .xml file, so a folder check must
    // pass over it in silence instead of calling it invalid.
    QFile notes(dir + "/notes.txt");
    notes.open(QIODevice::WriteOnly);
    const QString ok = ": ok, 2 × 3, 1 hero, 1 coin, 1 enemy";
    QTest::newRow("--check of a folder: its level files in natural order, not its subfolders")
        << QStringList{"--check", dir} << 0 << QStringList{dir + "/level2.xml" + ok, dir + "/level10.xml" + ok} << 0;
    QTest::newRow("--recursive: the subfolders' too, after the folder's own")
        << QStringList{"--check", "--recursive", dir} << 0
        << QStringList{dir + "/level2.xml" + ok, dir + "/level10.xml" + ok, dir + "/sub/level1.xml" + ok} << 0;
    // Checking nothing must not look like a pass to a script, so this ends with 2 and an error
    // line instead of 0 and no output.
    QTest::newRow("--check of a folder with no level file is a usage error")
        << QStringList{"--check", dir + "/empty"} << 2 << QStringList{} << 1;
    QTest::newRow("--recursive goes with --check") << QStringList{"--recursive", dir} << 2 << QStringList{} << 1;
    QTest::newRow("--check of several, one bad")
        << QStringList{"--check", good, cut, ragged} << 1
        << QStringList{good + ": ok, 2 × 3, 1 hero, 1 coin, 1 enemy",
                       cut + ": Invalid level file: line 2 has no closing tag.",
                       ragged + ":2:12: warning: 0, 2: this line is short of 2 cells, read as empty floor",
                       ragged + ":4:10: warning: 2, 0: this line is short of 4 cells, read as empty floor",
                       ragged + ": warning: the level has no hero",
                       ragged + ":2:10: warning: 0, 0: “a” is no element (1 cell)",
                       ragged + ": ok, 3 × 4, 0 heroes, 0 coins, 1 enemy"}
        << 0;
    // Warnings leave the exit status alone, unless --strict.
    const QString odd = data("odd_bytes.xml");
    // The missing cells are reported first, then the unknown bytes, which here come by byte value
    // and not by place: 0x01, then # (0x23), then x (0x78). A control byte is spelled out as an
    // escape, so the output stays printable text.
    const QStringList odd_lines{odd + ":4:11: warning: 2, 1: this line is short of 3 cells, read as empty floor",
                                odd + ":3:13: warning: 1, 3: “\\x01” is no element (1 cell)",
                                odd + ":2:12: warning: 0, 2: “#” is no element (1 cell)",
                                odd + ":2:11: warning: 0, 1: “x” is no element (1 cell)",
                                odd + ": ok, 3 × 4, 1 hero, 1 coin, 1 enemy"};
    QTest::newRow("--check of a file with odd bytes: valid, with warnings")
        << QStringList{"--check", odd} << 0 << odd_lines << 0;
    // The same lines as the row before: --strict changes the exit status and nothing that is
    // printed.
    QTest::newRow("--check --strict: warnings fail") << QStringList{"--check", "--strict", odd} << 1 << odd_lines << 0;
    QTest::newRow("--check --strict of a level with none") << QStringList{"--check", "--strict", good} << 0
                                                           << QStringList{good + ": ok, 2 × 3, 1 hero, 1 coin, 1 enemy"}
                                                           << 0;
    QTest::newRow("--json without --check") << QStringList{"--json", good} << 2 << QStringList{} << 1;
}

void TestCommandLine::command_lines() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(int, err_lines);
    QTemporaryDir dir;
    // The picture's path is known only once this row's folder exists, so the table holds a
    // placeholder. Rows without it give -1 and are left as they are.
    if (const qsizetype at = arguments.indexOf("OUT"); at >= 0) arguments.replace(at, dir.filePath("out.png"));
    const Run result = run(arguments);
    // A usage error must be found before the missing display is noticed. This comes ahead of the
    // status check, so that a failure shows the text that was printed.
    if (status == 2) QVERIFY2(!result.err.join('\n').contains("display"), qPrintable(result.err.join('\n')));
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err.size(), err_lines);
    // QCOMPARE leaves the function when it fails, so by now the list is known to hold err_lines
    // entries and constFirst() is not called on an empty one.
    if (err_lines) QVERIFY(result.err.constFirst().startsWith("nibblor-editor: "));
}

void TestCommandLine::a_run_that_succeeds_says_nothing_on_stderr() {
    QTemporaryDir dir;
    const QString good = data("wwc_pb.xml");
    for (const QStringList &arguments : {QStringList{"--render", good, dir.filePath("a.png")},
                                         QStringList{"--thumbnail", "64", good, dir.filePath("b.png")},
                                         QStringList{"--check", good}}) {
        // The empty value makes run() remove XDG_RUNTIME_DIR, the case in which Qt would print its
        // own warning. These modes must stay silent even then, or a tool that calls them would
        // take the warning for trouble.
        const Run result = run(arguments, {}, {{"LANG", "en_US.UTF-8"}, {"XDG_RUNTIME_DIR", ""}});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err.join('\n')));
    }
}

void TestCommandLine::help_prints_usage() {
    for (const QString &option : {"--help", "-h"}) {
        const Run result = run({option});
        QCOMPARE(result.status, 0);
        QVERIFY(result.err.isEmpty());
        // value(0) gives an empty string when nothing was printed, so the comparison fails cleanly
        // where indexing the list would stop the whole test program.
        QCOMPARE(result.out.value(0), QString("Usage: nibblor-editor [options] [file...]"));
        QVERIFY(result.out.join('\n').contains("--check"));
    }
}

void TestCommandLine::check_never_hangs_on_special_files() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.xml");
    // Opening a pipe for reading blocks until someone opens it for writing, and here nobody does.
    // A checker that simply opened its argument would never come back.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // The name is a link with an ordinary ending, but its target is a device that never runs out
    // of bytes. The file has to be judged by what the link leads to.
    QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.xml")));
    QFile big(dir.filePath("big.xml"));
    // 2 << 20 is 2097152 bytes, twice the 1 MiB at which the checker refuses a file. resize() sets
    // the length without writing any content.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(2 << 20));
    big.close();
    // Relative names are taken from the folder the checker runs in.
    const Run result = run({"--check", "pipe.xml", "zero.xml", "big.xml"}, dir.path());
    QCOMPARE(result.status, 1);
    // The names appear as they were given, not made absolute, and each refused file has one line
    // in the order of the arguments.
    QCOMPARE(result.out, (QStringList{"pipe.xml: File access denied. Not a regular file.",
                                      "zero.xml: File access denied. Not a regular file.",
                                      "big.xml: Invalid level file: the file is larger than 1 MiB."}));
}

void TestCommandLine::check_takes_thousands_of_files() {
    QTemporaryDir dir;
    QStringList arguments{"--check"};
    const QByteArray level = "<messagelist>\r\n<message>wpbc.</message>\r\n</messagelist>\r\n";
    // Each file is closed at the end of its turn, so the test holds one open at a time. The
    // checker has to do likewise: with the common limit of 1024 open files, keeping them all open
    // would fail long before the last.
    for (int i = 0; i < 3000; ++i) {
        QFile file(dir.filePath(QStringLiteral("level%1.xml").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(level) == level.size());
        arguments << file.fileName();
    }
    const Run result = run(arguments);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out.size(), 3000);
    // The arguments are in counting order, so finding level2999 on the last line shows that the
    // output follows their order. The level is one column of five cells, w p b c and floor, hence
    // 1 × 5.
    QCOMPARE(result.out.last(), dir.filePath("level2999.xml") + ": ok, 1 × 5, 1 hero, 1 coin, 1 enemy");
}

void TestCommandLine::check_prints_each_name_on_one_line() {
    QTemporaryDir dir;
    const QByteArray level = "<messagelist>\r\n<message>wp</message>\r\n</messagelist>\r\n";
    // Names as a file system may hold them: a newline, a tab, and bytes that are not UTF-8.
    for (const QByteArray name : {QByteArray("new\nline.xml"), QByteArray("tab\there.xml"), QByteArray("bad\xff\xfe.xml")}) {
        // The plain system call takes the name as bytes. O_CREAT with mode 0644 makes a file that
        // the checker, run by the same user, can read.
        const int fd = ::open((QFile::encodeName(dir.path()) + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, level.constData(), std::size_t(level.size())), ssize_t(level.size()));
        ::close(fd);
    }
    // The shell hands the bytes over as they are; a QString could not.
    QProcess process;
    // run() is not used, as it would decode the output. LC_ALL overrides any inherited LC_MESSAGES
    // or LANG, which can therefore stay, but LANGUAGE could still choose other messages and has to
    // go.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LANGUAGE");
    environment.insert("LC_ALL", "en_US.UTF-8");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    // The first argument after the script becomes $0, which is why the editor's path stands last
    // in the list. exec replaces the shell with the editor, so the exit code and output read below
    // are the editor's own. printf makes the odd bytes: octal 377 and 376 are 0xff and 0xfe, 033
    // is the escape character.
    process.start("/bin/sh", {"-c", "exec \"$0\" --check \"$(printf 'new\\nline.xml')\" \"$(printf 'tab\\there.xml')\" "
                                    "\"$(printf 'bad\\377\\376.xml')\" missing\"$(printf '\\033')\".xml",
                              QStringLiteral(NIBBLOR_EDITOR)});
    QVERIFY(process.waitForFinished(-1));
    // The three files that exist are fine; the status is 1 because of the fourth, which does not.
    QCOMPARE(process.exitCode(), 1);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    const QByteArray summary = ": ok, 1 × 2, 1 hero, 0 coins, 0 enemies";
    // Newline, tab and escape are spelled out, while the two bytes that are not UTF-8 pass through
    // unchanged, so the name can still be matched with the file. The empty last entry comes from
    // the newline that ends the output.
    QCOMPARE(lines, (QList<QByteArray>{"new\\nline.xml" + summary, "tab\\there.xml" + summary,
                                       "bad\xff\xfe.xml" + summary, "missing\\x1b.xml: File not found.", ""}));
}

void TestCommandLine::check_json_is_one_document_for_a_script() {
    const QString good = data("wwc_pb.xml"), odd = data("odd_bytes.xml"), cut = data("cut_short.xml");
    const Run result = run({"--check", "--json", good, odd, cut});
    QCOMPARE(result.status, 1);
    QJsonParseError error;
    // run() has split the output into lines, so they are joined again. Blank lines lost on the way
    // make no difference to JSON.
    const QJsonDocument document = QJsonDocument::fromJson(result.out.join('\n').toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray files = document.object().value("files").toArray();
    // This also guards the indexing below: on a mismatch the test ends here and does not reach
    // past the array's end.
    QCOMPARE(files.size(), 3);

    const QJsonObject first = files[0].toObject();
    QCOMPARE(first.value("file").toString(), good);
    QCOMPARE(first.value("valid").toBool(), true);
    // The key must be present and hold null. A missing key would give an undefined value, for
    // which isNull() is false.
    QVERIFY(first.value("error").isNull());
    QCOMPARE(first.value("columns").toInt(), 2);
    QCOMPARE(first.value("rows").toInt(), 3);
    const QJsonObject counts = first.value("counts").toObject();
    QCOMPARE(counts.value("hero").toInt(), 1);
    QCOMPARE(counts.value("coin").toInt(), 1);
    QCOMPARE(counts.value("enemy").toInt(), 1);
    // The level's columns are "wwc" and "p.b", so both walls are in the first.
    QCOMPARE(counts.value("wall").toInt(), 2);
    QCOMPARE(first.value("problems").toArray().size(), 0);

    // The same four problems as the text output for this file, in the same order: the short line
    // comes first and the unknown x last.
    const QJsonArray problems = files[1].toObject().value("problems").toArray();
    QCOMPARE(problems.size(), 4);
    const QJsonObject short_line = problems[0].toObject();
    QCOMPARE(short_line.value("rule").toString(), QString("short-line"));
    // A cell is an array of column, then row, both from 0, while line and column below count from
    // 1 and give the place in the file.
    QCOMPARE(short_line.value("cell").toArray(), (QJsonArray{2, 1}));
    QCOMPARE(short_line.value("line").toInt(), 4);
    QCOMPARE(short_line.value("column").toInt(), 11);
    QCOMPARE(problems[3].toObject().value("rule").toString(), QString("unknown-element"));
    QCOMPARE(problems[3].toObject().value("text").toString(), QString("“x” is no element (1 cell)"));

    // A file that could not be read still has its entry, at its place among the arguments, so a
    // script can match results to names by position.
    const QJsonObject bad = files[2].toObject();
    QCOMPARE(bad.value("valid").toBool(), false);
    QCOMPARE(bad.value("error").toString(), QString("Invalid level file: line 2 has no closing tag."));
}

void TestCommandLine::render_draws_the_level_data() {
    QTest::addColumn<QStringList>("arguments"); // OUT stands for the picture's path
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pitch"); // from one cell to the next, in pixels
    const QString level = data("wwc_pb.xml"); // columns "wwc" and "p.b"
    // An 8 pixel cell and a 1 pixel line make a pitch of 9. One more line closes the far edge, so
    // 2 columns give 2 * 9 + 1 = 19 and 3 rows give 3 * 9 + 1 = 28.
    QTest::newRow("--render at 8 pixels: flat colours, a line between cells")
        << QStringList{"--render", level, "OUT", "--cell-size", "8"} << QSize(19, 28) << 9;
    QTest::newRow("--render at 3 pixels: no lines") << QStringList{"--render", level, "OUT", "--cell-size", "3"}
                                                    << QSize(6, 9) << 3;
    // The height decides: cells of 20 with lines give 3 * 21 + 1 = 64, exactly the size asked for,
    // and the width follows as 2 * 21 + 1 = 43.
    QTest::newRow("--thumbnail 64: as large as fits") << QStringList{"--thumbnail", "64", level, "OUT"} << QSize(43, 64)
                                                      << 21;
    // Cells of 6 would have lines and need 3 * 7 + 1 = 22 pixels, more than 20. Cells of 5 have
    // none, so the picture is 2 * 5 by 3 * 5.
    QTest::newRow("--thumbnail 20: flat colours") << QStringList{"--thumbnail", "20", level, "OUT"} << QSize(10, 15) << 5;
}

void TestCommandLine::render_draws_the_level() {
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    QFETCH(int, pitch);
    QTemporaryDir dir;
    const QString out = dir.filePath("level.png");
    // Every row of this table holds OUT, which this line relies on: replace() must not be given
    // the -1 that a failed search returns.
    arguments.replace(arguments.indexOf("OUT"), out);
    const Run result = run(arguments);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringList());
    const QImage picture(out);
    QCOMPARE(picture.format() == QImage::Format_Invalid, false);
    QCOMPARE(picture.size(), size);
    if (pitch >= 7) { // cells of 6 pixels and more have lines
        // A grid line on every edge, alike: left as right, top as bottom.
        const int w = picture.width(), h = picture.height();
        for (int y = 0; y < h; ++y) QCOMPARE(picture.pixel(0, y), picture.pixel(w - 1, y));
        for (int x = 0; x < w; ++x) QCOMPARE(picture.pixel(x, 0), picture.pixel(x, h - 1));
        QCOMPARE(picture.pixel(0, 0), picture.pixel(w / 2, 0));
    }
    if (pitch >= 10) return; // letters or pictures: their colours are checked where the grid draws them
    // The colour at each cell's centre is its element's.
    const char *columns[] = {"wwc", "p.b"};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            // A point well inside the cell. At pitch 9 the first is 4 - 1 = 3, within the cell's
            // pixels 1 to 8. At pitch 3 it is 1, the exact middle, with no pixel taken off.
            // Without lines or letters the whole cell has one colour, so the precise point does
            // not matter.
            const QRgb shown = picture.pixel(c * pitch + pitch / 2 - (pitch > 3 ? 1 : 0), r * pitch + pitch / 2);
            // The strings are columns, so the column index comes first. Every character in them is
            // a known element, which the unguarded use of element_of()'s result needs. Comparing
            // names leaves alpha out.
            QCOMPARE(QColor(shown).name(), QColor::fromRgb(element_of(columns[c][r])->colour).name());
        }
}

void TestCommandLine::render_and_thumbnail_refuse_bad_input_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // For status 1 this is how the line on standard output begins; for status 2 it is text found
    // somewhere in the error line. An empty string matches any message.
    QTest::addColumn<QString>("said");
    const QString level = data("wwc_pb.xml");
    QTest::newRow("a missing level") << QStringList{"--render", "/nowhere/level.xml", "OUT"} << 1
                                     << "/nowhere/level.xml: File not found.";
    QTest::newRow("an invalid level") << QStringList{"--thumbnail", "64", data("cut_short.xml"), "OUT"} << 1
                                      << data("cut_short.xml") + ": Invalid level file: line 2 has no closing tag.";
    QTest::newRow("a picture that cannot be written")
        << QStringList{"--render", level, "/nowhere/level.png"} << 1 << "/nowhere/level.png: Cannot write the picture";
    QTest::newRow("no picture named") << QStringList{"--render", level} << 2 << "";
    QTest::newRow("a cell size out of range") << QStringList{"--render", level, "OUT", "--cell-size", "49"} << 2 << "";
    QTest::newRow("a thumbnail size that is no number") << QStringList{"--thumbnail", "big", level, "OUT"} << 2
                                                        << "bad thumbnail size “big”";
    // A size that begins with a dash could be mistaken for an unknown option. The expected text
    // shows that it is taken as the value of --thumbnail and refused as such.
    QTest::newRow("a negative thumbnail size is a bad size, not an option")
        << QStringList{"--thumbnail", "-1", level, "OUT"} << 2 << "bad thumbnail size “-1”: --thumbnail takes SIZE";
    // The refusal is about the kind of file, not a full disk: the target is turned down for being
    // a device.
    QTest::newRow("a picture onto a device") << QStringList{"--thumbnail", "256", level, "/dev/full"} << 1
                                             << "/dev/full: Cannot write the picture: File access denied. Not a regular file.";
}

void TestCommandLine::render_and_thumbnail_refuse_bad_input() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    if (const qsizetype at = arguments.indexOf("OUT"); at >= 0) arguments.replace(at, dir.filePath("out.png"));
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    if (status == 2) {
        QCOMPARE(result.err.size(), 1);
        QVERIFY(result.err.constFirst().startsWith("nibblor-editor: "));
        QVERIFY2(result.err.constFirst().contains(said), qPrintable(result.err.constFirst()));
    } else {
        QCOMPARE(result.out.size(), 1);
        QVERIFY2(result.out.constFirst().startsWith(said), qPrintable(result.out.constFirst()));
    }
    // A refused run must leave no picture, not even an empty one. In rows that name another target
    // or none, this holds from the start.
    QVERIFY(!QFile::exists(dir.filePath("out.png")));
}

void TestCommandLine::pictures_are_written_whole_or_not_at_all_data() {
    QTest::addColumn<QString>("mode");
    // Chooses the obstacle: "limit" puts an older picture in place and caps the size of files the
    // program may write, "fifo" puts a named pipe where the picture should go.
    QTest::addColumn<QString>("out");
    QTest::newRow("--thumbnail over a picture, under a file-size limit") << "--thumbnail" << "limit";
    QTest::newRow("--render over a picture, under a file-size limit") << "--render" << "limit";
    QTest::newRow("--render into a pipe nobody reads: refused at once") << "--render" << "fifo";
    QTest::newRow("--thumbnail into a pipe nobody reads: refused at once") << "--thumbnail" << "fifo";
}

void TestCommandLine::pictures_are_written_whole_or_not_at_all() {
    QFETCH(QString, mode);
    QFETCH(QString, out);
    QTemporaryDir dir;
    const QString picture = dir.filePath("level.png");
    const QByteArray old("an older picture");
    if (out == "fifo") {
        // Opening a pipe for writing blocks while nobody reads it, so the program has to look at
        // what the target is before it opens it.
        QVERIFY(::mkfifo(QFile::encodeName(picture).constData(), 0600) == 0);
    } else {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QStringList arguments{mode};
    if (mode == "--thumbnail") arguments << "256";
    arguments << data("line255.xml") << picture;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(name);
    environment.insert("LANG", "en_US.UTF-8");
    process.setProcessEnvironment(environment);
    // Room for the program, not for the picture: a full disk does the same.
    if (out == "limit") process.setChildProcessModifier([] {
            // Soft and hard limit are both 64 bytes. The function runs in the child before the
            // editor is started there, so the test itself stays unlimited, and the limit carries
            // over into the editor. It counts for regular files only, so the message still gets
            // through the pipe of standard output.
            rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QStringLiteral(NIBBLOR_EDITOR), arguments);
    // Bounded, unlike the wait in run(), because a hang is one of the outcomes this test is about.
    QVERIFY2(process.waitForFinished(120000), "the picture's writer hung");
    const QString said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // By default a write past the limit ends a process with SIGXFSZ. A normal exit shows that the
    // program met the limit as an ordinary write error.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(said.startsWith(picture + ": Cannot write the picture: "), qPrintable(said));
    QVERIFY2(said.contains(out == "fifo" ? "Not a regular file." : "File too large."), qPrintable(said));
    if (out == "limit") {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old); // as it was: a file manager never caches a broken picture
    }
    // The listing takes in hidden entries, and system ones as well, since a pipe counts as neither
    // file nor folder. A temporary file under any name would therefore show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"level.png"}); // no temporary file left
}

void TestCommandLine::names_with_spaces_and_newlines_in_every_mode() {
    // A level named with a space and a newline: every mode reads it, and
    // every line it prints names it on one line.
    QTemporaryDir dir;
    const QString level = dir.filePath("my level\nnew.xml");
    QFile source(data("wwc_pb.xml"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile copy(level);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(source.readAll());
    copy.close();
    const QString shown = dir.filePath("my level\\nnew.xml");
    const Run check = run({"--check", level});
    QCOMPARE(check.status, 0);
    QCOMPARE(check.out, QStringList{shown + ": ok, 2 × 3, 1 hero, 1 coin, 1 enemy"});
    // The output names hold newlines too, so the pictures have to be written under exactly the
    // names given. Only what is printed is escaped.
    for (const QStringList &arguments : {QStringList{"--render", level, dir.filePath("a picture\n.png")},
                                         QStringList{"--thumbnail", "64", level, dir.filePath("a thumb\n.png")}}) {
        const Run made = run(arguments);
        QCOMPARE(made.status, 0);
        QVERIFY(QFileInfo(arguments.last()).size() > 0);
    }
    // With the level gone, the same path now goes through the failing branches, whose messages
    // must escape the newline just as the successful ones did.
    QFile::remove(level);
    const Run missing = run({"--render", level, dir.filePath("b.png")});
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.out, QStringList{shown + ": File not found."});
    const Run json = run({"--check", "--json", level});
    QCOMPARE(json.status, 1);
    // A missing file makes the status 1, but the output must still parse as one object, with the
    // newline in the name escaped.
    QVERIFY(QJsonDocument::fromJson(json.out.join('\n').toUtf8()).isObject());
}

void TestCommandLine::names_are_taken_as_the_bytes_given() {
    // A name that is not UTF-8, as a file from an old archive may have.
    QTemporaryDir dir;
    const QByteArray level = QFile::encodeName(dir.path()) + "/lev\xff.xml";
    QFile source(data("wwc_pb.xml"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The C library opens the name as bytes, so the 0xff reaches the file system unchanged.
    FILE *file = std::fopen(level.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file), std::size_t(bytes.size()));
    std::fclose(file);
    const QByteArray picture = QFile::encodeName(dir.path()) + "/pic\xfe.png";
    for (const QString &mode : {QString("--render"), QString("--thumbnail")}) {
        QProcess process;
        // Through a shell: QProcess would pass the names as UTF-8.
        process.start("/bin/sh", {"-c", QString("exec \"$0\" %1 \"$(printf '%2')\" \"$(printf '%3')\"")
                                            .arg(mode == "--render" ? "--render" : "--thumbnail 64",
                                                 QString::fromLatin1(QByteArray(level).replace("\xff", "\\377")),
                                                 QString::fromLatin1(QByteArray(picture).replace("\xfe", "\\376"))),
                                  QStringLiteral(NIBBLOR_EDITOR)});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        struct stat st {};
        // stat() is given the same bytes, so this proves that the picture has exactly that name.
        // It is removed after each mode, so the second cannot pass on the first one's file.
        QVERIFY2(::stat(picture.constData(), &st) == 0 && st.st_size > 0, qPrintable(mode));
        ::unlink(picture.constData());
    }
    ::unlink(level.constData()); // a name Qt's own cleanup cannot spell
}

void TestCommandLine::one_language_at_a_time_data() {
    QTest::addColumn<Locale>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("no locale: the designed Russian") << Locale{{"LANG", "C"}} << false;
    QTest::newRow("a Russian locale") << Locale{{"LANG", "ru_RU.UTF-8"}} << false;
    QTest::newRow("an English locale") << Locale{{"LANG", "en_GB.UTF-8"}} << true;
    QTest::newRow("LC_ALL over LANG") << Locale{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}} << true;
    QTest::newRow("LC_MESSAGES asks for English") << Locale{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}
                                                 << true;
    // LANGUAGE is a list in order of preference and outranks LANG. German is passed over as not
    // spoken, and English is taken although Russian follows in the list and is also what LANG asks
    // for.
    QTest::newRow("LANGUAGE: the first the program speaks") << Locale{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:en:ru"}}
                                                            << true;
    QTest::newRow("a language the program does not speak: Russian") << Locale{{"LANG", "de_DE.UTF-8"}} << false;
}

void TestCommandLine::one_language_at_a_time() {
    QFETCH(Locale, locale);
    QFETCH(bool, english);
    const QString odd = data("odd_bytes.xml");
    const Run check = run({"--check", odd, "/nowhere/level.xml"}, {}, locale);
    QCOMPARE(check.status, 1);
    // Four warnings and the summary for the first file, then one line for the missing one. Indexes
    // 4 and 5 below depend on this count.
    QCOMPARE(check.out.size(), 6);
    // What scripts read stays: the file, the place, "warning" and "ok".
    QVERIFY2(check.out[0].startsWith(odd + ":4:11: warning: 2, 1: "), qPrintable(check.out[0]));
    QVERIFY(check.out[4].startsWith(odd + ": ok, 3 × 4, "));
    const QString text = check.out.join('\n');
    QCOMPARE(check.out[5], english ? QString("/nowhere/level.xml: File not found.")
                                   : QString("/nowhere/level.xml: Файл не найден."));
    const QString shown_text = text;
    // 0x400 to 0x4ff is the Cyrillic block of Unicode. One such letter anywhere fails an English
    // run, and a Russian run with none fails as well, so a mix of untranslated and translated text
    // is caught in English output.
    const auto has_cyrillic = [](const QString &t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
    };
    QCOMPARE(has_cyrillic(shown_text), !english);
    // Qt's own texts too: the usage and the standard options.
    const Run help = run({"--help"}, {}, locale);
    QCOMPARE(help.status, 0);
    const QString usage = help.out.join('\n');
    QCOMPARE(has_cyrillic(usage), !english);
    // This sentence comes from Qt's own translations and not the program's, so both have to be
    // loaded for the same language.
    QVERIFY(usage.contains(english ? "Displays help on commandline options." : "Вывод справки"));
    QVERIFY(usage.contains(english ? "[file...]" : "[файл...]"));
}

void TestCommandLine::a_save_over_a_size_limit_cannot_end_the_editor() {
    // Under a file-size limit the kernel sends SIGXFSZ to a write past it; the
    // editor must ignore it, so the save fails with an error instead.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    static const QTemporaryDir runtime, data;
    if (!environment.contains("XDG_RUNTIME_DIR")) environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", data.path()); // no recovered level of the user's to offer
    environment.insert("XDG_CONFIG_HOME", data.path()); // nor their settings
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen"});
    QVERIFY(process.waitForStarted(-1));
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    // Reads the kernel's record of the process. SigIgn is a hexadecimal mask in which signal n is
    // bit n - 1: where SIGXFSZ is 25, as on x86 Linux, that is bit 24, or 1000000 in the file. If
    // the file cannot be opened the answer is false, and the caller tries again.
    const auto ignored = [&] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("SigIgn:")) return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1) != 0;
        return false;
    };
    // waitForStarted() only says that the process runs, not that it has got as far as setting up
    // its signals, so the mask is polled until it shows the change.
    QTRY_VERIFY_WITH_TIMEOUT(ignored(), 120000);
    process.kill();
    process.waitForFinished(-1);
}

void TestCommandLine::a_second_start_opens_its_files_in_the_running_editor() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(data("wwc_pb.xml"), dir.filePath("a.xml")));
    QVERIFY(QDir(dir.path()).mkdir("run"));
    // The XDG rules want a runtime folder that only its owner can use, and Qt complains about one
    // with wider permissions.
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own keeps this pair apart from an editor the tester may have open,
    // which could otherwise receive the file.
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen"});
    QVERIFY(running.waitForStarted(-1));
    // The running editor's socket is the sign that it accepts files. QDir::System is needed to
    // list it, since a socket is neither a regular file nor a folder.
    const auto listening = [&] { return !QDir(dir.filePath("run")).entryList({"nibblor-editor-*"}, QDir::System).isEmpty(); };
    // Without this wait the second start could come before the first is listening, which is the
    // race that two_starts_at_once_make_one_editor() covers separately.
    QTRY_VERIFY_WITH_TIMEOUT(listening(), 120000);
    QProcess second;
    second.setProcessEnvironment(environment);
    // The file is given by a relative name, and only this second process runs in the folder that
    // holds it. The absolute name expected in the recent list shows that the name was resolved
    // from the sender's folder, not the running editor's.
    second.setWorkingDirectory(dir.path());
    second.start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen", "a.xml"});
    QVERIFY2(second.waitForFinished(120000), "the second start did not hand its file over and end");
    QCOMPARE(second.exitCode(), 0);
    // The running editor opened it: its recent list says so.
    const QString ini = dir.filePath("config/nibblor-editor/nibblor-editor.ini");
    // A new QSettings for each poll reads the file as it is at that moment, including what the
    // editor has written since the last look.
    const auto recent = [&] { return QSettings(ini, QSettings::IniFormat).value("recent/files").toStringList(); };
    QTRY_COMPARE_WITH_TIMEOUT(recent(), QStringList{dir.filePath("a.xml")}, 120000);
    // The first editor must still be there after taking the file: it was the second process that
    // ended.
    QCOMPARE(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished(-1);
}

void TestCommandLine::two_starts_at_once_make_one_editor_data() {
    QTest::addColumn<int>("round");
    // The outcome depends on how the two processes happen to interleave, so the same test is
    // repeated four times, each with fresh folders.
    for (int round = 1; round <= 4; ++round) QTest::newRow(qPrintable(QString("round %1").arg(round))) << round;
}

void TestCommandLine::two_starts_at_once_make_one_editor() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(data("wwc_pb.xml"), dir.filePath("a.xml")));
    QVERIFY(QFile::copy(data("wwc_pb.xml"), dir.filePath("b.xml")));
    QVERIFY(QDir(dir.path()).mkdir("run"));
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QProcess starts[2];
    for (int i = 0; i < 2; ++i) {
        starts[i].setProcessEnvironment(environment);
        starts[i].setWorkingDirectory(dir.path());
    }
    // As close together as two processes can be started.
    starts[0].start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen", "a.xml"});
    starts[1].start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen", "b.xml"});
    QVERIFY(starts[0].waitForStarted(-1) && starts[1].waitForStarted(-1));
    // One of them hands over and ends; the other is the editor, with both levels.
    const auto ended = [&] { return starts[0].state() == QProcess::NotRunning || starts[1].state() == QProcess::NotRunning; };
    // The macro keeps the event loop running between tries, which is also what lets the QProcess
    // objects learn that a process has ended.
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 120000);
    // Should both have ended, the first is taken as the one gone, and the check at the end that
    // the other is still running fails.
    QProcess &gone = starts[0].state() == QProcess::NotRunning ? starts[0] : starts[1];
    QProcess &running = &gone == &starts[0] ? starts[1] : starts[0];
    QCOMPARE(gone.exitStatus(), QProcess::NormalExit);
    QCOMPARE(gone.exitCode(), 0);
    const QString ini = dir.filePath("config/nibblor-editor/nibblor-editor.ini");
    const auto recent = [&] {
        QStringList files = QSettings(ini, QSettings::IniFormat).value("recent/files").toStringList();
        // Which file reaches the list first depends on which process won, so the order is removed
        // before comparing.
        files.sort();
        return files;
    };
    // Both names must turn up: the loser's file may not be lost in the handover, nor may one
    // process's write of the list wipe out the other's entry.
    QTRY_COMPARE_WITH_TIMEOUT(recent(), (QStringList{dir.filePath("a.xml"), dir.filePath("b.xml")}), 120000);
    QCOMPARE(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished(-1);
}

void TestCommandLine::levels_compared_and_merged_data() {
    QTest::addColumn<QStringList>("arguments");
    // For --diff, 0 means no change, 1 means differences and 2 trouble, as with the diff command.
    // For --merge, 0 is a clean merge, 1 leaves conflicts and 2 is a failure.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out");
    // base: a walled 3 by 3 with floor in the middle; each name says what differs from it.
    QTest::newRow("--diff: the same") << QStringList{"--diff", "base.xml", "base.xml"} << 0
                                      << QStringList{"base.xml → base.xml: no change"};
    QTest::newRow("--diff: each cell that differs where NEW holds it, then the count")
        << QStringList{"--diff", "base.xml", "coin_hero.xml"} << 1
        << QStringList{"coin_hero.xml:3:11: 1, 1: . → c", "coin_hero.xml:4:11: 2, 1: w → p",
                       "base.xml → coin_hero.xml: 2 cells changed"};
    QTest::newRow("--diff: a size change first, then the cells added")
        << QStringList{"--diff", "base.xml", "taller.xml"} << 1
        << QStringList{"taller.xml: size 3 × 3 → 3 × 4", "taller.xml:2:13: 0, 3: added w", "taller.xml:3:13: 1, 3: added c",
                       "taller.xml:4:13: 2, 3: added w", "base.xml → taller.xml: 3 × 3 → 3 × 4, 0 cells changed, 3 cells added"};
    // The cells no longer exist in the new file, so their places are given in the old one. Only
    // the line about the size names the new file.
    QTest::newRow("--diff: the cells gone, where OLD held them")
        << QStringList{"--diff", "taller.xml", "base.xml"} << 1
        << QStringList{"base.xml: size 3 × 4 → 3 × 3", "taller.xml:2:13: 0, 3: removed w", "taller.xml:3:13: 1, 3: removed c",
                       "taller.xml:4:13: 2, 3: removed w", "taller.xml → base.xml: 3 × 4 → 3 × 3, 0 cells changed, 3 cells removed"};
    QTest::newRow("--diff: a column gone, each cell at its own place in OLD")
        << QStringList{"--diff", "base.xml", "narrow.xml"} << 1
        << QStringList{"narrow.xml: size 3 × 3 → 2 × 3", "base.xml:4:10: 2, 0: removed w", "base.xml:4:11: 2, 1: removed w",
                       "base.xml:4:12: 2, 2: removed w", "base.xml → narrow.xml: 3 × 3 → 2 × 3, 0 cells changed, 3 cells removed"};
    QTest::newRow("--diff: a file that is no level is trouble") << QStringList{"--diff", "base.xml", "broken.xml"} << 2
                                                                 << QStringList{"broken.xml: Invalid level file: line 2 has no closing tag."};
    QTest::newRow("--diff: a missing file is trouble") << QStringList{"--diff", "none.xml", "base.xml"} << 2
                                                       << QStringList{"none.xml: File not found."};
    QTest::newRow("--diff takes two files") << QStringList{"--diff", "base.xml"} << 2 << QStringList{};
    // The file stores columns and the text shows rows, so the level is turned: the second
    // characters of "www", "wcw" and "wpw" make the middle row "wcp".
    QTest::newRow("--textconv: rows top to bottom") << QStringList{"--textconv", "coin_hero.xml"} << 0
                                                    << QStringList{"www", "wcp", "www"};
    // Status 0 although the file is no level, with the bytes passed on untouched: the carriage
    // return is still at the end of the first line.
    QTest::newRow("--textconv: a file that is no level as its bytes") << QStringList{"--textconv", "broken.xml"} << 0
                                                                      << QStringList{"<messagelist>\r", "<message>ww"};
    // Ours changes cell 1, 1 and theirs cell 2, 1. No cell was changed by both, so the two changes
    // go in together and nothing is said.
    QTest::newRow("--merge: each side its own cells") << QStringList{"--merge", "base.xml", "coin.xml", "hero.xml", "-o", "out.xml"}
                                                      << 0 << QStringList{};
    // --name sets the name that messages use and the place where the conflicts are kept, while the
    // merged level itself still goes to the file after -o.
    QTest::newRow("--merge: both sides one cell, differently")
        << QStringList{"--merge", "base.xml", "coin.xml", "enemy.xml", "-o", "out.xml", "--name", "levels/a.xml"} << 1
        << QStringList{"levels/a.xml:3:11: conflict: 1, 1: ours c, theirs b, base .",
                       "levels/a.xml: 1 conflict, kept in levels/a.xml.conflicts"};
    QTest::newRow("--merge: levels of different sizes do not merge")
        << QStringList{"--merge", "base.xml", "coin.xml", "taller.xml", "-o", "out.xml"} << 2
        << QStringList{"out.xml: levels of different sizes do not merge (base 3 × 3, ours 3 × 3, theirs 3 × 4)"};
    QTest::newRow("--picture goes with --diff") << QStringList{"--picture", "a.png", "base.xml"} << 2 << QStringList{};
}

void TestCommandLine::levels_compared_and_merged() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QTemporaryDir dir;
    // The row with --name keeps its conflicts in this folder, so it has to be there before the
    // run.
    QVERIFY(QDir(dir.path()).mkdir("levels"));
    const QList<std::pair<const char *, QList<QByteArray>>> files{
        {"base.xml", {"www", "w.w", "www"}},    {"coin.xml", {"www", "wcw", "www"}},
        {"hero.xml", {"www", "w.w", "wpw"}},    {"enemy.xml", {"www", "wbw", "www"}},
        {"coin_hero.xml", {"www", "wcw", "wpw"}}, {"taller.xml", {"wwww", "w.wc", "wwww"}},
        {"narrow.xml", {"www", "w.w"}}};
    for (const auto &[name, columns] : files) QVERIFY(write_to(dir.filePath(name), columns_file(columns)));
    QVERIFY(write_to(dir.filePath("broken.xml"), "<messagelist>\r\n<message>ww"));
    const Run result = run(arguments, dir.path());
    QCOMPARE(result.status, status);
    // An empty list with status 2 stands for a usage error, whose text is on the error output.
    // Failures in a file's content also give 2, but explain themselves on standard output and are
    // compared line by line.
    if (!out.isEmpty() || status != 2) QCOMPARE(result.out, out);
    else QCOMPARE(result.err.size(), 1); // a usage error: one line on stderr
    if (!arguments.contains("--merge")) return;
    if (status == 2) {
        QVERIFY2(!QFile::exists(dir.filePath("out.xml")), "a merge that failed wrote its level");
        return;
    }
    // The merged level as a save writes it: each side's cells, ours in a conflict.
    QFile merged(dir.filePath("out.xml"));
    QVERIFY(merged.open(QIODevice::ReadOnly));
    const QByteArray level = merged.readAll();
    // On success both sides' changes are in: the coin of ours and the hero of theirs. With a
    // conflict the disputed cell keeps the coin of ours, which leaves a level that can be opened.
    QCOMPARE(level, columns_file(status == 0 ? QList<QByteArray>{"www", "wcw", "wpw"}
                                             : QList<QByteArray>{"www", "wcw", "www"}));
    const QString companion = dir.filePath("levels/a.xml.conflicts");
    QCOMPARE(QFile::exists(companion), status == 1);
    if (status == 1) {
        // The conflict, with the sum of the level the merge left.
        QFile kept(companion);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray text = kept.readAll();
        // The file is read back with the editor's own reader, which shows that it is in the form
        // the editor understands. The views point into the byte arrays, which therefore have to
        // stay alive here.
        const auto read = read_conflicts(std::string_view(text.constData(), std::size_t(text.size())));
        QVERIFY2(read, text.constData());
        QCOMPARE(read->conflicts, (std::vector<Conflict>{{{1, 1}, 'c', 'b', '.'}}));
        // The sum is worked out anew from the merged file on disk, so the stored one has to belong
        // to exactly the level that was written.
        QCOMPARE(read->level, std::optional(level_sum(read_level(std::string_view(level.constData(), std::size_t(level.size()))))));
    }
}

void TestCommandLine::a_merge_writes_whole_or_not_at_all() {
    // A merge with no conflict left removes what an earlier one kept; --diff
    // --json and --picture say the same as the lines.
    QTemporaryDir dir;
    QVERIFY(write_to(dir.filePath("base.xml"), columns_file({"www", "w.w", "www"})));
    QVERIFY(write_to(dir.filePath("ours.xml"), columns_file({"www", "wcw", "www"})));
    QVERIFY(write_to(dir.filePath("theirs.xml"), columns_file({"www", "wbw", "www"})));
    QCOMPARE(run({"--merge", "base.xml", "ours.xml", "theirs.xml", "-o", "out.xml"}, dir.path()).status, 1);
    QVERIFY(QFile::exists(dir.filePath("out.xml.conflicts")));
    // Ours is given as theirs too. A change made alike on both sides is no conflict, so the merge
    // is clean and the earlier companion file no longer describes the level.
    QCOMPARE(run({"--merge", "base.xml", "ours.xml", "ours.xml", "-o", "out.xml"}, dir.path()).status, 0);
    QVERIFY2(!QFile::exists(dir.filePath("out.xml.conflicts")), "a clean merge left an earlier merge's conflicts");
    // Without -o the level alone goes to standard output, what is said to the error output;
    // with no -o and no --name there is no level to keep the conflicts beside, and it says so.
    const Run printed = run({"--merge", "base.xml", "ours.xml", "theirs.xml"}, dir.path());
    QCOMPARE(printed.status, 1);
    // Standard output must hold nothing but the level, so that it can be redirected into a file.
    // The carriage returns remain on both sides of the comparison.
    QCOMPARE(printed.out, QString::fromLatin1(columns_file({"www", "wcw", "www"})).split('\n', Qt::SkipEmptyParts));
    QVERIFY2(printed.err.join('\n').contains("conflict: 1, 1: ours c, theirs b, base ."), qPrintable(printed.err.join('\n')));
    QCOMPARE(printed.err.last(), QString("ours.xml: 1 conflict, not kept: the merged level went to standard output, and "
                                         "with no -o or --name there is no level to keep it beside"));
    QCOMPARE(QDir(dir.path()).entryList({"*.conflicts"}, QDir::Files | QDir::Hidden), QStringList());
    const Run json = run({"--diff", "--json", "base.xml", "ours.xml"}, dir.path());
    QCOMPARE(json.status, 1);
    const QJsonObject document = QJsonDocument::fromJson(json.out.join('\n').toUtf8()).object();
    // The default of true makes a missing key fail the test, where a default of false would let it
    // pass unnoticed.
    QCOMPARE(document["same"].toBool(true), false);
    const QJsonArray changed = document["changed"].toArray();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0].toObject()["before"].toString(), ".");
    QCOMPARE(changed[0].toObject()["after"].toString(), "c");
    QCOMPARE(changed[0].toObject()["line"].toInt(), 3);
    QCOMPARE(changed[0].toObject()["column"].toInt(), 11);
    const Run pictured = run({"--diff", "base.xml", "ours.xml", "--picture", "diff.png"}, dir.path());
    QCOMPARE(pictured.status, 1);
    const QImage picture(dir.filePath("diff.png"));
    QVERIFY2(!picture.isNull(), "--picture wrote no picture");
    // The changed cell's corner wears the change mark; an unchanged cell's does not.
    const int pitch = 21, line = 1;
    // Cells of 20 pixels and lines of 1 put the corner of cell 1, 1 at 1 + 21 = 22 both ways, just
    // inside the grid line. The mask removes alpha, so only the colour is compared.
    QCOMPARE(QColor(picture.pixel(line + pitch, line + pitch)).rgb() & 0xffffff, 0xD81B60u);
    QVERIFY((QColor(picture.pixel(line, line)).rgb() & 0xffffff) != 0xD81B60u);
}

void TestCommandLine::a_file_named_at_start_is_opened_by_its_whole_name() {
    // A real start with a relative name: the level opens, and the recent list
    // on disk holds it by its absolute name, written at once.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(data("wwc_pb.xml"), dir.filePath("a.xml")));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    static const QTemporaryDir runtime;
    // With the tester's own runtime folder, the file could be handed to an editor already open
    // there, and this start would end without opening it.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(NIBBLOR_EDITOR), {"-platform", "offscreen", "a.xml"});
    QVERIFY(process.waitForStarted(-1));
    const QString ini = dir.filePath("config/nibblor-editor/nibblor-editor.ini");
    const auto recent = [&] {
        return QSettings(ini, QSettings::IniFormat).value("recent/files").toStringList();
    };
    // The list is read while the editor still runs, and the editor is then killed, so a list saved
    // only on a normal exit would never be seen.
    QTRY_COMPARE_WITH_TIMEOUT(recent(), QStringList{dir.filePath("a.xml")}, 120000);
    process.kill();
    process.waitForFinished(-1);
}

void TestCommandLine::files_that_are_no_levels_merge_as_text_data() {
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("merged");
    // A settings file beside the levels: line 2 changed on one side, line 6 on the other.
    const QByteArray base = "<config>\n<a>1</a>\n<b>2</b>\n<c>3</c>\n<d>4</d>\n<e>5</e>\n</config>\n";
    // Three copies of the base: ours and theirs change lines far enough apart to merge, while
    // other changes the same line as ours, to a different word.
    QByteArray ours = base, theirs = base, other = base;
    ours.replace("<a>1</a>", "<a>one</a>");
    theirs.replace("<e>5</e>", "<e>five</e>");
    other.replace("<a>1</a>", "<a>uno</a>");
    QByteArray both = base;
    both.replace("<a>1</a>", "<a>one</a>").replace("<e>5</e>", "<e>five</e>");
    QTest::newRow("different lines: merged cleanly, as git merges them") << ours << theirs << 0 << both;
    QByteArray marked = base;
    // The markers are labelled with the sides and not with the file names, and enclose just the
    // line in dispute. The rest of the file stays as in the base.
    marked.replace("<a>1</a>\n", "<<<<<<< ours\n<a>one</a>\n=======\n<a>uno</a>\n>>>>>>> theirs\n");
    QTest::newRow("one line both ways: git's markers") << ours << other << 1 << marked;
}

void TestCommandLine::files_that_are_no_levels_merge_as_text() {
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(int, status);
    QFETCH(QByteArray, merged);
    QTemporaryDir dir;
    QVERIFY(write_to(dir.filePath(".merge_file_base"), "<config>\n<a>1</a>\n<b>2</b>\n<c>3</c>\n<d>4</d>\n<e>5</e>\n</config>\n"));
    QVERIFY(write_to(dir.filePath(".merge_file_ours"), ours));
    QVERIFY(write_to(dir.filePath(".merge_file_theirs"), theirs));
    // As git runs the driver: ours is replaced by the result.
    const Run result = run({"--merge", ".merge_file_base", ".merge_file_ours", ".merge_file_theirs", "-o",
                            ".merge_file_ours", "--name", "config.xml"},
                           dir.path());
    QCOMPARE(result.status, status);
    // Input and output are the same file, so the program must have read ours completely before it
    // replaced it.
    QFile out(dir.filePath(".merge_file_ours"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), merged);
    // What is said names the level's path and the side, never git's temporary file.
    QCOMPARE(result.out, QStringList{"config.xml: not a level (base: Invalid level file: line 2 has no closing tag.); "
                                     "merged as text, as git merges it"});
    // This holds for the row with a conflict too: in a text merge the markers inside the file
    // carry the conflict, so no companion is written.
    QVERIFY(!QFile::exists(dir.filePath("config.xml.conflicts")));
}

void TestCommandLine::a_merge_lands_whole_or_not_at_all_data() {
    QTest::addColumn<QString>("name");
    // Passed as --name when not empty, so the conflicts would have to go into a folder that does
    // not exist. When empty, they belong beside the file named after -o, where the other row has
    // put a folder.
    QTest::addColumn<QString>("in_the_way"); // a folder where the conflicts would go
    QTest::newRow("no folder for the conflicts") << "/nonexistent/dir/a.xml" << "";
    QTest::newRow("a folder where the conflicts go") << "" << "out.xml.conflicts";
}

void TestCommandLine::a_merge_lands_whole_or_not_at_all() {
    QFETCH(QString, name);
    QFETCH(QString, in_the_way);
    QTemporaryDir dir;
    QVERIFY(write_to(dir.filePath("base.xml"), columns_file({"www", "w.w", "www"})));
    QVERIFY(write_to(dir.filePath("ours.xml"), columns_file({"www", "wcw", "www"})));
    QVERIFY(write_to(dir.filePath("theirs.xml"), columns_file({"www", "wbw", "www"})));
    // Content that no merge could produce, so the comparison at the end shows whether the file was
    // touched at all.
    QVERIFY(write_to(dir.filePath("out.xml"), "as it was"));
    if (!in_the_way.isEmpty()) QVERIFY(QDir(dir.path()).mkdir(in_the_way));
    QStringList arguments{"--merge", "base.xml", "ours.xml", "theirs.xml", "-o", "out.xml"};
    if (!name.isEmpty()) arguments << "--name" << name;
    const Run result = run(arguments, dir.path());
    // Status 1 would promise a merged level with its conflicts kept beside it. As the conflicts
    // cannot be stored, the whole merge counts as failed, and the level must not be replaced
    // either.
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out.size(), 1); // why
    QFile out(dir.filePath("out.xml"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("as it was"));
}

void TestCommandLine::an_output_that_cannot_be_written_is_trouble_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("size_limit"); // a file-size limit, not a full disk
    const QString big = "big.xml";
    for (const bool limit : {false, true}) {
        const QString how = limit ? " under a file-size limit" : " to a full disk";
        QTest::newRow(qPrintable("--check" + how)) << QStringList{"--check", big} << limit;
        QTest::newRow(qPrintable("--textconv" + how)) << QStringList{"--textconv", big} << limit;
        QTest::newRow(qPrintable("--diff" + how)) << QStringList{"--diff", big, "other.xml"} << limit;
        // Ours equals the base, so the merge is clean and the result is theirs in full. With no -o
        // it goes to standard output, the stream that fails here.
        QTest::newRow(qPrintable("--merge" + how)) << QStringList{"--merge", big, big, "other.xml"} << limit;
    }
    QTest::newRow("--help to a full disk") << QStringList{"--help"} << false;
    // Only tried on a full disk: one short line would fit under the size limit and the run would
    // rightly succeed.
    QTest::newRow("--version to a full disk") << QStringList{"--version"} << false;
}

void TestCommandLine::an_output_that_cannot_be_written_is_trouble() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, size_limit);
    QTemporaryDir dir;
    // Every cell a problem: output enough to pass a 4 KiB limit in every mode.
    QList<QByteArray> columns(200, QByteArray(200, 'p')), others = columns;
    for (QByteArray &column : others) column.fill('b');
    QVERIFY(write_to(dir.filePath("big.xml"), columns_file(columns)));
    QVERIFY(write_to(dir.filePath("other.xml"), columns_file(others)));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(name);
    environment.insert("LANG", "en_US.UTF-8");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    const QString out = dir.filePath("out");
    // /dev/full can be opened like any file, but every write to it fails as if the disk were full.
    // For the other rows standard output has to be a regular file, since the size limit does not
    // count for pipes.
    process.setStandardOutputFile(size_limit ? out : QStringLiteral("/dev/full"));
    if (size_limit)
        process.setChildProcessModifier([] {
            // 4096 bytes is well below what the levels of 200 by 200 cells make the program print:
            // their 40000 cells alone are more. The error output is a pipe and not limited, so the
            // reason can still be reported.
            rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QStringLiteral(NIBBLOR_EDITOR), arguments);
    QVERIFY(process.waitForFinished(-1));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // These modes would otherwise end with 0 or 1, which a script would trust. Output that was cut
    // off has to give the status for trouble instead.
    QCOMPARE(process.exitCode(), 2);
    const QString said = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(said.contains("cannot write to standard output: " + QString(size_limit ? "File too large" : "Disk full")),
             qPrintable(said));
}

// Makes a main() with a QCoreApplication, so the test program itself needs no display either. The
// .moc file is included after it because a class with Q_OBJECT declared in a .cpp file needs its
// generated code in the same unit.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"

void TestCommandLine::generate_and_filter_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");    // the first line on standard output; * ends a prefix
    // GENERATED and CHECKED stand for levels that are not spelled out here: the first is compared
    // with the generator's own result, the second only has to pass the strict check.
    QTest::addColumn<QString>("after");   // what --textconv then shows of OUT, rows joined by |; empty: OUT not written
    const QString level = "wwwww|w.p.w|wcw.w|w...w|wwwww";
    QTest::newRow("a maze of a seed")
        << QStringList{"--generate", "maze", "--size", "7", "--seed", "42", "--coins", "2", "--enemies", "0", "OUT"} << 0
        << "OUT: maze 7 × 7, seed 42, 2 coins, 0 enemies" << "GENERATED";
    // The seed differs from run to run, so only the start of the line can be fixed, and there is
    // no known level to compare with.
    QTest::newRow("no seed: one chosen and said")
        << QStringList{"--generate", "rooms", "--size", "12", "OUT"} << 0 << "OUT: rooms 12 × 12, seed *" << "CHECKED";
    QTest::newRow("an unknown kind") << QStringList{"--generate", "blob", "OUT"} << 2 << "" << "";
    QTest::newRow("a side too small") << QStringList{"--generate", "caves", "--size", "2", "OUT"} << 2 << "" << "";
    QTest::newRow("a braid past 100") << QStringList{"--generate", "maze", "--braid", "101", "OUT"} << 2 << "" << "";
    // Filters on LEVEL (the level above), written to OUT.
    QTest::newRow("a filter's output becomes the level")
        << QStringList{"--filter", "tr w .", "LEVEL", "-o", "OUT"} << 0 << "" << ".....|..p..|.c...|.....|.....";
    // The x fills the inner shell's $0, so that the path arrives as $1. The last tr reads the
    // level from standard input and prints it without its coin, which turns "wcw.w" into "w.w.w".
    QTest::newRow("%f is the level's path") << QStringList{"--filter", "sh -c 'tr c . < \"$1\" >/dev/null; tr c .' x %f", "LEVEL", "-o", "OUT"}
                                              << 0 << "" << "wwwww|w.p.w|w.w.w|w...w|wwwww";
    // The filter's own status 4 comes out as the program's, so a script can tell why the filter
    // gave up.
    QTest::newRow("a failing filter's exit status is passed on, nothing written")
        << QStringList{"--filter", "sh -c 'echo no >&2; exit 4'", "LEVEL", "-o", "OUT"} << 4
        << "LEVEL: The filter failed with exit status 4." << "";
    // A filter may change cells but not the size: 2 rows came back where the level has 5.
    QTest::newRow("output of another size changes nothing")
        << QStringList{"--filter", "head -n 2", "LEVEL", "-o", "OUT"} << 1
        << "LEVEL: The filter's output is no range: it gave 2 rows of up to 5 cells for 5 rows of 5" << "";
    QTest::newRow("a byte that is no element changes nothing")
        << QStringList{"--filter", "tr w Z", "LEVEL", "-o", "OUT"} << 1 << "LEVEL: The filter's output is no range: *" << "";
    // yes never stops printing by itself, so the output has to be cut off as soon as it exceeds
    // what the level could hold.
    QTest::newRow("endless output is stopped")
        << QStringList{"--filter", "yes wwwww", "LEVEL", "-o", "OUT"} << 1
        << "LEVEL: The filter printed more than the range holds and was stopped." << "";
    // The sleep would last far longer than the limit of 1, so the run ends only because the filter
    // is stopped.
    QTest::newRow("a filter that never ends is stopped")
        << QStringList{"--filter", "sleep 60", "--timeout", "1", "LEVEL", "-o", "OUT"} << 1
        << "LEVEL: The filter took too long and was stopped." << "";
    QTest::newRow("a filter that cannot start") << QStringList{"--filter", "/nowhere/filter", "LEVEL", "-o", "OUT"} << 1
                                                << "LEVEL: The filter could not start: *" << "";
    // The quoting is checked before anything is started, so an unfinished quote is reported as a
    // filter that could not start.
    QTest::newRow("an open quote") << QStringList{"--filter", "tr 'w .", "LEVEL", "-o", "OUT"} << 1
                                   << "LEVEL: The filter could not start: a ' quote is never closed" << "";
    QTest::newRow("no level") << QStringList{"--filter", "cat"} << 2 << "" << "";
}

void TestCommandLine::generate_and_filter() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString out = dir.filePath("out.xml"), level = dir.filePath("level.xml");
    // These are columns; read across they give the rows wwwww, w.p.w, wcw.w, w...w and wwwww,
    // which the expected texts of the filter rows start from.
    QVERIFY(write_to(level, columns_file({"wwwww", "w.c.w", "wpw.w", "w...w", "wwwww"})));
    // Only an argument that is exactly a placeholder is replaced. In the expected message, by
    // contrast, it is replaced wherever it occurs, as it stands before a colon there.
    for (QString &argument : arguments) {
        if (argument == "OUT") argument = out;
        if (argument == "LEVEL") argument = level;
    }
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    said.replace("OUT", out).replace("LEVEL", level);
    const QString first = result.out.value(0);
    // A closing * asks for a prefix only, for messages that end in a chosen seed or a reason given
    // by the system.
    if (said.endsWith('*')) QVERIFY2(first.startsWith(said.chopped(1)), qPrintable(first));
    else if (!said.isEmpty()) QCOMPARE(first, said);
    // Every row that fails has an empty text here. Such a run must not create the output file,
    // whatever the stage at which it stopped.
    if (after.isEmpty()) {
        QVERIFY(!QFile::exists(out));
        return;
    }
    // With --strict a warning is enough to fail, so a generated level must be free of them, for
    // instance of the one about a missing hero.
    const Run checked = run({"--check", "--strict", out});
    if (after == "GENERATED" || after == "CHECKED") {
        QCOMPARE(checked.status, 0); // playable as made
        if (after == "GENERATED") {
            // The generator is called directly with the options of the command line, where --size
            // 7 sets both sides. The same seed must give the same level, so the two files have to
            // agree byte for byte.
            const Level made = generate_level({.kind = LevelKind::maze, .columns = 7, .rows = 7, .seed = 42, .coins = 2, .enemies = 0});
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray::fromStdString(write_level(made)));
        }
        return;
    }
    QCOMPARE(run({"--textconv", out}).out.join('|'), after);
}

void TestCommandLine::render_of_a_folder_is_its_sheet() {
    QTemporaryDir dir, out;
    // Five levels and a file that is no level, in the order people count them.
    for (int i : {1, 2, 3, 10, 20})
        QVERIFY(write_to(dir.filePath(QString("level%1.xml").arg(i)), QByteArray::fromStdString(write_level(empty_level(i + 2, 4)))));
    // The name ends in .xml, so it is taken into the sheet although it cannot be read. It gets a
    // tile of its own, which makes six with the five levels.
    QVERIFY(write_to(dir.filePath("notes.xml"), "not a level at all"));
    // The sheet goes into a second folder, so the one being drawn holds nothing but its six files.
    const QString sheet = out.filePath("sheet.png");
    const Run result = run({"--render", dir.path(), sheet});
    QCOMPARE(result.status, 0);
    const QImage picture(sheet);
    QVERIFY(!picture.isNull());
    // Six tiles of 96 pixels and a line of name each, three across and two down, 8 pixels apart.
    QCOMPARE(picture.width(), 3 * (96 + 8) + 8);
    // The width was exact, 3 * 104 + 8 = 320, but the height includes two lines of names whose
    // size depends on the font. It is therefore bounded: above 2 * 104 = 208 and below 2 * 134 + 8
    // = 276.
    QVERIFY(picture.height() > 2 * (96 + 8) && picture.height() < 2 * (96 + 8 + 30) + 8);
    // The first tile holds level1's picture: its floor, not the sheet's background.
    const QRgb background = picture.pixel(2, 2);
    // The first tile starts 8 pixels in and is 96 wide, so 8 + 48 = 56 is its middle, where even a
    // picture narrower than the tile is drawn.
    QVERIFY(picture.pixel(8 + 48, 8 + 48) != background);
    // A folder with nothing in it still makes a sheet, and one of no folder fails.
    QTemporaryDir empty;
    QCOMPARE(run({"--render", empty.path(), out.filePath("empty.png")}).status, 0);
    QCOMPARE(run({"--render", dir.filePath("missing"), out.filePath("none.png")}).status, 1);
}
