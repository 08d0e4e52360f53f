// The level checker.
#include "level_check.h"

#include "level_file.h"
#include "level_text.h"

int check_levels(const std::vector<std::string> &files, std::ostream &out) {
    int status = 0;
    for (const std::string &file : files) {
        try {
            const Level level = read_level_file(file);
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
