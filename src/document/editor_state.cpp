// The active tool and the chosen element.
#include "document/editor_state.h"

EditorState::EditorState(QObject *parent) : QObject(parent) {}

void EditorState::set_tool(const QString &id) {
    if (id == active) return;
    active = id;
    emit toolChanged(id);
}

void EditorState::set_element(char chosen) {
    if (chosen == code) return;
    code = chosen;
    emit elementChanged(chosen);
}
