// The level checker.
#include "level_check.h"

#include "level_file.h"
#include "level_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

namespace {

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

} // namespace

std::vector<Problem> level_problems(const Level &level) {
    std::vector<Problem> problems;
    const std::string &cells = level.cells;
    const int rows = level.rows;
    const auto cell_of = [rows](std::size_t i) { return CellPoint{int(i) / rows, int(i) % rows}; };
    std::array<int, 256> count{};
    std::array<int, 256> first;
    first.fill(-1);
    std::vector<int> heroes;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cells[i]);
        if (count[byte]++ == 0) first[byte] = int(i);
        if (byte == 'p') heroes.push_back(int(i));
    }
    if (heroes.empty()) problems.push_back({Rule::no_hero});
    for (std::size_t h = 1; h < heroes.size(); ++h)
        problems.push_back({Rule::another_hero, cell_of(std::size_t(heroes[h]))});

    if (!heroes.empty() && count['c'] > 0) {
        // Every cell the heroes reach, walls and the level's edge stopping them.
        std::vector<unsigned char> reached(cells.size(), 0);
        std::vector<int> todo = heroes;
        todo.reserve(cells.size());
        for (const int h : heroes) reached[std::size_t(h)] = 1;
        const int last = int(cells.size()) - 1;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int row = i % rows;
            const auto visit = [&](int n) {
                if (!reached[std::size_t(n)] && cells[std::size_t(n)] != 'w') {
                    reached[std::size_t(n)] = 1;
                    todo.push_back(n);
                }
            };
            if (row > 0) visit(i - 1);
            if (row < rows - 1) visit(i + 1);
            if (i >= rows) visit(i - rows);
            if (i + rows <= last) visit(i + rows);
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == 'c' && !reached[i]) problems.push_back({Rule::unreachable_coin, cell_of(i)});
    }

    for (int byte = 0; byte < 256; ++byte)
        if (count[std::size_t(byte)] > 0 && !element_of(char(byte)))
            problems.push_back({Rule::unknown_element, cell_of(std::size_t(first[std::size_t(byte)])), char(byte),
                                count[std::size_t(byte)]});
    return problems;
}

std::vector<Problem> file_problems(const FileLayout &layout) {
    std::vector<Problem> problems;
    if (!layout.list_first) problems.push_back({Rule::list_not_first, {-1, -1}, 0, 0, 1, 1});
    if (layout.lines.empty()) problems.push_back({Rule::no_message_line});
    int longest = 0;
    for (const int length : layout.lengths) longest = std::max(longest, length);
    for (std::size_t c = 0; c < layout.lengths.size(); ++c)
        if (const int length = layout.lengths[c]; length < longest)
            problems.push_back({Rule::short_line, {int(c), length}, 0, longest - length, layout.lines[c],
                                FileLayout::payload_column + length});
    return problems;
}

void locate(std::vector<Problem> &problems, const FileLayout &layout) {
    for (Problem &problem : problems) {
        if (!problem.has_cell() || problem.line || std::size_t(problem.cell.col) >= layout.lines.size()) continue;
        problem.line = layout.lines[std::size_t(problem.cell.col)];
        problem.column = FileLayout::payload_column + problem.cell.row;
    }
}

const char *rule_id(Rule rule) {
    switch (rule) {
    case Rule::no_hero: return "no-hero";
    case Rule::another_hero: return "another-hero";
    case Rule::unreachable_coin: return "unreachable-coin";
    case Rule::unknown_element: return "unknown-element";
    case Rule::short_line: return "short-line";
    case Rule::no_message_line: return "no-message-line";
    case Rule::list_not_first: return "first-line";
    }
    return "";
}

namespace {

QString counted(int n, const char *one, const char *many) {
    return QCoreApplication::translate("LevelCheck", n == 1 ? one : many).arg(n);
}

// The error as the editor's box shows it, on one line.
QString error_line(const LevelFileError &error) {
    QString text = error_text(error) + QLatin1Char('.');
    if (const QString reason = error_reason(error); !reason.isEmpty()) text += QLatin1Char(' ') + reason + '.';
    return text;
}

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

int check_levels(const std::vector<std::string> &files, std::ostream &out, CheckOptions options) {
    int status = 0;
    QJsonArray checked;
    for (const std::string &name : files) {
        const std::string file = printable(name);
        QJsonObject entry{{"file", QFile::decodeName(name.c_str())}};
        try {
            FileLayout layout;
            const Level level = read_level_file(name, nullptr, &layout);
            std::vector<Problem> problems = file_problems(layout);
            std::vector<Problem> rules = level_problems(level);
            problems.insert(problems.end(), rules.begin(), rules.end());
            locate(problems, layout);
            const CodeCounts counts = count_codes(level.cells);
            if (options.strict && !problems.empty()) status = 1;
            if (options.json) {
                QJsonArray listed;
                for (const Problem &problem : problems) listed.append(problem_json(problem));
                entry.insert("valid", true);
                entry.insert("error", QJsonValue());
                entry.insert("columns", level.columns);
                entry.insert("rows", level.rows);
                entry.insert("counts", counts_json(counts));
                entry.insert("problems", listed);
                checked.append(entry);
                continue;
            }
            // As compilers print them, so that editors and CI point at the cell.
            for (const Problem &problem : problems) {
                out << file;
                if (problem.has_cell()) out << ':' << problem.line << ':' << problem.column;
                out << ": warning: " << problem_line(problem).toStdString() << '\n';
            }
            // The size as the editor shows it once opened: columns, then rows.
            out << file << ": ok, " << level.columns << " × " << level.rows << ", "
                << counted(counts['p'], "%1 hero", "%1 heroes").toStdString() << ", "
                << counted(counts['c'], "%1 coin", "%1 coins").toStdString() << ", "
                << counted(counts['b'], "%1 enemy", "%1 enemies").toStdString() << '\n';
        } catch (const LevelFileError &error) {
            status = 1;
            if (options.json) {
                entry.insert("valid", false);
                entry.insert("error", error_line(error));
                entry.insert("problems", QJsonArray());
                checked.append(entry);
                continue;
            }
            out << file << ": " << error_line(error).toStdString() << '\n';
        }
    }
    if (options.json) out << QJsonDocument(QJsonObject{{"files", checked}}).toJson().toStdString();
    out.flush();
    return status;
}
