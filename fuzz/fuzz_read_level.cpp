// libFuzzer target: any bytes either parse into a level that writes back and
// reads again the same, or fail with LevelFileError; and a plain reader written
// straight from the format's rules agrees on every verdict, line and cell.
#include "level/level_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The rules, slowly: split at CR LF, LF or CR; skip the first line, blank lines
// and a bare closing list tag; a payload runs from the tenth byte to the first '<'.
struct Reference {
    bool ok = true;
    LevelFileError::Kind error = LevelFileError::Kind::io;
    int line = 0;
    int columns = 1, rows = 1;
    std::string cells = ".";
};

Reference reference_read(const std::string &bytes) {
    Reference out;
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            if (i + 1 < bytes.size()) lines.emplace_back();
        } else {
            lines.back() += bytes[i];
        }
    }
    using Kind = LevelFileError::Kind;
    const auto fail = [&](std::size_t line, Kind what) {
        out.ok = false;
        out.error = what;
        out.line = int(line + 1);
        return out;
    };
    if (bytes.size() > max_level_file_bytes) return out.ok = false, out.error = Kind::too_large, out;
    std::vector<std::string> payloads;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string &line = lines[n];
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (line == "</messagelist>") continue;
        if (line.rfind("</messagelist>", 0) == 0 && line.substr(14).find_first_not_of(" \t") == std::string::npos)
            return fail(n, Kind::spaces_after_list);
        const std::size_t lt = line.size() > 9 ? line.find('<', 9) : std::string::npos;
        if (lt == std::string::npos) {
            if (blank) continue;
            return fail(n, Kind::no_closing_tag);
        }
        if (lt - 9 > 255) return fail(n, Kind::too_many_cells);
        if (payloads.size() == 255) return fail(n, Kind::too_many_lines);
        payloads.push_back(line.substr(9, lt - 9));
    }
    if (payloads.empty()) return out;
    // One column a message line, top to bottom; a short one padded below.
    out.columns = int(payloads.size());
    out.rows = 1;
    for (const std::string &p : payloads) out.rows = std::max(out.rows, int(p.size()));
    out.cells.clear();
    for (const std::string &p : payloads) out.cells += p + std::string(std::size_t(out.rows) - p.size(), '.');
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const Reference expected = reference_read(bytes);
    try {
        const Level level = read_level(bytes);
        if (!expected.ok || level.columns != expected.columns || level.rows != expected.rows) std::abort();
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.columns; ++c)
                if (level.at(c, r) != expected.cells[size_t(c) * size_t(level.rows) + size_t(r)]) std::abort();
        if (level.columns < 1 || level.rows < 1 || level.columns > max_level_side ||
            level.rows > max_level_side || level.cells.size() != size_t(level.columns) * size_t(level.rows))
            std::abort();
        // The file the level makes, read back, gives the same level, and
        // written again the same bytes.
        const std::string written = write_level(level);
        const Level again = read_level(written);
        if (again.columns != level.columns || again.rows != level.rows || again.cells != level.cells) std::abort();
        if (write_level(again) != written) std::abort();
    } catch (const LevelFileError &e) {
        if (expected.ok || expected.error != e.kind || expected.line != e.line) std::abort();
    }
    return 0;
}
