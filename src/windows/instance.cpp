// The local socket between two starts of the editor.
#include "windows/instance.h"

#include "check/file_name.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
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

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), server(new QLocalServer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Past this many waiting, Qt accepts no more until one is taken: the
    // editor's files are never used up by clients that hold on.
    server->setMaxPendingConnections(most_clients);
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::take_clients);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &name) {
    // Only the start that holds the claim listens: a socket left here is a crashed editor's.
    QLocalServer::removeServer(name);
    return server->listen(name);
}

void InstanceServer::take_clients() {
    while (clients < most_clients) {
        QLocalSocket *socket = server->nextPendingConnection();
        if (!socket) return;
        if (!peer_is_this_user(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++clients;
        // A message is small and comes at once: more is never held, and a
        // client that keeps quiet is let go.
        socket->setReadBufferSize(head_size + longest_message);
        const auto drop = [this, socket] {
            if (socket->property("dropped").toBool()) return;
            socket->setProperty("dropped", true);
            --clients;
            socket->abort();
            socket->deleteLater();
            QMetaObject::invokeMethod(this, &InstanceServer::take_clients, Qt::QueuedConnection);
        };
        QTimer::singleShot(patience, socket, drop);
        connect(socket, &QLocalSocket::disconnected, this, drop);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void InstanceServer::read(QLocalSocket *socket) {
    if (socket->property("dropped").toBool() || socket->bytesAvailable() < head_size) return;
    const QByteArray head = socket->peek(head_size);
    const quint32 length = qFromBigEndian<quint32>(head.constData() + sizeof mark);
    if (!head.startsWith(QByteArray(mark, sizeof mark)) || length > quint32(longest_message)) return socket->abort();
    if (socket->bytesAvailable() < head_size + qint64(length)) return; // the rest is on its way
    socket->read(head_size);
    const QByteArray payload = socket->read(length);
    if (!payload.isEmpty() && !payload.endsWith('\0')) return socket->abort();
    QStringList paths;
    for (qsizetype at = 0; at < payload.size();) {
        const qsizetype end = payload.indexOf('\0', at);
        paths << name_from_bytes(std::string_view(payload.constData() + at, std::size_t(end - at)));
        at = end + 1;
        if (paths.size() > most_names) return socket->abort();
    }
    socket->write("1");
    socket->flush();
    socket->disconnectFromServer();
    // Told once this handler is done: opening them may ask and wait, and
    // must never do so inside the socket's own work.
    QMetaObject::invokeMethod(this, [this, paths] { emit filesArrived(paths); }, Qt::QueuedConnection);
}

bool hand_over(const QStringList &paths, const QString &name) {
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(InstanceServer::patience_ms)) return false;
    // A listener that is not this user never hears a name.
    if (!peer_is_this_user(int(socket.socketDescriptor()))) return false;
    socket.write(message_of(paths));
    if (!socket.waitForBytesWritten(InstanceServer::patience_ms)) return false;
    // Taken only once the editor says so: else this start opens them itself.
    // Longer than the editor gives a quiet client, so one held back by others still gets its turn.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(3 * InstanceServer::patience_ms)) return false;
    return socket.read(1) == "1";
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
