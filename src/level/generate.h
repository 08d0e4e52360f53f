// Levels made by rule: mazes, caves and rooms that are playable by
// construction (one hero, all floor one region, every coin reached), and
// elements scattered where a hero reaches. Integer arithmetic and a random
// source of our own, so a seed gives the same bytes on every machine.
#pragma once

#include "level/level.h"

#include <cstdint>
#include <string_view>

enum class LevelKind { maze, caves, rooms };
inline constexpr LevelKind level_kinds[] = {LevelKind::maze, LevelKind::caves, LevelKind::rooms};
// "maze", "caves", "rooms", as the command line and the settings name them.
std::string_view kind_name(LevelKind kind);
bool kind_named(std::string_view name, LevelKind *kind);

struct GenerateSettings {
    LevelKind kind = LevelKind::maze;
    int columns = 40, rows = 40;
    std::uint64_t seed = 1;
    int coins = -1;   // -1: one for about every 25 floor cells
    int enemies = -1; // -1: one for about every 80 floor cells
    int braid = 0;    // maze: the percentage of dead ends opened into loops
    bool hero = true; // false: none placed (a range in a level that has one)
};

// The smallest side a generated level or range may have.
inline constexpr int smallest_generated_side = 3;

// A level of settings.columns by settings.rows: walls all round, its floor
// one region, one hero (when asked), and coins and enemies on floor cells.
Level generate_level(const GenerateSettings &settings);

// How many cells of code can be scattered: the empty floor cells of area
// that a hero of level reaches (or, with no hero in the level, all of them).
int scatter_room(const Level &level, CellArea area);
// count cells of code put at random on those cells (fewer when fewer are
// free); the number put.
int scatter(Level &level, CellArea area, char code, int count, std::uint64_t seed);

// The random source: splitmix64, fixed by its seed alone.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 to n - 1, evenly: values past the last whole multiple of n are drawn again.
    int below(int n) {
        if (n <= 1) return 0;
        const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % std::uint64_t(n));
        std::uint64_t value;
        do value = next();
        while (value >= limit);
        return int(value % std::uint64_t(n));
    }

private:
    std::uint64_t state;
};
