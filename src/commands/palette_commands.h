// The palette: an action for each element of the one element table, and a
// radio action for each tool the tool set registers. The tool bar makes its
// buttons from them, the grid's menu lists them.
#pragma once

#include "commands/command_context.h"

#include <QObject>
#include <QString>

class QActionGroup;
class ToolSet;

class PaletteCommands : public QObject {
    Q_OBJECT

public:
    PaletteCommands(const CommandContext &context, ToolSet *tools, QObject *parent = nullptr);

    // The ids, in the tool bar's order.
    static QString element_id(char code);
    static QString tool_id(const QString &tool);
    QStringList element_ids() const;
    QStringList tool_ids() const;
    QActionGroup *tool_group() const { return tool_actions; }

private:
    QActionGroup *tool_actions;
    QStringList elements_made, tools_made;
};
