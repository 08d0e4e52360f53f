// The elements' and the tools' actions.
#include "commands/palette_commands.h"

#include "commands/command_registry.h"
#include "document/editor_state.h"
#include "level/level.h"
#include "tools/tool_set.h"
#include "view/glyphs.h"
#include "view/level_render.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

// Makes an action for each row of the element table and a checkable one for each registered tool,
// and enters them in the shared command registry. Triggering one writes the choice into the editor
// state. The state's toolChanged signal then comes back to check the matching tool action, so a
// tool set from elsewhere shows here too. The ids double as registry keys; an element's is built
// from its glyph name and is empty for a code outside the table.
QString PaletteCommands::element_id(char code) {
    const Element *element = element_of(code);
    return element ? QStringLiteral("element.") + QLatin1String(element->glyph) : QString();
}

QString PaletteCommands::tool_id(const QString &tool) { return QStringLiteral("tool.") + tool; }

PaletteCommands::PaletteCommands(const CommandContext &context, ToolSet *tools, QObject *parent) : QObject(parent) {
    CommandRegistry &commands = *context.registry;
    EditorState *state = context.state;
    // Keys 1 to 5 in the table's order. The designed hint names the element;
    // where the problems, the status line and the checker word it otherwise,
    // their word stands beside it.
    int key = Qt::Key_1;
    for (const Element &element : elements) {
        const QString hint = QCoreApplication::translate("TFormMain", element.hint),
                      name = QCoreApplication::translate("Element", element.name);
        QAction *action = commands.add(element_id(element.code), hint, {QKeySequence(key++)}, glyph_icon(element.glyph));
        // Compared without case: a hint "Wall" beside the name "wall" sets no tip of its own.
        if (hint.compare(name, Qt::CaseInsensitive) != 0) action->setToolTip(QStringLiteral("%1 (%2)").arg(hint, name));
        connect(action, &QAction::triggered, state, [state, code = element.code] { state->set_element(code); });
        elements_made << element_id(element.code);
    }

    // One radio action a tool: choosing an element leaves them be.
    tool_actions = new QActionGroup(this);
    tool_actions->setExclusive(true);
    for (Tool *tool : tools->tools()) {
        const QString id = QString::fromLatin1(tool->info().id);
        QAction *action = commands.add(tool_id(id), tool->name(), {QKeySequence(tool->info().key)}, glyph_icon(tool->info().glyph));
        action->setCheckable(true);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(tool->name(), action->shortcut().toString(QKeySequence::NativeText)));
        action->setStatusTip(tool->hint());
        action->setChecked(tool == tools->active());
        tool_actions->addAction(action);
        // Follows triggered, which setChecked does not emit, so the check set from toolChanged
        // below does not call set_tool again. The id is copied because it lives for one turn of
        // the loop.
        connect(action, &QAction::triggered, state, [state, id] { state->set_tool(id); });
        tools_made << tool_id(id);
    }
    commands.offer("tools", tool_actions->actions());
    // The group is exclusive, so checking this action unchecks the one before. An id with no
    // action leaves the check where it was.
    connect(state, &EditorState::toolChanged, this, [registry = context.registry](const QString &id) {
        if (QAction *action = registry->action(tool_id(id))) action->setChecked(true);
    });
}

QStringList PaletteCommands::element_ids() const { return elements_made; }
QStringList PaletteCommands::tool_ids() const { return tools_made; }
