// A picture of a whole level, as the grid shows it but with no range and no
// current cell: the export, the level set, --render and --thumbnail share it.
#pragma once

#include "level/level.h"
#include "level/level_diff.h"

#include <QImage>
#include <QPalette>
#include <QString>
#include <string>

// The whole level at a cell size (1 to 48 pixels), in letters or pictures,
// with the hero's reach tinted and its coins' pockets outlined when asked.
QImage level_picture(const Level &level, int cell_size, bool pictures, const QPalette &palette, bool reach = false);
// The level no larger than side pixels on its longer side, as large as fits
// in whole pixels a cell.
QImage level_thumbnail(const Level &level, int side, const QPalette &palette);
// The level exactly side pixels on its longer side, however many cells it
// has: a row of such pictures never shows a larger level smaller.
QImage level_picture_of_side(const Level &level, int side, const QPalette &palette);
// The cell size such a picture is drawn at, before it is brought to the side.
int cell_size_of_side(int longer, int side);
// Now's whole level with each changed cell marked, what it was shown small
// inside it: a review's picture of a change.
QImage diff_picture(const Level &now, const std::vector<CellChange> &changed, const QPalette &palette);
// A level of a sheet: its name, and its level or why it is none.
struct SheetLevel {
    QString name;
    Level level;
    QString error; // not empty: the file is no level
};
// One picture of every level in order, each side pixels square with its
// name under it, in rows as near a square as the count makes.
QImage level_sheet(const std::vector<SheetLevel> &levels, int side, const QPalette &palette);
// Writes image as a PNG the way a level is saved: whole or not at all, an
// existing picture left as it was when the write fails, special files refused.
// Throws LevelFileError.
void write_picture(const QImage &image, const std::string &path);
