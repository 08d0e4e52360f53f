// Running a filter over a range.
#include "document/level_filter.h"

#include "level/level.h"

#include <QCoreApplication>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Looks the text up when called, so the result follows the current language. Callers mark their
// literals with QT_TRANSLATE_NOOP, for the translation tools cannot see them through a variable.
QString say(const char *text) { return QCoreApplication::translate("LevelFilter", text); }

} // namespace

LevelFilter::LevelFilter(QObject *parent) : QObject(parent) {
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { end(FilterResult::Failure::timed_out); });
}

// Setting ending first makes exited() and the error handler do nothing while the wait delivers
// signals, so no finished() comes from an object being destroyed. The wait is at most a second.
LevelFilter::~LevelFilter() {
    if (process) {
        ending = true;
        kill_group();
        process->waitForFinished(1000);
        delete process;
    }
}

// Call it only when no filter is running, since process is set anew.
void LevelFilter::start(const GameLaunch &launch, const std::string &rows_text, int columns, int rows, int timeout_ms,
                        const QString &folder) {
    outcome = {};
    output.clear();
    want_columns = columns;
    want_rows = rows;
    // Each row's cells and a CR LF: more than that cannot be the range.
    output_limit = qint64(rows) * (columns + 2);
    if (!launch.error.isEmpty()) {
        outcome.failure = FilterResult::Failure::cannot_start;
        outcome.detail = launch.error;
        // Queued, so finished() arrives after start() has returned.
        QMetaObject::invokeMethod(this, &LevelFilter::finished, Qt::QueuedConnection);
        return;
    }
    process = new QProcess(this);
    if (!folder.isEmpty()) process->setWorkingDirectory(folder);
    // A group of its own, so that what it starts is stopped with it.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process, &QProcess::readyReadStandardOutput, this, &LevelFilter::read_output);
    connect(process, &QProcess::readyReadStandardError, this, &LevelFilter::read_errors);
    connect(process, &QProcess::finished, this, &LevelFilter::exited);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors are left to exited(), which gets a crash as its exit status; an error
        // caused by our own kill is ignored.
        if (error != QProcess::FailedToStart || ending) return;
        outcome.detail = process->errorString();
        end(FilterResult::Failure::cannot_start);
    });
    process->start(launch.program, launch.arguments);
    // The error handler can run inside QProcess::start(), and end() has then already cleared
    // process.
    if (!process) return; // it could not start
    // The child made itself leader of its group, so its process id is also the group's.
    group = process->processId();
    // A timeout of zero or less becomes one millisecond.
    deadline.start(std::max(1, timeout_ms));
    process->write(rows_text.data(), qint64(rows_text.size()));
    // The channel closes once the pending rows are written, which gives the command its end of
    // input.
    process->closeWriteChannel();
}

// Here finished() is emitted before stop() returns; with nothing running, nothing happens.
void LevelFilter::stop() {
    if (process) end(FilterResult::Failure::stopped);
}

// Each turn blocks for up to 20 ms. Any call in it may end the run and clear process, which is why
// it is tested again before use.
void LevelFilter::wait() {
    while (process) {
        process->waitForReadyRead(20);
        read_output();
        read_errors();
        if (!process) break;
        if (process->state() == QProcess::NotRunning) {
            exited(process->exitCode(), process->exitStatus());
            break;
        }
        // The deadline as its timer would have it, with no event loop.
        if (deadline.isActive() && deadline.remainingTime() == 0) end(FilterResult::Failure::timed_out);
    }
}

void LevelFilter::read_output() {
    if (!process) return;
    // Reads up to one byte past the limit, enough to tell too much from just full: 3 rows of 10
    // cells allow 36 bytes, so a 37th ends the run.
    output += process->read(output_limit + 1 - output.size());
    if (output.size() > output_limit) end(FilterResult::Failure::too_much_output);
}

void LevelFilter::read_errors() {
    if (!process) return;
    // Everything is taken from the pipe even when the kept text is full; the surplus is dropped.
    const QByteArray said = process->readAllStandardError();
    if (outcome.error_output.size() < error_limit)
        outcome.error_output += QString::fromUtf8(said).left(error_limit - outcome.error_output.size());
}

void LevelFilter::exited(int code, QProcess::ExitStatus status) {
    if (!process || ending) return;
    // Output may still be buffered at exit. Reading it can itself end the run for being too long,
    // hence the second test of process.
    read_output();
    read_errors();
    if (!process) return;
    outcome.exit_code = code;
    // Tested before the code, which means nothing after a crash.
    if (status == QProcess::CrashExit) return end(FilterResult::Failure::crashed);
    if (code != 0) return end(FilterResult::Failure::exit_status);
    // The output as a paste reads it: exactly the range's rows and columns.
    const QString text = QString::fromUtf8(output);
    // A character that is no element throws, and its line and column become the detail.
    try {
        outcome.rows =
            paste_lines(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    } catch (const LevelFileError &error) {
        outcome.detail = say(QT_TRANSLATE_NOOP("LevelFilter", "line %1, column %2: «%3» is no element"))
                             .arg(error.line)
                             .arg(error.column)
                             .arg(QString::fromUcs4(&error.character, 1));
        return end(FilterResult::Failure::bad_output);
    }
    // Both counts must match: for 3 rows of 4, three rows of 4, 4 and 3 cells are refused, and the
    // detail gives only the widest.
    const bool fits = int(outcome.rows.size()) == want_rows &&
                      std::all_of(outcome.rows.begin(), outcome.rows.end(),
                                  [this](const std::string &row) { return int(row.size()) == want_columns; });
    if (!fits) {
        int widest = 0;
        for (const std::string &row : outcome.rows) widest = std::max(widest, int(row.size()));
        outcome.detail = say(QT_TRANSLATE_NOOP("LevelFilter", "it gave %1 rows of up to %2 cells for %3 rows of %4"))
                             .arg(outcome.rows.size())
                             .arg(widest)
                             .arg(want_rows)
                             .arg(want_columns);
        outcome.rows.clear();
        return end(FilterResult::Failure::bad_output);
    }
    end(FilterResult::Failure::none);
}

void LevelFilter::kill_group() {
    // A group of 0 must not get through: kill() with 0 signals the caller's own group, this
    // program included.
    if (group > 0) ::kill(pid_t(-group), SIGKILL);
}

// Every started run that finishes or is stopped passes through here once. The ending flag turns
// away calls that come back in while the wait below delivers signals.
void LevelFilter::end(FilterResult::Failure failure) {
    if (!process || ending) return;
    ending = true;
    deadline.stop();
    outcome.failure = failure;
    if (failure != FilterResult::Failure::none) outcome.rows.clear();
    // A filter that exited by itself skips this; one still running is killed with its group and
    // given up to five seconds to go.
    if (process->state() != QProcess::NotRunning) {
        kill_group();
        process->kill();
        process->waitForFinished(5000);
    }
    // For the other failures exit_code stays 0, so the code of a filter killed here is not
    // reported.
    if (failure == FilterResult::Failure::exit_status || failure == FilterResult::Failure::crashed ||
        failure == FilterResult::Failure::none)
        outcome.exit_code = process->exitCode();
    process->disconnect(this);
    // Deletion is put off because this may be running inside one of the process's own signals.
    process->deleteLater();
    process = nullptr;
    group = 0;
    ending = false;
    // Emitted last, with the state already reset, so a slot can read the result or start another
    // run at once.
    emit finished();
}

// Only a failed start and bad output use the detail; success gives an empty text.
QString LevelFilter::describe(const FilterResult &result) {
    using F = FilterResult::Failure;
    switch (result.failure) {
    case F::none: return {};
    case F::cannot_start: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter could not start: %1")).arg(result.detail);
    case F::timed_out: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter took too long and was stopped."));
    case F::too_much_output:
        return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter printed more than the range holds and was stopped."));
    case F::exit_status: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter failed with exit status %1.")).arg(result.exit_code);
    case F::crashed: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter crashed."));
    case F::stopped: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter was stopped."));
    case F::bad_output: return say(QT_TRANSLATE_NOOP("LevelFilter", "The filter's output is no range: %1")).arg(result.detail);
    }
    return {};
}
