// The active tool and the chosen element.
#include "editor_state.h"

#include "Unit1.h"
#include "tools/tool.h"

#include <QCoreApplication>

namespace {

struct ToolNames {
    const char *key;
    const char *name;
};

// The rows stand in ToolKind's order, since the enum value is the index: ToolKind::line is 2 and
// finds "line". QT_TRANSLATE_NOOP only marks a name for extraction; tool_name translates it at
// each call.
constexpr std::array<ToolNames, tool_kinds.size()> names{{
    {"paint", QT_TRANSLATE_NOOP("Tool", "Paint")},
    {"select", QT_TRANSLATE_NOOP("Tool", "Select")},
    {"line", QT_TRANSLATE_NOOP("Tool", "Line")},
    {"rectangle", QT_TRANSLATE_NOOP("Tool", "Rectangle")},
    {"filled-rectangle", QT_TRANSLATE_NOOP("Tool", "Filled rectangle")},
    {"ellipse", QT_TRANSLATE_NOOP("Tool", "Ellipse")},
    {"filled-ellipse", QT_TRANSLATE_NOOP("Tool", "Filled ellipse")},
}};

} // namespace

QString tool_key(ToolKind kind) { return QString::fromLatin1(names[std::size_t(kind)].key); }

ToolKind tool_of_key(const QString &key) {
    for (const ToolKind kind : tool_kinds)
        if (key == QLatin1String(names[std::size_t(kind)].key)) return kind;
    return ToolKind::paint;
}

QString tool_name(ToolKind kind) { return QCoreApplication::translate("Tool", names[std::size_t(kind)].name); }

EditorState::EditorState(QObject *parent) : QObject(parent) {}

void EditorState::add_tool(ToolKind kind, Tool *made) {
    made->setParent(this);
    tools[std::size_t(kind)] = made;
    connect(made, &Tool::said, this, &EditorState::said);
}

void EditorState::set_tool(ToolKind kind) {
    if (kind == active) return;
    // The tool being left is cancelled while active still names it. It must have been added by
    // then: tool() is null for a kind that add_tool has not filled.
    if (tool()->busy()) tool()->cancel();
    active = kind;
    emit toolChanged(kind);
}

void EditorState::set_element(char chosen) {
    // Written even when the choice is the same, since another window's state may have put its own
    // code in the global meanwhile.
    current_element = chosen;
    if (chosen == code) return;
    code = chosen;
    emit elementChanged(chosen);
}

void EditorState::make_current() const { current_element = code; }
