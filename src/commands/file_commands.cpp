// The file and window commands.
#include "commands/file_commands.h"

#include "check/file_name.h"
#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "document/level_document.h"
#include "document/recovery.h"
#include "document/selection.h"
#include "document/settings.h"
#include "level/level_file.h"
#include "view/glyphs.h"
#include "view/level_grid.h"
#include "view/level_picture.h"
#include "view/level_render.h"
#include "view/status_line.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

// Adds the file and window commands to the registry and carries them out on this window's one
// document. Work that replaces the level asks may_replace_level first, and that may in turn run
// the whole of save(); the opening itself then goes through open_level under run_guarded, and the
// keyboard goes back at the end. The file dialogs are built on first use and kept, so each use
// sets again the folder and name to offer. These come from open_name, last_folder and the folders
// in the settings, which opening, saving and exporting keep up to date.
FileCommands::FileCommands(const CommandContext &context, RecoveryCopy *recovery, Windows windows, QObject *parent)
    : QObject(parent), context(context), recovery(recovery), windows(std::move(windows)) {
    CommandRegistry &commands = *context.registry;
    connect(commands.add("file.new", tr("New level"), QKeySequence::keyBindings(QKeySequence::New), glyph_icon("new")),
            &QAction::triggered, this, &FileCommands::new_level);
    connect(commands.add("file.open", tr("Open level"), QKeySequence::keyBindings(QKeySequence::Open), glyph_icon("open")),
            &QAction::triggered, this, &FileCommands::open);
    connect(commands.add("file.save", tr("Save level"), QKeySequence::keyBindings(QKeySequence::Save), glyph_icon("save")),
            &QAction::triggered, this, &FileCommands::save);
    // The constructor's parameters hide the members of the same name, and the windows parameter is
    // already moved from. The handlers below therefore capture only this and reach the members
    // through it; a captured parameter would be empty or gone by the time a command runs.
    connect(commands.add("file.new_window", tr("New window"), {Qt::CTRL | Qt::SHIFT | Qt::Key_N}), &QAction::triggered,
            this, [this] { this->windows.open_in_window({}); });
    // Ctrl+W and Ctrl+Q as on every Linux desktop, whatever the platform's own table holds.
    connect(commands.add("file.close", tr("Close window"), {Qt::CTRL | Qt::Key_W}), &QAction::triggered, this,
            [this] { this->context.window->close(); });
    connect(commands.add("file.quit", tr("Quit"), {Qt::CTRL | Qt::Key_Q}), &QAction::triggered, this,
            [this] { this->windows.quit(); });
    connect(commands.add("file.open_window", tr("Open in new window…")), &QAction::triggered, this,
            &FileCommands::open_in_new_window);
    connect(commands.add("file.open_folder", tr("Open folder…"), {Qt::CTRL | Qt::SHIFT | Qt::Key_O}), &QAction::triggered,
            this, &FileCommands::open_folder);
    connect(commands.add("file.export", tr("Export picture…"), {Qt::CTRL | Qt::Key_E}), &QAction::triggered, this,
            &FileCommands::export_picture);
    commands.offer("output", {"file.export"});

    // Other windows and the levels opened or saved last: on the Open button and in the grid's menu.
    recent = new QMenu(tr("Levels"), context.window);
    // Filled anew each time it opens, so the menu follows the settings' list without being told of
    // changes.
    connect(recent, &QMenu::aboutToShow, this, &FileCommands::show_recent);
    recent->setToolTipsVisible(true); // each level's full path

    LevelDocument *document = context.document;
    // Going back to an untitled level gives an empty name and leaves last_folder alone, so the
    // next save is still offered where the last file was.
    connect(document, &LevelDocument::fileNameChanged, this, [this](const QString &name) {
        if (!name.isEmpty()) last_folder = QFileInfo(name).absolutePath();
    });
    // An untitled level has no path to list, so only a named one enters the recent levels.
    connect(document, &LevelDocument::identityChanged, this, [this] {
        const QString &name = this->context.document->file_name();
        if (name.isEmpty()) return;
        this->context.settings->recent = with_recent(this->context.settings->recent, name);
        write_settings(*this->context.settings); // the list outlives a crash
    });
    // The folder from the settings holds until the document first takes a file name.
    if (!context.settings->save_folder.isEmpty()) last_folder = context.settings->save_folder;
}

void FileCommands::new_level() {
    if (may_replace_level()) windows.ask_new_level();
    context.take_focus_back();
}

// Unsaved changes are settled before the dialog appears. open_named goes the other way round: its
// path is known from the start, and a file that another window shows replaces nothing here, so no
// question is due.
void FileCommands::open() {
    if (!may_replace_level()) return context.take_focus_back();
    const auto chosen = choose_level();
    if (chosen && windows.shown_elsewhere(*chosen)) return; // that window keeps the keyboard
    if (chosen) run_guarded(context.window, [&] { open_level(*chosen); });
    context.take_focus_back();
}

// open_name is set before the file is read, so a path that fails to open is still the one offered
// next time. When the document throws, the selection is not reset; callers run this under
// run_guarded or handle the error themselves.
void FileCommands::open_level(const QString &path) {
    open_name = path;
    context.document->open(path);
    context.selection->reset(); // an opened level starts at its top left
}

void FileCommands::open_named(const QString &path) {
    if (windows.shown_elsewhere(path)) return;
    if (!may_replace_level()) return context.take_focus_back();
    run_guarded(context.window, [&] { open_level(path); });
    context.take_focus_back();
}

void FileCommands::open_at_start(const QString &path) {
    // After what asked for it has ended: an error box must not run inside a drop.
    QMetaObject::invokeMethod(this, [this, path] { open_named(path); }, Qt::QueuedConnection);
}

// The level here stays, so nothing is asked about its changes. Focus goes back before the new
// window is opened; done afterwards, it would pull the keyboard away from that window.
void FileCommands::open_in_new_window() {
    const auto chosen = choose_level();
    context.take_focus_back();
    if (chosen) windows.open_in_window(*chosen);
}

// The starting folder is set only when the dialog is built: the folder levels were last chosen
// from, or else last_folder. The folder chosen here goes to the level set alone and does not
// change where Open starts.
void FileCommands::open_folder() {
    EditorSettings &settings = *context.settings;
    if (!FolderDialog1) {
        FolderDialog1 = make_file_dialog(context.window, false, {});
        FolderDialog1->setFileMode(QFileDialog::Directory);
        FolderDialog1->setOption(QFileDialog::ShowDirsOnly);
        FolderDialog1->setWindowTitle(tr("Open folder"));
        const QString from = !settings.open_folder.isEmpty() ? settings.open_folder : last_folder;
        if (!from.isEmpty()) FolderDialog1->setDirectory(from);
    }
    const auto chosen = run_file_dialog(FolderDialog1, &settings.dialog_size);
    context.take_focus_back();
    if (chosen) windows.show_level_set(*chosen);
}

// Gives nothing on Cancel, and then open_name and the open folder stay as they were. It only asks
// for a name; the caller decides in which window the level is opened.
std::optional<QString> FileCommands::choose_level() {
    EditorSettings &settings = *context.settings;
    if (!OpenDialog1) {
        OpenDialog1 = make_file_dialog(context.window, false, level_files_filter());
        if (!settings.open_folder.isEmpty()) OpenDialog1->setDirectory(settings.open_folder);
    }
    // The name is empty before the first choice and after save() has cleared it. If /a/one.xml was
    // opened and the level then saved into /b, open_name is empty and open_folder is /b, so the
    // dialog starts in /b with no name in its field.
    if (!open_name.isEmpty()) {
        OpenDialog1->selectFile(open_name);
    } else if (!settings.open_folder.isEmpty()) {
        OpenDialog1->setDirectory(settings.open_folder);
        OpenDialog1->selectFile(QString());
        // Qt's dialog keeps the name typed last over an empty selection.
        if (auto *name = OpenDialog1->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) name->clear();
    }
    const auto chosen = run_file_dialog(OpenDialog1, &settings.dialog_size);
    if (chosen) {
        open_name = *chosen;
        settings.open_folder = QFileInfo(*chosen).absolutePath();
    }
    return chosen;
}

void FileCommands::show_recent() {
    // Clearing deletes the entries this menu made, along with their connections. The registry's
    // actions belong elsewhere and are only taken out, so they can be added again.
    recent->clear();
    // Beside Open: the other ways to open, then the levels opened last.
    recent->addActions(context.registry->actions({"file.new_window", "file.open_window", "file.open_folder"}));
    recent->addSeparator();
    for (const QString &path : std::as_const(context.settings->recent)) {
        QAction *entry = recent->addAction(QFileInfo(path).fileName());
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // Each entry holds its own copy of the path, so the list may change while the entry's
        // handler runs. open_recent relies on this: it takes the path off the list and still names
        // it in the message afterwards.
        connect(entry, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    if (context.settings->recent.isEmpty()) recent->addAction(tr("No recent levels"))->setEnabled(false);
}

void FileCommands::open_recent(const QString &path) {
    // Checked before open_named, so nobody is asked about unsaved changes for the sake of a file
    // that is gone.
    if (!QFileInfo::exists(path)) {
        context.settings->recent.removeAll(path);
        write_settings(*context.settings);
        context.status->say(
            tr("«%1» no longer exists and is taken off the recent levels.").arg(QFileInfo(path).fileName()));
        return context.take_focus_back();
    }
    open_named(path);
}

// Runs the dialog even for a level that has a file, with that file offered. True means the level
// was written; Cancel, an error and a failed check all give false, which may_replace_level and the
// game commands take as a reason to stop.
bool FileCommands::save() {
    EditorSettings &settings = *context.settings;
    if (!SaveDialog1) SaveDialog1 = make_file_dialog(context.window, true, level_files_filter());
    // Offered: the level's own file, or for an untitled level an empty name
    // in the folder of the last file.
    const QString &own = context.document->file_name();
    if (!own.isEmpty()) {
        SaveDialog1->setDirectory(QFileInfo(own).absolutePath());
        SaveDialog1->selectFile(QFileInfo(own).fileName());
    } else {
        if (!last_folder.isEmpty()) SaveDialog1->setDirectory(last_folder);
        SaveDialog1->selectFile(QString());
    }
    // Cancel in a Replace question goes back to the dialog, the name still in it.
    bool done = false;
    // Only a refused question goes round again. A finished save, a failed one and a failed check
    // each leave the loop, and Cancel in the dialog ends it with done still false.
    while (const auto chosen = run_file_dialog(SaveDialog1, &settings.dialog_size)) {
        // level_path may give another name than the one typed, so the questions below are about
        // this path, the one written. A refusal offers the typed name again, not this one.
        const QString path = name_from_bytes(level_path(name_to_bytes(*chosen)));
        const QString name = QFileInfo(path).fileName();
        bool go = true;
        // The level's own file is asked about only when another program changed it; a different
        // file is asked about whenever it exists.
        if (context.document->is_own_file(path)) {
            go = may_overwrite_own_file(name);
        } else {
            bool exists = false;
            // The look at the disk can itself fail. The save then ends here, as it is not known
            // whether a file would be replaced.
            if (!run_guarded(context.window, [&] { exists = holds_regular_file(path); })) break;
            if (exists) go = ask_replace(context.window, tr("«%1» already exists. Replace it?").arg(name));
        }
        if (!go) {
            offer_again(SaveDialog1, *chosen);
            continue;
        }
        done = run_guarded(context.window, [&] { context.document->save(path); });
        if (done) {
            // The next Open starts where the level was saved; the name last
            // opened stays offered when it is in that folder.
            settings.open_folder = QFileInfo(path).absolutePath();
            // With /a/one.xml opened last, a save to /a/two.xml keeps one.xml on offer, while a
            // save to /b/two.xml clears it. An open dialog not yet built needs nothing here, since
            // choose_level gives it the folder from the settings.
            if (QFileInfo(open_name).absolutePath() != settings.open_folder) open_name.clear();
            if (OpenDialog1) OpenDialog1->setDirectory(settings.open_folder);
        }
        break;
    }
    context.take_focus_back();
    return done;
}

// An unchanged file passes with no question. Both save() and the save before a game run come
// through here, so a new way of writing the own file should too.
bool FileCommands::may_overwrite_own_file(const QString &name) {
    // The guarantee behind the watcher: another program's save is never overwritten unasked.
    return !context.document->own_file_changed() ||
           ask_replace(context.window, tr("«%1» was changed by another program since it was opened. Replace it?").arg(name));
}

// Discard also drops the recovery copy, so the changes given up are not kept there. Save counts as
// a yes only when save() wrote the file: Cancel in its dialog keeps the level. The last return
// covers a value outside the enum, again by keeping the level.
bool FileCommands::may_replace_level() {
    if (!context.document->is_modified()) return true;
    switch (ask_to_save(context.window, QFileInfo(context.document->file_name()).fileName())) {
    case SaveAnswer::discard: recovery->discard(); return true;
    case SaveAnswer::save: return save();
    case SaveAnswer::cancel: return false;
    }
    return false;
}

void FileCommands::export_picture() {
    EditorSettings &settings = *context.settings;
    if (!ExportDialog1) {
        ExportDialog1 = make_file_dialog(context.window, true, tr("PNG picture (*.png)")); // a replaced file is asked about below
        ExportDialog1->setDefaultSuffix(QStringLiteral("png"));
    }
    // Offered: the level's own name with .png, beside it.
    const QFileInfo own(context.document->file_name());
    // A level with a file gets its name by completeBaseName, which cuts only the last suffix:
    // cave.old.xml is offered as cave.old.png. An untitled level gets only a folder, the last
    // export's before last_folder, and with neither known the dialog is left where it is.
    if (!context.document->file_name().isEmpty()) {
        ExportDialog1->setDirectory(own.absolutePath());
        ExportDialog1->selectFile(own.completeBaseName() + QStringLiteral(".png"));
    } else if (!settings.export_folder.isEmpty() || !last_folder.isEmpty()) {
        ExportDialog1->setDirectory(settings.export_folder.isEmpty() ? last_folder : settings.export_folder);
    }
    while (const auto chosen = run_file_dialog(ExportDialog1, &settings.dialog_size)) {
        // Kept as soon as a name is chosen, even if the question below is refused or the writing
        // fails.
        settings.export_folder = QFileInfo(*chosen).absolutePath();
        bool exists = false;
        if (!run_guarded(context.window, [&] { exists = holds_regular_file(*chosen); })) break;
        if (exists &&
            !ask_replace(context.window, tr("«%1» already exists. Replace it?").arg(QFileInfo(*chosen).fileName()))) {
            offer_again(ExportDialog1, *chosen);
            continue;
        }
        // As the grid shows it, with no range and no current cell.
        LevelGrid *grid = context.grid;
        // Drawn only once the name is settled, from the document's level and the grid's present
        // cell size, pictures and palette.
        const QImage picture =
            level_picture(context.document->level(), grid->cell_size(), grid->pictures(), grid->palette(), grid->reach_shown());
        // A failed write is reported by the guard and ends the command; the dialog does not come
        // back.
        run_guarded(context.window, [&] { write_picture(picture, name_to_bytes(*chosen)); });
        break;
    }
    context.take_focus_back();
}

const QString &FileCommands::save_folder() const { return last_folder; }
