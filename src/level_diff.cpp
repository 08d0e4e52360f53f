// Diff and merge, and the conflicts file.
#include "level_diff.h"

#include <charconv>
#include <cstdio>

// Walks the smallest box that holds both sizes, column by column. From 3 × 2 to 2 × 3, cells (2,
// 0) and (2, 1) are removed, (0, 2) and (1, 2) added, and (2, 2) is in neither and skipped. A 0
// stands for the side that has no cell.
LevelDiff diff_levels(const Level &old, const Level &now) {
    LevelDiff diff{old.columns, old.rows, now.columns, now.rows, {}, {}, {}};
    const int columns = std::max(old.columns, now.columns), rows = std::max(old.rows, now.rows);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const bool in_old = c < old.columns && r < old.rows, in_new = c < now.columns && r < now.rows;
            if (in_old && in_new) {
                if (const char a = old.at(c, r), b = now.at(c, r); a != b) diff.changed.push_back({{c, r}, a, b});
            } else if (in_new) {
                diff.added.push_back({{c, r}, 0, now.at(c, r)});
            } else if (in_old) {
                diff.removed.push_back({{c, r}, old.at(c, r), 0});
            }
        }
    return diff;
}

// The cells are stored by column, so this reads across them to give a line for each row. Each line
// has one byte more for its newline: 3 columns and 2 rows take 8 bytes.
std::string level_rows(const Level &level) {
    std::string rows;
    rows.reserve(std::size_t(level.rows) * std::size_t(level.columns + 1));
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.columns; ++c) rows += level.at(c, r);
        rows += '\n';
    }
    return rows;
}

// Merges cell by cell, with no result when the sizes differ, since only equal sizes make one index
// the same cell in all three.
std::optional<MergedLevel> merge_levels(const Level &base, const Level &ours, const Level &theirs) {
    const auto same_size = [](const Level &a, const Level &b) { return a.columns == b.columns && a.rows == b.rows; };
    if (!same_size(base, ours) || !same_size(base, theirs)) return {};
    // Starting from ours keeps our changes without a step of their own, and leaves our byte in a
    // conflicting cell.
    MergedLevel merged{ours, {}};
    for (std::size_t i = 0; i < base.cells.size(); ++i) {
        const char b = base.cells[i], o = ours.cells[i], t = theirs.cells[i];
        if (t == b || t == o) continue; // theirs unchanged, or the same as ours
        if (o == b) {
            merged.level.cells[i] = t; // changed on their side alone
            continue;
        }
        const int col = int(i) / base.rows, row = int(i) % base.rows;
        // Reached when both sides changed the cell differently: base '.', ours 'c' and theirs 'w'
        // is a conflict.
        merged.conflicts.push_back({{col, row}, o, t, b});
    }
    return merged;
}

std::string conflicts_path(const std::string &level_path) { return level_path + ".conflicts"; }

namespace {

constexpr std::string_view heading = "nibblor-conflicts 1\n";

} // namespace

// Each line: column, row, then ours, theirs and base as two hex digits each,
// so that any byte, a newline too, stands on its line.
std::string write_conflicts(const std::vector<Conflict> &conflicts) {
    std::string text(heading);
    char line[48];
    for (const Conflict &c : conflicts) {
        // The casts keep each byte to two digits: a negative char would widen to eight. Cell (12,
        // 3) with 'c', 'w' and '.' gives "12 3 63 77 2e".
        const int n = std::snprintf(line, sizeof line, "%d %d %02x %02x %02x\n", c.cell.col, c.cell.row,
                                    unsigned(static_cast<unsigned char>(c.ours)),
                                    unsigned(static_cast<unsigned char>(c.theirs)),
                                    unsigned(static_cast<unsigned char>(c.base)));
        text.append(line, std::size_t(n));
    }
    return text;
}

// All or nothing: one malformed line refuses the whole text, while the heading alone gives an
// empty list.
std::optional<std::vector<Conflict>> read_conflicts(std::string_view text) {
    if (!text.starts_with(heading)) return {};
    text.remove_prefix(heading.size());
    std::vector<Conflict> conflicts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its newline is refused, as it may have been cut short.
        if (end == std::string_view::npos) return {};
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        int fields[5];
        const char *at = line.data(), *stop = line.data() + line.size();
        for (int f = 0; f < 5; ++f) {
            if (f && (at == stop || *at++ != ' ')) return {};
            const auto [next, error] = std::from_chars(at, stop, fields[f], f < 2 ? 10 : 16);
            // from_chars takes a minus sign, so negatives are ruled out here.
            if (error != std::errc() || fields[f] < 0 || (f >= 2 && fields[f] > 255)) return {};
            at = next;
        }
        // Nothing may follow the fifth field, and columns and rows run from 0 to 254.
        if (at != stop || fields[0] > 254 || fields[1] > 254) return {};
        conflicts.push_back({{fields[0], fields[1]}, char(fields[2]), char(fields[3]), char(fields[4])});
    }
    return conflicts;
}
