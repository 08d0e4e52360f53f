// The game's commands and its command's dialog.
#include "commands/game_commands.h"

#include "commands/command_registry.h"
#include "commands/dialog_size.h"
#include "commands/dialogs.h"
#include "commands/file_commands.h"
#include "document/game_command.h"
#include "check/file_name.h"
#include "document/level_document.h"
#include "document/selection.h"
#include "level/level_file.h"
#include "document/settings.h"
#include "view/game_panel.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Starts the game in the window's panel, either on the level's own file or on a temporary copy
// with the hero at the current cell. Both ways first make sure a command is set, then that a
// running game may be stopped, and only then write the file the game reads. The copy's folder
// belongs to copy_folder and must live as long as the game that reads it, so it is replaced just
// before a new start and dropped when the panel reports an end. The dialog refuses a command that
// cannot be split into words.
GameCommands::GameCommands(const CommandContext &context, FileCommands *files, std::function<GamePanel *()> panel,
                           QObject *parent)
    : QObject(parent), context(context), files(files), panel(std::move(panel)) {
    CommandRegistry &commands = *context.registry;
    connect(commands.add("game.run", tr("Run the game"), {Qt::Key_F5}), &QAction::triggered, this, &GameCommands::run_game);
    connect(commands.add("game.run_here", tr("Run the game from here"), {Qt::SHIFT | Qt::Key_F5}), &QAction::triggered,
            this, &GameCommands::run_here);
    connect(commands.add("game.command", tr("Game command…")), &QAction::triggered, this, [this] {
        set_game_command();
        this->context.take_focus_back();
    });
    commands.offer("game", {"game.run", "game.run_here", "game.command"});
}

// Defined here because the header only declares QTemporaryDir, and the unique_ptr needs the whole
// type to delete it. Deleting it removes a copy's folder that is still there.
GameCommands::~GameCommands() = default;

// False on Cancel, and also when an empty command is accepted: that one is stored, which unsets
// the command, but leaves nothing to run. Callers can go on to start the game on true alone.
bool GameCommands::set_game_command() {
    EditorSettings &settings = *context.settings;
    GameCommandDialog dialog(settings.game_command, context.window);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings.game_command = dialog.command();
    write_settings(settings);
    return !settings.game_command.isEmpty();
}

// An untitled level goes through the Save dialog even without changes, since the game needs a file
// to read. A named level without changes is already on disk; one with changes is written to its
// own file with no dialog, after the question about another program's save.
bool GameCommands::save_for_game() {
    const QString &own = context.document->file_name();
    if (own.isEmpty()) return files->save(); // a name is asked for, as Save does
    if (!context.document->is_modified()) return true;
    return files->may_overwrite_own_file(QFileInfo(own).fileName()) &&
           run_guarded(context.window, [&] { context.document->save(own); });
}

void GameCommands::run_game() {
    // Gives the keyboard back on every way out, the early returns included.
    const auto done = qScopeGuard([this] { context.take_focus_back(); });
    const EditorSettings &settings = *context.settings;
    if (settings.game_command.isEmpty() && !set_game_command()) return;
    GamePanel *game = panel();
    // The running game is asked about first, so an answer to let it run leaves the level's file
    // unwritten.
    if (!may_restart(game) || !save_for_game()) return;
    // Read only after the save, which is when an untitled level gets its name.
    const QString path = context.document->file_name();
    game->start(game_launch(settings.game_command, path), QFileInfo(path).absolutePath());
}

bool GameCommands::may_restart(GamePanel *game) {
    if (!game->running()) return true;
    QMessageBox box(QMessageBox::Question, window_caption(), tr("The game is still running. Stop it and start it again?"),
                    QMessageBox::Yes | QMessageBox::No, context.window);
    box.button(QMessageBox::Yes)->setText(tr("&Stop and start again"));
    box.button(QMessageBox::No)->setText(tr("&Let it run"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, so a game is stopped only by a clear choice.
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) return false;
    game->stop();
    return true;
}

// Once connected, this runs at the end of any game in the panel, one started by run_game included;
// with no copy held, the reset does nothing.
void GameCommands::forget_copy() {
    // The ending of a game stopped for another leaves the other's copy be.
    if (!panel()->running()) copy_folder.reset();
}

void GameCommands::run_here() {
    const auto done = qScopeGuard([this] { context.take_focus_back(); });
    if (context.settings->game_command.isEmpty() && !set_game_command()) return;
    GamePanel *game = panel();
    if (!may_restart(game)) return;
    // One hero, at the current cell; the others are taken away.
    Level copy = context.document->level();
    // The old heroes go before the new one is set; the other way round, this loop would wipe out
    // the new one as well. With heroes at (2,3) and (8,1) and the current cell at (5,5), the copy
    // has one hero, at (5,5), whatever that cell held before.
    for (char &cell : copy.cells)
        if (cell == 'p') cell = '.';
    const QPoint at = context.selection->current();
    copy.at(at.x(), at.y()) = 'p';
    // In a folder of the editor's own, readable by this user alone, gone with the game.
    auto folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("nibblor-game-XXXXXX")));
    const QString name = context.document->file_name().isEmpty() ? QStringLiteral("level.xml")
                                                                 : QFileInfo(context.document->file_name()).fileName();
    const QString path = folder->filePath(name);
    // When the folder cannot be made or the level cannot be written, the local pointer removes
    // what there is of the new folder, and copy_folder keeps its old value.
    if (!folder->isValid() || !run_guarded(context.window, [&] { write_level_file(name_to_bytes(path), write_level(copy)); }))
        return;
    // This deletes the folder of an earlier copy, which no game reads any more, since may_restart
    // has seen to it that none is running. The new folder stays where it is on disk, so path still
    // holds.
    copy_folder = std::move(folder);
    // Each run comes through here, and UniqueConnection keeps the slot from being connected again.
    // It works only with a member function, not with a lambda.
    connect(game, &GamePanel::ended, this, &GameCommands::forget_copy, Qt::UniqueConnection);
    game->start(game_launch(context.settings->game_command, path), copy_folder->path());
}

GameCommandDialog::GameCommandDialog(const QString &command, QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Game command"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("The &command that starts the game. %f stands for the level's file and %d for its "
                               "folder; with no %f the file is given last. Quotes work as in a shell; no shell runs it."),
                            this);
    text->setWordWrap(true);
    edit = new QLineEdit(command, this);
    edit->setAccessibleName(tr("Game command"));
    // With the buddy set, the & in the label makes Alt+C move to the field.
    text->setBuddy(edit);
    problem = new QLabel(this);
    problem->setWordWrap(true);
    problem->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // accept is virtual, so this connection reaches the override below and its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(edit);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    size_for_text(this, 480);
    edit->setFocus();
}

// Trimmed, so a field with only spaces counts as empty and unsets the command.
QString GameCommandDialog::command() const { return edit->text().trimmed(); }

void GameCommandDialog::accept() {
    // An empty command unsets it; one whose quotes never close is not taken.
    QString error;
    // Only the error matters here; the words are split again when the game is launched. Returning
    // without the base accept keeps the dialog open with the text as typed.
    split_command(command(), &error);
    if (!error.isEmpty()) {
        problem->setText(tr("This command cannot be used: %1.").arg(error));
        problem->show();
        size_for_text(this, width()); // the reason shows whole too
        problem->setAccessibleName(problem->text());
        return;
    }
    QDialog::accept();
}
