// The sentences the user reads for what went wrong: made here, through the
// translation system, from the kind and details the level's modules report.
#pragma once

#include "level/level.h"
#include "check/level_check.h"

#include <QString>

// The headline, without its closing full stop.
QString error_text(const LevelFileError &error);
// The plain reason behind it where the headline does not say it; empty where it does.
QString error_reason(const LevelFileError &error);
// Both as one line, each ended by a full stop: the checker's and the change bar's form.
QString error_line(const LevelFileError &error);

// The text of an errno value, and its plain reason (empty where the text says it).
QString io_error_text(int error);
QString io_error_reason(int error);

// A cell as the status line names it: "column, row", counted from 0.
QString cell_text(CellPoint cell);
// An element's name, or a byte that is no element as itself.
QString element_word(char code);
// What a problem is, in the user's words; problem_line puts its cell first.
QString problem_text(const Problem &problem);
QString problem_line(const Problem &problem);
