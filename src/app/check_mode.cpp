// --check: one line a problem as compilers print warnings, then a summary a
// file; or one JSON document.
#include "app/modes.h"

#include "check/level_check.h"
#include "check/level_text.h"
#include "level/level_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// A name as one line: control characters (a newline above all) are escaped,
// every other byte stays as given, valid UTF-8 or not.
std::string printable(const std::string &name) {
    std::string shown;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += ch;
            continue;
        }
        static constexpr char hex[] = "0123456789abcdef";
        switch (byte) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        default: shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        }
    }
    return shown;
}

namespace {


QJsonObject counts_json(const CodeCounts &counts) {
    int other = 0;
    for (int byte = 0; byte < 256; ++byte)
        if (!element_of(char(byte))) other += counts[std::size_t(byte)];
    return {{"wall", counts['w']}, {"hero", counts['p']}, {"enemy", counts['b']},
            {"coin", counts['c']}, {"floor", counts['.']}, {"other", other}};
}

QJsonObject problem_json(const Problem &problem) {
    return {{"rule", QString::fromLatin1(rule_id(problem.rule))},
            {"text", problem_text(problem)},
            {"cell", problem.has_cell() ? QJsonValue(QJsonArray{problem.cell.col, problem.cell.row}) : QJsonValue()},
            {"line", problem.line ? QJsonValue(problem.line) : QJsonValue()},
            {"column", problem.column ? QJsonValue(problem.column) : QJsonValue()}};
}

} // namespace

namespace {

// What one file's check prints, and how it went.
struct FileReport {
    std::string text;
    bool failed = false; // not a level
    bool warned = false; // a level with problems
};

// The rules' texts in the run's language, each made once: a level full of
// problems prints thousands of lines of the same few texts.
struct RuleTexts {
    std::array<std::string, rule_count> plain; // by rule; empty where the text holds a number
    explicit RuleTexts() {
        for (const Rule rule : {Rule::no_hero, Rule::another_hero, Rule::unreachable_coin, Rule::no_message_line,
                                Rule::list_not_first, Rule::stale_conflicts, Rule::unreadable_conflicts})
            plain[std::size_t(rule)] = problem_text(Problem{rule}).toStdString();
    }
};

void append_number(std::string &to, int number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    to.append(digits, std::size_t(end - digits));
}

std::string plural(const char *text, int n) {
    return QCoreApplication::translate("LevelCheck", text, nullptr, n).toStdString();
}

// One file's lines, as compilers print them, so that editors and CI point at the cell.
FileReport check_file(const std::string &name, const RuleTexts &texts) {
    FileReport report;
    const std::string file = printable(name);
    std::string &out = report.text;
    try {
        FileLayout layout;
        const Level level = read_level_file(name, nullptr, &layout);
        const std::vector<Problem> problems = file_check_problems(name, level, layout);
        report.warned = !problems.empty();
        out.reserve(problems.size() * (file.size() + 64) + file.size() + 64);
        for (const Problem &problem : problems) {
            out += file;
            if (problem.has_cell()) {
                out += ':';
                append_number(out, problem.line);
                out += ':';
                append_number(out, problem.column);
            }
            out += ": warning: ";
            if (const std::string &plain = texts.plain[std::size_t(problem.rule)]; !plain.empty()) {
                if (problem.has_cell()) { // as problem_line() words it
                    append_number(out, problem.cell.col);
                    out += ", ";
                    append_number(out, problem.cell.row);
                    out += ": ";
                }
                out += plain;
            } else {
                out += problem_line(problem).toStdString();
            }
            out += '\n';
        }
        // The size as the editor shows it once opened: columns, then rows.
        const CodeCounts counts = count_codes(level.cells);
        out += file + ": ok, ";
        append_number(out, level.columns);
        out += " × ";
        append_number(out, level.rows);
        out += ", " + plural(QT_TRANSLATE_N_NOOP("LevelCheck", "%n hero(es)"), counts[std::size_t('p')]) + ", " +
               plural(QT_TRANSLATE_N_NOOP("LevelCheck", "%n coin(s)"), counts[std::size_t('c')]) + ", " +
               plural(QT_TRANSLATE_N_NOOP("LevelCheck", "%n enem(y/ies)"), counts[std::size_t('b')]) + '\n';
    } catch (const LevelFileError &error) {
        report.failed = true;
        out = file + ": " + error_line(error).toStdString() + '\n';
    }
    return report;
}

// Every file checked, its report written in the files' order as soon as it
// and those before it are done: files are checked side by side on the
// machine's cores, a few ahead of the output, so memory stays small.
bool check_in_order(const std::vector<std::string> &files, std::ostream &out, bool strict) {
    const RuleTexts texts;
    bool failed = false;
    const auto write = [&](const FileReport &report) {
        out.write(report.text.data(), std::streamsize(report.text.size()));
        failed |= report.failed || (strict && report.warned);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({cores, 8, files.size() / 2});
    if (workers < 2) {
        for (const std::string &name : files) write(check_file(name, texts));
        return !failed;
    }
    const std::size_t ahead = 4 * workers;
    std::vector<std::optional<FileReport>> reports(files.size());
    std::mutex guard;
    std::condition_variable done, room;
    std::size_t next = 0, written = 0;
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < workers; ++t)
            threads.emplace_back([&] {
                for (;;) {
                    std::unique_lock lock(guard);
                    room.wait(lock, [&] { return next >= files.size() || next < written + ahead; });
                    if (next >= files.size()) return;
                    const std::size_t i = next++;
                    lock.unlock();
                    FileReport report = check_file(files[i], texts);
                    lock.lock();
                    reports[i] = std::move(report);
                    done.notify_all();
                }
            });
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::unique_lock lock(guard);
            done.wait(lock, [&] { return reports[i].has_value(); });
            const FileReport report = std::move(*reports[i]);
            reports[i].reset();
            written = i + 1;
            room.notify_all();
            lock.unlock();
            write(report);
        }
    }
    return !failed;
}

} // namespace

int check_levels(const std::vector<std::string> &files, std::ostream &out, CheckOptions options) {
    if (!options.json) {
        const bool passed = check_in_order(files, out, options.strict);
        out.flush();
        return passed ? 0 : 1;
    }
    int status = 0;
    QJsonArray checked;
    for (const std::string &name : files) {
        QJsonObject entry{{"file", QFile::decodeName(name.c_str())}};
        try {
            FileLayout layout;
            const Level level = read_level_file(name, nullptr, &layout);
            const std::vector<Problem> problems = file_check_problems(name, level, layout);
            if (options.strict && !problems.empty()) status = 1;
            QJsonArray listed;
            for (const Problem &problem : problems) listed.append(problem_json(problem));
            entry.insert("valid", true);
            entry.insert("error", QJsonValue());
            entry.insert("columns", level.columns);
            entry.insert("rows", level.rows);
            entry.insert("counts", counts_json(count_codes(level.cells)));
            entry.insert("problems", listed);
        } catch (const LevelFileError &error) {
            status = 1;
            entry.insert("valid", false);
            entry.insert("error", error_line(error));
            entry.insert("problems", QJsonArray());
        }
        checked.append(entry);
    }
    out << QJsonDocument(QJsonObject{{"files", checked}}).toJson().toStdString();
    out.flush();
    return status;
}
