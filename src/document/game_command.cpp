// The game's command line.
#include "document/game_command.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Turns a command line typed by the user into a program and its arguments, with the level's path
// put in. launch_of splits the text into words first and fills in the path afterwards, so a path
// with spaces or quotes stays inside one argument. Failure is told by the error text in the
// result, which is to be looked at before the program.
QString say(const char *text) { return QCoreApplication::translate("GameCommand", text); }

} // namespace

// Splits much as a Unix shell does, without expanding anything. Quoted and bare pieces that touch
// make one word: a"b c"d gives ab cd. A blank command gives no words and no error, while an open
// quote gives no words and sets error, if one was passed.
QStringList split_command(const QString &command, QString *error) {
    QStringList words;
    QString word;
    bool in_word = false;
    QChar quote; // the open quote, if any
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar ch = command[i];
        if (quote == QLatin1Char('\'')) {
            if (ch == quote) quote = QChar();
            else word += ch;
        } else if (quote == QLatin1Char('"')) {
            if (ch == quote) {
                // Closing a quote does not end the word; only a space outside quotes or the end of
                // the text does.
                quote = QChar();
            } else if (ch == QLatin1Char('\\') && i + 1 < command.size() &&
                       QStringLiteral("\"\\$`").contains(command[i + 1])) {
                // Inside double quotes a backslash escapes just these four characters; before
                // others, as in "a\n", it is kept.
                word += command[++i];
            } else {
                word += ch;
            }
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            // Set even before a character arrives, so that "" makes an empty argument and is not
            // lost.
            in_word = true;
        } else if (ch == QLatin1Char('\\')) {
            if (i + 1 < command.size()) word += command[++i];
            in_word = true;
        } else if (ch.isSpace()) {
            if (in_word) words << word;
            word.clear();
            in_word = false;
        } else {
            word += ch;
            in_word = true;
        }
    }
    if (!quote.isNull()) {
        if (error)
            *error = quote == QLatin1Char('\'') ? say(QT_TRANSLATE_NOOP("GameCommand", "a ' quote is never closed"))
                                                : say(QT_TRANSLATE_NOOP("GameCommand", "a \" quote is never closed"));
        return {};
    }
    if (in_word) words << word;
    return words;
}

namespace {

// In each word %f becomes path, %d its folder and %% a %; whether any %f was there.
bool put_path_in(QStringList &words, const QString &path) {
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    bool has_path = false;
    for (QString &word : words) {
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A % at the end of a word has no key after it and is kept.
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                out += word[i];
                continue;
            }
            // The key is consumed with its %, so %%f gives the text %f and not the path. The path
            // goes to out, which is not scanned again, so a % in a file name stays as it is.
            const QChar key = word[++i];
            // Only %f counts as naming the file; with %d alone, launch_of may still add the path.
            if (key == QLatin1Char('f')) out += path, has_path = true;
            else if (key == QLatin1Char('d')) out += folder;
            else if (key == QLatin1Char('%')) out += QLatin1Char('%');
            else out += QLatin1Char('%'), out += key;
        }
        word = out;
    }
    return has_path;
}

GameLaunch launch_of(const QString &command, const QString &path, bool path_last, const char *none_set) {
    GameLaunch launch;
    QStringList words = split_command(command, &launch.error);
    // Comes before the test for no words, since an open quote returns an empty list too and would
    // be reported as no command set.
    if (!launch.error.isEmpty()) return launch;
    if (words.isEmpty()) {
        launch.error = say(none_set);
        return launch;
    }
    if (!put_path_in(words, path) && path_last) words << path;
    // takeFirst needs a word, which the test above ensures. The first word has had its % keys
    // filled in like the others.
    launch.program = words.takeFirst();
    launch.arguments = words;
    return launch;
}

} // namespace

// The path goes last when no %f places it: "game -x" with /a b/c runs game with -x and /a b/c.
GameLaunch game_launch(const QString &command, const QString &path) {
    return launch_of(command, path, true, QT_TRANSLATE_NOOP("GameCommand", "no game command is set"));
}

// Here a command without %f runs without the path among its arguments.
GameLaunch filter_launch(const QString &command, const QString &path) {
    return launch_of(command, path, false, QT_TRANSLATE_NOOP("GameCommand", "no filter command is set"));
}
