// The editor window: the designed tool bar with its element palette, the
// level grid and the status line, laid out and wired to the level's
// document, its selection and the command sets that act on them.
#pragma once

#include "document/settings.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

class ChangeBar;
class ChangeMarks;
class CommandRegistry;
class EditorState;
class FileCommands;
class FileWatch;
class GamePanel;
class LevelDocument;
class LevelGrid;
class OpenLevels;
class ToolColumn;
class ProblemsList;
class QAction;
class QToolButton;
class RecoveryCopy;
class Selection;
class StatusLine;
class ToolSet;
namespace Ui {
class TFormMain;
}

class TFormMain : public QWidget {
    Q_OBJECT

public:
    // The window's level is a new untitled one of levels (the program's own when none is given).
    explicit TFormMain(QWidget *parent = nullptr, OpenLevels *levels = nullptr);
    ~TFormMain() override;

    // The designed handlers.
    void ToolButton_newClick();
    void ToolButton_openClick();
    void ToolButton_saveClick();
    void ToolButton_WALLClick();
    void ToolButton_NibblorClick();
    void ToolButton_bad_manClick();
    void ToolButton_coinClick();
    void ToolButton_clearClick();
    void StringGridSelectCell(int ACol, int ARow, bool &CanSelect);

    // The work of open and save once a name is chosen; both throw LevelFileError.
    void open_level(const QString &path);
    void save_level(const QString &chosen);
    // Replaces the level by an empty square one, as one undo step; the new-level dialog's OK does it.
    void new_level(int side);
    // Opens path as the Open command does, asking first about unsaved changes.
    void open_named(const QString &path);

    // The window's parts, by the names the team calls them.
    QWidget *ToolBar1;
    QList<QIcon> ImageList1;
    QToolButton *ToolButton_new, *ToolButton_open, *ToolButton_save;
    LevelGrid *StringGrid;
    QToolButton *ToolButton_WALL, *ToolButton_Nibblor, *ToolButton_bad_man, *ToolButton_coin, *ToolButton_clear;
    QToolButton *ToolButton_undo, *ToolButton_redo;
    StatusLine *StatusLine1;

    // The level shown and what acts on it.
    LevelDocument *document() const;
    Selection *selection() const;
    EditorState *state() const;
    ToolSet *tools() const;
    FileWatch *watch() const;
    RecoveryCopy *recovery() const;
    ChangeMarks *changes() const;
    FileCommands *files() const;
    OpenLevels *levels() const { return open_levels; }
    // A command by its id ("file.save", "range.fill", "tool.line", ...); the registry has them all.
    QAction *command(const QString &id) const;
    CommandRegistry *commands() const;
    // The panels: the bar above the grid, the problems under it, the game's (made when first run).
    ChangeBar *change_bar() const { return bar; }
    ProblemsList *problems_list() const { return problems; }
    GamePanel *game_panel() const;
    // While untitled, the number its title shows from the second such window on; else 0.
    int untitled_number() const { return untitled; }
    // Where each command lives, as the command finder names it: the tool bar, the grid's menu › its submenu.
    QHash<QAction *, QString> command_places() const;
    // The command finder over the window; the command chosen runs once it has gone.
    void find_command();
    // The list of undo steps under the grid, made when first asked for.
    class QUndoView *history_view();
    ToolColumn *tool_buttons() const { return tool_column; }

    EditorSettings &settings; // every window's, read at start, kept up to date, written at a clean exit

    // A step down and to the right of from, so both are seen, fitted on the screen.
    void place_beside(const TFormMain *from);
    // Gives the keyboard back to the grid: without a window manager nobody
    // hands it back once a dialog closes.
    void take_focus_back();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void lay_out_tool_bar();
    void colour_tool_bar(); // the sky blue, or its deep twin on a dark desktop
    void lay_out_panels();
    void lay_out_menu();
    void watch_file();
    void choose_element(QToolButton *button, char code);
    GamePanel *make_game_panel();
    // The window's place and size fitted to the screen it opens on.
    void fit_on_screen();
    // The settings read at start put into the window, and the window's put back.
    void apply_settings();
    void keep_settings();
    void show_title();

    OpenLevels *open_levels;
    std::unique_ptr<Ui::TFormMain> ui;
    // The level and all that acts on it, made after it and gone before it.
    struct Parts;
    std::unique_ptr<Parts> parts;
    ChangeBar *bar = nullptr;
    ProblemsList *problems = nullptr;
    QPointer<GamePanel> game;
    class QUndoView *history = nullptr;
    int untitled = 0;
    QStringList used_commands; // by the finder, newest first
    class CommandFinder *finder = nullptr;
    ToolColumn *tool_column = nullptr;
    class QSplitter *view_splitter = nullptr;
};

// The window the user works in: the active one, or the last one that was.
extern TFormMain *FormMain;
extern char current_element;

void release_element_buttons(TFormMain *window = FormMain);
