// The level checker behind --check: reads each file as Open does and says
// whether it is a valid level. Needs no display.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// One line per file on out, "NAME: ok, 40 × 25" or "NAME: " and the error the
// editor's error box shows; 0 when every file is valid, 1 when any is not.
int check_levels(const std::vector<std::string> &files, std::ostream &out);
