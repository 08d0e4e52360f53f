// Writes N level files of 255 by 255 into a folder, for bench/check_speed.sh:
//   make_levels DIR N realistic|problems
#include "level/level_file.h"
#include "levels.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_levels DIR N realistic|problems\n");
        return 2;
    }
    const std::string folder = argv[1], kind = argv[3];
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const Level level = kind == "problems" ? problem_level(255, unsigned(i + 1)) : realistic_level(255, unsigned(i + 1));
        write_level_file(folder + "/level" + std::to_string(i) + ".xml", write_level(level));
    }
    return 0;
}
