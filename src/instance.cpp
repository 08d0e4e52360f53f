// The local socket between two starts of the editor.
#include "instance.h"

#include "file_name.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// The names go as the bytes the system holds, so no name is lost on the way.
QByteArrayList as_bytes(const QStringList &paths) {
    QByteArrayList list;
    for (const QString &path : paths) list << QByteArray::fromStdString(name_to_bytes(path));
    return list;
}

constexpr int patience_ms = 3000; // a running editor answers at once; a hung one is not waited for long

} // namespace

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), server(new QLocalServer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                QDataStream in(socket);
                in.startTransaction();
                QByteArrayList names;
                in >> names;
                if (!in.commitTransaction()) return; // the rest is still on its way
                QStringList paths;
                for (const QByteArray &name : std::as_const(names)) paths << name_from_bytes(name.toStdString());
                socket->write("1");
                socket->flush();
                emit filesArrived(paths);
            });
        }
    });
}

QString InstanceServer::socket_name() {
    // The display the windows go to: an editor on another display is another editor.
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qgetenv("DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray id = QCryptographicHash::hash(platform + '|' + display, QCryptographicHash::Sha1).toHex().left(12);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/nibblor-editor-") + QString::fromLatin1(id);
}

bool InstanceServer::listen(const QString &name) {
    if (server->listen(name)) return true;
    // A socket nobody answers at is a crashed editor's.
    QLocalServer::removeServer(name);
    return server->listen(name);
}

bool hand_over(const QStringList &paths, const QString &name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(patience_ms)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << as_bytes(paths);
    socket.write(message);
    if (!socket.waitForBytesWritten(patience_ms)) return false;
    // Taken only once the editor says so: else this start opens them itself.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(patience_ms)) return false;
    return socket.read(1) == "1";
}
