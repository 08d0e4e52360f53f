// The game's panel.
#include "view/game_panel.h"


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
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// A word as the command line shows it: quoted when it holds a blank or a quote.
QString shown_word(const QString &word) {
    if (!word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("[\\s'\"\\\\$`]")))) return word;
    return QLatin1Char('\'') + QString(word).replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// Why a program cannot start, in the user's language: the system's own
// words would come in English.
QString why_not_started(const QString &program) {
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        if (!file.exists()) return GamePanel::tr("there is no file «%1»").arg(program);
        if (file.isDir() || !file.isExecutable()) return GamePanel::tr("«%1» is no program that may be run").arg(program);
    } else if (QStandardPaths::findExecutable(program).isEmpty()) {
        return GamePanel::tr("no program «%1» is found in the folders of PATH").arg(program);
    }
    return GamePanel::tr("the system would not start «%1»").arg(program);
}

} // namespace

GamePanel::GamePanel(QWidget *parent) : QWidget(parent), process(new QProcess(this)) {
    // A group of its own: what the game starts (a shell's children, a server
    // in the background) ends with it.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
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
    output->setAccessibleName(tr("The game's output"));
    heading->setBuddy(output);
    layout->addLayout(heading_row);
    layout->addWidget(output);
    stop_button->setEnabled(false);
    hide();
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyRead, this, [this] { show_output((*decoder)(process->readAll())); });
    connect(process, &QProcess::started, this, [this] { group = process->processId(); });
    connect(process, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        show_output(decoder->hasError() ? QString() : (*decoder)(QByteArrayView()));
        // What it started in the background may still run: Stop ends it.
        stop_button->setEnabled(!stopping && group_left());
        if (stopping) say(tr("The game was stopped."));
        else if (how == QProcess::CrashExit) say(tr("The game crashed."));
        else say(tr("The game ended with exit status %1.").arg(status));
        if (stop_button->isEnabled()) say(tr("Programs the game started still run; Stop ends them."));
        stopping = false;
        emit ended();
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        stop_button->setEnabled(false);
        say(tr("The game cannot start: %1.").arg(why_not_started(process->program())));
        emit ended();
    });
    connect(stop_button, &QPushButton::clicked, this, &GamePanel::stop);
    grace.setSingleShot(true);
    grace.setInterval(grace_ms);
    connect(&grace, &QTimer::timeout, this, [this] {
        const bool leftovers = !running();
        if (group_left()) ::kill(pid_t(-group), SIGKILL);
        if (leftovers) say(tr("The programs the game started were ended."));
    });
    connect(hide_button, &QPushButton::clicked, this, &QWidget::hide);
}

GamePanel::~GamePanel() {
    // The game goes with its window, and with the editor.
    process->disconnect(this);
    end_group();
}

QSize GamePanel::sizeHint() const {
    const QSize whole = QWidget::sizeHint();
    const int lines = 6 * output->fontMetrics().lineSpacing() + 2 * output->frameWidth() + 8;
    return {whole.width(), whole.height() - output->sizeHint().height() + lines};
}

bool GamePanel::running() const { return process->state() != QProcess::NotRunning; }

void GamePanel::say(const QString &line) {
    // A line of its own, after what the game printed last, whole or not.
    QTextCursor end(output->document());
    end.movePosition(QTextCursor::End);
    if (end.block().text().isEmpty()) end.insertText(line);
    else output->appendPlainText(line);
    note_last = true;
}

void GamePanel::show_output(const QString &text) {
    if (text.isEmpty()) return;
    QScrollBar *bar = output->verticalScrollBar();
    const bool at_end = bar->value() == bar->maximum();
    QTextCursor end(output->document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    if (std::exchange(note_last, false)) end.insertBlock(); // the game's lines start under a note
    const QString kept = text.size() > kept_characters ? text.right(kept_characters) : text;
    // A line is joined to what came before it, and broken where it grows
    // past longest_line: a game that prints no newline costs no more than one that does.
    for (qsizetype at = 0; at < kept.size();) {
        const qsizetype newline = kept.indexOf(QLatin1Char('\n'), at);
        const qsizetype stop = newline < 0 ? kept.size() : newline;
        while (at < stop) {
            qsizetype room = longest_line - (end.block().length() - 1);
            if (room <= 0) {
                end.insertBlock();
                room = longest_line;
            }
            const qsizetype n = std::min(room, stop - at);
            end.insertText(kept.mid(at, n));
            at += n;
        }
        if (newline >= 0) {
            end.insertBlock();
            at = newline + 1;
        }
    }
    // The oldest characters go first: the panel holds the end of what was printed.
    const int over = output->document()->characterCount() - kept_characters;
    if (over > 0) {
        QTextCursor start(output->document());
        start.setPosition(over, QTextCursor::KeepAnchor);
        start.removeSelectedText();
    }
    end.endEditBlock();
    if (at_end) bar->setValue(bar->maximum());
}

bool GamePanel::group_left() const {
    if (group <= 0 || ::kill(pid_t(-group), 0) != 0) return false;
    // A program that ended but that no one has reaped (its parent gone, and
    // a first process that never reaps) still counts in the group: it is not left.
    QDir processes(QStringLiteral("/proc"));
    if (!processes.exists()) return true;
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // pid (name) state ppid pgrp ...: the name may hold anything, the last ')' ends it.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z") return true;
    }
    return false;
}

void GamePanel::end_group() {
    grace.stop();
    // The game itself counts until it is reaped: only then may another start.
    if (!running() && !group_left()) {
        group = 0;
        return;
    }
    if (group > 0) ::kill(pid_t(-group), SIGTERM);
    // The grace time: the game may save and tidy up; then every one of its programs ends.
    QDeadlineTimer deadline(grace_ms);
    while (!deadline.hasExpired() && (running() || group_left())) {
        if (running()) process->waitForFinished(20);
        else QThread::msleep(20);
    }
    if (group > 0 && (running() || group_left())) ::kill(pid_t(-group), SIGKILL);
    if (running()) process->waitForFinished(grace_ms);
    group = 0;
}

void GamePanel::start(const GameLaunch &launch, const QString &folder) {
    end_group(); // a game before it, and what it left running, end first
    show();
    output->clear();
    note_last = false;
    if (!launch.error.isEmpty()) {
        say(tr("The game cannot start: %1.").arg(launch.error));
        emit ended();
        return;
    }
    QStringList shown{shown_word(launch.program)};
    for (const QString &argument : launch.arguments) shown << shown_word(argument);
    say(QStringLiteral("$ ") + shown.join(QLatin1Char(' ')));
    stopping = false;
    decoder = std::make_unique<QStringDecoder>(QStringDecoder::System); // a character split across reads is kept
    process->setWorkingDirectory(folder);
    process->start(launch.program, launch.arguments);
    stop_button->setEnabled(true);
}

void GamePanel::stop() {
    if (!running() && !group_left()) return;
    // Asked to end now; whatever is left after the grace time is ended then,
    // while the window goes on answering.
    stopping = running();
    ::kill(pid_t(-group), SIGTERM);
    stop_button->setEnabled(false);
    grace.start();
}
