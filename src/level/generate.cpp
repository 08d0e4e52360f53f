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

// The floor's regions by index, 0 for walls, numbered from 1 in the order met; how many.
int number_regions(const Level &level, std::vector<int> &region) {
    region.assign(level.cells.size(), 0);
    int count = 0;
    std::vector<std::size_t> queue;
    for (std::size_t start = 0; start < level.cells.size(); ++start) {
        if (level.cells[start] == 'w' || region[start]) continue;
        region[start] = ++count;
        queue.assign(1, start);
        spread(level, queue, region, count);
    }
    return count;
}

// Every region of floor joined to the largest by a passage to one of its cells;
// a region of a few cells is walled up instead.
void join_regions(Level &level, LevelRandom &random) {
    std::vector<int> region;
    const int count = number_regions(level, region);
    if (count <= 1) return;
    std::vector<int> size(std::size_t(count) + 1, 0);
    std::vector<std::size_t> first(std::size_t(count) + 1, 0);
    for (std::size_t i = region.size(); i-- > 0;)
        if (region[i]) ++size[std::size_t(region[i])], first[std::size_t(region[i])] = i;
    const int largest = int(std::max_element(size.begin() + 1, size.end()) - size.begin());
    std::vector<std::size_t> main_cells;
    for (std::size_t i = 0; i < region.size(); ++i)
        if (region[i] == largest) main_cells.push_back(i);
    // The few-cell regions walled up first: a passage carved later may cross where they were.
    for (std::size_t i = 0; i < region.size(); ++i)
        if (region[i] && region[i] != largest && size[std::size_t(region[i])] < 4) level.cells[i] = 'w';
    for (int k = 1; k <= count; ++k) {
        if (k == largest || size[std::size_t(k)] < 4) continue;
        const std::size_t from = first[std::size_t(k)];
        const int c0 = int(from / std::size_t(level.rows)), r0 = int(from % std::size_t(level.rows));
        // The nearest of a few cells of the largest region, so passages stay short.
        std::size_t best = main_cells[std::size_t(random.below(int(main_cells.size())))];
        int best_distance = 1 << 30;
        for (int tries = 0; tries < 24; ++tries) {
            const std::size_t to = main_cells[std::size_t(random.below(int(main_cells.size())))];
            const int c1 = int(to / std::size_t(level.rows)), r1 = int(to % std::size_t(level.rows));
            const int distance = std::abs(c1 - c0) + std::abs(r1 - r0);
            if (distance < best_distance) best_distance = distance, best = to;
        }
        carve_between(level, c0, r0, int(best / std::size_t(level.rows)), int(best % std::size_t(level.rows)),
                      random.below(2) == 0);
    }
}

// Cellular caves: two of five cells walls at first, smoothed four times by
// the count of walls around each cell, the border counted as wall.
void carve_caves(Level &level, LevelRandom &random) {
    const int cols = level.columns, rows = level.rows;
    for (int c = 1; c < cols - 1; ++c)
        for (int r = 1; r < rows - 1; ++r) level.at(c, r) = random.below(100) < 42 ? 'w' : '.';
    // The walls around each cell as sums of three-cell columns: a few
    // additions a cell, not a look at eight neighbours.
    const std::size_t n = level.cells.size(), R = std::size_t(rows);
    std::vector<std::uint8_t> wall(n), column(n);
    for (std::size_t i = 0; i < n; ++i) wall[i] = level.cells[i] == 'w';
    for (int round = 0; round < 4; ++round) {
        for (std::size_t c = 0; c < std::size_t(cols); ++c) {
            const std::uint8_t *w = wall.data() + c * R;
            std::uint8_t *v = column.data() + c * R;
            v[0] = std::uint8_t(w[0] + w[1]);
            for (std::size_t r = 1; r + 1 < R; ++r) v[r] = std::uint8_t(w[r - 1] + w[r] + w[r + 1]);
            v[R - 1] = std::uint8_t(w[R - 2] + w[R - 1]);
        }
        for (std::size_t c = 1; c + 1 < std::size_t(cols); ++c) {
            const std::uint8_t *left = column.data() + (c - 1) * R, *mid = column.data() + c * R,
                               *right = column.data() + (c + 1) * R;
            std::uint8_t *w = wall.data() + c * R;
            for (std::size_t r = 1; r + 1 < R; ++r) {
                const int around = left[r] + mid[r] + right[r] - w[r];
                w[r] = around >= 5 ? 1 : around <= 3 ? 0 : w[r];
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) level.cells[i] = wall[i] ? 'w' : '.';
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
