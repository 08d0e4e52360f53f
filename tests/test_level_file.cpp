// The level file format: exact bytes out and back in, invalid files refused, and the file I/O.
#include "level/level_file.h"
#include "check/level_text.h"
#include "check/file_name.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/mount.h>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Spells out the format by hand instead of calling the writer, so the tests have an independent
// statement of the expected bytes. file_of({"wcw", "..b"}) gives four CR LF lines, and an empty
// list leaves just the two list tags.
QByteArray file_of(const QList<QByteArray> &payloads) {
    QByteArray bytes = "<messagelist>\r\n";
    for (const QByteArray &p : payloads) bytes += "<message>" + p + "</message>\r\n";
    return bytes + "</messagelist>\r\n";
}

// Opening with WriteOnly truncates an existing file. The QFile closes when the function returns,
// so the bytes have left its buffer before the caller goes on. A short write counts as failure.
bool write_file_bytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Borrows the array's memory, so the array must outlive the view; a temporary lasts until the end
// of the full expression, which is enough for a single read_level call. The length travels along,
// so NUL bytes are not taken for an end.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// Lets a test give a level as plain numbers and text. Cells go column after column, so cell
// (column, row) stands at column * rows + row. The :: picks the overload that takes a Level.
std::string write_level(int columns, int rows, std::string_view cells_by_column) {
    return ::write_level(Level{columns, rows, std::string(cells_by_column)});
}

// Starts with NUL and holds each of the 256 values once. Tests that read the bytes back must first
// remove '<', CR and LF, which a payload cannot hold.
QByteArray every_byte() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    return all;
}

// Turns the exception into text that a table row can hold. "no error" makes a file that was
// wrongly accepted show up as a mismatch; exceptions of other types pass through and fail the
// test.
QByteArray read_error(const QByteArray &bytes) {
    try {
        read_level(view(bytes));
    } catch (const LevelFileError &e) {
        return error_text(e).toUtf8();
    }
    return "no error";
}

// The marker keeps a missing file apart from an empty one, so a test can also expect that a file
// is gone.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden shows names that begin with a dot, such as temporary files, and System shows pipes and
// dangling links, which Qt otherwise leaves out. The list comes sorted by name, so it can be
// compared with a sorted list.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

// What a file call threw: its text and reason, or "no error".
struct Failure {
    QString text, reason;
};

// Takes a std::function, not a template parameter, so that std::async can be given the function by
// name. It catches on the thread that runs the call, and the result is a plain value.
Failure failure_of(const std::function<void()> &call) {
    try {
        call();
    } catch (const LevelFileError &e) {
        return {error_text(e), error_reason(e)};
    }
    return {"no error", {}};
}

// Runs a file call that must not block; a call stuck on a pipe is freed by
// opening the pipe's other end, and fails the test.
Failure failure_without_blocking(const std::function<void()> &call, const QString &pipe) {
    // The async policy is required: a deferred call would not start until get(), and wait_for
    // could not time it.
    auto result = std::async(std::launch::async, failure_of, call);
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return result.get();
    // On Linux, opening a pipe for both reading and writing does not wait for a partner and serves
    // as either end, so an open stuck on the other side can finish.
    const int other_end = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    // The pipe stays open until the call has ended. The future's destructor would wait for the
    // thread anyway, so a call left stuck would hang the whole test program.
    result.wait();
    if (other_end >= 0) ::close(other_end);
    return {"blocked", {}};
}

} // namespace

// Qt Test finds the private slots through the meta-object, hence Q_OBJECT and the .moc include at
// the end of the source. A slot named x_data fills a table, and x then runs once for each row; a
// slot without such a partner runs once.
class TestLevelFile : public QObject {
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void read_data();
    void read();
    void open_then_save_data();
    void open_then_save();
    void read_invalid_data();
    void read_invalid();
    void every_byte_survives();
    void level_path_data();
    void level_path();
    void io_error_text_data();
    void io_error_text();
    void file_round_trip_and_fixtures();
    void file_errors();
    void save_follows_links_and_keeps_permissions();
    void file_faults_data();
    void file_faults();
    void save_keeps_extended_attributes_and_acl();
    void save_keeps_owner_and_applies_umask();
    void a_save_removes_killed_saves_leftovers();
    void names_that_are_not_utf8_survive_as_text();
    void save_refuses_a_name_changed_meanwhile_data();
    void save_refuses_a_name_changed_meanwhile();
};

void TestLevelFile::write_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fresh 10 by 10 level is 12 CR LF lines")
        << 10 << 10 << QByteArray(100, '.') << file_of(QList<QByteArray>(10, QByteArray(10, '.')));
    QByteArray wall = QByteArray(100, '.');
    // Index 30 is column 3 times 10 rows plus row 0, so the wall belongs in the fourth message
    // line, which is the fifth line of the file.
    wall[3 * 10] = 'w';
    QList<QByteArray> wall_lines(10, QByteArray(10, '.'));
    wall_lines[3] = "w.........";
    QTest::newRow("cell (3, 0) is the first character of the fourth line")
        << 10 << 10 << wall << file_of(wall_lines);
    // Unequal sides reveal swapped dimensions: the right split is "wcw" and "..b", while 3 columns
    // of 2 would give "wc", "w." and ".b".
    QTest::newRow("one line per column, read top to bottom")
        << 2 << 3 << QByteArray("wcw..b") << file_of({"wcw", "..b"});
    QTest::newRow("a single cell") << 1 << 1 << QByteArray("p") << file_of({"p"});
}

void TestLevelFile::write() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QByteArray, cells);
    QFETCH(QByteArray, expected);
    const std::string bytes = write_level(columns, rows, view(cells));
    QCOMPARE(QByteArray::fromStdString(bytes), expected);
}

// These rows fix how lenient the reader is. Each must give a level without an exception; the files
// it must refuse are in read_invalid_data.
void TestLevelFile::read_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("cells_by_column");

    QTest::newRow("a written file reads back as written")
        << file_of({"wcw", "..b"}) << 2 << 3 << QByteArray("wcw..b");
    QTest::newRow("payloads wwc and p.b are 2 columns of 3 cells")
        << file_of({"wwc", "p.b"}) << 2 << 3 << QByteArray("wwcp.b");
    // With no message line there is nothing to take a size from, and the result is still a level
    // of one floor cell, not one of zero size.
    QTest::newRow("tags only give one empty cell") << file_of({}) << 1 << 1 << QByteArray(".");
    QTest::newRow("an empty file gives one empty cell") << QByteArray() << 1 << 1 << QByteArray(".");
    // This row and the next are the largest sizes accepted; one more cell or column is refused in
    // read_invalid_data.
    QTest::newRow("a 255-character line is one whole column")
        << file_of({QByteArray(255, 'w')}) << 1 << 255 << QByteArray(255, 'w');
    QTest::newRow("255 lines are 255 columns")
        << file_of(QList<QByteArray>(255, "c")) << 255 << 1 << QByteArray(255, 'c');
    // The longest payload sets the number of rows, here 4, so "ab" becomes "ab.." and "c" becomes
    // "c...".
    QTest::newRow("ragged columns keep every character, short ones padded below with floor")
        << file_of({"ab", "wwww", "c"}) << 3 << 4 << QByteArray("ab..wwwwc...");
    // An empty payload differs from a blank line: it keeps its place as a column, so the level has
    // 3 columns and not 2.
    QTest::newRow("an empty payload is a column of floor")
        << file_of({"wp", "", "bc"}) << 3 << 2 << QByteArray("wp..bc");
    QTest::newRow("LF line ends")
        << QByteArray("<messagelist>\n<message>wc</message>\n<message>pb</message>\n</messagelist>\n")
        << 2 << 2 << QByteArray("wcpb");
    QTest::newRow("lone CR line ends")
        << QByteArray("<messagelist>\r<message>wc</message>\r<message>pb</message>\r</messagelist>\r")
        << 2 << 2 << QByteArray("wcpb");
    QTest::newRow("mixed line ends and no final line end")
        << QByteArray("<messagelist>\r\n<message>wc</message>\r<message>pb</message>\n</messagelist>")
        << 2 << 2 << QByteArray("wcpb");
    // A line of just spaces and tabs counts as blank too, and it adds no column.
    QTest::newRow("blank lines are skipped")
        << QByteArray("<messagelist>\r\n\r\n<message>wc</message>\r\n  \t \r\n<message>pb</message>\r\n"
                      "</messagelist>\r\n\r\n")
        << 2 << 2 << QByteArray("wcpb");
    // The closing list tag does not end the reading: the "pb" after it still becomes the second
    // column.
    QTest::newRow("a closing list tag is skipped wherever it stands")
        << QByteArray("<messagelist>\r\n<message>wc</message>\r\n</messagelist>\r\n<message>pb</message>\r\n")
        << 2 << 2 << QByteArray("wcpb");
    // The first line looks like a valid message here, yet "ppp" must not appear in the level.
    QTest::newRow("the first line is discarded whatever it holds")
        << QByteArray("<message>ppp</message>\r\n<message>wc</message>\r\n") << 1 << 2 << QByteArray("wc");
    // The reader passes over nine characters, the length of the opening tag, whatever they are.
    // The second line also shows that a bare '<' is enough to close a payload.
    QTest::newRow("the opening tag is never examined")
        << QByteArray("x\r\nXXXXXXXXXwc</message>\r\n#########pb<\r\n") << 2 << 2 << QByteArray("wcpb");
    // The payload is "wc"; the 'p' and everything else after the first '<' on the line is ignored.
    QTest::newRow("the payload ends at the first <")
        << QByteArray("<messagelist>\r\n<message>wc<p</message>\r\n") << 1 << 2 << QByteArray("wc");
    // The reader does not check cell codes, so code that uses a level must be ready for characters
    // it does not know.
    QTest::newRow("unknown codes become cells as they are")
        << file_of({"xyz", "W.7"}) << 2 << 3 << QByteArray("xyzW.7");
}

void TestLevelFile::read() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QByteArray, cells_by_column);
    const Level level = read_level(view(bytes));
    QCOMPARE(level.columns, columns);
    QCOMPARE(level.rows, rows);
    QCOMPARE(QByteArray::fromStdString(level.cells), cells_by_column);
}

// An empty "saved" means that the saved bytes must equal the opened ones; a row fills it in just
// where saving normalizes the file.
void TestLevelFile::open_then_save_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("a wide level") << QByteArray::fromStdString(write_level(5, 2, "wc.bpw....")) << QByteArray();
    QTest::newRow("a tall level") << QByteArray::fromStdString(write_level(2, 5, "wc.bpw....")) << QByteArray();
    QTest::newRow("one cell") << QByteArray::fromStdString(write_level(1, 1, "p")) << QByteArray();
    // 255 * 255 is 65025, and a fifth of it is 13005 with no remainder, so the five runs fill the
    // level exactly. The file comes to 70411 bytes, well below the 1 MiB limit.
    QTest::newRow("255 by 255 of every code")
        << QByteArray::fromStdString(write_level(255, 255, std::string(255 * 255 / 5, 'w') + std::string(255 * 255 / 5, 'p') +
                                                               std::string(255 * 255 / 5, 'b') + std::string(255 * 255 / 5, 'c') +
                                                               std::string(255 * 255 / 5, '.')))
        << QByteArray();
    QByteArray odd = every_byte();
    // '<' would end the payload and CR or LF would end the line, so these three cannot come back
    // from a file. The other 253 bytes give the row count used below.
    odd.replace('<', "").replace('\r', "").replace('\n', "");
    QTest::newRow("every byte a cell can hold") << QByteArray::fromStdString(write_level(1, 253, view(odd))) << QByteArray();
    // The padding becomes part of the file: the longest line has 4 cells, so the empty payload is
    // saved as "....".
    QTest::newRow("ragged lines are padded below with floor")
        << file_of({"ab", "wwww", ""}) << file_of({"ab..", "wwww", "...."});
    QTest::newRow("LF line ends come back as CR LF") << QByteArray("<messagelist>\n<message>wc</message>\n</messagelist>\n")
                                                     << file_of({"wc"});
}

void TestLevelFile::open_then_save() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    // Uses the exact bytes and not just the cells, so that a change in tags or line ends would
    // show as well.
    QCOMPARE(QByteArray::fromStdString(::write_level(read_level(view(bytes)))), saved.isEmpty() ? bytes : saved);
}

void TestLevelFile::read_invalid_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("a 256-character line")
        << file_of({"w", QByteArray(256, 'w')}) << QByteArray("Invalid level file: line 3 holds more than 255 cells");
    QTest::newRow("256 message lines")
        << file_of(QList<QByteArray>(256, "w")) << QByteArray("Invalid level file: line 257 makes more than 255 columns");
    QTest::newRow("a line cut short")
        << QByteArray("<messagelist>\r\n<message>ww\r\n<message>cc</message>\r\n")
        << QByteArray("Invalid level file: line 2 has no closing tag");
    // "<mess" has 5 characters, fewer than the nine the reader passes over, so the row covers a
    // line that ends before its payload could begin.
    QTest::newRow("a line shorter than the opening tag")
        << QByteArray("<messagelist>\r\n<message>ww</message>\r\n<mess\r\n")
        << QByteArray("Invalid level file: line 3 has no closing tag");
    // Trailing spaces get a message of their own, since the tag itself is there and "no closing
    // tag" would mislead the user.
    QTest::newRow("a closing list tag followed by spaces")
        << QByteArray("<messagelist>\r\n<message>ww</message>\r\n</messagelist>  \r\n")
        << QByteArray("Invalid level file: line 3 has spaces after the closing list tag");
    // Taken as a message line, this loses its first nine characters, which leaves "list>x" with no
    // '<' in it.
    QTest::newRow("a closing list tag followed by more text is a line without its tag")
        << QByteArray("<messagelist>\r\n<message>ww</message>\r\n</messagelist>x\r\n")
        << QByteArray("Invalid level file: line 3 has no closing tag");
    QTest::newRow("a lone CR inside the opening tag ends the line")
        << QByteArray("<messagelist>\r\n<mes\rsage>ww</message>\r\n")
        << QByteArray("Invalid level file: line 2 has no closing tag");
    // Line ends alone would be blank lines, which the reader skips, so the size is the one reason
    // to refuse this file. One byte over the limit tests the boundary.
    QTest::newRow("more than 1 MiB")
        << QByteArray(int(max_level_file_bytes) + 1, '\n') << QByteArray("Invalid level file: the file is larger than 1 MiB");
}

void TestLevelFile::read_invalid() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, message);
    QCOMPARE(read_error(bytes), message);
}

void TestLevelFile::every_byte_survives() {
    // The writer copies every byte as it is.
    const QByteArray all = every_byte();
    // 256 cells are one more than the reader accepts in a line; the writer is expected to write
    // them all the same, including '<', CR and LF.
    QCOMPARE(QByteArray::fromStdString(write_level(1, 256, view(all))), file_of({all}));

    // The reader keeps every byte a payload can hold, and a write and a read give it back.
    QByteArray payload = all;
    payload.replace('<', "").replace('\r', "").replace('\n', "");
    // Checks the test data itself: 256 values less the three removed. A wrong count here would
    // make the row check below misleading.
    QCOMPARE(payload.size(), 253);
    const Level column = read_level(view(file_of({payload})));
    QCOMPARE(column.columns, 1);
    QCOMPARE(column.rows, 253);
    QCOMPARE(QByteArray::fromStdString(column.cells), payload);
    QCOMPARE(QByteArray::fromStdString(::write_level(column)), file_of({payload}));
}

// The extension is looked for at the end of the file name, in any case of letters, and is added
// when it is not there.
void TestLevelFile::level_path_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("a bare name gets the extension") << "/tmp/level1" << "/tmp/level1.xml";
    QTest::newRow("the extension is not doubled") << "/tmp/level1.xml" << "/tmp/level1.xml";
    QTest::newRow("the extension in capitals counts") << "/tmp/LEVEL1.XML" << "/tmp/LEVEL1.XML";
    // ".xml" in the middle of a name does not count, so the name gets a second one at its end.
    QTest::newRow("another extension keeps it") << "/tmp/level.xml.bak" << "/tmp/level.xml.bak.xml";
    QTest::newRow("a folder named .xml does not count") << "/tmp/a.xml/level" << "/tmp/a.xml/level.xml";
}

void TestLevelFile::level_path() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // The :: is needed because this slot has the same name as the function it tests and would hide
    // it.
    QCOMPARE(QString::fromStdString(::level_path(chosen.toStdString())), written);
}

void TestLevelFile::io_error_text_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // An empty reason is deliberate for ENOENT: a second sentence would repeat the headline.
    QTest::newRow("missing: the headline says it") << ENOENT << "File not found" << "";
    QTest::newRow("permission") << EACCES << "File access denied"
                                << "You have no permission for this file or its folder";
    QTest::newRow("read-only medium") << EROFS << "File access denied" << "The disk is read-only";
    QTest::newRow("full") << ENOSPC << "Disk full" << "There is no space left on the disk";
    QTest::newRow("quota") << EDQUOT << "Disk full" << "Your disk quota is used up";
    QTest::newRow("a disk error") << EIO << "Disk error" << "The disk reported a read or write error";
    QTest::newRow("over a size limit") << EFBIG << "File too large"
                                       << "File too large: a limit set for this program or this disk allows no file this big";
    QTest::newRow("a folder") << EISDIR << "Is a folder" << "This is a folder, not a file";
    QTest::newRow("a name too long") << ENAMETOOLONG << "File name too long" << "The name is too long";
    QTest::newRow("a link loop") << ELOOP << "Too many links" << "Too many symbolic links";
    // ENOTCONN is 107 on Linux, which is where the number in the headline comes from. The reason
    // is compared with strerror's text, so it holds for any language the system uses.
    QTest::newRow("an error with no text of its own gets the system's")
        << ENOTCONN << "I/O error 107" << "System error: " + QString::fromLocal8Bit(std::strerror(ENOTCONN));
}

void TestLevelFile::io_error_text() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QCOMPARE(::io_error_text(error), text);
    QCOMPARE(::io_error_reason(error), reason);
    // Every error number has a reason, save the one whose headline is complete;
    // the errors a file name or a disk limit gives have headlines of their own.
    for (const int e : {EISDIR, EFBIG, ENAMETOOLONG, ELOOP, ENOTDIR, EIO})
        QVERIFY2(!::io_error_text(e).startsWith("I/O error"), qPrintable(QString::number(e)));
    // The range covers 1 to 133, the error numbers Linux commonly defines. Unassigned numbers in
    // between must have a reason too; strerror gives a text even for those.
    for (int e = 1; e < 134; ++e) QVERIFY2(e == ENOENT || !::io_error_reason(e).isEmpty(), qPrintable(QString::number(e)));
}

void TestLevelFile::file_round_trip_and_fixtures() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("level.xml").toStdString();
    const std::string bytes = write_level(2, 3, "wcw..b");
    write_level_file(path, bytes);
    QFile written(QString::fromStdString(path));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray::fromStdString(bytes));
    // The fixture is a stored file, so the format is also held against bytes that no code of this
    // test produced. It must match what write_level gives for the same 2 by 3 level.
    QFile fixture(QFINDTESTDATA("data/example_2x3.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(fixture.readAll(), QByteArray::fromStdString(bytes));
    QCOMPARE(QFileInfo(written).permissions() & QFileDevice::WriteOwner, QFileDevice::WriteOwner);
    // Hidden files are listed too, so a temporary file left over from the save would fail this
    // check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"level.xml"});

    // Reads through the file system, and not from memory as the table tests do: 3 columns of 4
    // cells, with the padding already in place.
    const Level level = read_level_file(QFINDTESTDATA("data/ragged_lf.xml").toStdString());
    QCOMPARE(level.columns, 3);
    QCOMPARE(level.rows, 4);
    QCOMPARE(QByteArray::fromStdString(level.cells), QByteArray("ab..wwww...."));
}

void TestLevelFile::file_errors() {
    QTemporaryDir dir;
    // Differs from failure_of in returning the exception's file in place of its reason, to check
    // that the error names the path the caller passed.
    const auto error_of = [](auto &&call) -> std::pair<QString, QString> {
        try {
            call();
        } catch (const LevelFileError &e) {
            return {error_text(e), QString::fromStdString(e.file)};
        }
        return {"no error", {}};
    };
    const std::string missing = dir.filePath("missing.xml").toStdString();
    QCOMPARE(error_of([&] { read_level_file(missing); }),
             std::make_pair(QString("File not found"), QString::fromStdString(missing)));
    QCOMPARE(error_of([&] { read_level_file(dir.path().toStdString()); }).first, QString("Is a folder"));

    const std::string big = dir.filePath("big.xml").toStdString();
    QFile file(QString::fromStdString(big));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the file with resize is enough, as its size is what must be refused; no megabyte of
    // data has to be written.
    QVERIFY(file.resize(qint64(max_level_file_bytes) + 1));
    file.close();
    QCOMPARE(error_of([&] { read_level_file(big); }).first,
             QString("Invalid level file: the file is larger than 1 MiB"));

    const std::string bad = QFINDTESTDATA("data/cut_short.xml").toStdString();
    QCOMPARE(error_of([&] { read_level_file(bad); }),
             std::make_pair(QString("Invalid level file: line 2 has no closing tag"), QString::fromStdString(bad)));

    // The missing folder must not be created by the save, and the listing at the end would show
    // it.
    const std::string no_folder = dir.filePath("nowhere/level.xml").toStdString();
    QCOMPARE(error_of([&] { write_level_file(no_folder, "x"); }).first, QString("File not found"));
    QVERIFY(QDir(dir.path()).mkdir("folder.xml"));
    QCOMPARE(error_of([&] { write_level_file(dir.filePath("folder.xml").toStdString(), "x"); }).first,
             QString("Is a folder"));
    // Neither refused save may leave a temporary file or a partial level beside the two entries
    // made by the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"big.xml", "folder.xml"}));
}

void TestLevelFile::save_follows_links_and_keeps_permissions() {
    // A link is followed, and the file's own permissions survive a save.
    QTemporaryDir dir;
    const QString target = dir.filePath("target.xml");
    const QString link = dir.filePath("link.xml");
    write_level_file(target.toStdString(), "old");
    // Owner-only access is narrower than what a new file gets under the usual umask, so a save
    // that dropped the old permissions would be noticed.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(target, link));
    write_level_file(link.toStdString(), "new");
    // If the save had renamed its new file onto the link's own name, the link would now be a
    // regular file and the target would still hold "old".
    QVERIFY(QFileInfo(link).isSymLink());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    // Qt reports the current user's rights beside the owner's. The test made the file, so both
    // sets appear in the expected value.
    QCOMPARE(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser);

    // A chain of relative links across folders: each is read from its own
    // folder, and the level lands in the last one's target, the links kept.
    QVERIFY(QDir(dir.path()).mkpath("one") && QDir(dir.path()).mkpath("two/deep"));
    write_level_file(dir.filePath("two/deep/real.xml").toStdString(), "old");
    // The link stores this relative text as given; it leads to the real file only when read from
    // the folder "two".
    QVERIFY(::symlink("deep/real.xml", QFile::encodeName(dir.filePath("two/middle.xml")).constData()) == 0);
    // Read from "one", this leads to two/middle.xml. Resolved against the working directory or the
    // wrong link's folder, the chain would miss the file.
    QVERIFY(::symlink("../two/middle.xml", QFile::encodeName(dir.filePath("one/first.xml")).constData()) == 0);
    write_level_file(dir.filePath("one/first.xml").toStdString(), "chained");
    QFile real(dir.filePath("two/deep/real.xml"));
    QVERIFY(real.open(QIODevice::ReadOnly));
    QCOMPARE(real.readAll(), QByteArray("chained"));
    QVERIFY(QFileInfo(dir.filePath("one/first.xml")).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("two/middle.xml")).isSymLink());
    // The folder of the first link must hold nothing new, neither a copy of the level nor a
    // temporary file.
    QCOMPARE(QDir(dir.filePath("one")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"first.xml"});
}

// "setup" names what file_faults prepares at level.xml or for the whole folder, "call" is open or
// save, and "name" is the path used below the temporary folder. "text" and "reason" are what the
// failure must say.
void TestLevelFile::file_faults_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // 251 letters and the 4 characters of ".xml" make 255 bytes, the longest file name common
    // Linux file systems allow.
    const QString long_name = QString(251, 'a') + ".xml";
    QTest::newRow("open a named pipe") << "pipe" << "open" << "level.xml" << "File access denied"
                                       << "Not a regular file";
    QTest::newRow("save onto a named pipe") << "pipe" << "save" << "level.xml" << "File access denied"
                                            << "Not a regular file";
    QTest::newRow("open a link to a device") << "device link" << "open" << "level.xml" << "File access denied"
                                             << "Not a regular file";
    QTest::newRow("save through a link to a device")
        << "device link" << "save" << "level.xml" << "File access denied" << "Not a regular file";
    QTest::newRow("save through a dangling link creates its target")
        << "dangling link" << "save" << "level.xml" << "no error" << "";
    // This can succeed only if the save does not build its temporary name by adding to the file's
    // own name, which has no byte to spare.
    QTest::newRow("save a name of 255 bytes") << "" << "save" << long_name << "no error" << "";
    QTest::newRow("save a name of 256 bytes") << "" << "save" << "a" + long_name << "File name too long"
                                              << "The name is too long";
    QTest::newRow("save into a folder that does not exist")
        << "" << "save" << "nowhere/level.xml" << "File not found" << "The folder does not exist";
    QTest::newRow("save onto a folder") << "folder" << "save" << "level.xml" << "Is a folder"
                                        << "This is a folder, not a file";
    QTest::newRow("open a folder") << "folder" << "open" << "level.xml" << "Is a folder"
                                   << "This is a folder, not a file";
    // old.xml exists as a regular file in each row, so using it as a folder gives ENOTDIR.
    QTest::newRow("save below a file") << "" << "save" << "old.xml/level.xml" << "Path not found"
                                       << "A part of the path is not a folder";
    QTest::newRow("save through a loop of links") << "link loop" << "save" << "level.xml" << "Too many links"
                                                  << "Too many symbolic links";
    QTest::newRow("open a loop of links") << "link loop" << "open" << "level.xml" << "Too many links"
                                          << "Too many symbolic links";
    // The name is old.xml here, so the common check of its contents after the call proves that the
    // old level survived the failed write.
    QTest::newRow("save over a file-size limit keeps the old file")
        << "size limit" << "save" << "old.xml" << "File too large"
        << "File too large: a limit set for this program or this disk allows no file this big";
    QTest::newRow("save onto a read-only mount") << "read-only" << "save" << "old.xml" << "File access denied"
                                                 << "The disk is read-only";
}

void TestLevelFile::file_faults() {
    QFETCH(QString, setup);
    QFETCH(QString, call);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString old = dir.filePath("old.xml");
    const QByteArray old_level = file_of({"old"});
    // Present in every row as a witness: whatever the call does, this file must hold the same
    // bytes afterwards.
    QVERIFY(write_file_bytes(old, old_level));
    const QByteArray target = QFile::encodeName(dir.filePath("level.xml"));
    if (setup == "pipe") QCOMPARE(::mkfifo(target.constData(), 0644), 0);
    if (setup == "device link") QVERIFY(QFile::link("/dev/null", dir.filePath("level.xml")));
    // The link text is relative and target.xml does not exist yet, so a correct save creates it in
    // this folder beside the link.
    if (setup == "dangling link") QVERIFY(QFile::link("target.xml", dir.filePath("level.xml")));
    if (setup == "folder") QVERIFY(QDir(dir.path()).mkdir("level.xml"));
    if (setup == "link loop") {
        QVERIFY(QFile::link("loop.xml", dir.filePath("level.xml")));
        QVERIFY(QFile::link("level.xml", dir.filePath("loop.xml")));
    }
    const QByteArray mount_point = QFile::encodeName(dir.path());
    // Set up before the mount, because a failed check returns from the function at once. It is
    // destroyed before dir, so the mount is gone when the temporary folder is removed; MNT_DETACH
    // works even while the mount is busy.
    auto unmount = qScopeGuard([&] {
        if (setup == "read-only") ::umount2(mount_point.constData(), MNT_DETACH);
    });
    if (setup == "read-only") {
        if (geteuid() != 0 || ::mount("tmpfs", mount_point.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        // The new mount hides the old.xml written earlier, so it is written again inside. This
        // must come before the remount, which makes the disk read-only.
        QVERIFY(write_file_bytes(old, old_level));
        QCOMPARE(::mount(nullptr, mount_point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    }
    // As under prlimit --fsize: the editor ignores SIGXFSZ, so the write fails with EFBIG.
    struct rlimit size_limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &size_limit), 0);
    // By default this signal ends the process, so without ignoring it the test program would die
    // in place of seeing a failed write.
    const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    const auto unlimit = [&] {
        ::setrlimit(RLIMIT_FSIZE, &size_limit);
        std::signal(SIGXFSZ, old_signal);
    };
    // Covers an early return from a failed check. The normal path has already restored the limit
    // by then, and setting the same values twice changes nothing.
    const auto unlimit_always = qScopeGuard(unlimit);
    if (setup == "size limit") {
        struct rlimit small = size_limit;
        // The level saved below takes 75 bytes: 15 and 16 for the list tags and 22 for each of two
        // messages. It therefore passes the limit of 16. Just the soft limit is lowered, so it can
        // be raised again without privileges.
        small.rlim_cur = 16;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    // Taken after the setup, so the prepared pipe, link or folder is part of it and just the
    // changes made by the call remain to be compared.
    const QStringList before = entries(dir.path());
    const std::string file = path.toStdString();
    const std::string level = write_level(2, 1, "pb");
    // The call runs on another thread in every row. The file-size limit belongs to the whole
    // process and so applies there too.
    const Failure failure = failure_without_blocking(
        [&] {
            if (call == "save") write_level_file(file, level);
            else read_level_file(file);
        },
        dir.filePath("level.xml"));
    // Lifted before the checks, because the limit would also hit the test's own output when that
    // goes to a file.
    unlimit();
    QCOMPARE(failure.text, text);
    QCOMPARE(failure.reason, reason);
    QCOMPARE(file_bytes(old), old_level);
    QStringList after = before;
    // The new entry is the link's target and not the name that was saved, and the link itself must
    // remain.
    if (setup == "dangling link") {
        after << "target.xml";
        QCOMPARE(file_bytes(dir.filePath("target.xml")), QByteArray::fromStdString(level));
        QVERIFY(QFileInfo(path).isSymLink());
    } else if (text == "no error" && call == "save") {
        after << name;
        QCOMPARE(file_bytes(path), QByteArray::fromStdString(level));
        // Beyond the exact bytes, the saved file must also open again as a level with the same two
        // cells.
        QCOMPARE(read_level_file(file).cells, std::string("pb"));
    }
    after.sort();
    QCOMPARE(entries(dir.path()), after); // no temporary file left behind
    // Renaming a new file onto the pipe's name would have made it a regular file.
    if (setup == "pipe") QVERIFY(QFileInfo(path).isFile() == false);
    // The same check for the device, which a save run as root could otherwise have replaced.
    if (setup == "device link") QCOMPARE(QFileInfo("/dev/null").isFile(), false);
}

// A save puts a new file in place of the old one, so whatever is attached to the old file is lost
// unless the save copies it. This test attaches an attribute and an ACL and looks for both
// afterwards.
void TestLevelFile::save_keeps_extended_attributes_and_acl() {
    QTemporaryDir dir;
    const QString path = dir.filePath("level.xml");
    QVERIFY(write_file_bytes(path, "old"));
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    // An access ACL in the kernel's form: owner rw, user 12345 r, group r, mask rw, others none.
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    const quint32 version = 2, nobody_id = 0xffffffff;
    // Permission 6 is read and write, 4 is read. Just the second entry names a user; the others
    // carry the id that stands for none. The entries follow the order given above.
    const Entry acl[] = {{0x01, 6, nobody_id}, {0x02, 4, 12345}, {0x04, 4, nobody_id}, {0x10, 6, nobody_id}, {0x20, 0, nobody_id}};
    QByteArray acl_bytes(reinterpret_cast<const char *>(&version), 4);
    acl_bytes += QByteArray(reinterpret_cast<const char *>(acl), sizeof acl);
    QCOMPARE(::setxattr(name.constData(), "user.nibblor.note", "kept", 4, 0), 0);
    QVERIFY2(::setxattr(name.constData(), "system.posix_acl_access", acl_bytes.constData(), std::size_t(acl_bytes.size()), 0) == 0,
             std::strerror(errno));
    const auto attribute = [&](const char *key) {
        QByteArray value(256, '\0');
        const ssize_t n = ::getxattr(name.constData(), key, value.data(), std::size_t(value.size()));
        return n < 0 ? QByteArray("<none>") : value.left(n);
    };
    const QByteArray acl_before = attribute("system.posix_acl_access");
    struct stat before {};
    // Must come after the ACL is set: on Linux the group bits of the mode then show the ACL's
    // mask, so the mode is 0660 by now and no longer 0640.
    QCOMPARE(::stat(name.constData(), &before), 0);

    write_level_file(path.toStdString(), "new");
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    // Both files exist until the rename, so they cannot share an inode number. Without this check,
    // a save that overwrote the file in place would pass the attribute checks without copying
    // anything.
    QVERIFY(after.st_ino != before.st_ino); // a new file took the name
    QCOMPARE(file_bytes(path), QByteArray("new"));
    QCOMPARE(attribute("user.nibblor.note"), QByteArray("kept"));
    QCOMPARE(attribute("system.posix_acl_access"), acl_before);
    // 07777 leaves out the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
}

void TestLevelFile::save_keeps_owner_and_applies_umask() {
    QTemporaryDir dir;
    const QString path = dir.filePath("level.xml");
    // The umask belongs to the whole process, so it is put back before any check can leave the
    // function. With 077 a new file keeps just the owner's read and write rights.
    const mode_t mask = ::umask(077);
    write_level_file(path.toStdString(), "first");
    ::umask(mask);
    QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser);
    if (geteuid() != 0) QSKIP("only root can give a file to another user");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    // The save runs as root, so its new file would belong to root unless the save hands it to the
    // old file's owner and group.
    write_level_file(path.toStdString(), "second");
    struct stat st {};
    QCOMPARE(::stat(name.constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(file_bytes(path), QByteArray("second"));
}

namespace {
// change_meanwhile takes no arguments, so the test passes it the folder and the kind of change
// through these variables. They must be set before the save starts.
QString meanwhile_folder, meanwhile_change;
// Plays the other program: installed as the save's hook, it changes level.xml while
// write_level_file is still running.
void change_meanwhile() {
    const QString level = meanwhile_folder + "/level.xml", other = meanwhile_folder + "/other.xml";
    // The system's rename replaces an existing file in one step, whereas QFile::rename refuses
    // when the target exists. other.xml disappears by this.
    if (meanwhile_change == "replaced") ::rename(QFile::encodeName(other).constData(), QFile::encodeName(level).constData());
    if (meanwhile_change == "created") QFile::copy(other, level);
    // The comma keeps both calls under the one condition. The file must go first, because a link
    // cannot be made over an existing name.
    if (meanwhile_change == "linked") QFile::remove(level), QFile::link("other.xml", level);
    if (meanwhile_change == "removed") QFile::remove(level);
}
} // namespace

// "existed" tells whether level.xml is there when the save begins; it is false just for the row in
// which the other program creates it.
void TestLevelFile::save_refuses_a_name_changed_meanwhile_data() {
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QString>("change");
    QTest::newRow("the file replaced by another") << true << "replaced";
    QTest::newRow("the file turned into a link") << true << "linked";
    QTest::newRow("a file created where there was none") << false << "created";
    QTest::newRow("the file removed") << true << "removed";
}

void TestLevelFile::save_refuses_a_name_changed_meanwhile() {
    QFETCH(bool, existed);
    QFETCH(QString, change);
    QTemporaryDir dir;
    meanwhile_folder = dir.path();
    meanwhile_change = change;
    const QString level = dir.filePath("level.xml");
    if (existed) QVERIFY(write_file_bytes(level, "old"));
    QVERIFY(write_file_bytes(dir.filePath("other.xml"), "another program's"));
    level_file_before_rename = change_meanwhile;
    const Failure failure = failure_of([&] { write_level_file(level.toStdString(), "new"); });
    // Cleared at once, so that saves in later tests are not disturbed. failure_of turns the
    // expected exception into a value, so this line is reached after a refused save.
    level_file_before_rename = nullptr;
    QCOMPARE(failure.text, QString("File in use"));
    QCOMPARE(failure.reason, QString("Another program changed the file during the save"));
    // In the "linked" row the read goes through the link to other.xml. With "replaced" and
    // "created" the text is in level.xml itself. In no row may "new" appear.
    QCOMPARE(file_bytes(level), change == "removed" ? QByteArray("<unreadable>") : QByteArray("another program's"));
    QStringList expected{"level.xml"};
    // A file that was removed must stay removed: the refused save does not bring it back.
    if (change == "removed") expected = QStringList{};
    // Just the "replaced" change uses up other.xml, by renaming it. The full listing also proves
    // that the refused save removed its temporary file.
    if (change != "replaced") expected << "other.xml";
    QCOMPARE(entries(dir.path()), expected);
}

void TestLevelFile::a_save_removes_killed_saves_leftovers() {
    // A save killed between making its temporary file and renaming it leaves
    // the file; the next save into the folder removes such files, and only those.
    QTemporaryDir dir;
    // Returns the open descriptor, or -1, so that the caller decides how long the file stays open
    // and whether it is locked.
    const auto make = [&](const char *name, int minutes_old) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return -1;
        static_cast<void>(::write(fd, "<messagelist>", 13));
        // The times are set after the write, which would otherwise move the modification time back
        // to now. Five minutes old means 300 seconds before the present.
        const timespec when[2] = {{std::time(nullptr) - minutes_old * 60, 0}, {std::time(nullptr) - minutes_old * 60, 0}};
        ::futimens(fd, when);
        return fd;
    };
    const int killed = make(".nibblor-0123abcd", 5);
    const int running = make(".nibblor-89abcdef", 5); // held by a save that still runs
    const int fresh = make(".nibblor-00000001", 0);  // just made: its save may not hold it yet
    // It has eight characters after the dash like the others, but some are not hexadecimal digits.
    // A cleanup that went by the prefix alone would wrongly delete it.
    const int other = make(".nibblor-notours1", 5);   // another program's name
    const int user = make("mine.xml", 5);
    for (const int fd : {killed, running, fresh, other, user}) QVERIFY(fd >= 0);
    // The lock belongs to this open file and not to the process, so a save in the same process
    // that opens the file anew still finds it locked.
    QVERIFY(::flock(running, LOCK_EX) == 0);
    ::close(killed);
    write_level_file(dir.filePath("level.xml").toStdString(), write_level(empty_level(10, 10)));
    // Of the five files made, just the killed save's is gone: it was old, unlocked and had a
    // matching name. Each of the others lacks one of these conditions.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".nibblor-00000001", ".nibblor-89abcdef", ".nibblor-notours1", "level.xml", "mine.xml"}));
    // Closed after the save and not before it, since closing the running one would release its
    // lock and let the cleanup take it.
    for (const int fd : {running, fresh, other, user}) ::close(fd);
}

void TestLevelFile::names_that_are_not_utf8_survive_as_text() {
    // After two valid names come a byte UTF-8 does not use, a lead byte without its follower with
    // a sequence cut short, a surrogate that UTF-8 forbids, and a valid four-byte character. Linux
    // allows such file names, so a lossy conversion would lead to a different file.
    for (const std::string bytes : {std::string("plain.xml"), std::string("уровень.xml"), std::string("lev\xff.xml"),
                                    std::string("\xc3(\xe2\x82.xml"), std::string("\xed\xb2\x80.xml"),
                                    std::string("\xf0\x9f\x8e\xae.xml")}) {
        const QString text = name_from_bytes(bytes);
        QCOMPARE(QByteArray::fromStdString(name_to_bytes(text)), QByteArray::fromStdString(bytes));
    }
    // The round trip alone would also pass if all bytes were escaped, so this checks that valid
    // UTF-8 becomes ordinary readable text.
    QCOMPARE(name_from_bytes("уровень.xml"), QString("уровень.xml"));
    QCOMPARE(name_from_bytes("\xf0\x9f\x8e\xae"), QString::fromUtf8("\xf0\x9f\x8e\xae")); // a pair kept as one character
}

// Runs the tests with a core application and no window system, so no display is needed.
QTEST_GUILESS_MAIN(TestLevelFile)
#include "test_level_file.moc"
