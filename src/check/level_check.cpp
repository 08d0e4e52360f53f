// The level checker.
#include "check/level_check.h"

#include "level/level_file.h"
#include "check/level_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes that are an element: only the others are counted, since counting
// every byte would cost more than the rest of the check.
const std::array<bool, 256> &known_codes() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> known{};
        for (const Element &element : elements) known[static_cast<unsigned char>(element.code)] = true;
        return known;
    }();
    return table;
}

bool known(char code) { return known_codes()[static_cast<unsigned char>(code)]; }

} // namespace

std::vector<Problem> level_problems(const Level &level) {
    ProblemTracker tracker;
    tracker.check(level);
    return tracker.problems();
}

namespace {

// The bits of one column's cells: open (no wall), coin, hero, and known
// (an element's code). Rows past the level's are walls.
struct ColumnMasks {
    ColumnBits open, coin, hero, known;
};

#if defined(__SSE2__)
ColumnMasks column_masks(const char *cells, int rows) {
    alignas(16) char padded[256];
    std::memcpy(padded, cells, std::size_t(rows));
    std::memset(padded + rows, 'w', std::size_t(256 - rows));
    const auto same = [](__m128i bytes, char code) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(code));
    };
    ColumnMasks masks;
    for (int chunk = 0; chunk < 16; ++chunk) {
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i *>(padded + chunk * 16));
        const __m128i wall = same(bytes, 'w'), coin = same(bytes, 'c'), hero = same(bytes, 'p');
        const __m128i known = _mm_or_si128(_mm_or_si128(wall, coin),
                                           _mm_or_si128(hero, _mm_or_si128(same(bytes, 'b'), same(bytes, '.'))));
        const auto bits = [&](__m128i m) {
            return std::uint64_t(std::uint16_t(_mm_movemask_epi8(m))) << (chunk % 4 * 16);
        };
        const auto word = std::size_t(chunk / 4);
        masks.open.words[word] |= bits(_mm_andnot_si128(wall, _mm_set1_epi8(-1)));
        masks.coin.words[word] |= bits(coin);
        masks.hero.words[word] |= bits(hero);
        masks.known.words[word] |= bits(known);
    }
    return masks;
}
#else
ColumnMasks column_masks(const char *cells, int rows) {
    ColumnMasks masks;
    for (int r = 0; r < 256; ++r) {
        const char code = r < rows ? cells[r] : 'w';
        if (code != 'w') masks.open.set(r);
        if (code == 'c') masks.coin.set(r);
        if (code == 'p') masks.hero.set(r);
        if (known(code)) masks.known.set(r);
    }
    return masks;
}
#endif

ColumnBits operator&(ColumnBits a, const ColumnBits &b) {
    for (std::size_t i = 0; i < 4; ++i) a.words[i] &= b.words[i];
    return a;
}
ColumnBits operator|(ColumnBits a, const ColumnBits &b) {
    for (std::size_t i = 0; i < 4; ++i) a.words[i] |= b.words[i];
    return a;
}
ColumnBits but(ColumnBits a, const ColumnBits &b) { // a and not b
    for (std::size_t i = 0; i < 4; ++i) a.words[i] &= ~b.words[i];
    return a;
}

std::uint64_t reversed(std::uint64_t x) {
    x = __builtin_bswap64(x);
    x = (x >> 4 & 0x0f0f0f0f0f0f0f0f) | (x & 0x0f0f0f0f0f0f0f0f) << 4;
    x = (x >> 2 & 0x3333333333333333) | (x & 0x3333333333333333) << 2;
    return (x >> 1 & 0x5555555555555555) | (x & 0x5555555555555555) << 1;
}
ColumnBits reversed(const ColumnBits &b) {
    return {{reversed(b.words[3]), reversed(b.words[2]), reversed(b.words[1]), reversed(b.words[0])}};
}

// The open cells from each seed up to the end of its run (towards the higher
// rows): adding a seed to its run carries through the run and clears it.
ColumnBits filled_up(const ColumnBits &seeds, const ColumnBits &open) {
    ColumnBits sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t partial = open.words[i] + seeds.words[i];
        const std::uint64_t total = partial + carry;
        carry = std::uint64_t(partial < open.words[i]) | std::uint64_t(total < partial);
        sum.words[i] = ((total ^ open.words[i]) & open.words[i]) | seeds.words[i];
    }
    return sum;
}

// The whole runs of open cells that hold a seed; seeds lie in open.
ColumnBits filled_runs(const ColumnBits &seeds, const ColumnBits &open, const ColumnBits &open_reversed) {
    return filled_up(seeds, open) | reversed(filled_up(reversed(seeds), open_reversed));
}

// The four cells that share a side with p: a hero steps only to these.
std::array<CellPoint, 4> sides_of(CellPoint p) {
    return {{{p.col, p.row - 1}, {p.col + 1, p.row}, {p.col, p.row + 1}, {p.col - 1, p.row}}};
}

// A cell inside the level that is no wall.
bool passable(const Level &level, int col, int row) {
    return col >= 0 && row >= 0 && col < level.columns && row < level.rows && level.at(col, row) != 'w';
}

} // namespace

void ProblemTracker::check(const Level &level) {
    assert(level.rows >= 1 && level.rows <= max_level_side); // a column is four words of bits
    ++checks;
    columns = level.columns;
    rows = level.rows;
    listed = false;
    const std::vector<int> old_heroes = heroes;
    const auto old_count = unknown_count;
    const auto old_first = unknown_first;
    unknown_count.fill(0);
    heroes.clear();

    thread_local std::vector<ColumnBits> open, open_reversed, coins, hero_bits;
    open.resize(std::size_t(columns));
    open_reversed.resize(std::size_t(columns));
    coins.resize(std::size_t(columns));
    hero_bits.resize(std::size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const char *column = level.cells.data() + level.index(c, 0);
        const ColumnMasks masks = column_masks(column, rows);
        open[std::size_t(c)] = masks.open;
        open_reversed[std::size_t(c)] = reversed(masks.open);
        coins[std::size_t(c)] = masks.coin;
        hero_bits[std::size_t(c)] = masks.hero;
        for (std::size_t w = 0; w < 4; ++w)
            for (std::uint64_t bits = masks.hero.words[w]; bits; bits &= bits - 1)
                heroes.push_back(c * rows + int(w * 64) + __builtin_ctzll(bits));
        for (std::size_t w = 0; w < 4; ++w) // rare: a byte that is no element (rows past the level are walls)
            for (std::uint64_t bits = ~masks.known.words[w]; bits; bits &= bits - 1) {
                const int r = int(w * 64) + __builtin_ctzll(bits);
                if (unknown_count[static_cast<unsigned char>(column[r])]++ == 0)
                    unknown_first[static_cast<unsigned char>(column[r])] = c * rows + r;
            }
    }

    odd_bytes = std::size_t(std::count_if(unknown_count.begin(), unknown_count.end(), [](int n) { return n > 0; }));

    // Whole runs of a column at a time, sweeping left and right until nothing
    // grows: a sweep carries the reach as far as the passages run its way, so
    // a few sweeps do, where a cell at a time would look at every cell.
    reached.assign(std::size_t(columns), {});
    if (!heroes.empty()) { // kept even with no coin: the quick checks need it
        thread_local std::vector<char> look; // a neighbour grew since the column was last looked at
        look.assign(std::size_t(columns), 0);
        for (std::size_t c = 0; c < std::size_t(columns); ++c) {
            if (!hero_bits[c].any()) continue;
            reached[c] = filled_runs(hero_bits[c], open[c], open_reversed[c]);
            if (c > 0) look[c - 1] = 1;
            if (c + 1 < std::size_t(columns)) look[c + 1] = 1;
        }
        const auto grow = [&](std::size_t c) {
            if (!look[c]) return false;
            look[c] = 0;
            ColumnBits from;
            if (c > 0) from = reached[c - 1];
            if (c + 1 < std::size_t(columns)) from = from | reached[c + 1];
            const ColumnBits seeds = but(from & open[c], reached[c]);
            if (!seeds.any()) return false;
            reached[c] = reached[c] | filled_runs(seeds, open[c], open_reversed[c]);
            if (c > 0) look[c - 1] = 1;
            if (c + 1 < std::size_t(columns)) look[c + 1] = 1;
            return true;
        };
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t c = 0; c < std::size_t(columns); ++c) grew |= grow(c);
            for (std::size_t c = std::size_t(columns); c-- > 0;) grew |= grow(c);
        }
    }

    // Which coins no hero reaches, and which cells' problems changed.
    old_flags.swap(flags);
    flags.assign(std::size_t(columns), {});
    unreached = 0;
    if (!heroes.empty())
        for (std::size_t c = 0; c < flags.size(); ++c) {
            flags[c] = but(coins[c], reached[c]);
            for (const std::uint64_t word : flags[c].words) unreached += std::size_t(__builtin_popcountll(word));
        }
    changed_area = {};
    parts.clear();
    if (old_flags.size() != flags.size() || old_rows != rows) { // another level's size: all of it
        changed_area = level.area();
        parts.assign(1, changed_area);
        old_rows = rows;
        return;
    }
    int left = columns, right = -1, top = rows, bottom = -1;
    std::vector<CellArea> cells; // heroes and odd bytes, each on its own
    const auto name = [&](int index) { cells.push_back({index / rows, index % rows, 1, 1}); };
    for (int c = 0; c < columns; ++c) {
        const ColumnBits &now = flags[std::size_t(c)], &then = old_flags[std::size_t(c)];
        for (int w = 0; w < 4; ++w)
            if (const std::uint64_t differ = now.words[std::size_t(w)] ^ then.words[std::size_t(w)]) {
                left = std::min(left, c), right = c;
                top = std::min(top, w * 64 + __builtin_ctzll(differ));
                bottom = std::max(bottom, w * 64 + 63 - __builtin_clzll(differ));
            }
    }
    // A hero that came or went, and the first hero when another is first
    // now: the others' frames stay where they are.
    if (heroes != old_heroes) {
        std::vector<int> moved;
        std::set_symmetric_difference(heroes.begin(), heroes.end(), old_heroes.begin(), old_heroes.end(),
                                      std::back_inserter(moved));
        for (const int h : moved) name(h);
        if (!heroes.empty()) name(heroes.front());
        if (!old_heroes.empty()) name(old_heroes.front());
    }
    // A byte's first cell, where its problem stands, when it moved, came or went.
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const bool was = old_count[byte] > 0, is = unknown_count[byte] > 0;
        if (was == is && (!is || old_first[byte] == unknown_first[byte])) continue;
        if (was) name(old_first[byte]);
        if (is) name(unknown_first[byte]);
    }
    if (right >= 0) parts.push_back({left, top, right - left + 1, bottom - top + 1});
    // Past a few, one rectangle round them is cheaper to draw than many.
    if (cells.size() > 16) {
        CellArea round;
        for (const CellArea &cell : cells) round = united(round, cell);
        cells.assign(1, round);
    }
    parts.insert(parts.end(), cells.begin(), cells.end());
    for (const CellArea &part : parts) changed_area = united(changed_area, part);
    old_rows = rows;
}

void ProblemTracker::flag(int col, int row, bool on) {
    ColumnBits &bits = flags[std::size_t(col)];
    if (bits.test(row) == on) return;
    on ? bits.set(row) : bits.reset(row);
    unreached += on ? 1 : -1;
    changed_area = united(changed_area, {col, row, 1, 1});
}

void ProblemTracker::cell_changed(const Level &level, CellPoint cell, char before) {
    const std::size_t whole_before = checks;
    look_at_change(level, cell, before);
    if (checks == whole_before) { // a quick check: its one area
        parts.clear();
        if (!changed_area.empty()) parts.push_back(changed_area);
    }
}

void ProblemTracker::look_at_change(const Level &level, CellPoint cell, char before) {
    const char after = level.at(cell.col, cell.row);
    // A hero or a byte that is no element changes what the whole check says.
    if (level.columns != columns || level.rows != rows || before == 'p' || after == 'p' || !known(before) ||
        !known(after))
        return check(level);
    changed_area = {};
    if (before == after || heroes.empty()) return; // without a hero no coin is flagged
    listed = false;
    const auto is_reached = [this](int c, int r) { return reached[std::size_t(c)].test(r); };
    const bool wall_before = before == 'w', wall_after = after == 'w';
    if (!wall_before && !wall_after) // the same cells are reached
        return flag(cell.col, cell.row, after == 'c' && !is_reached(cell.col, cell.row));
    if (wall_before) { // a wall taken away: the reached area may grow through it
        const auto sides = sides_of(cell);
        const bool touches = std::any_of(sides.begin(), sides.end(), [&](CellPoint n) {
            return passable(level, n.col, n.row) && is_reached(n.col, n.row);
        });
        if (!touches) return flag(cell.col, cell.row, after == 'c');
        thread_local std::vector<CellPoint> todo;
        todo.assign(1, cell);
        reached[std::size_t(cell.col)].set(cell.row);
        changed_area = {cell.col, cell.row, 1, 1};
        std::size_t looked = 0;
        while (!todo.empty()) {
            const CellPoint p = todo.back();
            todo.pop_back();
            if (++looked > quick_cells) return whole_check(level);
            flag(p.col, p.row, false);
            for (const CellPoint n : sides_of(p)) {
                if (!passable(level, n.col, n.row) || is_reached(n.col, n.row)) continue;
                reached[std::size_t(n.col)].set(n.row);
                todo.push_back(n);
            }
        }
        return;
    }
    // A wall put down: only a reached cell can cut anything off.
    flag(cell.col, cell.row, false);
    if (!is_reached(cell.col, cell.row)) return;
    reached[std::size_t(cell.col)].reset(cell.row);
    changed_area = united(changed_area, {cell.col, cell.row, 1, 1});
    // When the open cells beside it still join round it, through the eight
    // cells about it, every path through it has a way round: nothing else changes.
    const CellPoint ring[8] = {{cell.col, cell.row - 1},     {cell.col + 1, cell.row - 1}, {cell.col + 1, cell.row},
                               {cell.col + 1, cell.row + 1}, {cell.col, cell.row + 1},     {cell.col - 1, cell.row + 1},
                               {cell.col - 1, cell.row},     {cell.col - 1, cell.row - 1}};
    bool open_ring[8];
    for (int k = 0; k < 8; ++k) open_ring[k] = passable(level, ring[k].col, ring[k].row);
    int start = -1;
    for (int k = 0; k < 8 && start < 0; ++k)
        if (!open_ring[k]) start = k;
    bool joined = true;
    if (start >= 0) {
        int run = -1, side_run = -1, runs = 0;
        for (int step = 1; step <= 8; ++step) {
            const int k = (start + step) % 8;
            if (!open_ring[k]) {
                run = -1;
                continue;
            }
            if (run < 0) run = runs++;
            if (k % 2 == 0) { // a side, not a corner
                if (side_run < 0) side_run = run;
                else if (side_run != run) joined = false;
            }
        }
    }
    if (!joined && !cut_off(level, cell)) whole_check(level);
}

void ProblemTracker::whole_check(const Level &level) {
    // What the quick check already changed is no longer told by the flags.
    const CellArea so_far = changed_area;
    check(level);
    changed_area = united(changed_area, so_far);
    if (!so_far.empty()) parts.push_back(so_far);
}

bool ProblemTracker::cut_off(const Level &level, CellPoint wall) {
    // One search from each open side, taken a cell at a time in turns. Two
    // that meet are one search. One that runs out of cells without meeting a
    // hero is cut off, whole. When every search but one is cut off and none
    // met a hero, the last holds the hero that reached the wall's cell: it is
    // the only way the hero came. So the work is about the size of what is
    // cut off, not of the level.
    std::size_t looked = 0;
    struct Search {
        std::vector<CellPoint> cells; // every cell it reached, in order
        std::size_t next = 0;         // the first not yet looked round
        int joined = -1;              // the search it became one with
        bool hero = false;
    };
    thread_local std::array<Search, 4> searches;
    thread_local std::vector<std::uint32_t> seen; // a search's mark per cell
    thread_local std::uint32_t mark = 0;
    seen.resize(level.cells.size());
    if (mark > 0xfffffff0u) std::fill(seen.begin(), seen.end(), 0), mark = 0;
    const std::uint32_t base = (mark += 4);
    int count = 0;
    const auto root = [&](int s) {
        while (searches[std::size_t(s)].joined >= 0) s = searches[std::size_t(s)].joined;
        return s;
    };
    for (const CellPoint side : sides_of(wall)) {
        if (!passable(level, side.col, side.row)) continue;
        std::uint32_t &at = seen[level.index(side.col, side.row)];
        if (at >= base && at < base + 4) continue;
        Search &search = searches[std::size_t(count)];
        search = {};
        search.cells.assign(1, side);
        search.hero = level.at(side.col, side.row) == 'p';
        at = base + std::uint32_t(count++);
    }
    // Searches still going: not joined to another, no hero met, cells left.
    const auto going = [&](int s) {
        const Search &search = searches[std::size_t(s)];
        if (search.joined >= 0 || search.hero) return false;
        for (int t = 0; t < count; ++t)
            if (root(t) == s && searches[std::size_t(t)].next < searches[std::size_t(t)].cells.size()) return true;
        return false;
    };
    for (;;) {
        int live = 0, heroes_met = 0;
        for (int s = 0; s < count; ++s) {
            if (root(s) != s) continue;
            live += going(s);
            heroes_met += searches[std::size_t(s)].hero;
        }
        if (live == 0 || (live == 1 && heroes_met == 0)) break;
        for (int t = 0; t < count; ++t) {
            Search &search = searches[std::size_t(t)];
            const int s = root(t);
            if (searches[std::size_t(s)].hero || search.next >= search.cells.size()) continue;
            const CellPoint p = search.cells[search.next++];
            if (++looked > quick_cells) return false;
            for (const CellPoint n : sides_of(p)) {
                if (!passable(level, n.col, n.row)) continue;
                std::uint32_t &at = seen[level.index(n.col, n.row)];
                if (at >= base && at < base + 4) {
                    if (const int other = root(int(at - base)); other != s) {
                        searches[std::size_t(other)].joined = s;
                        searches[std::size_t(s)].hero |= searches[std::size_t(other)].hero;
                    }
                    continue;
                }
                at = base + std::uint32_t(t);
                search.cells.push_back(n);
                if (level.at(n.col, n.row) == 'p') searches[std::size_t(s)].hero = true;
            }
        }
    }
    // What ran out of cells without a hero is cut off.
    for (int s = 0; s < count; ++s) {
        if (root(s) != s || searches[std::size_t(s)].hero || going(s)) continue;
        for (int t = 0; t < count; ++t) {
            if (root(t) != s) continue;
            for (const CellPoint p : searches[std::size_t(t)].cells) {
                reached[std::size_t(p.col)].reset(p.row);
                if (level.at(p.col, p.row) == 'c') flag(p.col, p.row, true);
            }
        }
    }
    return true;
}

bool ProblemTracker::flagged(int col, int row, char code) const {
    if (col < 0 || row < 0 || col >= columns || row >= rows || std::size_t(col) >= flags.size()) return false;
    const int i = col * rows + row;
    if (code == 'c') return flags[std::size_t(col)].test(row);
    if (code == 'p') return !heroes.empty() && heroes.front() != i;
    const auto byte = static_cast<unsigned char>(code);
    return !known(code) && unknown_first[byte] == i;
}

std::size_t ProblemTracker::count() const {
    return (heroes.empty() ? 1 : heroes.size() - 1) + unreached + odd_bytes;
}

const std::vector<Problem> &ProblemTracker::problems() const {
    if (listed) return list;
    listed = true;
    list.clear();
    const auto cell_of = [this](std::size_t i) { return CellPoint{int(i) / rows, int(i) % rows}; };
    if (heroes.empty()) list.push_back({Rule::no_hero});
    for (std::size_t h = 1; h < heroes.size(); ++h) list.push_back({Rule::another_hero, cell_of(std::size_t(heroes[h]))});
    if (!heroes.empty() && unreached)
        for (int c = 0; c < columns; ++c)
            for (std::size_t w = 0; w < 4; ++w)
                for (std::uint64_t bits = flags[std::size_t(c)].words[w]; bits; bits &= bits - 1)
                    list.push_back({Rule::unreachable_coin, {c, int(w * 64) + __builtin_ctzll(bits)}});
    for (int byte = 0; byte < 256; ++byte)
        if (const int n = unknown_count[std::size_t(byte)])
            list.push_back({Rule::unknown_element, cell_of(std::size_t(unknown_first[std::size_t(byte)])), char(byte), n});
    return list;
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

std::vector<Problem> conflict_problems(const std::vector<Conflict> &conflicts, const Level &level) {
    std::vector<Problem> problems;
    for (const Conflict &c : conflicts)
        if (c.cell.col < level.columns && c.cell.row < level.rows)
            problems.push_back({.rule = Rule::conflict, .cell = c.cell, .code = c.ours, .theirs = c.theirs, .base = c.base});
    return problems;
}

std::vector<Problem> beside_problems(const ConflictsBeside &beside, const Level &level) {
    switch (beside.state) {
    case ConflictsBeside::State::none: return {};
    case ConflictsBeside::State::current: return conflict_problems(beside.conflicts, level);
    case ConflictsBeside::State::stale: return {Problem{Rule::stale_conflicts}};
    case ConflictsBeside::State::unreadable: return {Problem{Rule::unreadable_conflicts}};
    }
    return {};
}

std::vector<Problem> file_check_problems(const std::string &path, const Level &level, const FileLayout &layout) {
    std::vector<Problem> problems = file_problems(layout);
    ProblemTracker tracker;
    tracker.check(level);
    problems.insert(problems.end(), tracker.problems().begin(), tracker.problems().end());
    const std::vector<Problem> beside = beside_problems(conflicts_beside(path, level), level);
    problems.insert(problems.end(), beside.begin(), beside.end());
    locate(problems, layout);
    return problems;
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
    case Rule::conflict: return "conflict";
    case Rule::stale_conflicts: return "stale-conflicts";
    case Rule::unreadable_conflicts: return "unreadable-conflicts";
    }
    return "";
}

std::vector<ColumnBits> coin_pockets(const Level &level, const std::vector<ColumnBits> &reached,
                                     const std::vector<ColumnBits> &unreached_coins) {
    std::vector<ColumnBits> pocket(std::size_t(level.columns));
    std::vector<CellPoint> todo;
    const auto joins = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < level.columns && r < level.rows && level.at(c, r) != 'w' &&
               !reached[std::size_t(c)].test(r) && !pocket[std::size_t(c)].test(r);
    };
    for (int c = 0; c < level.columns && std::size_t(c) < unreached_coins.size(); ++c) {
        if (!unreached_coins[std::size_t(c)].any()) continue;
        for (int r = 0; r < level.rows; ++r) {
            if (!unreached_coins[std::size_t(c)].test(r) || pocket[std::size_t(c)].test(r)) continue;
            pocket[std::size_t(c)].set(r);
            todo.assign(1, {c, r});
            while (!todo.empty()) {
                const CellPoint p = todo.back();
                todo.pop_back();
                for (const CellPoint n : {CellPoint{p.col - 1, p.row}, CellPoint{p.col + 1, p.row},
                                          CellPoint{p.col, p.row - 1}, CellPoint{p.col, p.row + 1}})
                    if (joins(n.col, n.row)) {
                        pocket[std::size_t(n.col)].set(n.row);
                        todo.push_back(n);
                    }
            }
        }
    }
    return pocket;
}
