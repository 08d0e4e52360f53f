// The modes that open no window, as the command line runs them: each prints
// to out what it found or what went wrong, names on one line, and gives its
// exit status. The command line checks out's writes.
#pragma once

#include "level/generate.h"
#include "level/level.h"
#include "level/level_diff.h"
#include "view/level_picture.h"

#include <QString>
#include <ostream>
#include <string>
#include <vector>

// A file name as the modes print it: on one line, control characters
// escaped (\n, \t, \x1b), every other byte as given.
std::string printable(const std::string &name);

// --check. Options of the checker.
struct CheckOptions {
    bool strict = false; // warnings fail as errors do
    bool json = false;   // one JSON document instead of lines
};
// One summary line per file on out, "NAME: ok, 40 × 25, 1 hero, 12 coins,
// 3 enemies" or "NAME: " and the error the editor's error box shows, after one
// "NAME:LINE:COLUMN: warning: TEXT" line per problem. 0 when every file is
// valid (and, strict, has no problem), 1 otherwise.
int check_levels(const std::vector<std::string> &files, std::ostream &out, CheckOptions options = {});

// --diff, --textconv, --merge.
// What a diff read: the levels and what changed, for a picture of it.
struct DiffRun {
    int status = 2; // 0 the same, 1 different, 2 trouble (as diff gives it)
    Level old_level, new_level;
    LevelDiff diff;
};

// Prints the cells that differ, one a line as compilers print warnings, then
// a summary line; json: one document instead.
DiffRun diff_level_files(const std::string &old_path, const std::string &new_path, std::ostream &out, bool json);

// The level's rows top to bottom, one a line; a file that is no level as its bytes.
int textconv_level_file(const std::string &path, std::ostream &out, std::ostream &err);

// Merges ours and theirs from base into out (written as a save writes it;
// empty: to standard output), naming the level name in what it prints (out
// when empty). Conflicts are listed, and kept beside name (or out), the
// merged level and its conflicts landing together or not at all. Files that
// are no levels are merged as text, as git would. 0 merged, 1 with
// conflicts, 2 trouble (out left as it was).
// What it says goes to out; the merged level without out_path to level_out,
// which the caller checks.
int merge_level_files(const std::string &base, const std::string &ours, const std::string &theirs,
                      const std::string &out_path, const std::string &name, std::ostream &out,
                      std::ostream &level_out);

// --render: reads the level file at level_path as Open does and writes the
// picture to picture_path; a folder: one sheet of all its levels' pictures
// and names, in the order people count them. 0 when written, 1 when not.
int render_level_file(const std::string &level_path, const std::string &picture_path, int cell_size, bool pictures,
                      std::ostream &out);
// --diff's --picture: the new level with its changed cells marked. 0 when written, 1 when not.
int write_diff_picture(const Level &now, const std::vector<CellChange> &changed, const std::string &picture_path,
                       std::ostream &out);
// --thumbnail: no larger than side pixels. 0 when written, 1 when not.
int thumbnail_level_file(const std::string &level_path, const std::string &picture_path, int side, std::ostream &out);

// --generate: a level of the settings saved to out_path as a save writes it,
// and a line saying what was made, its seed with it. 0 when written, 1 when not.
int generate_level_file(const GenerateSettings &settings, const std::string &out_path, std::ostream &out);
// --filter: the level's rows through command (split as the game's command, %f
// and %d its path and folder), the result saved to out_path (empty: over the
// level), atomically. The command's own exit status when it fails, 1 for any
// other failure (it printed no level, it took too long); what it says on its
// error output goes to err.
int filter_level_file(const QString &command, const std::string &level_path, const std::string &out_path,
                      int timeout_seconds, std::ostream &out, std::ostream &err);

// A sheet's picture of each level, in pixels.
inline constexpr int sheet_side = 96;
// The level files of folder, read for a sheet: a file that is no level says why.
std::vector<SheetLevel> read_sheet(const std::vector<std::string> &folder);
