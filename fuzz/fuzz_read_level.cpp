// libFuzzer target: any bytes either parse into a level that writes back
// and reads again the same, or fail with LevelFileError.
#include "level_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    try {
        const LevelRows level = read_level({reinterpret_cast<const char *>(data), size});
        if (level.columns < 1 || level.rows < 1 || level.columns > max_level_side ||
            level.rows > max_level_side || level.cells.size() != size_t(level.columns) * size_t(level.rows))
            std::abort();
        // The file the rows make, read back, gives the same rows transposed twice over.
        std::string by_column(level.cells.size(), '\0');
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.columns; ++c)
                by_column[size_t(c) * size_t(level.rows) + size_t(r)] = level.at(c, r);
        const LevelRows again = read_level(write_level(level.columns, level.rows, by_column));
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.columns; ++c)
                if (again.at(r, c) != level.at(c, r)) std::abort();
    } catch (const LevelFileError &) {
    }
    return 0;
}
