// The socket a second start hands its files over: where it lives, who may
// use it, and what the editor does with clients that misbehave.
#include "check/file_name.h"
#include "windows/instance.h"

#include <QDir>
#include <QEventLoop>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int patience_ms = 120000;

// Sets (or, empty, removes) an environment variable for a scope.
struct Environment {
    Environment(const char *name, const QByteArray &value) : name(name), was(qgetenv(name)), had(qEnvironmentVariableIsSet(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~Environment() {
        if (had) qputenv(name, was);
        else qunsetenv(name);
    }
    const char *name;
    QByteArray was;
    bool had;
};

// A client that connects and then does as told, at the level of bytes.
int connect_raw(const QString &name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int open_files() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

// Whether the editor closed the client's connection: its read ends.
bool closed_by_the_editor(int fd) {
    return QTest::qWaitFor([fd] {
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN);
    }, patience_ms);
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT

private slots:
    void the_socket_is_the_displays_data();
    void the_socket_is_the_displays();
    void the_socket_lives_in_a_folder_of_this_users_own_data();
    void the_socket_lives_in_a_folder_of_this_users_own();
    void held_connections_never_use_up_the_editor();
    void a_message_that_is_none_is_dropped_data();
    void a_message_that_is_none_is_dropped();
    void names_are_opened_after_the_socket_one_at_a_time();
    void only_the_start_holding_the_claim_listens();
    void another_user_hears_no_name();
};

void TestInstance::the_socket_is_the_displays_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("other_display");
    QTest::addColumn<QByteArray>("other_wayland");
    QTest::addColumn<bool>("same");
    QTest::newRow("two X displays, no Wayland") << QByteArray(":1") << QByteArray() << QByteArray(":2") << QByteArray()
                                                << false;
    QTest::newRow("the same X display") << QByteArray(":1") << QByteArray() << QByteArray(":1") << QByteArray() << true;
    QTest::newRow("two Wayland displays over one X") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray(":0")
                                                     << QByteArray("wayland-1") << false;
}

void TestInstance::the_socket_is_the_displays() {
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, other_display);
    QFETCH(QByteArray, other_wayland);
    QFETCH(bool, same);
    QTemporaryDir runtime; // made private, as a session's is
    const Environment folder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto name_on = [](const QByteArray &x, const QByteArray &w) {
        const Environment d("DISPLAY", x), v("WAYLAND_DISPLAY", w.isEmpty() ? QByteArray() : w);
        return socket_name();
    };
    const QString one = name_on(display, wayland), two = name_on(other_display, other_wayland);
    QVERIFY(one.startsWith(runtime.path() + "/nibblor-editor-"));
    QCOMPARE(one == two, same);
}

void TestInstance::the_socket_lives_in_a_folder_of_this_users_own_data() {
    QTest::addColumn<QString>("runtime"); // what XDG_RUNTIME_DIR names
    QTest::addColumn<QString>("own");     // what stands at the editor's own folder in the temporary folder
    QTest::addColumn<QString>("used");    // "runtime", "own" or "" for none
    QTest::newRow("a private runtime folder") << "private" << "" << "runtime";
    QTest::newRow("no runtime folder: a private folder of its own") << "" << "" << "own";
    QTest::newRow("a runtime folder others may enter: not used") << "open" << "" << "own";
    QTest::newRow("its own folder made first by someone, open to all: none") << "" << "open" << "";
    QTest::newRow("its own folder a link: none") << "" << "link" << "";
    if (::geteuid() == 0) QTest::newRow("its own folder another user's: none") << "" << "other user's" << "";
}

void TestInstance::the_socket_lives_in_a_folder_of_this_users_own() {
    QFETCH(QString, runtime);
    QFETCH(QString, own);
    QFETCH(QString, used);
    QTemporaryDir temporary, elsewhere;
    const QString runtime_folder = temporary.filePath("run");
    QVERIFY(QDir().mkdir(runtime_folder));
    QVERIFY(::chmod(QFile::encodeName(runtime_folder), runtime == "open" ? 0755 : 0700) == 0);
    const Environment tmp("TMPDIR", QFile::encodeName(temporary.path()));
    const Environment folder("XDG_RUNTIME_DIR", runtime.isEmpty() ? QByteArray() : QFile::encodeName(runtime_folder));
    const QString own_folder = temporary.filePath(QString("nibblor-editor-%1").arg(::geteuid()));
    if (own == "open") {
        QVERIFY(QDir().mkdir(own_folder));
        QVERIFY(::chmod(QFile::encodeName(own_folder), 0777) == 0);
    } else if (own == "link") {
        QVERIFY(QFile::link(elsewhere.path(), own_folder));
    } else if (own == "other user's") {
        QVERIFY(QDir().mkdir(own_folder));
        QVERIFY(::chmod(QFile::encodeName(own_folder), 0700) == 0);
        QVERIFY(::chown(QFile::encodeName(own_folder), 65534, 65534) == 0);
    }
    const QString found = instance_folder();
    QCOMPARE(found, used == "runtime" ? runtime_folder : used == "own" ? own_folder : QString());
    QCOMPARE(socket_name().isEmpty(), used.isEmpty());
    if (used == "own") {
        // Made, and private.
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(own_folder), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
    // With no safe folder no name is handed over to anyone: each start is an editor of its own.
    if (used.isEmpty()) {
        const InstanceClaim claim = claim_instance({"/a.xml"});
        QVERIFY(!claim.handed_over && !claim.server);
    }
}

void TestInstance::held_connections_never_use_up_the_editor() {
    QTemporaryDir dir;
    const QString name = dir.filePath("socket");
    InstanceServer server;
    server.set_patience_ms(200);
    QVERIFY(server.listen(name));
    QSignalSpy arrived(&server, &InstanceServer::filesArrived);
    const int before = open_files();
    // Far more clients than the editor takes at once, each holding on and saying nothing.
    std::vector<int> held;
    for (int i = 0; i < 40; ++i)
        if (const int fd = connect_raw(name); fd >= 0) held.push_back(fd);
    QVERIFY(held.size() >= std::size_t(InstanceServer::most_clients) * 2);
    QTRY_COMPARE_WITH_TIMEOUT(server.clients_held(), InstanceServer::most_clients, patience_ms);
    // The editor's own side holds a few, whatever the clients hold.
    QVERIFY2(open_files() <= before + int(held.size()) + 2 * InstanceServer::most_clients + 4,
             qPrintable(QString("%1 files open, %2 before, %3 clients").arg(open_files()).arg(before).arg(held.size())));
    // A start that has its names to give still gets its turn.
    QFuture<bool> taken = QtConcurrent::run([&] { return hand_over({"/levels/a.xml"}, name); });
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, patience_ms);
    QCOMPARE(arrived.at(0).at(0).toStringList(), QStringList{"/levels/a.xml"});
    QTRY_VERIFY_WITH_TIMEOUT(taken.isFinished(), patience_ms);
    QVERIFY(taken.result());
    // The quiet ones were let go.
    for (const int fd : held) QVERIFY(closed_by_the_editor(fd));
    for (const int fd : held) ::close(fd);
    QTRY_COMPARE_WITH_TIMEOUT(server.clients_held(), 0, patience_ms);
    // And a start that comes once they are gone is heard as before.
    QFuture<bool> later = QtConcurrent::run([&] { return hand_over({"/levels/b.xml"}, name); });
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 2, patience_ms);
    QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), patience_ms);
    QVERIFY(later.result());
}

void TestInstance::a_message_that_is_none_is_dropped_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("told_at_once"); // the bytes alone say it is no message
    const auto head = [](quint32 length) {
        const quint32 big = qToBigEndian(length);
        return QByteArray("NBL1") + QByteArray(reinterpret_cast<const char *>(&big), 4);
    };
    QTest::newRow("a message announcing 4 GB") << head(0xfffffff0u) + QByteArray(65536, 'x') << true;
    QTest::newRow("a message one byte past the bound") << head(1024 * 1024 + 1) + QByteArray(4096, 'x') << true;
    QTest::newRow("half a message, then silence") << head(100) + QByteArray(10, 'x') << false;
    QTest::newRow("no mark") << QByteArray("GET / HTTP/1.0\r\n\r\n") << true;
    QTest::newRow("a name with no end") << head(5) + QByteArray("/a.xm") << true;
}

void TestInstance::a_message_that_is_none_is_dropped() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, told_at_once);
    QTemporaryDir dir;
    const QString name = dir.filePath("socket");
    InstanceServer server;
    // What the bytes give away is dropped at once, never only when patience ends.
    server.set_patience_ms(told_at_once ? 10 * patience_ms : 200);
    QVERIFY(server.listen(name));
    QSignalSpy arrived(&server, &InstanceServer::filesArrived);
    const int fd = connect_raw(name);
    QVERIFY(fd >= 0);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    QVERIFY(::send(fd, sent.constData(), std::size_t(sent.size()), MSG_NOSIGNAL) > 0);
    QVERIFY2(closed_by_the_editor(fd), "the editor kept a client that sent no message");
    ::close(fd);
    QTRY_COMPARE_WITH_TIMEOUT(server.clients_held(), 0, patience_ms);
    QCOMPARE(arrived.count(), 0);
    // The next start is heard as before.
    QFuture<bool> taken = QtConcurrent::run([&] { return hand_over({}, name); });
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, patience_ms);
    QTRY_VERIFY_WITH_TIMEOUT(taken.isFinished(), patience_ms);
    QVERIFY(taken.result());
}

void TestInstance::names_are_opened_after_the_socket_one_at_a_time() {
    QTemporaryDir dir;
    const QString name = dir.filePath("socket");
    InstanceServer server;
    QVERIFY(server.listen(name));
    // Each open asks something, as an error box does: a loop of its own.
    int depth = 0, deepest = 0;
    QStringList opened;
    OpenQueue queue([&](const QString &path) {
        deepest = std::max(deepest, ++depth);
        opened << path;
        QEventLoop box;
        QTimer::singleShot(30, &box, &QEventLoop::quit);
        box.exec();
        --depth;
    });
    connect(&server, &InstanceServer::filesArrived, &queue, &OpenQueue::add);
    // Names that cannot open, one a start: a pipe, a device, a missing file, a long name...
    const QStringList names{dir.filePath("pipe.xml"), "/dev/zero", dir.filePath("missing.xml"),
                            "/" + QString(4000, 'x'), name_from_bytes("/lev\xff.xml"), dir.filePath("loop.xml")};
    QFuture<void> starts = QtConcurrent::run([&] {
        for (const QString &path : names) hand_over({path}, name);
    });
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), int(names.size()), patience_ms);
    starts.waitForFinished();
    QCOMPARE(opened, names);
    QCOMPARE(deepest, 1);
}

void TestInstance::only_the_start_holding_the_claim_listens() {
    QTemporaryDir dir;
    const QString name = dir.filePath("socket");
    // Another start holds the claim and has not begun to listen yet.
    QLockFile other(name + ".lock");
    QVERIFY(other.tryLock(0));
    {
        const InstanceClaim claim = claim_instance({"/a.xml"}, name);
        QVERIFY2(!claim.server, "a second start listened beside the one holding the claim");
        QVERIFY(!claim.handed_over);
        QVERIFY(!QFile::exists(name));
    }
    // Once that start listens, the names go to it.
    auto server = std::make_unique<InstanceServer>();
    QVERIFY(server->listen(name));
    QSignalSpy arrived(server.get(), &InstanceServer::filesArrived);
    QFuture<bool> claimed = QtConcurrent::run([&] {
        const InstanceClaim claim = claim_instance({"/a.xml"}, name);
        return claim.handed_over && !claim.server;
    });
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, patience_ms);
    QTRY_VERIFY_WITH_TIMEOUT(claimed.isFinished(), patience_ms);
    QVERIFY(claimed.result());
    // With the claim let go, the next start serves.
    other.unlock();
    server.reset();
    QVERIFY2(!QFile::exists(name), "the socket outlived its editor");
    const InstanceClaim claim = claim_instance({"/a.xml"}, name);
    QVERIFY(claim.server && claim.lock);
}

void TestInstance::another_user_hears_no_name() {
    // A listener of another user at the name (one that made the folder
    // first): the names never go to it.
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()), 0777) == 0);
    const QString name = dir.filePath("socket");
    const QString heard = dir.filePath("heard");
    if (::geteuid() != 0) {
        // Only root can be another user here; this user's own listener is heard.
        InstanceServer server;
        QVERIFY(server.listen(name));
        QFuture<bool> taken = QtConcurrent::run([&] { return hand_over({"/a.xml"}, name); });
        QTRY_VERIFY_WITH_TIMEOUT(taken.isFinished(), patience_ms);
        QVERIFY(taken.result());
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) ::_exit(4);
        const int client = ::accept(fd, nullptr, nullptr);
        // Answers as an editor would, and outlives a client that hangs up at once.
        ::send(client, "1", 1, MSG_NOSIGNAL);
        char bytes[4096];
        const ssize_t n = ::read(client, bytes, sizeof bytes);
        const int out = ::open(QFile::encodeName(heard).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (n > 0) ::write(out, bytes, std::size_t(n));
        ::_exit(0);
    }
    QVERIFY(child > 0);
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(name); }, patience_ms));
    QVERIFY2(!hand_over({"/home/victim/secret level.xml"}, name), "handed over to another user's listener");
    int status = 0;
    ::waitpid(child, &status, 0);
    QFile file(heard);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(!file.readAll().contains("secret"), "another user heard the file's name");
}

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
