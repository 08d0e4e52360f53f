// Start-up: the command line, then either the level checker or the
// application, the editor window, the hidden new-level dialog, the event loop.
#include "Unit1.h"
#include "level_check.h"
#include "new_level.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>

namespace {

// Qt's own options, with whether each takes a value: they are Qt's to read
// once the application exists, so the editor's parser steps over them.
bool qt_option(const QString &argument, bool &takes_value) {
    static const QStringList with_value = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                           "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-session",
                                           "-style", "-stylesheet", "-display", "-geometry", "-title", "-name"};
    static const QStringList alone = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    const QString name = argument.section('=', 0, 0);
    takes_value = with_value.contains(name) && !argument.contains('=');
    return with_value.contains(name) || alone.contains(argument);
}

int usage_error(const QString &text) {
    std::fprintf(stderr, "nibblor-editor: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("nibblor-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIBBLOR_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        bool takes_value = false;
        if (i > 0 && qt_option(argument, takes_value)) {
            i += takes_value;
            continue;
        }
        arguments << argument;
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QObject::tr("The level editor of Nibblor."));
    const QCommandLineOption help({"h", "help"}, QObject::tr("Show this help and exit."));
    const QCommandLineOption version({"v", "version"}, QObject::tr("Show the version and exit."));
    const QCommandLineOption check(
        "check", QObject::tr("Check the level files, one line each, and open no window. Exit status: 0 when every "
                             "file is valid, 1 when any is not, 2 for a usage error."));
    parser.addOptions({help, version, check});
    parser.addPositionalArgument("file", QObject::tr("The level file to open; with --check, the files to check."),
                                 "[file...]");
    if (!parser.parse(arguments)) return usage_error(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText().replace("<executable_name>", "nibblor-editor")), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("nibblor-editor %s\n", NIBBLOR_VERSION);
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(check)) {
        // No application object and no display: a build machine runs this.
        if (files.isEmpty()) return usage_error(QObject::tr("--check needs at least one file"));
        std::vector<std::string> names;
        for (const QString &file : files) names.push_back(QFile::encodeName(file).toStdString());
        return check_levels(names, std::cout);
    }
    if (files.size() > 1) return usage_error(QObject::tr("give at most one file to open"));

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(NIBBLOR_APP_ID));
    FormMain = new TFormMain;
    w_h_new_level = new Tw_h_new_level(FormMain);
    FormMain->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
    FormMain->show();
    FormMain->activateWindow(); // without a window manager nobody else gives it the keyboard
    // A relative name is taken from the folder the editor was started in.
    if (!files.isEmpty()) FormMain->open_at_start(QFileInfo(files.constFirst()).absoluteFilePath());
    application.exec();
    delete FormMain;
    return 0;
}
