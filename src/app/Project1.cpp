// Start-up: the command line, then either a mode that opens no window, or
// the application, the first editor window and the event loop.
#include "app/command_line.h"
#include "check/file_name.h"
#include "check/language.h"
#include "document/open_levels.h"
#include "view/level_grid.h"
#include "windows/Unit1.h"
#include "windows/instance.h"
#include "windows/session_end.h"
#include "windows/windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {
// Runs work once, from the event loop, after the watched widget's first paint.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(std::function<void()> work, QObject *parent) : QObject(parent), work(std::move(work)) {
        // Should no paint come (a window kept hidden), the work still runs.
        QTimer::singleShot(2000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run() {
        if (!work) return;
        const std::function<void()> once = std::exchange(work, nullptr);
        once();
    }
    std::function<void()> work;
};

} // namespace

int main(int argc, char *argv[]) {
    // A save over a file-size limit must fail with EFBIG and keep the old file,
    // not end the editor with every unsaved edit.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("nibblor-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIBBLOR_VERSION));

    if (windowless(argc, argv)) {
        // No display: a build machine runs the checker or the renderer. What
        // it prints is its own: Qt's notes (no runtime folder, fonts) would
        // only be noise on a run that succeeds.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
        });
        std::unique_ptr<QCoreApplication> application;
        if (draws(argc, argv)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        install_language(); // before the first text, the options' too
        QCommandLineParser parser;
        const Options options(parser);
        return read_command_line(parser, options, argc, argv);
    }
    if (!display_problem(argc, argv).isEmpty()) {
        const QCoreApplication application(argc, argv);
        install_language();
        // Only a command line that is valid for a window may end in "cannot open the display".
        QCommandLineParser parser;
        const Options options(parser);
        if (!parser.parse(without_qt_options(QCoreApplication::arguments())))
            return usage_error(parser.errorText());
        const QString problem = display_problem(argc, argv); // again, in the user's language
        std::fprintf(stderr, "nibblor-editor: %s\n",
                     qPrintable(QCoreApplication::translate(
                                    "main", "cannot open the display (%1); --check, --render and --thumbnail need none")
                                    .arg(problem)));
        return 1;
    }
    // Qt takes its own options (-platform, --platform, -style, ...) from the
    // command line here, in either dash form; the rest is the editor's.
    QApplication application(argc, argv);
    install_language();
    QCommandLineParser parser;
    const Options options(parser);
    if (const int status = read_command_line(parser, options, argc, argv); status >= 0) return status;
    QGuiApplication::setDesktopFileName(QStringLiteral(NIBBLOR_APP_ID));
    // The files named here are taken as the bytes given, and from the folder
    // the editor was started in.
    QStringList at_start;
    const QStringList files = parser.positionalArguments();
    for (const std::string &name : name_bytes(files, argc, argv))
        at_start << QFileInfo(name_from_bytes(name)).absoluteFilePath();
    // The desktop's actions: a new window is what an empty hand-over asks for already.
    const bool ask_folder = parser.isSet(options.open_folder);
    if (ask_folder) at_start << QString::fromLatin1(open_folder_request);
    // An editor that runs on this display takes them, and this start ends;
    // or this one becomes it, listening before its window is up.
    InstanceClaim claim;
    if (!parser.isSet(options.new_instance)) claim = claim_instance(at_start);
    if (claim.handed_over) return 0;
    OpenQueue handed([](const QString &path) {
        if (path == QLatin1String(open_folder_request)) {
            if (FormMain) FormMain->command(QStringLiteral("file.open_folder"))->trigger();
        } else if (path.isEmpty()) {
            open_in_window({});
        } else {
            open_in_window_or_set(path);
        }
    });
    at_start.removeAll(QString::fromLatin1(open_folder_request));
    if (claim.server) QObject::connect(claim.server.get(), &InstanceServer::filesArrived, &handed, &OpenQueue::add);
    FormMain = new TFormMain;
    FormMain->setAttribute(Qt::WA_DeleteOnClose); // as every window: the last one closed ends the program
    // Only folders named: their level sets, and no empty level beside them;
    // the window waits unshown for the first level opened.
    const bool only_sets = !at_start.isEmpty() && std::all_of(at_start.begin(), at_start.end(), [](const QString &path) {
        return QFileInfo(path).isDir();
    });
    keep_levels_at_session_end(OpenLevels::program());
    TFormMain *first = FormMain;
    // After the window's first paint: a folder of thousands of recovery copies
    // takes a moment to look through, and the window is up meanwhile.
    // The window manager's icon too: drawn at four sizes from its picture, it
    // would hold the first paint back by a millisecond no one sees it for.
    // The first level named, where it opens at once, is what the first paint shows.
    const bool first_open = !only_sets && open_before_first_paint(first, at_start);
    const auto after_start = [first, at_start, ask_folder, first_open] {
        first->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
        start_with(first, at_start, first_open);
        if (ask_folder) first->command(QStringLiteral("file.open_folder"))->trigger();
    };
    if (only_sets) {
        QTimer::singleShot(0, first, after_start);
    } else {
        FormMain->show();
        FormMain->activateWindow(); // without a window manager nobody else gives it the keyboard
        first->StringGrid->viewport()->installEventFilter(new AfterFirstPaint(after_start, first));
    }
    application.exec();
    // Windows still open when the session ended: their levels' copies are kept.
    for (TFormMain *window : editor_windows()) delete window;
    return 0;
}
