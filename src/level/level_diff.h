// Levels side by side, cell by cell: what changed from one to another, and a
// three-way merge of two sides' changes to one base. Plain functions, no Qt.
#pragma once

#include "level/level.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CellChange {
    CellPoint cell;
    char before = 0, after = 0; // an added cell has no before, a removed one no after
    bool operator==(const CellChange &) const = default;
};

// From old to now, each list in the file's order (column after column, each
// top to bottom).
struct LevelDiff {
    int old_columns = 0, old_rows = 0, new_columns = 0, new_rows = 0;
    std::vector<CellChange> changed; // in the part both levels have
    std::vector<CellChange> added;   // cells only now has
    std::vector<CellChange> removed; // cells only old has
    bool size_changed() const { return old_columns != new_columns || old_rows != new_rows; }
    bool same() const { return !size_changed() && changed.empty(); }
};

LevelDiff diff_levels(const Level &old, const Level &now);

// The level as rows of its bytes, top to bottom, each ended by a newline:
// what git's textconv shows of a level.
std::string level_rows(const Level &level);

struct Conflict {
    CellPoint cell;
    char ours = 0, theirs = 0, base = 0;
    bool operator==(const Conflict &) const = default;
};

struct MergedLevel {
    Level level;                     // ours wherever the sides conflict
    std::vector<Conflict> conflicts; // in the file's order
};

// A cell changed on one side takes that side's value; changed alike on both,
// that value; changed differently on both, a conflict. Nothing when the three
// differ in size: such levels do not merge.
std::optional<MergedLevel> merge_levels(const Level &base, const Level &ours, const Level &theirs);
