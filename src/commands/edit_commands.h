// The edits: Undo and Redo, and the range commands on the range (or the
// current cell, or with none the whole level) — fill, the region fill,
// clear, cut, copy, paste, select all, the transforms, Replace and Pick.
// Each acts on the document and the selection, as one undo step.
#pragma once

#include "commands/command_context.h"
#include "document/range_edits.h"

#include <QObject>
#include <QPoint>
#include <QString>

enum class Transform;

class EditCommands : public QObject {
    Q_OBJECT

public:
    explicit EditCommands(const CommandContext &context, QObject *parent = nullptr);

    // The chosen element becomes the cell's; a byte that is no element picks
    // nothing, and the status line says why.
    void pick_at(QPoint cell);

private:
    void fill_range(char code, const QString &step_text);
    void copy_range();
    void paste_text();
    void transform_command(Transform how);
    void replace_command();

    CommandContext context;
    RangeEdits edits;
};
