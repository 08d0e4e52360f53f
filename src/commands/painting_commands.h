// The painter's commands: the brush's size and shape, the symmetry and
// where its axes stand, Resize level and Crop to range, and Show reach. They
// set the editor's state, which the tools, the grid and the settings follow.
#pragma once

#include "commands/command_context.h"

#include <QObject>

class QActionGroup;

class PaintingCommands : public QObject {
    Q_OBJECT

public:
    explicit PaintingCommands(const CommandContext &context, QObject *parent = nullptr);

    // The command id of a symmetry ("symmetry.four_fold").
    static QString symmetry_id(int mode);

private:
    void resize_command();

    CommandContext context;
    QActionGroup *symmetries;
};
