// The generators and the scatter.
#include "level/generate.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array<std::pair<int, int>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool inside(const Level &level, int c, int r) { return c >= 0 && r >= 0 && c < level.columns && r < level.rows; }

// Marks with mark every cell that is no wall joined to those queue holds
// (marked already), through the four sides.
template <class Mark> void spread(const Level &level, std::vector<std::size_t> &queue, std::vector<Mark> &seen, Mark mark) {
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int c = int(queue[next] / std::size_t(level.rows)), r = int(queue[next] % std::size_t(level.rows));
        for (auto [dc, dr] : steps) {
            if (!inside(level, c + dc, r + dr)) continue;
            const std::size_t i = level.index(c + dc, r + dr);
            if (seen[i] || level.cells[i] == 'w') continue;
            seen[i] = mark;
            queue.push_back(i);
        }
    }
}

// The cells a hero reaches, by index; with no hero, every cell that is no wall.
std::vector<char> reached_cells(const Level &level) {
    std::vector<char> seen(level.cells.size(), 0);
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < level.cells.size(); ++i)
        if (level.cells[i] == 'p') seen[i] = 1, queue.push_back(i);
    if (queue.empty()) {
        for (std::size_t i = 0; i < level.cells.size(); ++i) seen[i] = level.cells[i] != 'w';
        return seen;
    }
    spread(level, queue, seen, char(1));
    return seen;
}

template <class T> void shuffle(std::vector<T> &list, LevelRandom &random) {
    for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[std::size_t(random.below(int(i)))]);
}

// The first count places of list drawn at random from all of it.
template <class T> void shuffle_first(std::vector<T> &list, std::size_t count, LevelRandom &random) {
    count = std::min(count, list.size());
    for (std::size_t i = 0; i < count; ++i)
        std::swap(list[i], list[i + std::size_t(random.below(int(list.size() - i)))]);
}

// A recursive backtracker over the odd cells, then dead ends opened by braid percent.
void carve_maze(Level &level, LevelRandom &random, int braid) {
    const int cols = (level.columns - 1) / 2, rows = (level.rows - 1) / 2;
    const auto cell = [](int i) { return 2 * i + 1; };
    std::vector<char> visited(std::size_t(cols) * std::size_t(rows), 0);
    std::vector<std::pair<int, int>> stack;
    const int start_c = random.below(cols), start_r = random.below(rows);
    stack.emplace_back(start_c, start_r);
    visited[std::size_t(start_c) * std::size_t(rows) + std::size_t(start_r)] = 1;
    level.at(cell(start_c), cell(start_r)) = '.';
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        std::array<int, 4> open{};
        int count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nc = c + steps[std::size_t(d)].first, nr = r + steps[std::size_t(d)].second;
            if (nc >= 0 && nr >= 0 && nc < cols && nr < rows && !visited[std::size_t(nc) * std::size_t(rows) + std::size_t(nr)])
                open[std::size_t(count++)] = d;
        }
        if (!count) {
            stack.pop_back();
            continue;
        }
        const auto [dc, dr] = steps[std::size_t(open[std::size_t(random.below(count))])];
        visited[std::size_t(c + dc) * std::size_t(rows) + std::size_t(r + dr)] = 1;
        level.at(cell(c) + dc, cell(r) + dr) = '.';
        level.at(cell(c + dc), cell(r + dr)) = '.';
        stack.emplace_back(c + dc, r + dr);
    }
    if (braid <= 0) return;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            std::array<int, 4> closed{};
            int walls = 0, exits = 0;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + steps[std::size_t(d)].first, nr = r + steps[std::size_t(d)].second;
                if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
                if (level.at(cell(c) + steps[std::size_t(d)].first, cell(r) + steps[std::size_t(d)].second) == '.') ++exits;
                else closed[std::size_t(walls++)] = d;
            }
            if (exits != 1 || !walls || random.below(100) >= braid) continue;
            const auto [dc, dr] = steps[std::size_t(closed[std::size_t(random.below(walls))])];
            level.at(cell(c) + dc, cell(r) + dr) = '.';
        }
}

// Floor between two cells, along one side of the box they span and then the other.
void carve_between(Level &level, int c0, int r0, int c1, int r1, bool across_first) {
    const auto across = [&](int r) {
        for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) level.at(c, r) = '.';
    };
    const auto down = [&](int c) {
        for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) level.at(c, r) = '.';
    };
    if (across_first) across(r0), down(c1);
    else down(c0), across(r1);
}

// Every region of floor joined to the largest by a passage to one of its cells;
// a region of a few cells is walled up instead. The regions are found as runs
// of floor down each column, joined where they touch the runs beside them.
void join_regions(Level &level, LevelRandom &random) {
    struct Run {
        int col, top, end; // rows top to end - 1
        int parent;
    };
    std::vector<Run> runs;
    const auto root = [&runs](int i) {
        while (runs[std::size_t(i)].parent != i) i = runs[std::size_t(i)].parent = runs[std::size_t(runs[std::size_t(i)].parent)].parent;
        return i;
    };
    std::size_t before = 0; // the previous column's first run
    for (int c = 0; c < level.columns; ++c) {
        const std::size_t first = runs.size();
        const char *cells = level.cells.data() + level.index(c, 0);
        for (int r = 0; r < level.rows;) {
            if (cells[r] == 'w') {
                ++r;
                continue;
            }
            const int top = r;
            while (r < level.rows && cells[r] != 'w') ++r;
            runs.push_back({c, top, r, int(runs.size())});
        }
        // Joined to the runs of the column before that share a row with them.
        for (std::size_t i = before, j = first; i < first && j < runs.size();) {
            if (runs[i].top < runs[j].end && runs[j].top < runs[i].end) {
                const int x = root(int(i)), y = root(int(j));
                if (x != y) runs[std::size_t(std::max(x, y))].parent = std::min(x, y);
            }
            if (runs[i].end < runs[j].end) ++i;
            else ++j;
        }
        before = first;
    }
    if (runs.empty()) return;
    // Each region's size, and its runs in the order of their cells.
    std::vector<int> size(runs.size(), 0), region(runs.size());
    std::vector<int> order; // each region's root, by its first cell
    for (std::size_t i = 0; i < runs.size(); ++i) {
        region[i] = root(int(i));
        if (size[std::size_t(region[i])] == 0) order.push_back(region[i]);
        size[std::size_t(region[i])] += runs[i].end - runs[i].top;
    }
    if (order.size() <= 1) return;
    int largest = order.front();
    for (int r : order)
        if (size[std::size_t(r)] > size[std::size_t(largest)]) largest = r;
    // The few-cell regions walled up first: a passage carved later may cross where they were.
    std::vector<std::size_t> main_runs;
    std::vector<int> main_before; // the largest region's cells before each of its runs
    int main_size = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (region[i] == largest) {
            main_runs.push_back(i);
            main_before.push_back(main_size);
            main_size += runs[i].end - runs[i].top;
        } else if (size[std::size_t(region[i])] < 4) {
            for (int r = runs[i].top; r < runs[i].end; ++r) level.at(runs[i].col, r) = 'w';
        }
    }
    // The k-th cell of the largest region, in the level's order of cells.
    const auto main_cell = [&](int k) {
        const std::size_t at = std::size_t(std::upper_bound(main_before.begin(), main_before.end(), k) - main_before.begin() - 1);
        const Run &run = runs[main_runs[at]];
        return std::pair{run.col, run.top + k - main_before[at]};
    };
    for (int k : order) {
        if (k == largest || size[std::size_t(k)] < 4) continue;
        const int c0 = runs[std::size_t(k)].col, r0 = runs[std::size_t(k)].top; // a root is its region's first run
        // The nearest of a few cells of the largest region, so passages stay short.
        auto best = main_cell(random.below(main_size));
        int best_distance = 1 << 30;
        for (int tries = 0; tries < 24; ++tries) {
            const auto [c1, r1] = main_cell(random.below(main_size));
            const int distance = std::abs(c1 - c0) + std::abs(r1 - r0);
            if (distance < best_distance) best_distance = distance, best = {c1, r1};
        }
        carve_between(level, c0, r0, best.first, best.second, random.below(2) == 0);
    }
}

// A column of up to 256 cells as bits.
struct Column {
    static constexpr std::size_t words = 4;
    std::uint64_t w[words] = {};
    void set(std::size_t r) { w[r >> 6] |= std::uint64_t(1) << (r & 63); }
    bool test(std::size_t r) const { return w[r >> 6] >> (r & 63) & 1; }
};

// Cellular caves: about two of five cells walls at first, smoothed four times by
// the count of walls around each cell, the border counted as wall.
void carve_caves(Level &level, LevelRandom &random) {
    const int cols = level.columns, rows = level.rows;
    // Each column's walls as bits, row r bit r; every cell's eight neighbours
    // counted at once by adders on whole words. A cell is a wall at first when
    // its byte of a random word is under 108: 42%, eight cells a draw.
    const std::size_t R = std::size_t(rows);
    std::vector<Column> wall(static_cast<std::size_t>(cols));
    for (Column *edge : {&wall.front(), &wall.back()}) edge->w[0] = edge->w[1] = edge->w[2] = edge->w[3] = ~std::uint64_t(0);
    for (std::size_t c = 1; c + 1 < std::size_t(cols); ++c) {
        Column &column = wall[c];
        column.set(0);
        column.set(R - 1);
        std::uint64_t draw = 0;
        for (std::size_t r = 1; r + 1 < R; ++r, draw >>= 8) {
            if ((r - 1) % 8 == 0) draw = random.next();
            column.w[r >> 6] |= std::uint64_t((draw & 0xff) < 108) << (r & 63);
        }
    }
    Column border, interior; // the top and bottom rows stay walls
    border.set(0);
    border.set(R - 1);
    for (std::size_t r = 1; r + 1 < R; ++r) interior.set(r);
    std::vector<Column> next = wall;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t c = 1; c + 1 < std::size_t(cols); ++c) {
            const Column &left = wall[c - 1], &mid = wall[c], &right = wall[c + 1];
            for (std::size_t k = 0; k < Column::words; ++k) {
                const auto up = [k](const Column &x) { return x.w[k] << 1 | (k ? x.w[k - 1] >> 63 : 0); };
                const auto down = [k](const Column &x) { return x.w[k] >> 1 | (k + 1 < Column::words ? x.w[k + 1] << 63 : 0); };
                const std::uint64_t in[8] = {up(left), left.w[k], down(left), up(mid), down(mid), up(right), right.w[k], down(right)};
                // The count of eight one-bit inputs, bit by bit: ones, twos, fours, eights.
                const auto add = [](std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t &carry) {
                    carry = (a & b) | (c & (a ^ b));
                    return a ^ b ^ c;
                };
                std::uint64_t c1, c2, c4, c5;
                const std::uint64_t s1 = add(in[0], in[1], in[2], c1), s2 = add(in[3], in[4], in[5], c2);
                const std::uint64_t s3 = in[6] ^ in[7], c3 = in[6] & in[7];
                const std::uint64_t ones = add(s1, s2, s3, c4);
                const std::uint64_t t = add(c1, c2, c3, c5);
                const std::uint64_t twos = t ^ c4, c6 = t & c4;
                const std::uint64_t fours = c5 ^ c6, eights = c5 & c6;
                const std::uint64_t five_or_more = eights | (fours & (twos | ones));
                const std::uint64_t just_four = ~eights & fours & ~twos & ~ones;
                next[c].w[k] = ((five_or_more | (just_four & mid.w[k])) & interior.w[k]) | border.w[k];
            }
        }
        std::swap(wall, next);
    }
    for (int c = 1; c < cols - 1; ++c) {
        char *cells = level.cells.data() + level.index(c, 0);
        const Column &column = wall[std::size_t(c)];
        for (std::size_t r = 1; r + 1 < R; ++r) cells[r] = column.test(r) ? 'w' : '.';
    }
    join_regions(level, random);
}

// Rooms of 3 to 12 cells a side that keep a wall between them, each joined to
// the one placed before it by a corridor between their middles.
void carve_rooms(Level &level, LevelRandom &random) {
    const int cols = level.columns, rows = level.rows;
    struct Room {
        int left, top, width, height;
    };
    std::vector<Room> rooms;
    const int widest = std::clamp((cols - 2) / 3, 3, 12), tallest = std::clamp((rows - 2) / 3, 3, 12);
    const int tries = (cols - 2) * (rows - 2) / 60 + 8;
    for (int t = 0; t < tries; ++t) {
        const int width = std::min(cols - 2, 3 + random.below(widest - 2));
        const int height = std::min(rows - 2, 3 + random.below(tallest - 2));
        const Room room{1 + random.below(cols - 1 - width), 1 + random.below(rows - 1 - height), width, height};
        const bool apart = std::all_of(rooms.begin(), rooms.end(), [&](const Room &o) {
            return room.left > o.left + o.width || o.left > room.left + room.width || room.top > o.top + o.height ||
                   o.top > room.top + room.height;
        });
        if (apart) rooms.push_back(room);
    }
    if (rooms.empty()) rooms.push_back({1, 1, cols - 2, rows - 2});
    for (const Room &room : rooms)
        for (int c = room.left; c < room.left + room.width; ++c)
            for (int r = room.top; r < room.top + room.height; ++r) level.at(c, r) = '.';
    for (std::size_t i = 1; i < rooms.size(); ++i) {
        const Room &a = rooms[i - 1], &b = rooms[i];
        carve_between(level, a.left + a.width / 2, a.top + a.height / 2, b.left + b.width / 2, b.top + b.height / 2,
                      random.below(2) == 0);
    }
}

// Puts count cells of code on free cells, in a random order; how many it put.
int place(Level &level, std::vector<std::size_t> &free, std::size_t &used, char code, int count) {
    int put = 0;
    for (; put < count && used < free.size(); ++put) level.cells[free[used++]] = code;
    return put;
}

} // namespace

std::string_view kind_name(LevelKind kind) {
    switch (kind) {
    case LevelKind::maze: return "maze";
    case LevelKind::caves: return "caves";
    case LevelKind::rooms: return "rooms";
    }
    return {};
}

bool kind_named(std::string_view name, LevelKind *kind) {
    for (LevelKind k : level_kinds)
        if (kind_name(k) == name) return *kind = k, true;
    return false;
}

Level generate_level(const GenerateSettings &settings) {
    const int cols = std::clamp(settings.columns, smallest_generated_side, max_level_side);
    const int rows = std::clamp(settings.rows, smallest_generated_side, max_level_side);
    Level level = empty_level(cols, rows);
    std::fill(level.cells.begin(), level.cells.end(), 'w');
    LevelRandom random(settings.seed);
    switch (settings.kind) {
    case LevelKind::maze: carve_maze(level, random, std::clamp(settings.braid, 0, 100)); break;
    case LevelKind::caves: carve_caves(level, random); break;
    case LevelKind::rooms: carve_rooms(level, random); break;
    }
    std::vector<std::size_t> free;
    free.reserve(level.cells.size());
    for (std::size_t i = 0; i < level.cells.size(); ++i)
        if (level.cells[i] == '.') free.push_back(i);
    if (free.empty()) { // a cave all walls: its middle is floor
        const std::size_t middle = level.index(cols / 2, rows / 2);
        level.cells[middle] = '.';
        free.push_back(middle);
    }
    const int floor = int(free.size());
    const int coins = settings.coins >= 0 ? settings.coins : floor / 25;
    const int enemies = settings.enemies >= 0 ? settings.enemies : floor / 80;
    // Only as many cells drawn as are placed.
    shuffle_first(free, std::size_t(std::max(0, int(settings.hero) + coins + enemies)), random);
    std::size_t used = 0;
    if (settings.hero) place(level, free, used, 'p', 1);
    place(level, free, used, 'c', coins);
    place(level, free, used, 'b', enemies);
    return level;
}

namespace {

std::vector<std::size_t> scatter_cells(const Level &level, CellArea area) {
    const std::vector<char> reached = reached_cells(level);
    std::vector<std::size_t> cells;
    for (int c = std::max(0, area.left); c <= std::min(area.right(), level.columns - 1); ++c)
        for (int r = std::max(0, area.top); r <= std::min(area.bottom(), level.rows - 1); ++r) {
            const std::size_t i = level.index(c, r);
            if (level.cells[i] == '.' && reached[i]) cells.push_back(i);
        }
    return cells;
}

} // namespace

int scatter_room(const Level &level, CellArea area) { return int(scatter_cells(level, area).size()); }

int scatter(Level &level, CellArea area, char code, int count, std::uint64_t seed) {
    std::vector<std::size_t> cells = scatter_cells(level, area);
    LevelRandom random(seed);
    shuffle(cells, random);
    std::size_t used = 0;
    return place(level, cells, used, code, count);
}
