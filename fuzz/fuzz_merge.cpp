// libFuzzer target for the version-control side: any bytes, read as a
// conflicts file, either fail or read as conflicts that write back and read
// again the same; and three levels made from the bytes merge by the rules:
// a side alone takes its change, both alike take it, both otherwise conflict
// and keep ours; a diff lists exactly the cells that differ.
#include "level/conflicts_file.h"
#include "level/level_diff.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check_conflicts_file(std::string_view bytes) {
    const auto read = read_conflicts(bytes);
    if (!read) return;
    for (const Conflict &c : read->conflicts)
        if (c.cell.col < 0 || c.cell.row < 0 || c.cell.col > 254 || c.cell.row > 254) std::abort();
    const Level merged = empty_level(3, 2);
    const auto again = read_conflicts(write_conflicts(read->conflicts, merged));
    if (!again || again->conflicts != read->conflicts || again->level != level_sum(merged)) std::abort();
}

// Three levels of one size from the bytes: a size, then base, ours and theirs cells.
void check_merge(std::string_view bytes) {
    if (bytes.size() < 2) return;
    const int columns = 1 + static_cast<unsigned char>(bytes[0]) % 16, rows = 1 + static_cast<unsigned char>(bytes[1]) % 16;
    bytes.remove_prefix(2);
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);
    Level sides[3];
    for (int s = 0; s < 3; ++s) {
        sides[s] = empty_level(columns, rows);
        for (std::size_t i = 0; i < cells && !bytes.empty(); ++i) {
            sides[s].cells[i] = "wpbc."[static_cast<unsigned char>(bytes[0]) % 5];
            bytes.remove_prefix(1);
        }
    }
    const Level &base = sides[0], &ours = sides[1], &theirs = sides[2];
    const auto merged = merge_levels(base, ours, theirs);
    if (!merged) std::abort(); // one size: they always merge
    std::size_t conflicts = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        const char b = base.cells[i], o = ours.cells[i], t = theirs.cells[i], m = merged->level.cells[i];
        const bool conflict = o != b && t != b && o != t;
        if (conflict) {
            const Conflict &c = merged->conflicts.at(conflicts++);
            if (m != o || c.ours != o || c.theirs != t || c.base != b || base.index(c.cell.col, c.cell.row) != i)
                std::abort();
        } else if (m != (o != b ? o : t)) {
            std::abort();
        }
    }
    if (conflicts != merged->conflicts.size()) std::abort();
    // Merging a side with itself changes nothing; a diff names what differs, no more.
    const auto same = merge_levels(base, ours, ours);
    if (!same || same->level.cells != ours.cells || !same->conflicts.empty()) std::abort();
    const LevelDiff diff = diff_levels(base, merged->level);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < cells; ++i) differ += base.cells[i] != merged->level.cells[i];
    if (diff.changed.size() != differ || !diff.added.empty() || !diff.removed.empty()) std::abort();
    // The conflicts kept for the merged level read back, and are current for it alone.
    const auto kept = read_conflicts(write_conflicts(merged->conflicts, merged->level));
    if (!kept || kept->conflicts != merged->conflicts || kept->level != level_sum(merged->level)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    check_conflicts_file(bytes);
    check_merge(bytes);
    return 0;
}
