// Standard output for the modes with no window, on the files it meets: every
// byte written where all goes well, and the first failure kept where it does not.
#include "level/output_stream.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <unistd.h>

class TestOutputStream : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); } // as the modes run
    void every_write_is_checked_data();
    void every_write_is_checked();
};

void TestOutputStream::every_write_is_checked_data() {
    QTest::addColumn<QString>("into");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("error");
    QTest::newRow("a file: all of a few lines") << "file" << 100 << 0;
    QTest::newRow("a file: all of more than the buffer holds") << "file" << 300000 << 0;
    QTest::newRow("a full disk") << "/dev/full" << 100 << ENOSPC;
    QTest::newRow("a pipe nobody reads any more") << "closed pipe" << 100 << EPIPE;
    QTest::newRow("a closed descriptor") << "closed" << 100 << EBADF;
}

void TestOutputStream::every_write_is_checked() {
    QFETCH(QString, into);
    QFETCH(int, bytes);
    QFETCH(int, error);
    QTemporaryDir dir;
    const std::string path = dir.filePath("out").toStdString();
    int fd = -1;
    if (into == "file") fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else if (into == "/dev/full") fd = ::open("/dev/full", O_WRONLY);
    else if (into == "closed pipe") {
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        ::close(ends[0]);
        fd = ends[1];
    } else {
        fd = ::open("/dev/null", O_WRONLY);
        ::close(fd);
    }
    QVERIFY(into == "closed" || fd >= 0);
    std::string expected;
    {
        CheckedOutput output(fd);
        std::ostream out(&output);
        // Lines of every length, and one write larger than the buffer.
        for (int i = 0; int(expected.size()) < bytes; ++i) {
            const std::string line = i == 3 ? std::string(std::size_t(bytes), 'x') + '\n' : std::to_string(i) + ": ok\n";
            out << line;
            expected += line;
        }
        QCOMPARE(output.finish(), error);
        // A failure stays the first one, however much is written after.
        out << "more\n";
        QCOMPARE(output.finish(), error);
    }
    if (into != "closed") ::close(fd);
    if (into == "file") {
        std::ifstream written(path, std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        QCOMPARE(got.size(), expected.size() + 5);
        QVERIFY(got == expected + "more\n");
    }
}

QTEST_GUILESS_MAIN(TestOutputStream)
#include "test_output_stream.moc"
