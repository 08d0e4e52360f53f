// Folders of levels in the order people count them: a run of digits
// compares by its number, so "level2" comes before "level10".
#pragma once

#include <string>
#include <vector>

// Names as people count them; otherwise byte by byte.
bool natural_less(const std::string &a, const std::string &b);
// The names, a folder among them standing for the level files (*.xml) in
// it, in natural order (and, recursive, in its subfolders, each after the
// folder's own files). Hidden names are passed by; other names stay as given.
std::vector<std::string> with_folders_listed(const std::vector<std::string> &names, bool recursive);
