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

// A name as one line: control characters (a newline above all) are escaped,
// every other byte stays as given, valid UTF-8 or not.
std::string printable(const std::string &name) {
    std::string shown;
    for (const char ch : name) {
        // Taken as unsigned, since where char is signed a byte such as 0xc3 would be negative and
        // pass for a control character.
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
        // Two hex digits, the high half first: byte 0x1b takes hex[1] and hex[11] and shows as
        // \x1b.
        default: shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        }
    }
    return shown;
}

namespace {

// Bytes that are an element: only the others are counted, since counting
// every byte would cost more than the rest of the check.
const std::array<bool, 256> &known_codes() {
    // Built from elements on the first call and only read after that.
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> known{};
        for (const Element &element : elements) known[static_cast<unsigned char>(element.code)] = true;
        return known;
    }();
    return table;
}

bool known(char code) { return known_codes()[static_cast<unsigned char>(code)]; }

} // namespace

// Runs one full check on a fresh tracker. The list is returned as a copy, since problems() gives a
// reference into the tracker, which ends here.
std::vector<Problem> level_problems(const Level &level) {
    ProblemTracker tracker;
    tracker.check(level);
    return tracker.problems();
}

// Works everything out anew: unknown bytes, heroes, reached cells and coin flags, in that order,
// since the flags need the reached cells and those need the heroes. The state of the check before
// is kept long enough to tell in changed_area what differs. cell_changed builds on what this
// leaves and falls back to it when one cell's change cannot be settled nearby.
void ProblemTracker::check(const Level &level) {
    const std::string &cells = level.cells;
    const int rows = level.rows;
    columns = level.columns;
    this->rows = rows;
    listed = false;
    const std::vector<int> old_heroes = heroes;
    const auto old_count = unknown_count;
    const auto old_first = unknown_first;
    // unknown_first is not cleared: an entry means something only while its count is above 0.
    unknown_count.fill(0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (const auto byte = static_cast<unsigned char>(cells[i]); !known_codes()[byte] && unknown_count[byte]++ == 0)
            unknown_first[byte] = int(i);
    // Found in index order, so the front is the hero in the leftmost column, the topmost there.
    // That one is taken as the hero and the rest become problems.
    heroes.clear();
    for (std::size_t at = cells.find('p'); at != std::string::npos; at = cells.find('p', at + 1))
        heroes.push_back(int(at));

    reached.assign(cells.size(), 0);
    if (!heroes.empty()) { // kept even with no coin: the quick checks need it
        // The level inside a frame of walls, column after column, filled a
        // run of a column at a time: the edge needs no test, a reached cell is
        // walled up, and the reads run along memory.
        const int high = rows + 2;
        // Both buffers keep their memory between calls on a thread, so a check after an edit need
        // not allocate again.
        thread_local std::vector<char> open;
        thread_local std::vector<int> todo;
        // Cell (c, r) stands at (c + 1) * high + r + 1, which leaves a border of 'w' all round.
        // The runs up and down stop at it, and the columns beside the first and the last can be
        // read without a bounds test.
        open.assign(std::size_t(level.columns + 2) * std::size_t(high), 'w');
        todo.clear();
        for (int c = 0; c < level.columns; ++c)
            std::copy_n(cells.data() + level.index(c, 0), rows, open.data() + std::size_t(c + 1) * high + 1);
        // From the level's index to the framed one: with 25 rows, high is 27, and a hero at index
        // 53 is column 2, row 3, so its seed is 3 * 27 + 3 + 1 = 85.
        for (const int h : heroes) todo.push_back((h / rows + 1) * high + h % rows + 1);
        char *const o = open.data();
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            // A seed may have been filled through another one since it was pushed.
            if (o[i] == 'w') continue;
            int top = i, bottom = i;
            while (o[top - 1] != 'w') --top;
            while (o[bottom + 1] != 'w') ++bottom;
            // Filling the run before looking beside it marks it as done, so the search ends.
            std::fill(o + top, o + bottom + 1, 'w');
            // One seed for each open run beside this one, left and right.
            for (const int side : {-high, high}) {
                // Only the first open cell of a stretch is pushed: open, open, wall, open gives
                // two seeds. Each seed widens to its whole run once popped, past top and bottom
                // too.
                bool in_run = false;
                for (int j = top + side; j <= bottom + side; ++j) {
                    const bool passable = o[j] != 'w';
                    if (passable && !in_run) todo.push_back(j);
                    in_run = passable;
                }
            }
        }
        for (int c = 0; c < level.columns; ++c) {
            const char *column = cells.data() + level.index(c, 0);
            const char *filled = open.data() + std::size_t(c + 1) * high + 1;
            char *to = reached.data() + level.index(c, 0);
            // A cell was reached when it is no wall in the level but has become 'w' in the framed
            // copy.
            for (int r = 0; r < rows; ++r) to[r] = column[r] != 'w' && filled[r] == 'w';
        }
    }

    // Which coins no hero reaches, and which cells' problems changed.
    old_flags.swap(flags);
    // After the swap old_flags holds the last check's flags, for the comparison below.
    flags.assign(cells.size(), 0);
    unreached = 0;
    if (!heroes.empty())
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == 'c' && !reached[i]) flags[i] = 1, ++unreached;
    changed_area = {};
    bool others_moved = heroes != old_heroes || unknown_count != old_count;
    // The counts are equal when this loop runs, so a byte present now was present before and both
    // first positions can be compared. Bytes with a count of 0 are passed over, as their positions
    // are stale.
    for (int byte = 0; byte < 256 && !others_moved; ++byte)
        others_moved = unknown_count[std::size_t(byte)] && unknown_first[std::size_t(byte)] != old_first[std::size_t(byte)];
    // A first check of a level that has cells comes here too, as the old flags are still empty.
    if (old_flags.size() != flags.size() || others_moved) { // rare: heroes and odd bytes are few
        changed_area = level.area();
    } else {
        // The box starts inside out, and right stays -1 when no flag differs. Differences at (3,
        // 4) and (7, 2) give left 3, top 2, 5 columns and 3 rows.
        int left = columns, right = -1, top = rows, bottom = -1;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (const std::size_t i = level.index(c, r); flags[i] != old_flags[i])
                    left = std::min(left, c), right = std::max(right, c), top = std::min(top, r),
                    bottom = std::max(bottom, r);
        if (right >= 0) changed_area = {left, top, right - left + 1, bottom - top + 1};
    }
}

// Brings the state up to date after a single edit. The level must already hold the new byte, with
// before the one it replaced, and nothing else may have changed since the last call, because
// reached and flags are adjusted rather than rebuilt.
void ProblemTracker::cell_changed(const Level &level, CellPoint cell, char before) {
    const char after = level.at(cell.col, cell.row);
    // A hero or a byte that is no element changes what the whole check says.
    if (level.columns != columns || level.rows != rows || before == 'p' || after == 'p' || !known(before) ||
        !known(after))
        return check(level);
    changed_area = {};
    if (before == after || heroes.empty()) return; // without a hero no coin is flagged
    const std::size_t i = level.index(cell.col, cell.row);
    listed = false;
    // Sets or clears one coin's flag and says whether that changed it. Going through here keeps
    // unreached equal to the number of flags set, which count() relies on.
    const auto flag = [this](std::size_t at, bool on) {
        if (bool(flags[at]) == on) return false;
        flags[at] = on;
        unreached += on ? 1 : -1;
        return true;
    };
    // Judges the level as it is after the edit; anything outside counts as a wall, and the bounds
    // are tested before the cell is read.
    const auto passable = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < columns && r < rows && level.at(c, r) != 'w';
    };
    const bool wall_before = before == 'w', wall_after = after == 'w';
    if (!wall_before && !wall_after) { // the same cells are reached
        if (flag(i, after == 'c' && !reached[i])) changed_area = {cell.col, cell.row, 1, 1};
        return;
    }
    if (wall_before) { // a wall taken away: the reached area may grow through it
        const CellPoint sides[] = {{cell.col, cell.row - 1}, {cell.col + 1, cell.row}, {cell.col, cell.row + 1},
                                   {cell.col - 1, cell.row}};
        // Movement goes by the four sides, so corners do not count here.
        const bool touches = std::any_of(std::begin(sides), std::end(sides), [&](CellPoint n) {
            return passable(n.col, n.row) && reached[level.index(n.col, n.row)];
        });
        if (!touches) {
            // The new opening joins no reached cell, so it is unreached itself, and a coin put
            // there is flagged at once.
            if (flag(i, after == 'c')) changed_area = {cell.col, cell.row, 1, 1};
            return;
        }
        int left = cell.col, right = cell.col, top = cell.row, bottom = cell.row;
        thread_local std::vector<CellPoint> todo;
        todo.assign(1, cell);
        reached[i] = 1;
        while (!todo.empty()) {
            const CellPoint p = todo.back();
            todo.pop_back();
            const std::size_t at = level.index(p.col, p.row);
            // The box grows only by coins whose flag is cleared. Opening (4, 3) onto a pocket with
            // coins at (5, 3) and (6, 3) takes 2 off unreached and gives the area {4, 3, 3, 1}.
            if (flag(at, false)) left = std::min(left, p.col), right = std::max(right, p.col),
                                 top = std::min(top, p.row), bottom = std::max(bottom, p.row);
            for (const CellPoint n : {CellPoint{p.col, p.row - 1}, CellPoint{p.col + 1, p.row},
                                      CellPoint{p.col, p.row + 1}, CellPoint{p.col - 1, p.row}}) {
                if (!passable(n.col, n.row) || reached[level.index(n.col, n.row)]) continue;
                reached[level.index(n.col, n.row)] = 1;
                todo.push_back(n);
            }
        }
        changed_area = {left, top, right - left + 1, bottom - top + 1};
        return;
    }
    // A wall put down: only a reached cell can cut anything off.
    const bool was_flagged = flag(i, false);
    // No hero's path went through an unreached cell, so a wall there can at most remove the flag
    // of the coin it replaced.
    if (!reached[i]) {
        if (was_flagged) changed_area = {cell.col, cell.row, 1, 1};
        return;
    }
    // The cell held no hero, or the full check above would have run, so the starting points of the
    // search are unchanged.
    reached[i] = 0;
    // When the open cells beside it still join round it, through the eight
    // cells about it, every path through it has a way round: nothing else changes.
    const CellPoint ring[8] = {{cell.col, cell.row - 1},     {cell.col + 1, cell.row - 1}, {cell.col + 1, cell.row},
                               {cell.col + 1, cell.row + 1}, {cell.col, cell.row + 1},     {cell.col - 1, cell.row + 1},
                               {cell.col - 1, cell.row},     {cell.col - 1, cell.row - 1}};
    // The ring goes clockwise from the cell above: even indexes are sides, odd ones corners.
    bool open_ring[8];
    for (int k = 0; k < 8; ++k) open_ring[k] = passable(ring[k].col, ring[k].row);
    // The walk starts from a closed cell so that an open run going over the end from 7 to 0 is not
    // counted as two. With all eight open start stays -1 and the sides are joined.
    int start = -1;
    for (int k = 0; k < 8 && start < 0; ++k)
        if (!open_ring[k]) start = k;
    bool joined = true;
    if (start >= 0) {
        // run numbers the open stretch being walked, and side_run is the stretch of the first open
        // side. Only above and below open gives two stretches with a side each, so not joined;
        // above, upper right and right open is one stretch, so joined.
        int run = -1, side_run = -1, runs = 0;
        for (int step = 1; step <= 8; ++step) {
            const int k = (start + step) % 8;
            if (!open_ring[k]) {
                run = -1;
                continue;
            }
            if (run < 0) run = runs++;
            // A stretch of a lone corner does not matter, as the cell could not be left through
            // it.
            if (k % 2 == 0) { // a side, not a corner
                if (side_run < 0) side_run = run;
                else if (side_run != run) joined = false;
            }
        }
    }
    // The sides may still meet further off, which only the full search can tell.
    if (!joined) return check(level);
    changed_area = {cell.col, cell.row, 1, 1};
}

// code must be the byte the cell holds. A coin goes by its flag, a hero is flagged unless it is
// the first, and an unknown byte is flagged only at its first place, as problems() lists it.
bool ProblemTracker::flagged(int col, int row, char code) const {
    const std::size_t i = std::size_t(col) * std::size_t(rows) + std::size_t(row);
    if (i >= flags.size()) return false;
    if (code == 'c') return flags[i];
    if (code == 'p') return !heroes.empty() && heroes.front() != int(i);
    const auto byte = static_cast<unsigned char>(code);
    return !known(code) && unknown_first[byte] == int(i);
}

// The length of problems() without building it: three heroes, two unreached coins and one unknown
// byte found five times make 2 + 2 + 1 = 5.
std::size_t ProblemTracker::count() const {
    std::size_t n = (heroes.empty() ? 1 : heroes.size() - 1) + unreached;
    for (const int c : unknown_count) n += c > 0;
    return n;
}

// Built on first demand after a change and then kept: check and cell_changed clear listed. The
// reference is to the tracker's own list, so a later rebuild changes what the caller sees.
const std::vector<Problem> &ProblemTracker::problems() const {
    if (listed) return list;
    listed = true;
    list.clear();
    const auto cell_of = [this](std::size_t i) { return CellPoint{int(i) / rows, int(i) % rows}; };
    if (heroes.empty()) list.push_back({Rule::no_hero});
    for (std::size_t h = 1; h < heroes.size(); ++h) list.push_back({Rule::another_hero, cell_of(std::size_t(heroes[h]))});
    if (!heroes.empty() && unreached)
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i]) list.push_back({Rule::unreachable_coin, cell_of(i)});
    // One problem for each different byte, at its first cell and with its count.
    for (int byte = 0; byte < 256; ++byte)
        if (const int n = unknown_count[std::size_t(byte)])
            list.push_back({Rule::unknown_element, cell_of(std::size_t(unknown_first[std::size_t(byte)])), char(byte), n});
    return list;
}

std::vector<Problem> file_problems(const FileLayout &layout) {
    std::vector<Problem> problems;
    // Carries its own line and column, 1 and 1, so locate leaves it alone.
    if (!layout.list_first) problems.push_back({Rule::list_not_first, {-1, -1}, 0, 0, 1, 1});
    if (layout.lines.empty()) problems.push_back({Rule::no_message_line});
    int longest = 0;
    for (const int length : layout.lengths) longest = std::max(longest, length);
    // Each line is measured against the longest. With lengths 25, 25 and 23 the third is reported
    // at cell (2, 23), its first missing one, with a count of 2.
    for (std::size_t c = 0; c < layout.lengths.size(); ++c)
        if (const int length = layout.lengths[c]; length < longest)
            problems.push_back({Rule::short_line, {int(c), length}, 0, longest - length, layout.lines[c],
                                FileLayout::payload_column + length});
    return problems;
}

// Adds the place in the file to problems found in the cells. A level's column is a line of the
// file, so the cell's column picks the line and its row the offset after payload_column. Problems
// that have a line already, or whose column has none in the layout, stay as they are.
void locate(std::vector<Problem> &problems, const FileLayout &layout) {
    for (Problem &problem : problems) {
        if (!problem.has_cell() || problem.line || std::size_t(problem.cell.col) >= layout.lines.size()) continue;
        problem.line = layout.lines[std::size_t(problem.cell.col)];
        problem.column = FileLayout::payload_column + problem.cell.row;
    }
}

// These strings go out as "rule" in the JSON, so changing one changes the output for whatever
// reads it. They need not match the enumerator: list_not_first is "first-line".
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


// "other" sums only bytes that are no element, so a further element needs an entry of its own here
// or it is counted nowhere.
QJsonObject counts_json(const CodeCounts &counts) {
    int other = 0;
    for (int byte = 0; byte < 256; ++byte)
        if (!element_of(char(byte))) other += counts[std::size_t(byte)];
    return {{"wall", counts['w']}, {"hero", counts['p']}, {"enemy", counts['b']},
            {"coin", counts['c']}, {"floor", counts['.']}, {"other", other}};
}

// The keys are the same for every problem: a default QJsonValue is null and stands for a cell,
// line or column the problem lacks.
QJsonObject problem_json(const Problem &problem) {
    return {{"rule", QString::fromLatin1(rule_id(problem.rule))},
            {"text", problem_text(problem)},
            {"cell", problem.has_cell() ? QJsonValue(QJsonArray{problem.cell.col, problem.cell.row}) : QJsonValue()},
            {"line", problem.line ? QJsonValue(problem.line) : QJsonValue()},
            {"column", problem.column ? QJsonValue(problem.column) : QJsonValue()}};
}

} // namespace

// Checks each file by itself: a LevelFileError is caught inside the loop, so the files after a bad
// one are still checked. The result is 1 when a file could not be read or, with strict, when one
// has a problem; otherwise problems are only warnings.
int check_levels(const std::vector<std::string> &files, std::ostream &out, CheckOptions options) {
    int status = 0;
    QJsonArray checked;
    for (const std::string &name : files) {
        const std::string file = printable(name);
        // The JSON takes the decoded name, not the printable one, since the JSON writer does its
        // own escaping.
        QJsonObject entry{{"file", QFile::decodeName(name.c_str())}};
        try {
            FileLayout layout;
            const Level level = read_level_file(name, nullptr, &layout);
            std::vector<Problem> problems = file_problems(layout);
            std::vector<Problem> rules = level_problems(level);
            problems.insert(problems.end(), rules.begin(), rules.end());
            // Needed before printing, as level_problems knows cells but not lines of the file.
            locate(problems, layout);
            const CodeCounts counts = count_codes(level.cells);
            if (options.strict && !problems.empty()) status = 1;
            if (options.json) {
                QJsonArray listed;
                for (const Problem &problem : problems) listed.append(problem_json(problem));
                entry.insert("valid", true);
                // Null here and a text for a failed file, so a reader can test the same key in
                // both cases.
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
            const int heroes = counts[std::size_t('p')], coins = counts[std::size_t('c')],
                      enemies = counts[std::size_t('b')];
            out << file << ": ok, " << level.columns << " × " << level.rows << ", "
                << QCoreApplication::translate("LevelCheck", "%n hero(es)", nullptr, heroes).toStdString() << ", "
                << QCoreApplication::translate("LevelCheck", "%n coin(s)", nullptr, coins).toStdString() << ", "
                << QCoreApplication::translate("LevelCheck", "%n enem(y/ies)", nullptr, enemies).toStdString() << '\n';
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
    // Written once, after the loop, so that the output is a single document; no files give an
    // empty array.
    if (options.json) out << QJsonDocument(QJsonObject{{"files", checked}}).toJson().toStdString();
    // Flushed before returning, so that a failed write can show in the stream's state when the
    // caller looks.
    out.flush();
    return status;
}
