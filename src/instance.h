// One editor per user and display: a second start hands its files to the
// editor that runs, through a local socket only this user can open.
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);
    // Listens at name, taking over a socket a crashed editor left; whether it can.
    bool listen(const QString &name = socket_name());
    // The socket for this user on this display, in the user's runtime folder.
    static QString socket_name();

signals:
    // Another start asked for these files (absolute names; none: a new window).
    void filesArrived(const QStringList &paths);

private:
    QLocalServer *server;
};

// Hands paths to the editor that listens at name; whether one took them.
bool hand_over(const QStringList &paths, const QString &name = InstanceServer::socket_name());
