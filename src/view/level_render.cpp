// Drawing a level.
#include "view/level_render.h"
#include "view/fonts.h"
#include "view/glyphs.h"

#include <QCoreApplication>
#include <QIcon>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

// Empty floor is the plain cell in the picture view: a floor of erasers
// (the tool that makes floor) would hide the level's shape.
bool plain_floor(char code, bool pictures) { return pictures && code == '.'; }

QColor mixed(const QColor &a, const QColor &b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The reach's tints, a third of the way from the cell's own colour: light
// enough that letters and pictures read on them. Green for reached, orange for a pocket.
constexpr QRgb tint_colours[3] = {0, 0x30b040, 0xe07020};
constexpr QRgb pocket_edge = 0xa03000;
QColor tinted(const QColor &a, int tint) {
    if (!tint) return a;
    const QColor b = QColor::fromRgb(tint_colours[tint]);
    return QColor((2 * a.red() + b.red()) / 3, (2 * a.green() + b.green()) / 3, (2 * a.blue() + b.blue()) / 3);
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The grid's letters: the designed face where it is installed, else a
// monospace one; looked up only once letters are first drawn.
QFont grid_font() {
    static const QFont font = [] {
        QFont f = first_installed({"Lucida Console", "DejaVu Sans Mono", "Monospace"}, 13);
        f.setStyleHint(QFont::Monospace);
        return f;
    }();
    return font;
}

} // namespace

void fill_frame(QPainter &painter, QRect box, int width, const QColor &colour) {
    if (box.width() <= 0 || box.height() <= 0) return;
    width = std::min({width, box.width(), box.height()});
    painter.fillRect(QRect(box.left(), box.top(), box.width(), width), colour);
    painter.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), colour);
    painter.fillRect(QRect(box.left(), box.top(), width, box.height()), colour);
    painter.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), colour);
}

void draw_change_mark(QPainter &painter, QRect box, int width, bool dark) {
    if (box.width() <= 0 || box.height() <= 0) return;
    width = std::max(1, std::min({width, box.width() / 3, box.height() / 3}));
    const int arm = std::max(width * 2, std::min(box.width(), box.height()) / 3);
    const QColor colour = QColor::fromRgb(dark ? dark_change_colour : change_colour);
    for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const int x = corner.x() == box.left() ? box.left() : box.right() - arm + 1;
        const int y = corner.y() == box.top() ? box.top() : box.bottom() - arm + 1;
        const int vx = corner.x() == box.left() ? box.left() : box.right() - width + 1;
        const int hy = corner.y() == box.top() ? box.top() : box.bottom() - width + 1;
        painter.fillRect(QRect(x, hy, arm, width), colour);
        painter.fillRect(QRect(vx, y, width, arm), colour);
    }
}

namespace {

// A problem's frame: black and yellow dashes, told from the current cell's
// solid frame by their pattern, not their colour, and seen on dark and light
// cells alike.
void draw_problem_frame(QPainter &painter, QRect box, int width) {
    const QColor under = QColor::fromRgb(LevelRenderer::problem_colours[0]);
    const QColor dashes = QColor::fromRgb(LevelRenderer::problem_colours[1]);
    fill_frame(painter, box, width, under);
    const int w = std::min({width, box.width(), box.height()}), dash = 2 * width;
    for (int x = 0; x < box.width(); x += 2 * dash) {
        const int length = std::min(dash, box.width() - x);
        painter.fillRect(QRect(box.left() + x, box.top(), length, w), dashes);
        painter.fillRect(QRect(box.left() + x, box.bottom() - w + 1, length, w), dashes);
    }
    for (int y = 0; y < box.height(); y += 2 * dash) {
        const int length = std::min(dash, box.height() - y);
        painter.fillRect(QRect(box.left(), box.top() + y, w, length), dashes);
        painter.fillRect(QRect(box.right() - w + 1, box.top() + y, w, length), dashes);
    }
}

// A preview's mark: short dots of the highlight colour, unlike a problem's
// long dashes and the current cell's solid frame; at flat sizes a chequer.
void draw_preview_mark(QPainter &painter, QRect box, int width, const QColor &colour, bool flat) {
    if (flat) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left() + (y - box.top()) % 2; x <= box.right(); x += 2) painter.fillRect(x, y, 1, 1, colour);
        return;
    }
    const int w = std::min({width, box.width(), box.height()});
    for (int x = 0; x < box.width(); x += 2 * w) {
        painter.fillRect(QRect(box.left() + x, box.top(), w, w), colour);
        painter.fillRect(QRect(box.left() + x, box.bottom() - w + 1, w, w), colour);
    }
    for (int y = 0; y < box.height(); y += 2 * w) {
        painter.fillRect(QRect(box.left(), box.top() + y, w, w), colour);
        painter.fillRect(QRect(box.right() - w + 1, box.top() + y, w, w), colour);
    }
}

} // namespace

QColor grid_line_colour(const QPalette &palette) {
    // A dark scheme's Mid is often left at the light one's, or at the window's own shade.
    if (!is_dark(palette)) return palette.color(QPalette::Mid);
    const QColor a = palette.color(QPalette::Window), b = palette.color(QPalette::WindowText);
    return QColor((3 * a.red() + b.red()) / 4, (3 * a.green() + b.green()) / 4, (3 * a.blue() + b.blue()) / 4);
}

QColor element_colour(char code, const QPalette &palette) {
    const Element *element = element_of(code);
    if (!element) return palette.color(QPalette::Text);
    return QColor::fromRgb(is_dark(palette) ? element->dark_colour : element->colour);
}

LevelRenderer::LevelRenderer() {
    Q_INIT_RESOURCE(resources); // the glyphs, also where no window is made
    set_palette(QGuiApplication::palette());
    set_cell_size(cells.cell_size());
}
LevelRenderer::~LevelRenderer() = default;

void LevelRenderer::forget_tiles() {
    tiles = std::make_unique<Tiles>();
    tiles->cell_size = cells.cell_size();
    earlier_tiles.reset();
    flat_known = false;
}

void LevelRenderer::set_cell_size(int pixels) {
    if (pixels == cells.cell_size()) return;
    cells.set(pixels, cells.ratio());
    // A flat square's colour is the same at every size.
    std::swap(tiles, earlier_tiles);
    if (!tiles || tiles->cell_size != cells.cell_size()) {
        tiles = std::make_unique<Tiles>();
        tiles->cell_size = cells.cell_size();
    }
}

void LevelRenderer::set_pictures(bool on) {
    if (on == show_pictures) return;
    show_pictures = on;
    forget_tiles();
}

void LevelRenderer::set_ratio(qreal device_pixels_per_pixel) {
    if (device_pixels_per_pixel == cells.ratio()) return;
    cells.set(cells.cell_size(), device_pixels_per_pixel);
    forget_tiles();
}

void LevelRenderer::set_palette(const QPalette &colours) {
    palette = colours;
    outside = palette.color(QPalette::Window).rgb();
    lines = grid_line_colour(palette).rgb();
    forget_tiles();
}

void LevelRenderer::set_font(const QFont &font) {
    letters = font;
    font_set = true;
    forget_tiles();
}

QRgb LevelRenderer::flat_colour(char code, bool highlighted) const {
    const QColor plain = element_colour(code, palette);
    return (highlighted ? mixed(plain, palette.color(QPalette::Highlight)) : plain).rgb();
}

int LevelRenderer::problem_width(int cell_size, qreal ratio) {
    return std::max(1, int(std::lround((cell_size >= 12 ? 2 : 1) * ratio)));
}

void LevelRenderer::set_reach(const std::vector<ColumnBits> *reached, const std::vector<ColumnBits> *pockets) {
    reach_bits = reached;
    pocket_bits = pockets;
}

const QImage &LevelRenderer::tile(char code, bool highlighted, bool problem, bool preview, int tint) {
    const std::size_t look = std::size_t(highlighted) + 2 * std::size_t(problem) + 4 * std::size_t(preview);
    const int edges = tint >= 2 ? (tint - 2) / 4 : 0;
    QImage &image = tint >= 2 ? tiles->pockets[int(uchar(code)) | int(look) << 8 | edges << 11]
                              : tiles->plain[look + 8 * std::size_t(tint)][uchar(code)];
    tint = std::min(tint, 2);
    if (!image.isNull()) return image;
    image = QImage(cells.device_pitch(), cells.device_pitch(), QImage::Format_RGB32);
    image.fill(grid_line_colour(palette)); // the lines right and below
    QPainter painter(&image);
    const QRect box(0, 0, cells.device_size(), cells.device_size());
    const Element *element = element_of(code);
    // Below a readable size a flat square: only a problem's cell is drawn from its tile then.
    const bool flat = cells.cell_size() < smallest_letter;
    painter.fillRect(box, flat ? tinted(QColor::fromRgb(flat_colour(code, highlighted)), tint)
                               : tinted(palette.color(highlighted ? QPalette::Highlight : QPalette::Window), tint));
    if (!flat && show_pictures && element && code != '.') {
        auto &glyph = glyphs[std::size_t(element - elements.data())];
        if (!glyph) glyph = std::make_unique<QSvgRenderer>(QStringLiteral(":/glyphs/%1.svg").arg(element->glyph));
        glyph->render(&painter, QRectF(box));
    } else if (!flat && !plain_floor(code, show_pictures)) {
        QFont font = font_set ? letters : grid_font();
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * cells.cell_size() * cells.ratio() / 20.0))));
        painter.setFont(font);
        painter.setPen(highlighted ? palette.color(QPalette::HighlightedText) : element_colour(code, palette));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(uchar(code))));
    }
    // Over letters and pictures alike.
    if (problem) draw_problem_frame(painter, box, problem_width(cells.cell_size(), cells.ratio()));
    if (preview)
        draw_preview_mark(painter, box, problem_width(cells.cell_size(), cells.ratio()), palette.color(QPalette::Highlight),
                          flat);
    // A pocket's outline on the sides where it ends.
    const int width = problem_width(cells.cell_size(), cells.ratio()), size = box.width();
    const QColor edge = QColor::fromRgb(pocket_edge);
    if (edges & 1) painter.fillRect(QRect(0, 0, width, size), edge);
    if (edges & 2) painter.fillRect(QRect(size - width, 0, width, size), edge);
    if (edges & 4) painter.fillRect(QRect(0, 0, size, width), edge);
    if (edges & 8) painter.fillRect(QRect(0, size - width, size, width), edge);
    return image;
}

void LevelRenderer::render(QImage &image, QPoint origin, const Level &level, QPoint first, QRect area,
                           QRect highlight, QPoint current, const ProblemMarks &marks, const Overlay *overlay) {
    if (overlay && overlay->empty()) overlay = nullptr;
    // A cell an overlay covers: the code it shows, and whether marked.
    const auto covered = [&](int c, int r) -> uchar { return overlay ? overlay->at(c, r) : uchar(0); };
    const int step = cells.device_pitch();
    const auto in_level = [&](int c, int r) { return c >= 0 && r >= 0 && c < level.columns && r < level.rows; };
    const auto lit = [&](int c, int r) { return highlight.contains(c, r) && QPoint(c, r) != current; };
    const int c0 = floor_div(area.left(), step), c1 = floor_div(area.right(), step);
    const int r0 = floor_div(area.top(), step), r1 = floor_div(area.bottom(), step);
    const bool flat = cells.cell_size() < smallest_letter;
    // Worked out once for the palette: a render of a few cells stays a few cells' work.
    if (flat && !flat_known) {
        for (int code = 0; code < 256; ++code)
            for (int h = 0; h < 2; ++h)
                for (int t = 0; t < tints; ++t)
                    flat_colours[std::size_t(h + 2 * t)][std::size_t(code)] =
                        tinted(QColor::fromRgb(flat_colour(char(code), h)), t).rgb();
        flat_known = true;
    }
    const auto &colours = flat_colours;
    // Read into locals once: the image's writes would make the compiler load them for every cell.
    const ColumnBits *const reached = reach_bits ? reach_bits->data() : nullptr;
    const ColumnBits *const pockets = pocket_bits ? pocket_bits->data() : nullptr;
    const auto flat_tint = [reached, pockets](int c, int r) -> std::size_t {
        if (!reached) return 0;
        if (reached[c].test(r)) return 1;
        return pockets && pockets[c].test(r) ? 2 : 0;
    };
    std::vector<QRgb> line, below;
    // Rows by pointer: scanLine() checks for sharing on every call.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto out_row = [&](int y) {
        return reinterpret_cast<QRgb *>(bits + (y - origin.y()) * stride) + (area.left() - origin.x());
    };
    // The part of cell (c, r) of the view within the area, from its tile.
    const auto copy_tile = [&](int c, int r, int y0, int y1, const QImage &from) {
        const int x0 = std::max(c * step, area.left()), x1 = std::min((c + 1) * step, area.right() + 1);
        const uchar *const tile_bits = from.constBits();
        const qsizetype tile_stride = from.bytesPerLine();
        for (int y = y0; y < y1; ++y)
            std::memcpy(out_row(y) + (x0 - area.left()),
                        reinterpret_cast<const QRgb *>(tile_bits + (y - r * step) * tile_stride) + (x0 - c * step),
                        std::size_t(x1 - x0) * sizeof(QRgb));
    };
    for (int r = r0; r <= r1; ++r) {
        const int y0 = std::max(r * step, area.top()), y1 = std::min((r + 1) * step, area.bottom() + 1);
        const int level_row = first.y() + r;
        if (flat) {
            // One scan line for the row of cells and one for the line below
            // it, each copied down its height.
            line.assign(std::size_t(area.width()), outside);
            below.assign(std::size_t(area.width()), outside);
            for (int c = c0; c <= c1; ++c) {
                const int level_col = first.x() + c;
                if (!in_level(level_col, level_row)) continue;
                const int x0 = std::max(c * step, area.left()) - area.left();
                const int x1 = std::min((c + 1) * step, area.right() + 1) - area.left();
                const int cell_end = std::min(c * step + cells.device_size() - area.left(), x1);
                std::fill(line.begin() + x0, line.begin() + x1, lines);
                std::fill(below.begin() + x0, below.begin() + x1, lines);
                if (cell_end > x0)
                    std::fill(line.begin() + x0, line.begin() + cell_end,
                              colours[std::size_t(lit(level_col, level_row)) + 2 * flat_tint(level_col, level_row)]
                                     [uchar(level.at(level_col, level_row))]);
            }
            const int cell_bottom = r * step + cells.device_size();
            for (int y = y0; y < y1; ++y)
                std::memcpy(out_row(y), (y < cell_bottom ? line : below).data(),
                            line.size() * sizeof(QRgb));
            if (!marks && !overlay && !pocket_bits) continue;
            // The few cells with a problem, under an overlay or on a pocket's edge, from their tiles.
            for (int c = c0; c <= c1; ++c) {
                const int level_col = first.x() + c;
                if (!in_level(level_col, level_row)) continue;
                if (const uchar shown = covered(level_col, level_row))
                    copy_tile(c, r, y0, y1, tile(Overlay::code_of(shown), false, false, Overlay::marked(shown)));
                else if (marks && marks(level_col, level_row))
                    copy_tile(c, r, y0, y1,
                              tile(level.at(level_col, level_row), lit(level_col, level_row), true, false,
                                   tint_of(level_col, level_row)));
                else if (const int tint = pockets && pockets[level_col].test(level_row) ? tint_of(level_col, level_row) : 0;
                         tint > 2)
                    copy_tile(c, r, y0, y1, tile(level.at(level_col, level_row), lit(level_col, level_row), false, false, tint));
            }
            continue;
        }
        for (int c = c0; c <= c1; ++c) {
            const int x0 = std::max(c * step, area.left()), x1 = std::min((c + 1) * step, area.right() + 1);
            const int level_col = first.x() + c;
            const auto width = std::size_t(x1 - x0);
            if (!in_level(level_col, level_row)) {
                for (int y = y0; y < y1; ++y)
                    std::fill_n(out_row(y) + (x0 - area.left()), width, outside);
                continue;
            }
            if (const uchar shown = covered(level_col, level_row)) {
                copy_tile(c, r, y0, y1, tile(Overlay::code_of(shown), false, false, Overlay::marked(shown)));
                continue;
            }
            copy_tile(c, r, y0, y1,
                      tile(level.at(level_col, level_row), lit(level_col, level_row),
                           marks && marks(level_col, level_row), false, tint_of(level_col, level_row)));
        }
    }
}

void LevelRenderer::draw(QPainter &painter, QPoint at, const Level &level, QPoint first, QRect area,
                         QRect highlight, QPoint current, const ProblemMarks &marks, const Overlay *overlay) {
    if (area.isEmpty()) return;
    // About 256 kB at a time: small enough to stay in the cache, large enough
    // that the copies to the painter are few.
    const int band_rows = std::clamp(65536 / area.width(), 1, area.height());
    band.resize(std::size_t(area.width()) * std::size_t(band_rows));
    // In device pixels, so one image pixel is one screen pixel.
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / cells.ratio(), 1 / cells.ratio()), true);
    for (int top = area.top(); top <= area.bottom(); top += band_rows) {
        const QRect part(area.left(), top, area.width(), std::min(band_rows, area.bottom() + 1 - top));
        QImage image(reinterpret_cast<uchar *>(band.data()), part.width(), part.height(), part.width() * 4,
                     QImage::Format_RGB32);
        render(image, part.topLeft(), level, first, part, highlight, current, marks, overlay);
        painter.drawImage(at + part.topLeft(), image);
    }
    painter.restore();
}

QImage LevelRenderer::render_level(const Level &level) {
    QImage image(level.columns * cells.device_pitch(), level.rows * cells.device_pitch(), QImage::Format_RGB32);
    render(image, QPoint(0, 0), level, QPoint(0, 0), image.rect());
    return image;
}
