// The levels the benchmarks measure on, as the outside timings generate them.
#pragma once

#include "level/level.h"

#include <random>

// As designers make them: one hero in the middle, about 30% walls, 5% coins,
// 2% enemies, the rest floor. The costliest case of the checks: the hero
// reaches most cells through winding passages.
inline Level realistic_level(int side = 255, unsigned seed = 1) {
    std::mt19937 random(seed);
    Level level = empty_level(side, side);
    for (char &c : level.cells) {
        const unsigned roll = random() % 100;
        c = roll < 30 ? 'w' : roll < 35 ? 'c' : roll < 37 ? 'b' : '.';
    }
    level.at(side / 2, side / 2) = 'p';
    return level;
}

// The five elements alike: thousands of heroes and coins no hero reaches.
inline Level problem_level(int side = 255, unsigned seed = 7) {
    std::mt19937 random(seed);
    static constexpr char codes[] = "wpbc.";
    Level level = empty_level(side, side);
    for (char &c : level.cells) c = codes[random() % 5];
    return level;
}
