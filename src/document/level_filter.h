// A level's range put through a command the user names: its rows go to the
// command's standard input as pasted text, and what it prints comes back as
// the range. No shell runs it; it is stopped after a time, and its output is
// read no further than the range can hold. Links no widget.
#pragma once

#include "document/game_command.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

struct FilterResult {
    enum class Failure { none, cannot_start, timed_out, too_much_output, exit_status, crashed, stopped, bad_output };
    Failure failure = Failure::none;
    int exit_code = 0;
    QString error_output; // what it said on its error output, at most error_limit characters
    QString detail;       // cannot_start: why; bad_output: what is wrong with it
    std::vector<std::string> rows; // the new range, a row a string, when it succeeded
    bool ok() const { return failure == Failure::none; }
};

class LevelFilter : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype error_limit = 16 * 1024;
    explicit LevelFilter(QObject *parent = nullptr);
    ~LevelFilter() override;

    // Runs launch on the rows of a range of columns by rows; its output must be
    // as many rows of as many cells. Ends in finished(), even when it cannot start.
    void start(const GameLaunch &launch, const std::string &rows_text, int columns, int rows, int timeout_ms,
               const QString &folder = {});
    // Stops it; finished() follows with Failure::stopped.
    void stop();
    bool running() const { return process != nullptr; }
    const FilterResult &result() const { return outcome; }
    // Waits for it to finish, as the command line does: no event loop needed.
    void wait();

    // The failure as one sentence, in the language shown.
    static QString describe(const FilterResult &result);

signals:
    void finished();

private:
    void read_output();
    void read_errors();
    void end(FilterResult::Failure failure);
    void exited(int code, QProcess::ExitStatus status);
    void kill_group();

    QProcess *process = nullptr;
    QTimer deadline;
    QByteArray output;
    qint64 output_limit = 0;
    int want_columns = 0, want_rows = 0;
    qint64 group = 0;
    FilterResult outcome;
    bool ending = false;
};
