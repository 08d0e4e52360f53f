// Start-up: the command line, then either the level checker, with no display,
// or the application, the editor window and the event loop.
#include "Unit1.h"
#include "instance.h"
#include "open_levels.h"
#include "session_end.h"
#include "level_grid.h"
#include "file_name.h"
#include "language.h"
#include "level_check.h"
#include "level_picture.h"
#include "level_text.h"
#include "level_vcs.h"
#include "output_stream.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLockFile>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <iostream>
#include <functional>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

int usage_error(const QString &text) {
    std::fprintf(stderr, "nibblor-editor: %s\n", qPrintable(text));
    return 2;
}

struct Options {
    QCommandLineOption check{"check", QCoreApplication::translate(
                                          "main", "Check the level files and open no window: a warning line for each "
                                                  "problem, then one summary line each. Exit status: 0 when every file "
                                                  "is valid, 1 when any is not, 2 for a usage error.")};
    QCommandLineOption strict{"strict", QCoreApplication::translate(
                                            "main", "With --check: a level with warnings fails too (exit status 1).")};
    QCommandLineOption json{"json", QCoreApplication::translate(
                                        "main", "With --check or --diff: print one JSON document instead of lines.")};
    QCommandLineOption recursive{"recursive", QCoreApplication::translate(
                                                  "main", "With --check of a folder: the level files in its subfolders too.")};
    QCommandLineOption render{"render", QCoreApplication::translate(
                                            "main", "Write a PNG picture of LEVEL to OUT: nibblor-editor --render "
                                                    "LEVEL.xml OUT.png. Needs no display.")};
    QCommandLineOption thumbnail{"thumbnail", QCoreApplication::translate(
                                                  "main", "Write a PNG thumbnail of LEVEL no larger than SIZE pixels: "
                                                          "nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.")};
    QCommandLineOption cell_size{"cell-size",
                                 QCoreApplication::translate("main", "With --render: the cell size, 1 to 48 pixels."),
                                 QCoreApplication::translate("main", "N"), QStringLiteral("20")};
    QCommandLineOption pictures{"pictures", QCoreApplication::translate("main", "With --render: pictures, not letters.")};
    QCommandLineOption diff{"diff", QCoreApplication::translate(
                                        "main", "Print the cells that differ from OLD to NEW, one a line, and open no "
                                                "window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the "
                                                "same, 1 different, 2 trouble.")};
    QCommandLineOption picture{"picture",
                               QCoreApplication::translate("main", "With --diff: write NEW's picture with the changed "
                                                                   "cells marked to OUT.png."),
                               QCoreApplication::translate("main", "OUT.png")};
    QCommandLineOption textconv{"textconv", QCoreApplication::translate(
                                                "main", "Print LEVEL as rows of letters, top to bottom, for git's "
                                                        "textconv: nibblor-editor --textconv LEVEL.")};
    QCommandLineOption merge{"merge", QCoreApplication::translate(
                                          "main", "Merge OURS and THEIRS from BASE cell by cell, as git's merge "
                                                  "driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name "
                                                  "PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), "
                                                  "2 trouble.")};
    QCommandLineOption output{{"o", "output"},
                              QCoreApplication::translate("main", "With --merge: the file the merged level is saved "
                                                                  "to; without it, standard output."),
                              QCoreApplication::translate("main", "OUT")};
    QCommandLineOption name{"name",
                            QCoreApplication::translate("main", "With --merge: the level's real path, for the messages "
                                                                "and the conflicts kept beside it."),
                            QCoreApplication::translate("main", "PATH")};
    QCommandLineOption new_instance{
        "new-instance", QCoreApplication::translate("main", "Start an editor of its own, even where one runs already: "
                                                            "the files open here, not in the running editor.")};
    QCommandLineOption help, version;

    explicit Options(QCommandLineParser &parser)
        : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(QCoreApplication::translate("main", "The level editor of Nibblor."));
        parser.addOption(check);
        parser.addOption(strict);
        parser.addOption(json);
        parser.addOption(recursive);
        parser.addOption(render);
        parser.addOption(thumbnail);
        parser.addOption(cell_size);
        parser.addOption(pictures);
        parser.addOption(diff);
        parser.addOption(picture);
        parser.addOption(textconv);
        parser.addOption(merge);
        parser.addOption(output);
        parser.addOption(name);
        parser.addOption(new_instance);
        parser.addPositionalArgument(
            QCoreApplication::translate("main", "file"),
            QCoreApplication::translate("main", "The level files to open, each in a window, and folders, each as its "
                                                "level set; with --check, the files and folders to check."),
            QCoreApplication::translate("main", "[file...]"));
    }
};

QString bad_thumbnail_size(const QString &given) {
    return QCoreApplication::translate("main", "bad thumbnail size «%1»: --thumbnail takes SIZE (1 or more pixels), "
                                               "LEVEL and OUT")
        .arg(given);
}

// Whether the command line asks for something that opens no window: then no
// display is needed, and Qt's window options have no place in it.
bool windowless(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser probe;
    probe.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options options(probe);
    static_cast<void>(probe.parse(arguments)); // Qt's own options are unknown here
    return probe.isSet(options.check) || probe.isSet(options.strict) || probe.isSet(options.json) ||
           probe.isSet(options.recursive) || probe.isSet(options.diff) || probe.isSet(options.textconv) ||
           probe.isSet(options.merge) || probe.isSet(options.picture) || probe.isSet(options.output) ||
           probe.isSet(options.name) ||
           probe.isSet(options.render) || probe.isSet(options.thumbnail) || probe.isSet(options.help) ||
           probe.isSet(options.version);
}

// Whether the command line asks for a picture: the renderer needs fonts and
// pictures, so a GUI application, on the platform that needs no display.
bool draws(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--render") || !std::strcmp(argv[i], "--thumbnail") ||
            !std::strcmp(argv[i], "-render") || !std::strcmp(argv[i], "-thumbnail") ||
            !std::strncmp(argv[i], "--picture", 9) || !std::strncmp(argv[i], "-picture", 8))
            return true;
    return false;
}

// The file names as the bytes the system gave them: decoding may have
// replaced bytes that are not UTF-8. The parser's names come in argv's order.
std::vector<std::string> name_bytes(const QStringList &files, int argc, char *argv[]) {
    std::vector<std::string> names;
    for (int i = 1; i < argc && names.size() < std::size_t(files.size()); ++i)
        if (QString::fromLocal8Bit(argv[i]) == files[qsizetype(names.size())]) names.emplace_back(argv[i]);
    for (qsizetype j = qsizetype(names.size()); j < files.size(); ++j) // never expected
        names.push_back(QFile::encodeName(files[j]).toStdString());
    return names;
}

// A mode's exit status once what it printed has gone out: a write that
// failed (a full disk, a file-size limit, a closed pipe) makes it trouble.
int finished(CheckedOutput &output, int status) {
    const int error = output.finish();
    if (error == 0) return status;
    std::fprintf(stderr, "nibblor-editor: %s\n",
                 qPrintable(QCoreApplication::translate("main", "cannot write to standard output: %1")
                                .arg(error_line(LevelFileError(LevelFileError::Kind::io, error)))));
    return 2;
}

int run_mode(QCommandLineParser &parser, const Options &options, int argc, char *argv[], std::ostream &out);

// Reads the command line left once Qt has taken its own options; the exit
// status when the program is to end here, -1 when the window is to come.
int read_command_line(QCommandLineParser &parser, const Options &options, int argc, char *argv[]) {
    CheckedOutput standard_output(STDOUT_FILENO);
    std::ostream out(&standard_output);
    const int status = run_mode(parser, options, argc, argv, out);
    return status < 0 ? status : finished(standard_output, status);
}

int run_mode(QCommandLineParser &parser, const Options &options, int argc, char *argv[], std::ostream &out) {
    // A negative size would be taken for an option ("-1"): it is a bad size.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if ((arguments[i] == "--thumbnail" || arguments[i] == "-thumbnail") &&
            QRegularExpression(QStringLiteral("^-[0-9]+$")).match(arguments[i + 1]).hasMatch())
            return usage_error(bad_thumbnail_size(arguments[i + 1]));
    if (!parser.parse(arguments)) return usage_error(parser.errorText());
    if (parser.isSet(options.help)) {
        // Named as the program, not by the path it was started with.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().constFirst(), QCoreApplication::applicationName());
        out << text.toLocal8Bit().toStdString();
        return 0;
    }
    if (parser.isSet(options.version)) {
        out << QCoreApplication::applicationName().toStdString() << ' '
            << QCoreApplication::applicationVersion().toStdString() << '\n';
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(options.check)) {
        if (files.isEmpty()) return usage_error(QCoreApplication::translate("main", "--check needs at least one file"));
        // A folder stands for its level files: none is a usage error, not a pass.
        const std::vector<std::string> named = name_bytes(files, argc, argv);
        const std::vector<std::string> levels = with_folders_listed(named, parser.isSet(options.recursive));
        if (levels.empty())
            return usage_error(QCoreApplication::translate("main", "--check found no level file (*.xml) in «%1»")
                                   .arg(QString::fromStdString(printable(named.front()))));
        return check_levels(levels, out,
                            {.strict = parser.isSet(options.strict), .json = parser.isSet(options.json)});
    }
    if (parser.isSet(options.diff)) {
        if (files.size() != 2) return usage_error(QCoreApplication::translate("main", "--diff takes OLD and NEW"));
        const std::vector<std::string> names = name_bytes(files, argc, argv);
        const DiffRun run = diff_level_files(names[0], names[1], out, parser.isSet(options.json));
        if (run.status == 2 || !parser.isSet(options.picture)) return run.status;
        const std::string picture = QFile::encodeName(parser.value(options.picture)).toStdString();
        return write_diff_picture(run.new_level, run.diff.changed, picture, out) ? 2 : run.status;
    }
    if (parser.isSet(options.textconv)) {
        if (files.size() != 1) return usage_error(QCoreApplication::translate("main", "--textconv takes one LEVEL"));
        return textconv_level_file(name_bytes(files, argc, argv)[0], out, std::cerr);
    }
    if (parser.isSet(options.merge)) {
        if (files.size() != 3)
            return usage_error(QCoreApplication::translate("main", "--merge takes BASE, OURS and THEIRS"));
        const std::vector<std::string> names = name_bytes(files, argc, argv);
        // The level alone on standard output when it goes there; what is said then goes to the error output.
        const bool to_stdout = !parser.isSet(options.output);
        return merge_level_files(names[0], names[1], names[2], QFile::encodeName(parser.value(options.output)).toStdString(),
                                 QFile::encodeName(parser.value(options.name)).toStdString(), to_stdout ? std::cerr : out,
                                 out);
    }
    if (parser.isSet(options.picture) || parser.isSet(options.output) || parser.isSet(options.name))
        return usage_error(QCoreApplication::translate("main", "--picture goes with --diff, -o and --name with --merge"));
    if (parser.isSet(options.render)) {
        bool ok = false;
        const int size = parser.value(options.cell_size).toInt(&ok);
        if (files.size() != 2) return usage_error(QCoreApplication::translate("main", "--render takes LEVEL and OUT"));
        if (!ok || size < 1 || size > 48)
            return usage_error(QCoreApplication::translate("main", "--cell-size takes 1 to 48"));
        const std::vector<std::string> names = name_bytes(files, argc, argv);
        return render_level_file(names[0], names[1], size, parser.isSet(options.pictures), out);
    }
    if (parser.isSet(options.thumbnail)) {
        bool ok = false;
        const int side = files.value(0).toInt(&ok);
        if (files.size() != 3)
            return usage_error(QCoreApplication::translate("main", "--thumbnail takes SIZE, LEVEL and OUT"));
        if (!ok || side < 1) return usage_error(bad_thumbnail_size(files[0]));
        const std::vector<std::string> names = name_bytes(files, argc, argv);
        return thumbnail_level_file(names[1], names[2], side, out);
    }
    if (parser.isSet(options.strict) || parser.isSet(options.json) || parser.isSet(options.recursive))
        return usage_error(QCoreApplication::translate("main", "--strict and --recursive go with --check, --json with "
                                                               "--check or --diff"));
    return -1;
}

// The command line without the options Qt takes for a window (-platform,
// -style, ... in either dash form), as it stands once Qt has read them.
QStringList without_qt_options(const QStringList &arguments) {
    static const QStringList with_value{"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                        "qwindowicon", "qwindowtitle", "session", "display", "name", "title", "style",
                                        "stylesheet", "qmljsdebugger", "geometry"};
    static const QStringList flags{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                       : argument.startsWith(QLatin1Char('-')) ? argument.mid(1) : QString();
        name = name.section(QLatin1Char('='), 0, 0);
        if (i > 0 && with_value.contains(name)) {
            if (!argument.contains(QLatin1Char('='))) ++i; // its value
            continue;
        }
        if (i > 0 && flags.contains(name)) continue;
        kept << argument;
    }
    return kept;
}

// Why no window can be shown, or nothing when one can: Qt itself would abort
// with a core dump. A platform asked for by name is left to Qt.
QString display_problem(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform")) return {};
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return QCoreApplication::translate("main", "DISPLAY is not set");
    // A local X server listens on its socket; a remote one is left to Qt.
    if (display.startsWith(':')) {
        const QByteArray number = display.mid(1).split('.').constFirst();
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number)))
            return QCoreApplication::translate("main", "no X server answers at DISPLAY=%1")
                .arg(QString::fromLocal8Bit(display));
    }
    return {};
}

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
    // An editor that runs on this display takes them, and this start ends;
    // or this one becomes it, listening before its window is up.
    InstanceClaim claim;
    if (!parser.isSet(options.new_instance)) claim = claim_instance(at_start);
    if (claim.handed_over) return 0;
    OpenQueue handed([](const QString &path) {
        if (path.isEmpty()) open_in_window({});
        else open_in_window_or_set(path);
    });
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
    const auto after_start = [first, at_start] {
        first->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
        first->start_with(at_start);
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
