// The conflicts file.
#include "level/conflicts_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// The older heading is still read, but write_conflicts writes only the newer one, which a line
// with the level's sum follows.
constexpr std::string_view first_form = "nibblor-conflicts 1\n";
constexpr std::string_view heading = "nibblor-conflicts 2\n";
constexpr std::string_view level_key = "level ";

// One "0123456789abcdef" line's number.
std::optional<std::uint64_t> read_sum(std::string_view line) {
    // The length is checked first because from_chars would take a shorter number as well; the
    // check on end below refuses a line whose digits stop early.
    if (line.size() != 16) return {};
    std::uint64_t sum = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), sum, 16);
    if (error != std::errc() || end != line.data() + line.size()) return {};
    return sum;
}

} // namespace

std::string conflicts_path(const std::string &level_path) { return level_path + ".conflicts"; }

void sort_by_cell(std::vector<Conflict> &conflicts) {
    // By column, then row. Two conflicts on the same cell may come out in either order.
    std::sort(conflicts.begin(), conflicts.end(), [](const Conflict &a, const Conflict &b) {
        return std::pair(a.cell.col, a.cell.row) < std::pair(b.cell.col, b.cell.row);
    });
}

// FNV-1a over the size and the cells, column after column.
std::uint64_t level_sum(const Level &level) {
    std::uint64_t sum = 0xcbf29ce484222325ULL;
    const auto add = [&sum](unsigned char byte) {
        sum ^= byte;
        sum *= 0x100000001b3ULL;
    };
    // The sides go in first, low byte before high, so the same cells in another shape feed other
    // bytes. The sum is stored in the files: a change to this order would make those already
    // written look stale.
    for (const int side : {level.columns, level.rows}) add(static_cast<unsigned char>(side)), add(static_cast<unsigned char>(side >> 8));
    for (const char cell : level.cells) add(static_cast<unsigned char>(cell));
    return sum;
}

// Each line: column, row, then ours, theirs and base as two hex digits each,
// so that any byte, a newline too, stands on its line.
std::string write_conflicts(const std::vector<Conflict> &conflicts, const Level &merged) {
    std::string text(heading);
    char line[48];
    // A string_view need not end in a null, so its length is passed along with it.
    int n = std::snprintf(line, sizeof line, "%.*s%016llx\n", int(level_key.size()), level_key.data(),
                          static_cast<unsigned long long>(level_sum(merged)));
    text.append(line, std::size_t(n));
    // 17 is the longest line for cells up to 254: "254 254 " takes 8 characters, three hex pairs
    // with their blanks and the newline 9.
    text.reserve(text.size() + conflicts.size() * 17);
    for (const Conflict &c : conflicts) {
        // The step through unsigned char keeps a byte such as e9 at two digits; a negative char
        // widened directly would print as ffffffe9.
        n = std::snprintf(line, sizeof line, "%d %d %02x %02x %02x\n", c.cell.col, c.cell.row,
                          unsigned(static_cast<unsigned char>(c.ours)), unsigned(static_cast<unsigned char>(c.theirs)),
                          unsigned(static_cast<unsigned char>(c.base)));
        text.append(line, std::size_t(n));
    }
    return text;
}

std::optional<ConflictsText> read_conflicts(std::string_view text) {
    ConflictsText read;
    if (text.starts_with(heading)) {
        text.remove_prefix(heading.size());
        const std::size_t end = text.find('\n');
        // The key holds no newline, so once the text starts with it, end lies behind it and the
        // subtraction below cannot wrap.
        if (end == std::string_view::npos || !text.starts_with(level_key)) return {};
        read.level = read_sum(text.substr(level_key.size(), end - level_key.size()));
        if (!read.level) return {};
        text.remove_prefix(end + 1);
    } else if (text.starts_with(first_form)) {
        // This form has no sum, so read.level stays empty and conflicts_beside has nothing to
        // compare.
        text.remove_prefix(first_form.size());
    } else {
        return {};
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its newline may have been cut short, so the whole text is refused
        // rather than read in part.
        if (end == std::string_view::npos) return {};
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        int fields[5];
        const char *at = line.data(), *stop = line.data() + line.size();
        for (int f = 0; f < 5; ++f) {
            // One blank exactly stands before every field but the first. Testing for the end first
            // keeps the read inside the line.
            if (f && (at == stop || *at++ != ' ')) return {};
            const auto [next, error] = std::from_chars(at, stop, fields[f], f < 2 ? 10 : 16);
            // from_chars accepts a minus sign for an int, hence the test for negatives. The error
            // is tested first, as a failed parse leaves the field unset.
            if (error != std::errc() || fields[f] < 0 || (f >= 2 && fields[f] > 255)) return {};
            at = next;
        }
        // Anything after the fifth field spoils the line, and with it the whole file.
        if (at != stop || fields[0] > 254 || fields[1] > 254) return {};
        read.conflicts.push_back({{fields[0], fields[1]}, char(fields[2]), char(fields[3]), char(fields[4])});
    }
    return read;
}

ConflictsBeside conflicts_beside(const std::string &level_path, const Level &file_level) {
    ConflictsBeside beside;
    beside.path = conflicts_path(level_path);
    beside.identity = file_identity(beside.path);
    // A negative size ends the search here, with state and conflicts left at their defaults.
    if (beside.identity.size < 0) return beside;
    std::optional<ConflictsText> read;
    try {
        read = read_conflicts(read_file_bytes(beside.path, &beside.identity, max_conflicts_file_bytes));
    } catch (const LevelFileError &) {
    }
    // Empty both when the file could not be read and when its text was refused; the two end in the
    // same state.
    if (!read) {
        beside.state = ConflictsBeside::State::unreadable;
        return beside;
    }
    // The sum is taken over the level passed in, so any change to its size or cells since the
    // conflicts were written normally shows here.
    if (read->level && *read->level != level_sum(file_level)) {
        beside.state = ConflictsBeside::State::stale;
        return beside;
    }
    beside.state = ConflictsBeside::State::current;
    for (const Conflict &c : read->conflicts)
        if (c.cell.col < file_level.columns && c.cell.row < file_level.rows) beside.conflicts.push_back(c);
    return beside;
}

ConflictsBeside conflicts_beside(const std::string &level_path) {
    Level level;
    try {
        level = read_level_file(level_path);
    } catch (const LevelFileError &) {
        // No level to belong to: whatever stands beside it is stale.
        level = Level{0, 0, {}};
    }
    return conflicts_beside(level_path, level);
}
