// --render, --thumbnail and --diff's --picture: pictures written as a level is
// saved, what went wrong said as --check says it.
#include "app/modes.h"

#include "check/file_name.h"
#include "check/folder_listing.h"
#include "check/level_text.h"
#include "level/level_file.h"
#include "view/level_picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Reads a level, or a folder of levels, draws it and writes the picture to a file, turning a
// LevelFileError into a message on out and exit status 1. The three modes draw with the palette of
// the running QGuiApplication and end in write_or_say, whose result is their exit status. A single
// level file goes through read first, so one that cannot be read ends the run before the picture
// file is touched.
int write_or_say(const QImage &image, const std::string &picture_path, std::ostream &out) {
    try {
        write_picture(image, picture_path);
        return 0;
    } catch (const LevelFileError &error) {
        QString line = QCoreApplication::translate("LevelPicture", "Cannot write the picture: %1.").arg(error_text(error));
        if (const QString reason = error_reason(error); !reason.isEmpty()) line += QLatin1Char(' ') + reason + '.';
        out << printable(picture_path) << ": " << line.toStdString() << '\n';
        return 1;
    }
}

// The assignment comes only after the whole read has succeeded, so on false level still holds what
// the caller passed in.
bool read(const std::string &level_path, Level &level, std::ostream &out) {
    try {
        level = read_level_file(level_path);
        return true;
    } catch (const LevelFileError &error) {
        out << printable(level_path) << ": " << error_line(error).toStdString() << '\n';
        return false;
    }
}

} // namespace

// Subfolders are not entered. A file that fails to read still gets its entry, with error filled
// and level left as constructed, so one bad file neither stops the sheet nor loses its place in
// the order.
std::vector<SheetLevel> read_sheet(const std::vector<std::string> &folder) {
    std::vector<SheetLevel> levels;
    for (const std::string &file : with_folders_listed(folder, false)) {
        SheetLevel entry{QFileInfo(name_from_bytes(file)).fileName(), {}, {}};
        try {
            entry.level = read_level_file(file);
        } catch (const LevelFileError &error) {
            entry.error = error_text(error);
        }
        levels.push_back(std::move(entry));
    }
    return levels;
}

int render_level_file(const std::string &level_path, const std::string &picture_path, int cell_size, bool pictures,
                      std::ostream &out) {
    // A folder ignores cell_size and pictures. Its status tells only whether the sheet was
    // written: levels that could not be read do not turn it into 1.
    if (QFileInfo(QFile::decodeName(QByteArray::fromStdString(level_path))).isDir())
        return write_or_say(level_sheet(read_sheet({level_path}), sheet_side, QGuiApplication::palette()),
                            picture_path, out);
    Level level;
    if (!read(level_path, level, out)) return 1;
    return write_or_say(level_picture(level, cell_size, pictures, QGuiApplication::palette()), picture_path, out);
}

int write_diff_picture(const Level &now, const std::vector<CellChange> &changed, const std::string &picture_path,
                       std::ostream &out) {
    return write_or_say(diff_picture(now, changed, QGuiApplication::palette()), picture_path, out);
}

int thumbnail_level_file(const std::string &level_path, const std::string &picture_path, int side, std::ostream &out) {
    Level level;
    if (!read(level_path, level, out)) return 1;
    return write_or_say(level_thumbnail(level, side, QGuiApplication::palette()), picture_path, out);
}
