// One editor per user and display: a second start hands its files to the
// editor that runs, through a local socket in a folder only this user can
// open, and each end makes sure the other is this user before a name goes.
// The socket is the system's own, watched from the event loop: a start then
// loads no network library (and the nine it brings) before its window.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class QSocketNotifier;

// The folder the socket lives in: $XDG_RUNTIME_DIR when it is this user's and
// no one else's, or else a folder of the editor's own in the temporary folder,
// made private and checked; empty when there is no such folder (a name another
// user could take is never used: each start is then an editor of its own).
QString instance_folder();
// The socket for this user on this display; empty when there is no safe folder.
QString socket_name();

class InstanceServer : public QObject {
    Q_OBJECT

public:
    // Limits that no other start of the editor comes near: a client past
    // them is dropped, so that nothing a client does can use up the editor.
    static constexpr int most_clients = 8;
    static constexpr qsizetype longest_message = 1 << 20;
    static constexpr int most_names = 4096;
    static constexpr int patience_ms = 2000; // a start sends its names at once

    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;
    // Listens at name, taking over a socket a crashed editor left; whether it can.
    bool listen(const QString &name);
    // How long a client may keep quiet, for tests that cannot wait seconds.
    void set_patience_ms(int ms) { patience = ms; }
    int clients_held() const { return clients; }

signals:
    // Another start asked for these files (absolute names; none: a new
    // window). Told after the socket's own work is done, never inside it.
    void filesArrived(const QStringList &paths);

private:
    class Client;
    void take_clients();
    void read(Client *client);
    void drop(Client *client);

    int listener = -1;
    QByteArray listened_at; // the socket's name, taken away with the server
    QSocketNotifier *listening = nullptr;
    int clients = 0;
    int patience = patience_ms;
};

// The names other starts handed over, opened one after another once the
// socket is done with them: an open that asks something (an error box)
// holds the next back until it is answered, so boxes never pile up.
// What a start hands over in place of a name when it asks the running editor
// for its Open folder dialog: a word, where every name handed over is absolute.
inline constexpr char open_folder_request[] = "open-folder";

class OpenQueue : public QObject {
public:
    explicit OpenQueue(std::function<void(const QString &path)> open, QObject *parent = nullptr)
        : QObject(parent), open(std::move(open)) {}
    // An empty list asks for a new window: an empty name.
    void add(const QStringList &paths);

private:
    void pump();
    std::function<void(const QString &path)> open;
    QStringList waiting;
    bool busy = false;
};

// The outcome of a start: another editor took its files, this one serves the
// others, or it runs apart (no safe folder, or none could be claimed).
struct InstanceClaim {
    bool handed_over = false;
    std::unique_ptr<InstanceServer> server;
    std::unique_ptr<QLockFile> lock; // held for the editor's life by the one that serves
};
// Hands paths to the editor on this display, or becomes it: of two starts
// at the same moment exactly one serves and the other hands over to it.
InstanceClaim claim_instance(const QStringList &paths, const QString &name = socket_name());

// Hands paths to the editor that listens at name; whether one took them.
bool hand_over(const QStringList &paths, const QString &name = socket_name());
// Whether the process at the other end of a local socket is this user.
bool peer_is_this_user(int socket_descriptor);
