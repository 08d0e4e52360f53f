// The editor window: the tool bar with its element palette, the level grid,
// and the commands as actions wired to the level's document.
#pragma once

#include "editor_state.h"
#include "level.h"
#include "settings.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ChangeBar;
class GamePanel;
class FileWatch;
class LevelDocument;
class RecoveryCopy;
class LevelGrid;
class OpenLevels;
class ProblemsList;
class StatusLine;
class PaintTool;
class QAction;
class QActionGroup;
class QFileDialog;
class QMenu;
class QToolButton;
namespace Ui {
class TFormMain;
}

class TFormMain : public QWidget {
    Q_OBJECT

public:
    // The window's level is a new untitled one of levels (the program's own when none is given).
    explicit TFormMain(QWidget *parent = nullptr, OpenLevels *levels = nullptr);
    ~TFormMain() override;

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
    // Opens a file named on the command line or dropped on the window as the
    // Open command does, once the window is up; the Open dialog then offers it.
    void open_at_start(const QString &path);
    void open_named(const QString &path);
    // Offers the levels that editors which no longer run left unsaved, in one
    // question; one of them can be restored into this window.
    void offer_recovered();
    // Once the window is up: the recovery question first, then the files named
    // at start: the first in this window (asking as Open does when a level was
    // restored into it), each other in a window of its own.
    void start_with(const QStringList &paths);

    // The window's parts, by the names the team calls them.
    QWidget *ToolBar1;
    QList<QIcon> ImageList1;
    QToolButton *ToolButton_new, *ToolButton_open, *ToolButton_save;
    QFileDialog *OpenDialog1 = nullptr, *SaveDialog1 = nullptr, *ExportDialog1 = nullptr; // made on first use
    QFileDialog *FolderDialog1 = nullptr;
    LevelGrid *StringGrid;
    QToolButton *ToolButton_WALL, *ToolButton_Nibblor, *ToolButton_bad_man, *ToolButton_coin,
        *ToolButton_clear;
    QToolButton *ToolButton_undo, *ToolButton_redo;

    // The commands; buttons, keys and the grid's menu all trigger these.
    QAction *action_new, *action_open, *action_save;
    // Another window: untitled, or with a level chosen as Open does.
    QAction *action_new_window, *action_open_window;
    QAction *action_open_folder; // the level set of a folder
    QAction *action_wall, *action_hero, *action_enemy, *action_coin, *action_eraser;
    QAction *action_undo, *action_redo;
    QAction *action_pictures, *action_zoom_in, *action_zoom_out, *action_zoom_reset, *action_fit;
    QAction *action_fill, *action_flood, *action_clear, *action_copy, *action_cut, *action_paste;
    QAction *action_transpose, *action_mirror_left_right, *action_mirror_top_bottom, *action_rotate;
    // The tools, one radio action each, in the order of tool_kinds; the element
    // under a cell chosen; a replace in the range; the whole level as the range.
    std::array<QAction *, tool_kinds.size()> action_tools{};
    QActionGroup *tool_actions;
    QWidget *ToolGroup; // the tools' buttons, after the elements
    QAction *action_pick, *action_replace, *action_select_all;
    EditorState *state; // the active tool and the chosen element
    PaintTool *paint_tool;
    LevelDocument *document; // the level shown, its undo stack and its file
    StatusLine *StatusLine1;
    FileWatch *watch;       // another program's changes to the level's file
    ChangeBar *change_bar;  // says so above the grid
    ProblemsList *problems_list; // under the grid, hidden until asked for
    class QSplitter *view_splitter; // the grid above, the panels under it
    QAction *action_problems, *action_export;
    // The game on this level (saved first), and the command that starts it.
    QAction *action_game, *action_game_command;
    // A merge's conflicts in the range (or the current cell) resolved; shown while the level has any.
    QAction *action_take_theirs, *action_keep_ours;
    // The cells that differ from the level's file (or another): shown, compared, walked.
    QAction *action_changes, *action_compare, *action_next_change, *action_previous_change;
    class ChangeMarks *changes;
    QFileDialog *CompareDialog1 = nullptr;
    GamePanel *game_panel = nullptr; // under the grid, made when the game first runs
    QMenu *recent_menu; // other windows and the recent levels: on the Open button and in the grid's menu
    OpenLevels *levels;      // the open levels, this window's among them
    EditorSettings &settings; // every window's, read at start, kept up to date, written at a clean exit
    RecoveryCopy *recovery; // the copy of unsaved changes

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend TFormMain *open_in_window(const QString &path);
    void FormCreate();
    // The watch on the level's file, its bar and the recovery copy.
    void watch_file();
    void choose_element(QToolButton *button, char code);
    QAction *make_action(const QString &text, const QIcon &icon, const QList<QKeySequence> &keys,
                         void (TFormMain::*handler)());
    // Save through the dialog, asking before another file is replaced; whether the level was saved.
    bool save_command();
    // Asks whether to save a changed level before it is replaced or closed;
    // whether the caller may go on.
    bool may_replace_level();
    // A Replace or Cancel question about the file at path; whether to replace it.
    bool ask_replace(const QString &text);
    // Whether the level's own file, named name, may be written: asked first when
    // another program changed it since it was read or written here.
    bool may_overwrite_own_file(const QString &name);
    // The range commands: the highlighted rectangle, or the current cell alone.
    void fill_range(char code, const QString &step_text);
    // A PNG of the whole level as the grid shows it.
    void export_picture();
    // The settings read at start put into the window, and the window's put back.
    void apply_settings();
    // The window's place and size fitted to the screen it opens on.
    void fit_on_screen();
    void keep_settings();
    void show_recent();
    // The Open dialog; the file chosen, or nothing on Cancel.
    std::optional<QString> choose_level();
    void open_in_new_window();
    void open_folder();
    // Whether path is open in another window, which comes to the front instead.
    bool shown_elsewhere(const QString &path);
    void open_recent(const QString &path);
    // A file dialog at the size last used; its size kept after.
    std::optional<QString> run_dialog(QFileDialog *dialog);
    void copy_range();
    // The chosen element becomes the cell's; a byte that is no element picks nothing, and the status line says why.
    void pick_at(QPoint cell);
    void replace_command();
    void run_game();
    void resolve_conflicts(bool theirs);
    void compare_with();
    void go_to_change(bool forward);
    // The game command's dialog; whether a command was set.
    bool set_game_command();
    // Saves a level with changes, or an untitled one, before the game reads its
    // file; whether the file holds the level now.
    bool save_for_game();
    void transform_command(Transform how);
    void make_tools();
    void paste_text();
    void show_title();
    void take_focus_back();

    std::unique_ptr<Ui::TFormMain> ui;
    class QStyle *look = nullptr; // the tool bar's buttons'
    QString open_name;   // the name last chosen in the open dialog, offered again
    QString last_folder; // of the last file opened or saved: where an untitled level is offered
};

// The window the user works in: the active one, or the last one that was.
extern TFormMain *FormMain;
extern char current_element;

void release_element_buttons(TFormMain *window = FormMain);
// Opens path in the window that has it, brought to the front, or else in a
// new window; an empty path: a new window with an untitled level. The window,
// or none when the file cannot be opened (that is shown).
TFormMain *open_in_window(const QString &path);
// A window shown, raised and given the keyboard: one that already holds what was asked for.
void bring_forward(QWidget *window);
// The editor's windows.
QList<TFormMain *> editor_windows();
// A folder's level set, or a level file in a window, as open_in_window does.
void open_in_window_or_set(const QString &path);
// The window that shows document; none when no window does.
TFormMain *window_of(const LevelDocument *document);
// The one place that shows a failed command to the user.
void show_error(QWidget *parent, const std::exception &error);
// Runs one command's work; any failure is shown through show_error and never
// leaves into Qt's event loop. Whether the work finished.
bool run_guarded(QWidget *parent, const std::function<void()> &work);
// The window's and the dialog's font: the designed one where it is installed,
// looked up once.
QFont designed_font();
