// How the level is shown: pictures or letters, the cell size, and the
// problems list under the grid.
#pragma once

#include "commands/command_context.h"

#include <QObject>

class ViewCommands : public QObject {
    Q_OBJECT

public:
    explicit ViewCommands(const CommandContext &context, QObject *parent = nullptr);
};
