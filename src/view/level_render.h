// Draws any part of a level onto any painter at a cell size, as letters,
// pictures or, below a readable size, flat colour squares. The grid, a picture
// of the level and a thumbnail share it. It works in device pixels, so the
// grid lines stay even at any scale factor.
#pragma once

#include "check/level_check.h"
#include "level/level.h"
#include "tools/overlay.h"
#include "view/grid_geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QSvgRenderer;

// Which cells wear a problem's frame.
using ProblemMarks = std::function<bool(int col, int row)>;

class LevelRenderer {
public:
    // A problem's frame: dashes of the second colour on the first.
    static constexpr std::array<QRgb, 2> problem_colours{0x000000, 0xF0E442};
    // The frame's width in device pixels at the cell size and ratio.
    static int problem_width(int cell_size, qreal ratio);

    // Below this cell size a letter cannot be read: cells become flat squares.
    static constexpr int smallest_letter = 10;
    // The distance from one cell to the next at a size: lines give way on small cells.
    static int pitch_of(int pixels) { return GridGeometry::pitch_of(pixels); }

    LevelRenderer();
    ~LevelRenderer();

    void set_cell_size(int pixels);
    int cell_size() const { return cells.cell_size(); }
    void set_pictures(bool on);
    bool pictures() const { return show_pictures; }
    // Device pixels per logical pixel of the painter drawn on.
    void set_ratio(qreal device_pixels_per_pixel);
    qreal ratio() const { return cells.ratio(); }
    // Where its cells stand, in device and logical pixels.
    const GridGeometry &geometry() const { return cells; }
    void set_palette(const QPalette &palette);
    // The letters' font at the designed cell size; the grid's monospace one when none is set.
    void set_font(const QFont &font);

    // A cell and its lines right and below, in device pixels: the same for every cell.
    int device_pitch() const { return cells.device_pitch(); }
    int device_size() const { return cells.device_size(); }

    // Draws the part of the cells that falls in area, given in device pixels
    // from the top left of cell first; what lies beyond the level is the
    // window's colour. Cells in highlight but the current one are highlighted,
    // and cells marked wear a problem's frame. A band at a time, so that a
    // whole screen costs no screen-sized buffer.
    // What an overlay covers is drawn as it shows it.
    void draw(QPainter &painter, QPoint at, const Level &level, QPoint first, QRect area, QRect highlight = {},
              QPoint current = {-1, -1}, const ProblemMarks &marks = {}, const Overlay *overlay = nullptr);
    // The same into an image, its pixel (0, 0) standing for the device pixel origin.
    void render(QImage &image, QPoint origin, const Level &level, QPoint first, QRect area, QRect highlight = {},
                QPoint current = {-1, -1}, const ProblemMarks &marks = {}, const Overlay *overlay = nullptr);
    // The whole level, each cell with its lines right and below.
    QImage render_level(const Level &level);
    // A cell's look as one flat square.
    QRgb flat_colour(char code, bool highlighted) const;
    // The hero's reach shown in the draws to come: a column of bits each for
    // the reached cells and the coins' pockets, or none (nullptr).
    void set_reach(const std::vector<ColumnBits> *reached, const std::vector<ColumnBits> *pockets);
    // How a cell is tinted: 0 not, 1 reached, 2 in a pocket; a pocket's cell
    // adds the sides where the pocket ends (1 left, 2 right, 4 top, 8 bottom)
    // times 4, drawn as its outline.
    static constexpr int tints = 3;

private:
    void forget_tiles();
    // A preview's tile: the element's look under a dotted frame of the highlight colour.
    const QImage &tile(char code, bool highlighted, bool problem = false, bool preview = false, int tint = 0);
    // The tint alone, without a pocket's edges: what a flat square shows.
    int plain_tint(int col, int row) const {
        if (!reach_bits) return 0;
        if ((*reach_bits)[std::size_t(col)].test(row)) return 1;
        return pocket_bits && (*pocket_bits)[std::size_t(col)].test(row) ? 2 : 0;
    }
    int tint_of(int col, int row) const {
        if (plain_tint(col, row) != 2) return plain_tint(col, row);
        const auto in = [this](int c, int r) {
            return c >= 0 && r >= 0 && std::size_t(c) < pocket_bits->size() && r < 256 && (*pocket_bits)[std::size_t(c)].test(r);
        };
        return 2 + 4 * (!in(col - 1, row) + 2 * !in(col + 1, row) + 4 * !in(col, row - 1) + 8 * !in(col, row + 1));
    }

    GridGeometry cells;
    bool show_pictures = false;
    QPalette palette;
    QRgb outside = 0, lines = 0; // the palette's, for every render of a few cells
    QFont letters;
    bool font_set = false;
    std::array<std::unique_ptr<QSvgRenderer>, elements.size()> glyphs;
    // Each byte's tile, plain and highlighted, each with and without a
    // problem's frame: a screen of cells then costs a few short copies each,
    // with no text layout, no blending and no stroking, problems or not.
    struct Tiles {
        int cell_size = 0;
        std::array<std::array<QImage, 256>, 8 * tints> plain;
        std::unordered_map<int, QImage> pockets; // by code, look and outline: few are ever drawn
    };
    // Those of the size before too: going back and forth between the fit
    // and the designed size (Ctrl+9, Ctrl+0) draws no tile again.
    std::unique_ptr<Tiles> tiles, earlier_tiles;
    std::vector<QRgb> band; // reused between draws
    // Each byte's flat square, plain and highlighted, in each tint.
    std::array<std::array<QRgb, 256>, 2 * tints> flat_colours{};
    const std::vector<ColumnBits> *reach_bits = nullptr, *pocket_bits = nullptr;
    bool flat_known = false;
};


// A frame of width pixels just inside box, as four filled strips: exact at
// any scale factor, and far cheaper than a stroked pen.
void fill_frame(QPainter &painter, QRect box, int width, const QColor &colour);
// A changed cell's mark: its four corners bracketed, told from a problem's
// dashed frame and the current cell's solid one by its shape.
// The mark's colour on a light desktop; a lighter pink on a dark one.
inline constexpr QRgb change_colour = 0xD81B60;
inline constexpr QRgb dark_change_colour = 0xFF7AAC;
void draw_change_mark(QPainter &painter, QRect box, int width, bool dark = false);

// The lines between cells: the palette's Mid on a light desktop.
QColor grid_line_colour(const QPalette &palette);
// The colour of an element's letter and flat square, light or dark as the
// palette is; the text colour for other bytes.
QColor element_colour(char code, const QPalette &palette);
