// The command line: the options, and the modes that open no window run with
// their exit statuses; the window's own command line is left to the start.
#include "app/command_line.h"

#include "app/modes.h"
#include "check/folder_listing.h"
#include "check/level_text.h"
#include "level/output_stream.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

QString bad_thumbnail_size(const QString &given) {
    return QCoreApplication::translate("main", "bad thumbnail size «%1»: --thumbnail takes SIZE (1 or more pixels), "
                                               "LEVEL and OUT")
        .arg(given);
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

int generate_mode(QCommandLineParser &parser, const Options &options, const QStringList &files, int argc, char *argv[],
                  std::ostream &out) {
    GenerateSettings settings;
    if (!kind_named(parser.value(options.generate).toStdString(), &settings.kind))
        return usage_error(QCoreApplication::translate("main", "--generate takes maze, caves or rooms, not «%1»")
                               .arg(parser.value(options.generate)));
    if (files.size() != 1) return usage_error(QCoreApplication::translate("main", "--generate takes KIND and OUT"));
    bool ok = false;
    const int side = parser.value(options.size).toInt(&ok);
    if (!ok || side < smallest_generated_side || side > max_level_side)
        return usage_error(QCoreApplication::translate("main", "--size takes 3 to 255"));
    settings.columns = settings.rows = side;
    const auto count_of = [&](const QCommandLineOption &option, int *into) {
        if (!parser.isSet(option)) return true;
        bool fine = false;
        *into = parser.value(option).toInt(&fine);
        return fine && *into >= 0 && *into <= side * side;
    };
    if (!count_of(options.coins, &settings.coins) || !count_of(options.enemies, &settings.enemies))
        return usage_error(QCoreApplication::translate("main", "--coins and --enemies take 0 or more"));
    settings.braid = parser.value(options.braid).toInt(&ok);
    if (!ok || settings.braid < 0 || settings.braid > 100)
        return usage_error(QCoreApplication::translate("main", "--braid takes 0 to 100"));
    if (parser.isSet(options.seed)) {
        settings.seed = parser.value(options.seed).toULongLong(&ok);
        if (!ok) return usage_error(QCoreApplication::translate("main", "--seed takes a whole number 0 or more"));
    } else {
        settings.seed = QRandomGenerator::system()->bounded(1000000000u);
    }
    return generate_level_file(settings, name_bytes(files, argc, argv)[0], out);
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
    if (parser.isSet(options.filter)) {
        bool ok = false;
        const int seconds = parser.value(options.timeout).toInt(&ok);
        if (files.size() != 1) return usage_error(QCoreApplication::translate("main", "--filter takes COMMAND and one LEVEL"));
        if (!ok || seconds < 1 || seconds > 3600)
            return usage_error(QCoreApplication::translate("main", "--timeout takes 1 to 3600 seconds"));
        return filter_level_file(parser.value(options.filter), name_bytes(files, argc, argv)[0],
                                 QFile::encodeName(parser.value(options.output)).toStdString(), seconds, out, std::cerr);
    }
    if (parser.isSet(options.generate)) return generate_mode(parser, options, files, argc, argv, out);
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

} // namespace

// Reads the command line left once Qt has taken its own options; the exit
// status when the program is to end here, -1 when the window is to come.
int read_command_line(QCommandLineParser &parser, const Options &options, int argc, char *argv[]) {
    CheckedOutput standard_output(STDOUT_FILENO);
    std::ostream out(&standard_output);
    const int status = run_mode(parser, options, argc, argv, out);
    return status < 0 ? status : finished(standard_output, status);
}


int usage_error(const QString &text) {
    std::fprintf(stderr, "nibblor-editor: %s\n", qPrintable(text));
    return 2;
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
           probe.isSet(options.name) || probe.isSet(options.generate) || probe.isSet(options.filter) ||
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
