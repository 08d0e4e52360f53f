// Diff and merge, and the conflicts file.
#include "level/level_diff.h"


// Compares two levels cell by cell, and merges two edits of one base. The diff walks coordinates
// over the larger of each dimension, so sizes may differ: going from 3 columns by 2 rows to 2 by
// 3, cell (2, 2) lies in neither level and is skipped. The merge walks the cell arrays by one
// shared index, so it needs equal sizes. Both go column after column, which keeps their lists in
// file order.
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

std::string level_rows(const Level &level) {
    std::string rows;
    rows.reserve(std::size_t(level.rows) * std::size_t(level.columns + 1));
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.columns; ++c) rows += level.at(c, r);
        rows += '\n';
    }
    return rows;
}

std::optional<MergedLevel> merge_levels(const Level &base, const Level &ours, const Level &theirs) {
    const auto same_size = [](const Level &a, const Level &b) { return a.columns == b.columns && a.rows == b.rows; };
    if (!same_size(base, ours) || !same_size(base, theirs)) return {};
    // Starting from ours keeps our own changes and our side of each conflict without copying them.
    MergedLevel merged{ours, {}};
    for (std::size_t i = 0; i < base.cells.size(); ++i) {
        const char b = base.cells[i], o = ours.cells[i], t = theirs.cells[i];
        if (t == b || t == o) continue; // theirs unchanged, or the same as ours
        if (o == b) {
            merged.level.cells[i] = t; // changed on their side alone
            continue;
        }
        // Cells are stored column after column: with 3 rows, index 7 is column 2, row 1.
        const int col = int(i) / base.rows, row = int(i) % base.rows;
        merged.conflicts.push_back({{col, row}, o, t, b});
    }
    return merged;
}
