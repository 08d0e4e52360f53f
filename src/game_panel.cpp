// The game's panel and its command's dialog.
#include "game_panel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// A word as the command line shows it: quoted when it holds a blank or a quote.
QString shown_word(const QString &word) {
    // An empty word is quoted too, or it would vanish from the line shown.
    if (!word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("[\\s'\"\\\\$`]")))) return word;
    // Within single quotes a quote cannot be escaped, so each one closes the quotes, stands
    // escaped, and opens them again: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + QString(word).replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// Why a program cannot start, in the user's language: the system's own
// words would come in English.
QString why_not_started(const QString &program) {
    // A name with a slash is a path and is looked at directly; a bare name is sought in PATH, as
    // the start itself does.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        if (!file.exists()) return GamePanel::tr("there is no file «%1»").arg(program);
        if (file.isDir() || !file.isExecutable()) return GamePanel::tr("«%1» is no program that may be run").arg(program);
    } else if (QStandardPaths::findExecutable(program).isEmpty()) {
        return GamePanel::tr("no program «%1» is found in the folders of PATH").arg(program);
    }
    // Reached when the program was found and looks runnable, yet the start failed.
    return GamePanel::tr("the system would not start «%1»").arg(program);
}

} // namespace

GamePanel::GamePanel(QWidget *parent) : QWidget(parent), process(new QProcess(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(1);
    auto *heading_row = new QHBoxLayout;
    auto *heading = new QLabel(tr("The game"), this);
    stop_button = new QPushButton(tr("S&top"), this);
    hide_button = new QPushButton(tr("&Hide"), this);
    heading_row->addWidget(heading, 1);
    heading_row->addWidget(stop_button);
    heading_row->addWidget(hide_button);
    output = new QPlainTextEdit(this);
    output->setReadOnly(true);
    output->setMaximumBlockCount(5000); // a chatty game cannot fill the memory
    output->setMaximumHeight(120);
    output->setAccessibleName(tr("The game's output"));
    heading->setBuddy(output);
    layout->addLayout(heading_row);
    layout->addWidget(output);
    stop_button->setEnabled(false);
    hide();
    // Errors and plain output come through one channel, so the single readyRead handler shows
    // both.
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyRead, this, [this] {
        QString text = QString::fromLocal8Bit(process->readAll());
        // appendPlainText begins a new line by itself, so one closing newline is dropped: "a\nb\n"
        // shows two lines and no blank one after them.
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        if (!text.isEmpty()) output->appendPlainText(text);
    });
    connect(process, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        stop_button->setEnabled(false);
        // Asked before the crash test: a game ended by a signal from stop() is reported as
        // CrashExit too, and would be called a crash.
        if (stopping) say(tr("The game was stopped."));
        else if (how == QProcess::CrashExit) say(tr("The game crashed."));
        else say(tr("The game ended with exit status %1.").arg(status));
        stopping = false;
        emit ended();
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // The other errors are left to the finished handler. A process that failed to start never
        // sends finished, so this branch must put the button back and emit ended() itself.
        if (error != QProcess::FailedToStart) return;
        stop_button->setEnabled(false);
        say(tr("The game cannot start: %1.").arg(why_not_started(process->program())));
        emit ended();
    });
    connect(stop_button, &QPushButton::clicked, this, &GamePanel::stop);
    connect(hide_button, &QPushButton::clicked, this, &QWidget::hide);
}

GamePanel::~GamePanel() {
    // The game goes with its window.
    process->disconnect(this);
    if (running()) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// A process still starting counts as running, so stop() and the destructor reach it as well.
bool GamePanel::running() const { return process->state() != QProcess::NotRunning; }

void GamePanel::say(const QString &line) { output->appendPlainText(line); }

// Call it only while running() is false, since QProcess refuses a second start while its process
// lives. The output of the run before is cleared first, also when the new launch turns out to hold
// an error.
void GamePanel::start(const GameLaunch &launch, const QString &folder) {
    show();
    output->clear();
    if (!launch.error.isEmpty()) {
        say(tr("The game cannot start: %1.").arg(launch.error));
        // Nothing was started, yet ended() is sent, so a listener sees the same close as after a
        // real run.
        emit ended();
        return;
    }
    // The quoted words are for the reader alone. The process gets the program and the argument
    // list as they are, with no shell to take quotes away.
    QStringList shown{shown_word(launch.program)};
    for (const QString &argument : launch.arguments) shown << shown_word(argument);
    say(QStringLiteral("$ ") + shown.join(QLatin1Char(' ')));
    stopping = false;
    process->setWorkingDirectory(folder);
    process->start(launch.program, launch.arguments);
    stop_button->setEnabled(true);
}

void GamePanel::stop() {
    if (!running()) return;
    // Set before terminate(), because the finished handler runs inside waitForFinished below and
    // reads it to choose its words; the handler then clears it.
    stopping = true;
    process->terminate();
    // The game is asked to end and has three seconds to do so; then it is killed, with three more
    // to be gone. The call blocks the window for up to six seconds.
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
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
    text->setBuddy(edit);
    problem = new QLabel(this);
    problem->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // accept is virtual, so this connection reaches GameCommandDialog::accept and its check, not
    // the base class's directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(edit);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    resize(std::max(width(), 480), height());
    edit->setFocus();
}

// Blanks at the ends are cut, so a field of blanks alone counts as an empty command.
QString GameCommandDialog::command() const { return edit->text().trimmed(); }

void GameCommandDialog::accept() {
    // An empty command unsets it; one whose quotes never close is not taken.
    QString error;
    // The split is made for its error alone; the words it returns are not used here.
    split_command(command(), &error);
    if (!error.isEmpty()) {
        problem->setText(tr("This command cannot be used: %1.").arg(error));
        problem->show();
        problem->setAccessibleName(problem->text());
        // Leaving without QDialog::accept keeps the dialog open with the user's text still in the
        // field.
        return;
    }
    QDialog::accept();
}
