// The conflicts a merge keeps beside a level until the editor resolves them:
// the file next to the level, named from it, one conflict a line, with a sum
// of the merged level so that a level changed since (a merge aborted, a
// checkout) is not taken for the one the conflicts belong to. No Qt.
#pragma once

#include "level/level.h"
#include "level/level_diff.h"
#include "level/level_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest a conflicts file can be: every cell of a 255 level in conflict.
inline constexpr std::size_t max_conflicts_file_bytes = std::size_t(2) << 20;

std::string conflicts_path(const std::string &level_path);

// In the file's order: column after column, each top to bottom.
void sort_by_cell(std::vector<Conflict> &conflicts);

// A sum of the level's cells and size: the same level gives the same sum on every machine.
std::uint64_t level_sum(const Level &level);

struct ConflictsText {
    std::optional<std::uint64_t> level; // the merged level's sum; none in a file of the first form
    std::vector<Conflict> conflicts;     // in the file's order
};
// The file's bytes for the conflicts of the level the merge left.
std::string write_conflicts(const std::vector<Conflict> &conflicts, const Level &merged);
// Nothing when the text is no conflicts file.
std::optional<ConflictsText> read_conflicts(std::string_view text);

// What stands beside a level file.
struct ConflictsBeside {
    enum class State {
        none,       // no conflicts file
        current,    // conflicts of the level the file holds
        stale,      // of a level the file no longer holds
        unreadable, // a file that cannot be read or is no conflicts file
    };
    State state = State::none;
    FileIdentity identity;           // the conflicts file's, when there is one
    std::vector<Conflict> conflicts; // when current: those within the level
    std::string path;                // the conflicts file's
};
// The conflicts beside the level file at level_path, whose level (as the
// file holds it) is file_level.
ConflictsBeside conflicts_beside(const std::string &level_path, const Level &file_level);
// The same, reading the level file to compare; a level file that cannot be
// read makes the conflicts stale.
ConflictsBeside conflicts_beside(const std::string &level_path);
