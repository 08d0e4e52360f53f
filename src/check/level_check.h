// The level's problems and the checker behind --check. The rules are plain
// functions on the level: the editor runs them after every change, --check on
// each file. Problems are warnings: nothing refuses a level for them.
#pragma once

#include "level/conflicts_file.h"
#include "level/level.h"
#include "level/level_diff.h"
#include "level/level_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class Rule {
    no_hero,          // no cell holds the hero
    another_hero,     // a hero after the first, in reading order
    unreachable_coin, // no hero reaches it through cells that are not walls
    unknown_element,  // a byte that is no element, once per byte
    short_line,       // a file's message line shorter than the longest
    no_message_line,  // a file with no message line at all
    list_not_first,   // a file whose first line is not the list tag
    conflict,         // a merge's two sides changed the cell differently
    stale_conflicts,  // the conflicts beside the level belong to a level it no longer holds
    unreadable_conflicts, // the conflicts beside the level cannot be read
};
inline constexpr std::size_t rule_count = 10;

struct Problem {
    Rule rule;
    CellPoint cell{-1, -1}; // (-1, -1): a problem of no one cell
    char code = 0;          // unknown_element: the byte
    int count = 0;          // unknown_element: how many cells hold it; short_line: the cells missing
    int line = 0, column = 0; // where the file holds it, 1-based; 0 when it is not from a file
    char theirs = 0, base = 0; // conflict: the other side's byte and the base's; code is ours
    bool has_cell() const { return cell.col >= 0; }
    bool operator==(const Problem &) const = default;
};

// The rules on the level alone: the hero, the coins, the bytes. A level of
// 65,025 cells is checked in well under a millisecond.
std::vector<Problem> level_problems(const Level &level);

// A column's cells as bits, bit r for row r: a level has at most 255 rows.
struct ColumnBits {
    std::array<std::uint64_t, 4> words{};
    bool test(int row) const { return words[std::size_t(row >> 6)] >> (row & 63) & 1; }
    void set(int row) { words[std::size_t(row >> 6)] |= std::uint64_t(1) << (row & 63); }
    void reset(int row) { words[std::size_t(row >> 6)] &= ~(std::uint64_t(1) << (row & 63)); }
    bool any() const { return (words[0] | words[1] | words[2] | words[3]) != 0; }
    bool operator==(const ColumnBits &) const = default;
};

// The rules kept up to date as a level changes: a whole check when asked,
// and a quick one after one cell changed wherever it can tell what changed
// without looking at the whole level: a wall put down or taken away looks
// only at the cells it joins or cuts off.
class ProblemTracker {
public:
    void check(const Level &level);
    // level already holds the new cell; before is what the cell held.
    void cell_changed(const Level &level, CellPoint cell, char before);
    // The cells whose problem came or went at the last check; empty when none.
    CellArea changed() const { return changed_area; }
    // The same as a few areas that hold them all: a hero painted far from
    // the first names two cells, not the rectangle between them.
    const std::vector<CellArea> &changed_parts() const { return parts; }
    // Whether the cell, which holds code, has a problem.
    bool flagged(int col, int row, char code) const;
    std::size_t count() const;
    // In order: the hero, the coins in reading order, the bytes. Made when asked.
    const std::vector<Problem> &problems() const;
    // The cells a hero reaches, a column of bits each (none without a hero),
    // and the coins none reaches.
    const std::vector<ColumnBits> &reached_cells() const { return reached; }
    const std::vector<ColumnBits> &unreached_coins() const { return flags; }
    // How many whole checks ran: the quick ones should leave it alone.
    std::size_t whole_checks() const { return checks; }

private:
    // A quick check that would look at more cells than this leaves it to the
    // whole check, a column of bits at a time, which is then the quicker.
    static constexpr std::size_t quick_cells = 4096;
    void flag(int col, int row, bool on);
    void look_at_change(const Level &level, CellPoint cell, char before);
    // The whole check after a quick one gave up half way.
    void whole_check(const Level &level);
    // After a wall went onto a reached cell whose sides do not join round it:
    // whatever the sides no longer reach is marked unreached. False, having
    // changed nothing, when that is too much to search: a whole check is due.
    bool cut_off(const Level &level, CellPoint wall);

    int columns = 0, rows = 0, old_rows = 0;
    std::vector<int> heroes;            // their cells' indices, in reading order
    std::vector<ColumnBits> reached;    // by a hero
    std::vector<ColumnBits> flags, old_flags; // a coin no hero reaches
    std::size_t unreached = 0;
    std::size_t odd_bytes = 0; // bytes that are no element, each counted once
    std::array<int, 256> unknown_count{}, unknown_first{};
    CellArea changed_area;
    std::vector<CellArea> parts;
    std::size_t checks = 0;
    mutable std::vector<Problem> list;
    mutable bool listed = false;
};
// The pockets that hold a coin no hero reaches: every cell that is no wall,
// reached by no hero, and joined by its sides to such a coin.
std::vector<ColumnBits> coin_pockets(const Level &level, const std::vector<ColumnBits> &reached,
                                     const std::vector<ColumnBits> &unreached_coins);
// The rules only a file has: short lines, no message line, the first line.
std::vector<Problem> file_problems(const FileLayout &layout);
// Where in the file each problem's cell stands, as read with layout.
void locate(std::vector<Problem> &problems, const FileLayout &layout);
// The conflicts kept beside a level as problems, those within its size.
std::vector<Problem> conflict_problems(const std::vector<Conflict> &conflicts, const Level &level);
// What stands beside a level file as problems: its conflicts, or one problem
// when they are stale or cannot be read.
std::vector<Problem> beside_problems(const ConflictsBeside &beside, const Level &level);
// Every problem of a level file as read with layout, located in the file:
// the file's own, the level's, and those of its conflicts.
std::vector<Problem> file_check_problems(const std::string &path, const Level &level, const FileLayout &layout);
// The rule's name for scripts: the same in every language.
const char *rule_id(Rule rule);
