// The level checker.
#include "level_check.h"

#include "level_file.h"
#include "level_text.h"

namespace {

// A name as one line: control characters (a newline above all) are escaped,
// every other byte stays as given, valid UTF-8 or not.
std::string printable(const std::string &name) {
    std::string shown;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += ch;
            continue;
        }
        static constexpr char hex[] = "0123456789abcdef";
        switch (byte) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        default: shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        }
    }
    return shown;
}

} // namespace

int check_levels(const std::vector<std::string> &files, std::ostream &out) {
    int status = 0;
    for (const std::string &name : files) {
        const std::string file = printable(name);
        try {
            const Level level = read_level_file(name);
            // The size as the editor shows it once opened: columns, then rows.
            out << file << ": ok, " << level.columns << " × " << level.rows << '\n';
        } catch (const LevelFileError &error) {
            out << file << ": " << error_text(error).toStdString() << '.';
            if (const QString reason = error_reason(error); !reason.isEmpty()) out << ' ' << reason.toStdString() << '.';
            out << '\n';
            status = 1;
        }
    }
    out.flush();
    return status;
}
