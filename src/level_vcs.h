// Levels under version control, from the command line: the diff of two
// level files, the level as rows of letters for git's textconv, and the
// three-way merge git runs as a merge driver.
#pragma once

#include "level.h"
#include "level_diff.h"

#include <ostream>
#include <string>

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
