// The command line as the editor reads it: the options (Qt's own are taken
// by Qt first), and every mode that opens no window (--check, --render,
// --thumbnail, --diff, --textconv, --merge), with its printing and its exit
// status. Needs no display.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Holds the editor's command-line options and registers them with a Qt parser, which later answers
// isSet() and value() by option name. An Options has to be built on a parser before that parser
// reads the arguments; run_mode() then takes the first mode it finds set, in its own fixed order,
// and reads the options that go with it. windowless() builds a second set on a probe parser, so a
// new mode that opens no window must be listed there too. Defaults are strings because they pass
// through the same number parsing and range checks as typed values. The help texts are translated
// while the object is built.
struct Options {
    QCommandLineOption check{"check", QCoreApplication::translate(
                                          "main", "Check the level files and open no window: a warning line for each "
                                                  "problem, then one summary line each. Exit status: 0 when every file "
                                                  "is valid, 1 when any is not, 2 for a usage error.")};
    // Given with no mode at all, this is a usage error with status 2, as --json and --recursive
    // are, and no window opens.
    QCommandLineOption strict{"strict", QCoreApplication::translate(
                                            "main", "With --check: a level with warnings fails too (exit status 1).")};
    QCommandLineOption json{"json", QCoreApplication::translate(
                                        "main", "With --check or --diff: print one JSON document instead of lines.")};
    QCommandLineOption recursive{"recursive", QCoreApplication::translate(
                                                  "main", "With --check of a folder: the level files in its subfolders too.")};
    // A flag without a value: LEVEL and OUT arrive as the two positional arguments. draws()
    // compares argv with this exact spelling, in both dash forms, so a rename has to be made there
    // too.
    QCommandLineOption render{"render", QCoreApplication::translate(
                                            "main", "Write a PNG picture of LEVEL to OUT: nibblor-editor --render "
                                                    "LEVEL.xml OUT.png; of a folder, one sheet of all its levels. "
                                                    "Needs no display.")};
    // SIZE is no value of this option but the first positional argument: --thumbnail 128 a.xml
    // a.png leaves 128, a.xml and a.png, and run_mode() turns the first into the side. A size such
    // as -1 would be parsed as an option, so run_mode() looks for it before parsing.
    QCommandLineOption thumbnail{"thumbnail", QCoreApplication::translate(
                                                  "main", "Write a PNG thumbnail of LEVEL no larger than SIZE pixels: "
                                                          "nibblor-editor --thumbnail SIZE LEVEL.xml OUT.png.")};
    // Without --cell-size, value() gives 20. run_mode() accepts 1 and 48 and answers 0, 49 or a
    // word with status 2.
    QCommandLineOption cell_size{"cell-size",
                                 QCoreApplication::translate("main", "With --render: the cell size, 1 to 48 pixels."),
                                 QCoreApplication::translate("main", "N"), QStringLiteral("20")};
    // draws() matches --picture by its first nine characters, so this longer name matches there as
    // well.
    QCommandLineOption pictures{"pictures", QCoreApplication::translate("main", "With --render: pictures, not letters.")};
    QCommandLineOption diff{"diff", QCoreApplication::translate(
                                        "main", "Print the cells that differ from OLD to NEW, one a line, and open no "
                                                "window: nibblor-editor --diff OLD NEW. Exit status as diff's: 0 the "
                                                "same, 1 different, 2 trouble.")};
    // Read only once the diff has ended with 0 or 1; a nonzero result from write_diff_picture()
    // then turns the status into 2. As the option takes a value, draws() compares only its
    // beginning, which finds --picture=OUT.png as well as --picture OUT.png.
    QCommandLineOption picture{"picture",
                               QCoreApplication::translate("main", "With --diff: write NEW's picture with the changed "
                                                                   "cells marked to OUT.png."),
                               QCoreApplication::translate("main", "OUT.png")};
    // The launcher answers the plain form, --textconv and one file, without starting Qt, and
    // passes on to the editor what it cannot read or write. It compares the same spelling, so the
    // two must change together.
    QCommandLineOption textconv{"textconv", QCoreApplication::translate(
                                                "main", "Print LEVEL as rows of letters, top to bottom, for git's "
                                                        "textconv: nibblor-editor --textconv LEVEL.")};
    // The three positional arguments are taken strictly in the order BASE, OURS, THEIRS; any other
    // number of them is a usage error with status 2.
    QCommandLineOption merge{"merge", QCoreApplication::translate(
                                          "main", "Merge OURS and THEIRS from BASE cell by cell, as git's merge "
                                                  "driver: nibblor-editor --merge BASE OURS THEIRS [-o OUT] [--name "
                                                  "PATH]. Exit status: 0 merged, 1 conflicts (kept beside the level), "
                                                  "2 trouble.")};
    // Both spellings are one option to the parser. For --merge, whether it is set also decides
    // where messages go: to standard output when the level has a file, to the error output when
    // the level itself takes standard output. For --filter, an unset option gives an empty path,
    // which filter_level_file() replaces with the level's own.
    QCommandLineOption output{{"o", "output"},
                              QCoreApplication::translate("main", "With --merge: the file the merged level is saved "
                                                                  "to; without it, standard output. With --filter: "
                                                                  "the file the level is saved to; without it, the "
                                                                  "level's own."),
                              QCoreApplication::translate("main", "OUT")};
    // It has no default, so without it merge_level_files() is given an empty string.
    QCommandLineOption name{"name",
                            QCoreApplication::translate("main", "With --merge: the level's real path, for the messages "
                                                                "and the conflicts kept beside it."),
                            QCoreApplication::translate("main", "PATH")};
    // KIND is the option's value, which leaves OUT as the single positional argument. A name that
    // kind_named() does not know ends with status 2 before anything is generated.
    QCommandLineOption generate{"generate",
                                QCoreApplication::translate(
                                    "main", "Write a new level made by KIND (maze, caves or rooms) to OUT, playable as "
                                            "made: nibblor-editor --generate KIND [--size N] [--seed S] [--coins N] "
                                            "[--enemies N] [--braid P] OUT.xml. Needs no display."),
                                QCoreApplication::translate("main", "KIND")};
    // One number serves as both columns and rows: the default makes 40 × 40, or 1600 cells. The
    // limits in the text are written out, while run_mode's generator branch checks against
    // smallest_generated_side and max_level_side, so keep them in step.
    QCommandLineOption size{"size", QCoreApplication::translate("main", "With --generate: the level's side, 3 to 255."),
                            QCoreApplication::translate("main", "N"), QStringLiteral("40")};
    // Read as an unsigned 64-bit number. Without it the seed is drawn from 0 to 999999999.
    QCommandLineOption seed{"seed",
                            QCoreApplication::translate("main", "With --generate: the seed; the same seed and settings "
                                                                "make the same level. Without it, one is chosen and "
                                                                "printed."),
                            QCoreApplication::translate("main", "S")};
    // No default here: when unset, the count already in GenerateSettings stands, and the same
    // holds for --enemies. A given count may run from 0 to side times side, so up to 1600 at the
    // default size.
    QCommandLineOption coins{"coins", QCoreApplication::translate("main", "With --generate: how many coins."),
                             QCoreApplication::translate("main", "N")};
    QCommandLineOption enemies{"enemies", QCoreApplication::translate("main", "With --generate: how many enemies."),
                               QCoreApplication::translate("main", "N")};
    // The range is checked for caves and rooms too, so --braid 101 is refused whatever the kind.
    QCommandLineOption braid{"braid",
                             QCoreApplication::translate("main", "With --generate maze: the percentage of dead ends "
                                                                 "opened into loops, 0 to 100."),
                             QCoreApplication::translate("main", "P"), QStringLiteral("0")};
    // The whole command is one value, so a command with spaces must be quoted in the shell;
    // otherwise its later words would count as positional arguments, of which exactly one is
    // allowed.
    QCommandLineOption filter{"filter",
                              QCoreApplication::translate(
                                  "main", "Put LEVEL's rows through COMMAND (no shell; %f and %d its path and folder) "
                                          "and save what it prints as the level: nibblor-editor --filter 'COMMAND' "
                                          "LEVEL.xml [-o OUT]. Exit status: the command's when it fails, 1 when its "
                                          "output is no level of that size."),
                              QCoreApplication::translate("main", "COMMAND")};
    QCommandLineOption timeout{"timeout",
                               QCoreApplication::translate("main", "With --filter: the seconds the command may run, 1 "
                                                                   "to 3600."),
                               QCoreApplication::translate("main", "S"), QStringLiteral("10")};
    // Neither windowless() nor run_mode() looks at this option or the next two. They are
    // registered so that parsing does not reject them as unknown, and run_mode() then returns -1
    // to leave them to the window's start.
    QCommandLineOption new_instance{
        "new-instance", QCoreApplication::translate("main", "Start an editor of its own, even where one runs already: "
                                                            "the files open here, not in the running editor.")};
    QCommandLineOption new_window{
        "new-window", QCoreApplication::translate("main", "Open a new window with an untitled level, in the running "
                                                          "editor where one runs.")};
    QCommandLineOption open_folder{
        "open-folder", QCoreApplication::translate("main", "Ask for a folder to show as a level set, in the running "
                                                           "editor where one runs.")};
    // Made by the parser itself, so they can only be filled in by the constructor's initializer
    // list.
    QCommandLineOption help, version;

    // The parser keeps its own copies and no reference to it is held here. Help and version are
    // registered first, since the initializers run before the body.
    explicit Options(QCommandLineParser &parser)
        : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(QCoreApplication::translate("main", "The level editor of Nibblor."));
        // An option declared above but not added here would be rejected by parse() as unknown. The
        // order of these calls is the order in the help text.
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
        parser.addOption(generate);
        parser.addOption(size);
        parser.addOption(seed);
        parser.addOption(coins);
        parser.addOption(enemies);
        parser.addOption(braid);
        parser.addOption(filter);
        parser.addOption(timeout);
        parser.addOption(new_instance);
        parser.addOption(new_window);
        parser.addOption(open_folder);
        // This only describes the arguments for the help text; the parser enforces no number of
        // them, so each mode checks files.size() itself.
        parser.addPositionalArgument(
            QCoreApplication::translate("main", "file"),
            QCoreApplication::translate("main", "The level files to open, each in a window, and folders, each as its "
                                                "level set; with --check, the files and folders to check."),
            QCoreApplication::translate("main", "[file...]"));
    }
};

// A usage error said on the error output: exit status 2.
int usage_error(const QString &text);
// Whether the command line asks for something that opens no window: then no
// display is needed, and Qt's window options have no place in it.
bool windowless(int argc, char *argv[]);
// Whether it asks for a picture: the renderer needs fonts and pictures, so a
// GUI application, on the platform that needs no display.
bool draws(int argc, char *argv[]);
// The file names as the bytes the system gave them.
std::vector<std::string> name_bytes(const QStringList &files, int argc, char *argv[]);
// Reads the command line left once Qt has taken its own options and runs a
// windowless mode; its exit status, or -1 when the window is to come.
int read_command_line(QCommandLineParser &parser, const Options &options, int argc, char *argv[]);
// The command line without the options Qt takes for a window, as it stands once Qt has read them.
QStringList without_qt_options(const QStringList &arguments);
// Why no window can be shown, or nothing when one can.
QString display_problem(int argc, char *argv[]);
