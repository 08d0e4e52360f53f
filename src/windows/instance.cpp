// The local socket between two starts of the editor.
#include "windows/instance.h"

#include "check/file_name.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A message: the mark, the payload's length, then each name as the bytes
// the system holds, ended by a NUL (no file name holds one).
constexpr char mark[4] = {'N', 'B', 'L', '1'};
constexpr qsizetype head_size = 8;

QByteArray message_of(const QStringList &paths) {
    QByteArray payload;
    for (const QString &path : paths) payload += QByteArray::fromStdString(name_to_bytes(path)) + '\0';
    QByteArray message(mark, sizeof mark);
    const quint32 length = qToBigEndian(quint32(payload.size()));
    message.append(reinterpret_cast<const char *>(&length), sizeof length);
    return message + payload;
}

// A folder only this user can enter: a folder itself (no link), owned by
// this user, with no rights for anyone else.
bool private_folder(const QByteArray &path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// The socket's address for a name; false where the name does not fit one.
bool address_of(const QString &name, sockaddr_un &address) {
    const QByteArray path = QFile::encodeName(name);
    address = {};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

} // namespace

QString instance_folder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && private_folder(runtime)) return QFile::decodeName(runtime);
    // A folder of our own, made private; one that someone else made first is never used.
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/nibblor-editor-" + QByteArray::number(::geteuid());
    ::mkdir(own.constData(), 0700);
    return private_folder(own) ? QFile::decodeName(own) : QString();
}

QString socket_name() {
    const QString folder = instance_folder();
    if (folder.isEmpty()) return {};
    // The display the windows go to: an editor on another display is another editor.
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qgetenv("DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray id = QCryptographicHash::hash(platform + '|' + display, QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("/nibblor-editor-") + QString::fromLatin1(id);
}

bool peer_is_this_user(int socket_descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return socket_descriptor >= 0 && ::getsockopt(socket_descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// A client of the server: its socket and what it sent so far.
class InstanceServer::Client : public QObject {
public:
    Client(int fd, QObject *parent) : QObject(parent), fd(fd), readable(fd, QSocketNotifier::Read, this) {}
    ~Client() override { ::close(fd); }
    const int fd;
    QSocketNotifier readable;
    QByteArray bytes;
    bool dropped = false;
};

InstanceServer::InstanceServer(QObject *parent) : QObject(parent) {}

InstanceServer::~InstanceServer() {
    if (listener < 0) return;
    ::close(listener);
    ::unlink(listened_at.constData()); // a start after this one finds no one to hand over to
}

bool InstanceServer::listen(const QString &name) {
    sockaddr_un address;
    if (listener >= 0 || !address_of(name, address)) return false;
    const char *path = address.sun_path;
    // Only the start that holds the claim listens: a socket left here is a crashed editor's.
    ::unlink(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // This user's alone, in a folder that is this user's alone already. Past
    // the clients taken at once the rest wait in the system's queue, unread.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::chmod(path, 0600) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    listener = fd;
    listened_at = path;
    listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening, &QSocketNotifier::activated, this, &InstanceServer::take_clients);
    return true;
}

void InstanceServer::take_clients() {
    while (clients < most_clients) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of files, say: look again in a moment, not at once and forever.
                listening->setEnabled(false);
                QTimer::singleShot(100, this, [this] {
                    listening->setEnabled(clients < most_clients);
                    take_clients();
                });
            }
            return;
        }
        if (!peer_is_this_user(fd)) {
            ::close(fd);
            continue;
        }
        ++clients;
        // A message is small and comes at once: more is never held, and a
        // client that keeps quiet is let go.
        auto *client = new Client(fd, this);
        QTimer::singleShot(patience, client, [this, client] { drop(client); });
        connect(&client->readable, &QSocketNotifier::activated, client, [this, client] { read(client); });
        read(client);
    }
    listening->setEnabled(false); // until one is let go
}

void InstanceServer::drop(Client *client) {
    if (client->dropped) return;
    client->dropped = true;
    client->readable.setEnabled(false);
    client->deleteLater(); // closes it, once out of its own handler
    --clients;
    listening->setEnabled(true);
    QMetaObject::invokeMethod(this, &InstanceServer::take_clients, Qt::QueuedConnection);
}

void InstanceServer::read(Client *client) {
    if (client->dropped) return;
    QByteArray &bytes = client->bytes;
    for (;;) {
        char chunk[65536];
        const qsizetype room = head_size + longest_message - bytes.size();
        if (room <= 0) break;
        const ssize_t n = ::recv(client->fd, chunk, std::size_t(std::min<qsizetype>(room, sizeof chunk)), 0);
        if (n > 0) {
            bytes.append(chunk, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return drop(client); // it went away, whatever it sent
    }
    if (bytes.size() < head_size) return;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + sizeof mark);
    if (!bytes.startsWith(QByteArray(mark, sizeof mark)) || length > quint32(longest_message)) return drop(client);
    if (bytes.size() < head_size + qint64(length)) return; // the rest is on its way
    const QByteArray payload = bytes.mid(head_size, length);
    if (!payload.isEmpty() && !payload.endsWith('\0')) return drop(client);
    QStringList paths;
    for (qsizetype at = 0; at < payload.size();) {
        const qsizetype end = payload.indexOf('\0', at);
        paths << name_from_bytes(std::string_view(payload.constData() + at, std::size_t(end - at)));
        at = end + 1;
        if (paths.size() > most_names) return drop(client);
    }
    static_cast<void>(::send(client->fd, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT));
    drop(client);
    // Told once this handler is done: opening them may ask and wait, and
    // must never do so inside the socket's own work.
    QMetaObject::invokeMethod(this, [this, paths] { emit filesArrived(paths); }, Qt::QueuedConnection);
}

namespace {

// Waits until the socket is ready for events, or the deadline passes.
bool wait_for(int fd, short events, const QDeadlineTimer &deadline) {
    for (;;) {
        pollfd watched{fd, events, 0};
        const int n = ::poll(&watched, 1, int(std::min<qint64>(deadline.remainingTime(), 1 << 30)));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

} // namespace

bool hand_over(const QStringList &paths, const QString &name) {
    sockaddr_un address;
    if (!address_of(name, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    // An editor busy with others has a full queue for a moment: try again until patience ends.
    const QDeadlineTimer connecting(InstanceServer::patience_ms);
    while (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if ((errno != EAGAIN && errno != EINTR) || connecting.hasExpired()) return false;
        QThread::msleep(10);
    }
    // A listener that is not this user never hears a name.
    if (!peer_is_this_user(fd)) return false;
    const QByteArray message = message_of(paths);
    const QDeadlineTimer writing(InstanceServer::patience_ms);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + sent, std::size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) sent += qsizetype(n);
        else if (n < 0 && errno == EINTR) continue;
        else if (n < 0 && errno == EAGAIN && wait_for(fd, POLLOUT, writing)) continue;
        else return false;
    }
    // Taken only once the editor says so: else this start opens them itself.
    // Longer than the editor gives a quiet client, so one held back by others still gets its turn.
    const QDeadlineTimer answering(3 * InstanceServer::patience_ms);
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1) return answer == '1';
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && wait_for(fd, POLLIN, answering)) continue;
        return false;
    }
}

InstanceClaim claim_instance(const QStringList &paths, const QString &name) {
    InstanceClaim claim;
    if (name.isEmpty()) return claim; // no safe place to meet: an editor of its own
    // Of two starts at once, the one that takes the lock listens; the other
    // finds it listening a moment later and hands its files over.
    const QDeadlineTimer deadline(3 * InstanceServer::patience_ms);
    for (;;) {
        if (hand_over(paths, name)) {
            claim.handed_over = true;
            return claim;
        }
        auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
        lock->setStaleLockTime(0); // a lock whose editor is gone is taken at once
        if (lock->tryLock(0)) {
            auto server = std::make_unique<InstanceServer>();
            if (server->listen(name)) {
                claim.server = std::move(server);
                claim.lock = std::move(lock);
            }
            return claim;
        }
        if (deadline.hasExpired()) return claim;
        QThread::msleep(20);
    }
}

void OpenQueue::add(const QStringList &paths) {
    if (paths.isEmpty()) waiting << QString();
    waiting << paths;
    QMetaObject::invokeMethod(this, &OpenQueue::pump, Qt::QueuedConnection);
}

void OpenQueue::pump() {
    if (busy) return; // the one being opened asks something; the rest follow it
    busy = true;
    while (!waiting.isEmpty()) open(waiting.takeFirst());
    busy = false;
}
