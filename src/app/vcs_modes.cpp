// --diff, --textconv and --merge: levels under version control.
#include "app/modes.h"

#include "check/level_check.h"
#include "level/conflicts_file.h"
#include "level/level_file.h"
#include "check/level_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <optional>
#include <cerrno>
#include <cstdio>

namespace {

// Compares, prints and merges level files for use from git, with messages translated in the
// "LevelDiff" context. Diff and merge first read their files into Level objects, then hand them to
// diff_levels or merge_levels, and turn the cells they get back into lines that point into a file
// through its FileLayout. Where input is no level, textconv passes its bytes on and merge falls
// back to git's text merge, while diff reports trouble. Merge prepares its output files before it
// commits one, and lists conflicts only after the commits.
QString say(const char *text) { return QCoreApplication::translate("LevelDiff", text); }
// n chooses the plural form in the current language and replaces %n in the text.
QString say(const char *text, int n) { return QCoreApplication::translate("LevelDiff", text, nullptr, n); }

// Goes through printable so that a control character in a cell cannot break the one-line output: a
// newline code shows as \n.
std::string letter(char code) { return printable(std::string(1, code)); }

// Where the cell's byte stands in the file read with layout, as --check gives it: "FILE:LINE:COLUMN: ".
std::string position(const std::string &file, const FileLayout &layout, CellPoint cell) {
    const int line = std::size_t(cell.col) < layout.lines.size() ? layout.lines[std::size_t(cell.col)] : 0;
    return file + ':' + std::to_string(line) + ':' + std::to_string(FileLayout::payload_column + cell.row) + ": ";
}

// The same, then the cell: "FILE:LINE:COLUMN: C, R: ".
std::string at_cell(const std::string &file, const FileLayout &layout, CellPoint cell) {
    return position(file, layout, cell) + cell_text(cell).toStdString() + ": ";
}

std::string size_text(int columns, int rows) { return std::to_string(columns) + " × " + std::to_string(rows); }

QJsonObject change_json(const CellChange &change, const FileLayout &layout) {
    const int line = std::size_t(change.cell.col) < layout.lines.size() ? layout.lines[std::size_t(change.cell.col)] : 0;
    // A zero code becomes JSON null, so a side without a byte is told apart from a printed letter.
    const auto code = [](char c) { return c ? QJsonValue(QString::fromStdString(letter(c))) : QJsonValue(); };
    return {{"cell", QJsonArray{change.cell.col, change.cell.row}},
            {"line", line},
            {"column", FileLayout::payload_column + change.cell.row},
            {"before", code(change.before)},
            {"after", code(change.after)}};
}

} // namespace

// The status stays at its initial 2 until both files are read and compared, so an early return
// means trouble. The old file is read first: when both are bad, only the old one is reported.
DiffRun diff_level_files(const std::string &old_path, const std::string &new_path, std::ostream &out, bool json) {
    DiffRun run;
    const std::string old_name = printable(old_path), new_name = printable(new_path);
    FileLayout old_layout, new_layout;
    // The tuples hold pointers, so the loop body fills run's levels and the two layouts directly,
    // though the binding itself is const.
    for (const auto &[path, level, layout, name] : {std::tuple{&old_path, &run.old_level, &old_layout, &old_name},
                                                    std::tuple{&new_path, &run.new_level, &new_layout, &new_name}}) {
        try {
            *level = read_level_file(*path, nullptr, layout);
        } catch (const LevelFileError &error) {
            // With json an error is a document too, so a reader of out can parse whatever comes.
            if (json)
                out << QJsonDocument(QJsonObject{{"file", QFile::decodeName(path->c_str())}, {"error", error_line(error)}})
                           .toJson()
                           .toStdString();
            else
                out << *name << ": " << error_line(error).toStdString() << '\n';
            return run;
        }
    }
    run.diff = diff_levels(run.old_level, run.new_level);
    const LevelDiff &diff = run.diff;
    run.status = diff.same() ? 0 : 1;
    if (json) {
        QJsonArray changed, added, removed;
        for (const CellChange &c : diff.changed) changed.append(change_json(c, new_layout));
        for (const CellChange &c : diff.added) added.append(change_json(c, new_layout));
        // Removed cells exist only in the old file, so their line and column come from the old
        // layout; changed and added cells are placed in the new one.
        for (const CellChange &c : diff.removed) removed.append(change_json(c, old_layout));
        out << QJsonDocument(QJsonObject{{"old", QFile::decodeName(old_path.c_str())},
                                         {"new", QFile::decodeName(new_path.c_str())},
                                         {"same", diff.same()},
                                         {"old_size", QJsonArray{diff.old_columns, diff.old_rows}},
                                         {"new_size", QJsonArray{diff.new_columns, diff.new_rows}},
                                         {"changed", changed},
                                         {"added", added},
                                         {"removed", removed}})
                   .toJson()
                   .toStdString();
        return run;
    }
    std::string text;
    const std::string size_change = size_text(diff.old_columns, diff.old_rows) + " → " + size_text(diff.new_columns, diff.new_rows);
    if (diff.size_changed()) text += new_name + ": " + say(QT_TRANSLATE_NOOP("LevelDiff", "size")).toStdString() + ' ' + size_change + '\n';
    // Line positions follow the new file here, even if the cell stood elsewhere in the old one.
    for (const CellChange &c : diff.changed)
        text += at_cell(new_name, new_layout, c.cell) + letter(c.before) + " → " + letter(c.after) + '\n';
    const std::string added_word = say(QT_TRANSLATE_NOOP("LevelDiff", "added")).toStdString(),
                      removed_word = say(QT_TRANSLATE_NOOP("LevelDiff", "removed")).toStdString();
    for (const CellChange &c : diff.added) text += at_cell(new_name, new_layout, c.cell) + added_word + ' ' + letter(c.after) + '\n';
    for (const CellChange &c : diff.removed)
        text += at_cell(old_name, old_layout, c.cell) + removed_word + ' ' + letter(c.before) + '\n';
    QStringList summary;
    if (diff.same()) summary << say(QT_TRANSLATE_NOOP("LevelDiff", "no change"));
    if (diff.size_changed()) summary << QString::fromStdString(size_change);
    // The changed count is given for every difference, even at zero: with 25 added cells and none
    // changed, the English summary reads "0 cells changed, 25 cells added" after the sizes.
    if (!diff.same()) summary << say(QT_TRANSLATE_N_NOOP("LevelDiff", "%n cells changed"), int(diff.changed.size()));
    if (!diff.added.empty()) summary << say(QT_TRANSLATE_N_NOOP("LevelDiff", "%n cells added"), int(diff.added.size()));
    if (!diff.removed.empty())
        summary << say(QT_TRANSLATE_N_NOOP("LevelDiff", "%n cells removed"), int(diff.removed.size()));
    text += old_name + " → " + new_name + ": " + summary.join(QStringLiteral(", ")).toStdString() + '\n';
    out << text;
    return run;
}

// Reading and parsing are separate steps because their failures differ: bytes that cannot be read
// give 1 and a message on err, while bytes that do not parse are still shown with status 0.
// Messages stay off out, which carries the content git compares.
int textconv_level_file(const std::string &path, std::ostream &out, std::ostream &err) {
    std::string bytes;
    try {
        bytes = read_file_bytes(path);
    } catch (const LevelFileError &error) {
        err << printable(path) << ": " << error_line(error).toStdString() << '\n';
        return 1;
    }
    try {
        // The rows are complete before the first byte is written, so a parse error leaves nothing
        // on out ahead of the raw bytes.
        out << level_rows(read_level(bytes));
    } catch (const LevelFileError &) {
        out << bytes; // not a level: git shows it as it is
    }
    return 0;
}

namespace {

// A level file's error that says it is no level, as opposed to one that cannot be read.
bool not_a_level(const LevelFileError &error) {
    using Kind = LevelFileError::Kind;
    // Whatever is not listed here counts as "not a level" and sends a merge to git's text merge. A
    // new Kind for a file that cannot be read has to be added to this list, or merge_level_files
    // will not stop at it.
    return error.kind != Kind::io && error.kind != Kind::not_regular && error.kind != Kind::folder_missing &&
           error.kind != Kind::changed_meanwhile;
}

// git's own text merge of the three files, markers and all: what git would
// have done with files that are no levels. Its exit status: 0 merged, 1 with
// conflicts, 2 trouble.
int merge_as_text(const std::string *paths[3], const std::string &out_path, const std::string &shown,
                  std::ostream &out, std::ostream &level_out) {
    // paths comes as base, ours, theirs, but git wants ours, base, theirs, hence the indexes 1, 0,
    // 2 below. The -p option makes git print the result instead of overwriting the ours file.
    QProcess git;
    // Standard output is the merged file itself, so git's warnings must not be mixed into it.
    git.setProcessChannelMode(QProcess::SeparateChannels);
    // git merge-file CURRENT BASE OTHER, its labels in that order.
    git.start(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("-L"),
                                      QStringLiteral("ours"), QStringLiteral("-L"), QStringLiteral("base"),
                                      QStringLiteral("-L"), QStringLiteral("theirs"), QFile::decodeName(paths[1]->c_str()),
                                      QFile::decodeName(paths[0]->c_str()), QFile::decodeName(paths[2]->c_str())});
    // -1 means no time limit, here and in the wait for the end.
    if (!git.waitForStarted(-1)) {
        out << shown << ": " << say(QT_TRANSLATE_NOOP("LevelDiff", "cannot merge as text: git does not start")).toStdString()
            << '\n';
        return 2;
    }
    git.closeWriteChannel();
    git.waitForFinished(-1);
    const QByteArray merged = git.readAllStandardOutput();
    // git merge-file exits with the number of conflicts, at most 127, and with a negative value on
    // error, which arrives as 255. So 0 is merged, 3 becomes status 1, and 255 or a crash (-1
    // here) becomes 2 with nothing written.
    const int code = git.exitStatus() == QProcess::NormalExit ? git.exitCode() : -1;
    if (code < 0 || code > 127) {
        out << shown << ": " << git.readAllStandardError().trimmed().toStdString() << '\n';
        return 2;
    }
    try {
        // Written by length, so zero bytes in a file that is no level pass through unchanged.
        if (out_path.empty()) level_out.write(merged.constData(), merged.size());
        else write_level_file(out_path, std::string_view(merged.constData(), std::size_t(merged.size())));
    } catch (const LevelFileError &error) {
        out << printable(out_path) << ": " << error_line(error).toStdString() << '\n';
        return 2;
    }
    return code == 0 ? 0 : 1;
}

} // namespace

// Reads the three sides, merges them cell by cell, writes the level and its conflicts file, then
// lists the conflicts. Each failure returns before the next stage, and a merge without conflicts
// prints nothing.
int merge_level_files(const std::string &base, const std::string &ours, const std::string &theirs,
                      const std::string &out_path, const std::string &name, std::ostream &out,
                      std::ostream &level_out) {
    // The name for messages falls back from name to out_path to ours. Unlike level_name below, it
    // always has a path to show, since it never decides where a file is written.
    const std::string shown = printable(!name.empty() ? name : !out_path.empty() ? out_path : ours);
    Level levels[3];
    // paths, roles and levels share one index: 0 base, 1 ours, 2 theirs. merge_as_text relies on
    // the same order.
    const std::string *paths[3] = {&base, &ours, &theirs};
    // These are only marked for translation here; say looks them up when a message needs them.
    const char *roles[3] = {QT_TRANSLATE_NOOP("LevelDiff", "base"), QT_TRANSLATE_NOOP("LevelDiff", "ours"),
                            QT_TRANSLATE_NOOP("LevelDiff", "theirs")};
    for (int i = 0; i < 3; ++i) {
        try {
            levels[i] = read_level_file(*paths[i]);
        } catch (const LevelFileError &error) {
            // git names its own temporary copies: the messages name the level's path and the side.
            const std::string side = say(roles[i]).toStdString();
            // An unreadable side ends the merge, since a text merge could not read it either.
            if (!not_a_level(error)) {
                out << shown << " (" << side << "): " << error_line(error).toStdString() << '\n';
                return 2;
            }
            // Both values go into one arg call, which fills %1 and %2 in a single pass, so a
            // percent sign in the error's text is not taken for a placeholder.
            out << shown << ": "
                << say(QT_TRANSLATE_NOOP("LevelDiff", "not a level (%1: %2); merged as text, as git merges it"))
                       .arg(QString::fromStdString(side), error_line(error))
                       .toStdString()
                << '\n';
            // The first side that is no level hands all three paths to git; the sides after it are
            // not read here.
            return merge_as_text(paths, out_path, shown, out, level_out);
        }
    }
    // An empty result means the sizes differ, and nothing has been written by then.
    const std::optional<MergedLevel> merged = merge_levels(levels[0], levels[1], levels[2]);
    if (!merged) {
        out << shown << ": "
            << say(QT_TRANSLATE_NOOP("LevelDiff", "levels of different sizes do not merge (base %1, ours %2, theirs %3)"))
                   .arg(QString::fromStdString(size_text(levels[0].columns, levels[0].rows)),
                        QString::fromStdString(size_text(levels[1].columns, levels[1].rows)),
                        QString::fromStdString(size_text(levels[2].columns, levels[2].rows)))
                   .toStdString()
            << '\n';
        return 2;
    }
    // The same bytes are written out and later parsed for the conflicts' positions, so the two
    // agree.
    const std::string bytes = write_level(merged->level);
    // The conflicts stay beside the level until the editor resolves them;
    // an earlier merge's, which this one resolved, go. With neither a name
    // nor an output file there is no level to keep them beside.
    const std::string level_name = !name.empty() ? name : out_path;
    // With name but no out_path, the level goes to level_out while its conflicts are still kept
    // beside name.
    const std::string companion = level_name.empty() ? std::string() : conflicts_path(level_name);
    try {
        // Both written whole before either is put in place: one that cannot
        // be written leaves OUT and the conflicts as they were.
        std::optional<PreparedFile> level_file, conflicts_file;
        if (!companion.empty() && !merged->conflicts.empty())
            conflicts_file.emplace(companion, write_conflicts(merged->conflicts, merged->level));
        if (!out_path.empty()) level_file.emplace(out_path, bytes);
        if (out_path.empty()) {
            level_out << bytes;
            // Flushed and tested before the conflicts file is committed: if the level did not get
            // out, no new conflicts file is put in place for it.
            level_out.flush();
            if (!level_out) return 2; // the caller says why
        } else {
            level_file->commit();
        }
        if (conflicts_file) conflicts_file->commit();
        else if (!companion.empty() && merged->conflicts.empty()) std::remove(companion.c_str());
    } catch (const LevelFileError &error) {
        // The failure may belong to the conflicts file, so the error's own file name is preferred
        // to out_path.
        out << printable(error.file.empty() ? out_path : error.file) << ": " << error_line(error).toStdString() << '\n';
        return 2;
    }
    if (merged->conflicts.empty()) return 0;
    FileLayout layout;
    // Parsed again only for the layout: the positions must point into the merged text, not into
    // one of the three inputs.
    read_level(bytes, &layout);
    const std::string ours_word = say(roles[1]).toStdString(), theirs_word = say(roles[2]).toStdString(),
                      base_word = say(roles[0]).toStdString();
    std::string text;
    for (const Conflict &c : merged->conflicts) {
        // "conflict" is the line's kind, as "warning" is --check's: the same in every language.
        text += position(shown, layout, c.cell) + "conflict: " + cell_text(c.cell).toStdString() + ": " + ours_word + ' ' + letter(c.ours) + ", " + theirs_word + ' ' +
                letter(c.theirs) + ", " + base_word + ' ' + letter(c.base) + '\n';
    }
    const int count = int(merged->conflicts.size());
    text += shown + ": " +
            (companion.empty()
                 ? say(QT_TRANSLATE_N_NOOP("LevelDiff", "%n conflicts, not kept: the merged level went to standard "
                                                        "output, and with no -o or --name there is no level to keep "
                                                        "them beside"),
                       count)
                 : say(QT_TRANSLATE_N_NOOP("LevelDiff", "%n conflicts, kept in %1"), count)
                       .arg(QString::fromStdString(printable(companion))))
                .toStdString() +
            '\n';
    out << text;
    return 1;
}
