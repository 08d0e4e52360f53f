// --generate and --filter: a level made by a generator, or put through a
// filter, and saved as the editor saves, what went wrong said as --check says it.
#include "app/modes.h"

#include "check/level_text.h"
#include "document/level_filter.h"
#include "level/level_file.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Makes a level from generator settings, or passes an existing one through an outside command, and
// saves the result to a file. Both entry points end in save(), which turns a LevelFileError into a
// printed line and a false result, and they turn that into an exit status. Messages are translated
// in the context "main".
QString say(const char *text) { return QCoreApplication::translate("main", text); }

// write_level() is inside the try as well, so a level that cannot be put into file form is
// reported like a failed write.
bool save(const Level &level, const std::string &path, std::ostream &out) {
    try {
        write_level_file(path, write_level(level));
        return true;
    } catch (const LevelFileError &error) {
        out << printable(path) << ": " << error_line(error).toStdString() << '\n';
        return false;
    }
}

} // namespace

int generate_level_file(const GenerateSettings &settings, const std::string &out_path, std::ostream &out) {
    const Level level = generate_level(settings);
    if (!save(level, out_path, out)) return 1;
    // Counted from the finished cells, not copied from the settings, so the line tells what the
    // level really holds.
    const CodeCounts counts = count_codes(level.cells);
    out << printable(out_path) << ": "
        << say(QT_TRANSLATE_NOOP("main", "%1 %2 × %3, seed %4, %5 coins, %6 enemies"))
               .arg(QString::fromLatin1(kind_name(settings.kind).data(), qsizetype(kind_name(settings.kind).size())))
               .arg(level.columns)
               .arg(level.rows)
               .arg(settings.seed)
               .arg(counts['c'])
               .arg(counts['b'])
               .toStdString()
        << '\n';
    return 0;
}

int filter_level_file(const QString &command, const std::string &level_path, const std::string &out_path,
                      int timeout_seconds, std::ostream &out, std::ostream &err) {
    Level level;
    try {
        level = read_level_file(level_path);
    } catch (const LevelFileError &error) {
        out << printable(level_path) << ": " << error_line(error).toStdString() << '\n';
        return 1;
    }
    // Only the command needs the decoded path; reading and saving keep the original bytes.
    const QString path = QFile::decodeName(QByteArray::fromStdString(level_path));
    LevelFilter filter;
    // Seconds become milliseconds: the largest timeout run_mode() allows, 3600, gives 3600000,
    // which fits an int.
    filter.start(filter_launch(command, path), range_text(level, level.area()), level.columns, level.rows,
                 timeout_seconds * 1000);
    filter.wait();
    QCoreApplication::processEvents(); // a filter that could not start says so through the queue
    const FilterResult &result = filter.result();
    // Passed on before the outcome is looked at, so warnings from a command that succeeds are
    // shown too.
    if (!result.error_output.isEmpty()) err << result.error_output.toLocal8Bit().toStdString();
    if (!result.ok()) {
        out << printable(level_path) << ": " << LevelFilter::describe(result).toStdString() << '\n';
        // A command that exits with 3 makes this 3; other failures give 1. Nothing has been saved
        // by then, so this function leaves the level file as it was.
        return result.failure == FilterResult::Failure::exit_status ? result.exit_code : 1;
    }
    paste(level, {0, 0}, result.rows);
    return save(level, out_path.empty() ? level_path : out_path, out) ? 0 : 1;
}
