// The level: its size and one byte per cell, the one element table, and the
// edits as plain functions. No Qt, so the reader, the fuzzer and the checker use it bare.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for translation where no Qt is linked; the translation tools
// read the mark, the window translates the text where it shows it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

inline constexpr int max_level_side = 255;

struct CellPoint {
    int col = 0;
    int row = 0;
    bool operator==(const CellPoint &) const = default;
};

// A rectangle of cells; empty when it has no column or no row.
struct CellArea {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    bool empty() const { return columns <= 0 || rows <= 0; }
    int right() const { return left + columns - 1; }
    int bottom() const { return top + rows - 1; }
    bool operator==(const CellArea &) const = default;
};

// The smallest area holding both.
CellArea united(CellArea a, CellArea b);

// A whole level: its cells column after column, each column top to bottom.
struct Level {
    int columns = 1;
    int rows = 1;
    std::string cells = ".";

    // The one place a cell's position in cells is worked out.
    std::size_t index(int col, int row) const { return std::size_t(col) * std::size_t(rows) + std::size_t(row); }
    char at(int col, int row) const { return cells[index(col, row)]; }
    char &at(int col, int row) { return cells[index(col, row)]; }
    CellArea area() const { return {0, 0, columns, rows}; }
};

// A level of empty floor.
Level empty_level(int columns, int rows);

// The elements a cell can hold: everything that lists them reads this table.
struct Element {
    char code;
    const char *name;  // the element in words, marked for translation
    const char *hint;  // its tool button's hint
    const char *glyph; // the picture's resource name, under :/glyphs/
    // 0xRRGGBB: its letter and, in small cells, its square. Each two differ in
    // lightness by at least 12 CIELAB units, so that they stay apart in
    // greyscale and for the common colour blindnesses: the hero and the enemy
    // never depend on green against red.
    std::uint32_t colour;
    // The same on a dark desktop, on its dark cells: as far apart, and every
    // letter but the floor's at 4.5:1 or more against a usual dark window.
    std::uint32_t dark_colour;
};

inline constexpr std::array<Element, 5> elements{{
    {'w', QT_TRANSLATE_NOOP("Element", "wall"), QT_TRANSLATE_NOOP("TFormMain", "Стена"), "wall", 0x202020, 0xffffff},
    {'p', QT_TRANSLATE_NOOP("Element", "hero"), QT_TRANSLATE_NOOP("TFormMain", "Nibblor"), "hero", 0x008048, 0x3fcf8e},
    {'b', QT_TRANSLATE_NOOP("Element", "enemy"), QT_TRANSLATE_NOOP("TFormMain", "Плохой"), "enemy", 0xa80000, 0xff5d5d},
    {'c', QT_TRANSLATE_NOOP("Element", "coin"), QT_TRANSLATE_NOOP("TFormMain", "Монета"), "coin", 0xc88000, 0xffd655},
    {'.', QT_TRANSLATE_NOOP("Element", "empty floor"), QT_TRANSLATE_NOOP("TFormMain", "Ластик"), "eraser",
     0xbcbcbc, 0x555555},
}};

// The element of a code, or nullptr for a byte that is none.
const Element *element_of(char code);

// How many cells hold each byte.
using CodeCounts = std::array<int, 256>;
CodeCounts count_codes(std::string_view cells);

// The one failure type of the level and its file: what went wrong as a kind
// with its details. The window turns it into the sentence the user sees.
class LevelFileError : public std::runtime_error {
public:
    enum class Kind {
        io,                // a system call failed: error_number
        not_regular,       // a pipe, a device, anything but a regular file
        folder_missing,    // the folder to save into does not exist
        changed_meanwhile, // another program changed the name during the save
        too_large,         // over limit bytes
        no_closing_tag,    // at line
        spaces_after_list, // at line: spaces after the closing list tag
        too_many_cells,    // at line: a payload over limit cells
        too_many_lines,    // at line: more than limit message lines
        paste_character,   // at line and column: character is no element code
    };
    LevelFileError(Kind kind, int error_number = 0, std::string file = {})
        : std::runtime_error("level file error"), kind(kind), error_number(error_number), file(std::move(file)) {}

    Kind kind;
    int error_number = 0; // the errno of an io failure
    std::string file;     // the file it concerns, when there is one
    int line = 0;
    int column = 0;
    int limit = 0;
    char32_t character = 0;
};

// The cells of an area, column after column, and their replacement.
std::string cells_in(const Level &level, CellArea area);
void put_cells(Level &level, CellArea area, std::string_view cells);

// The area as plain text: one line per row, left to right, each ended by LF.
std::string range_text(const Level &level, CellArea area);

// A paste's lines, one per row: tab and space are floor; CR LF, LF and CR end
// a line. Throws LevelFileError naming the first character that is no element code.
std::vector<std::string> paste_lines(std::u16string_view text);
// Lays the lines down from at, dropping what falls outside; the area touched.
CellArea paste(Level &level, CellPoint at, const std::vector<std::string> &lines);

// Paints start and every cell joined to it by edges that held start's code;
// the smallest area holding every cell changed (empty when none changed).
CellArea flood_fill(Level &level, CellPoint start, char code);

enum class Transform { transpose, mirror_left_right, mirror_top_bottom, rotate_clockwise };
Level transformed(const Level &level, Transform how);
// The level that transformed() turned into after.
Level untransformed(const Level &after, Transform how);
// Where a cell of a level of that size goes (or, inverse, comes from).
CellPoint transformed(CellPoint cell, int columns, int rows, Transform how, bool inverse = false);
