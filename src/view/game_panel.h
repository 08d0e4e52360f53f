// The game, one key away: the panel under the grid that runs the game's
// command and shows what it printed and how it ended.
#pragma once

#include "document/game_command.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QProcess;
class QPushButton;

class GamePanel : public QWidget {
    Q_OBJECT

public:
    explicit GamePanel(QWidget *parent = nullptr);
    ~GamePanel() override;

    bool running() const;
    // A few lines of output tall: the grid keeps the rest, and the user may give it more.
    QSize sizeHint() const override;
    // Shows the panel and runs launch in folder, in a process group of its
    // own; a launch that cannot run says why.
    void start(const GameLaunch &launch, const QString &folder);
    // Ends the game and every program it started (its process group): asked
    // to end at once, and ended after a grace time.
    void stop();
    // The most the panel keeps of what the game printed, in characters: a
    // game that prints without end costs no more.
    static constexpr int kept_characters = 1 << 18;
    // A line longer than this is shown broken into lines this long.
    static constexpr int longest_line = 2000;
    // How long the game has to end when asked, before it is ended; settable for tests.
    void set_grace_ms(int ms) {
        grace_ms = ms;
        grace.setInterval(ms);
    }

    QPlainTextEdit *output;
    QPushButton *stop_button, *hide_button;

signals:
    // The game ended, however; or it could not start.
    void ended();

private:
    void say(const QString &line);
    // What the game printed, as it comes: lines and characters split across reads are joined.
    void show_output(const QString &text);
    // Whether any of the game's process group is left.
    bool group_left() const;
    // Ends the whole group and waits until it has: the window or the editor is going.
    void end_group();
    QProcess *process;
    std::unique_ptr<class QStringDecoder> decoder;
    qint64 group = 0; // the game's process group, while any of it runs
    QTimer grace;
    int grace_ms = 2000;
    bool stopping = false;
    bool note_last = false; // the panel's own line came last: the game's next output starts a line
};
