// The game, one key away: the panel under the grid that runs the game's
// command and shows what it printed and how it ended, and the small dialog
// that sets the command.
#pragma once

#include "game_command.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;

class GamePanel : public QWidget {
    Q_OBJECT

public:
    explicit GamePanel(QWidget *parent = nullptr);
    ~GamePanel() override;

    bool running() const;
    // Shows the panel and runs launch in folder; a launch that cannot run says why.
    void start(const GameLaunch &launch, const QString &folder);
    // Ends the game that runs, and waits until it has.
    void stop();

    QPlainTextEdit *output;
    QPushButton *stop_button, *hide_button;

signals:
    // The game ended, however; or it could not start.
    void ended();

private:
    void say(const QString &line);
    QProcess *process;
    bool stopping = false;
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
