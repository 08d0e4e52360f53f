// The file and window commands: New, Open, Save (asking before a changed
// level goes, and before another file or another program's save is
// replaced), Export picture, the recent levels, and the ways to another
// window or a folder's level set, which the windows module opens.
#pragma once

#include "commands/command_context.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QMenu;
class RecoveryCopy;

class FileCommands : public QObject {
    Q_OBJECT

public:
    // What only the windows module can do for these commands.
    struct Windows {
        std::function<void(const QString &path)> open_in_window; // empty path: a new untitled window
        std::function<void(const QString &folder)> show_level_set;
        // Whether path is open in another window, which comes to the front instead.
        std::function<bool(const QString &path)> shown_elsewhere;
        std::function<void()> ask_new_level; // the new-level dialog, over this window
        std::function<void()> quit;          // every window closed, each asking as closing does
    };

    FileCommands(const CommandContext &context, RecoveryCopy *recovery, Windows windows, QObject *parent = nullptr);

    // The commands' work, which the designed handlers call.
    void new_level();
    void open();
    bool save();
    // Opens path here as Open does, asking first about unsaved changes; one
    // open in another window comes forward instead.
    void open_named(const QString &path);
    // The same, once the window is up (a file named at start or dropped).
    void open_at_start(const QString &path);
    // Asks whether to save a changed level before it is replaced or closed;
    // whether the caller may go on.
    bool may_replace_level();
    // Whether the level's own file, named name, may be written: asked first
    // when another program changed it since it was read or written here.
    bool may_overwrite_own_file(const QString &name);
    // Opens path here with no question: a window made for it, or Open's own work. Throws LevelFileError.
    void open_level(const QString &path);
    // The Open button's menu and the grid's "Levels": other windows, then the recent levels.
    QMenu *levels_menu() const { return recent; }
    // The folder of the last file opened or saved, kept in the settings.
    const QString &save_folder() const;

    // The designed dialogs, made when first needed: they are slow to build.
    QFileDialog *OpenDialog1 = nullptr, *SaveDialog1 = nullptr, *ExportDialog1 = nullptr, *FolderDialog1 = nullptr;

private:
    std::optional<QString> choose_level();
    void open_in_new_window();
    void open_folder();
    void open_recent(const QString &path);
    void show_recent();
    void export_picture();

    CommandContext context;
    RecoveryCopy *recovery;
    Windows windows;
    QMenu *recent;
    QString open_name;   // the name last chosen in the open dialog, offered again
    QString last_folder; // of the last file opened or saved: where an untitled level is offered
};
