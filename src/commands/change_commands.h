// The changes since the file and a merge's conflicts: the marks shown,
// compared with another file, walked; conflicts resolved by one side.
#pragma once

#include "commands/command_context.h"

#include <QObject>

class ChangeMarks;
class QFileDialog;

class ChangeCommands : public QObject {
    Q_OBJECT

public:
    ChangeCommands(const CommandContext &context, ChangeMarks *changes, QObject *parent = nullptr);

private:
    void resolve_conflicts(bool theirs);
    void compare_with();
    void go_to_change(bool forward);
    void go_to_conflict(bool forward);
    // "3 conflicts left." on the status line, or nothing when none is.
    QString conflicts_left() const;

    CommandContext context;
    ChangeMarks *changes;
    QFileDialog *CompareDialog1 = nullptr; // made when first needed
};
