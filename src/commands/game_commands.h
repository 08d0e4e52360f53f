// The game, one key away: Run the game (the level saved first) and the
// dialog that sets its command. The panel that shows the game is the window's.
#pragma once

#include "commands/command_context.h"

#include <QDialog>
#include <QObject>
#include <functional>
#include <memory>

class FileCommands;
class GamePanel;
class QTemporaryDir;
class QLabel;
class QLineEdit;

class GameCommands : public QObject {
    Q_OBJECT

public:
    // panel: the window's game panel, laid out when first asked for.
    GameCommands(const CommandContext &context, FileCommands *files, std::function<GamePanel *()> panel,
                 QObject *parent = nullptr);
    ~GameCommands() override;

private:
    void run_game();
    // The game on a copy of the level as it is now, saved or not, its hero at
    // the current cell; the level and its file stay as they are.
    void run_here();
    // Asks before a running game is stopped for another; whether to go on.
    bool may_restart(GamePanel *game);
    void forget_copy();
    // The game command's dialog; whether a command was set.
    bool set_game_command();
    // Saves a level with changes, or an untitled one, before the game reads
    // its file; whether the file holds the level now.
    bool save_for_game();

    CommandContext context;
    FileCommands *files;
    std::function<GamePanel *()> panel;
    std::unique_ptr<QTemporaryDir> copy_folder; // the copy's, while its game runs
};

class GameCommandDialog : public QDialog {
    Q_OBJECT

public:
    explicit GameCommandDialog(const QString &command, QWidget *parent = nullptr);
    QString command() const;

    QLineEdit *edit;
    QLabel *problem; // why the command cannot be taken, under the field

protected:
    void accept() override;
};
