// The game's command: split into a program and its arguments as a shell
// would split it, then the level put in. No shell runs it, so nothing in a
// level's name can become a command. Links no widget.
#pragma once

#include <QString>
#include <QStringList>

struct GameLaunch {
    QString program;
    QStringList arguments;
    QString error; // why it cannot run; empty when it can
};

// The words of command: blanks part them; '…' keeps everything as it is;
// "…" keeps all but \" \\ \$ \`; a backslash elsewhere keeps the next
// character. Nothing, and why, when a quote is left open.
QStringList split_command(const QString &command, QString *error = nullptr);

// The command for the level at path: in each word %f becomes the path, %d
// its folder and %% a %; with no %f anywhere the path comes last.
GameLaunch game_launch(const QString &command, const QString &path);
// A filter's command: the same, but the path never added; %f and %d are
// empty for a level with no file.
GameLaunch filter_launch(const QString &command, const QString &path);
