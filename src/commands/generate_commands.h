// The commands that make cells by rule: Generate… (the whole level, or the
// range), Scatter… (coins or enemies where a hero reaches) and Filter through
// a command… (the range put through a program the user names). Each is one
// undo step, or none when nothing changes.
#pragma once

#include "commands/command_context.h"

#include <QObject>

class LevelFilter;

class GenerateCommands : public QObject {
    Q_OBJECT

public:
    explicit GenerateCommands(const CommandContext &context, QObject *parent = nullptr);

    // The area the commands act on: the range, or the whole level with none.
    QRect area() const;

private:
    void generate();
    void scatter();
    void filter();

    CommandContext context;
};
