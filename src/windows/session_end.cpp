// A signal handler may only write to a pipe: the event loop does the rest.
#include "windows/session_end.h"

#include "document/open_levels.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pipe_ends[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipe_ends[0], &byte, 1);
}

} // namespace

void keep_levels_at_session_end(OpenLevels &levels, std::function<void()> then) {
    if (pipe_ends[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_ends) != 0) return;
    auto *notifier = new QSocketNotifier(pipe_ends[1], QSocketNotifier::Read, &levels);
    QObject::connect(notifier, &QSocketNotifier::activated, &levels, [&levels, then] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(pipe_ends[1], &byte, 1);
        levels.keep_all();
        if (then) then();
        else QCoreApplication::exit(0); // quit() would close the windows, and each would ask
    });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    // Logging out: the copies are kept and nothing is asked; the session
    // manager ends the program after.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(application, &QGuiApplication::commitDataRequest, &levels,
                         [&levels](QSessionManager &) { levels.keep_all(); });
}
