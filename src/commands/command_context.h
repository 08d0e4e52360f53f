// What every command set builds its actions from: the window they act in,
// the registry they add to, the level, its selection and the editor's
// state, the settings every window shares, and the views they speak through.
#pragma once

#include <QString>
#include <functional>

class CommandRegistry;
class EditorState;
class LevelDocument;
class LevelGrid;
class Selection;
class StatusLine;
class QWidget;
struct EditorSettings;

struct CommandContext {
    QWidget *window;
    CommandRegistry *registry;
    LevelDocument *document;
    Selection *selection;
    EditorState *state;
    EditorSettings *settings;
    LevelGrid *grid;
    StatusLine *status;
    // Gives the keyboard back to the grid once a dialog or a menu is done.
    std::function<void()> take_focus_back;
};
