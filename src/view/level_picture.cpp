// Pictures of levels.
#include "view/level_picture.h"

#include "level/level_file.h"
#include "view/level_render.h"
#include "check/level_text.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QFontMetrics>
#include <QPainter>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>

QImage level_picture(const Level &level, int cell_size, bool pictures, const QPalette &palette, bool reach) {
    LevelRenderer renderer;
    renderer.set_palette(palette);
    renderer.set_cell_size(cell_size);
    renderer.set_pictures(pictures);
    std::vector<ColumnBits> reached, pockets;
    if (reach) {
        ProblemTracker tracker;
        tracker.check(level);
        reached = tracker.reached_cells();
        pockets = coin_pockets(level, reached, tracker.unreached_coins());
        renderer.set_reach(&reached, &pockets);
    }
    const QImage cells = renderer.render_level(level);
    // Each cell brings its lines right and below; a line left and above too
    // gives the picture a line on every edge.
    const int line = LevelRenderer::pitch_of(cell_size) - cell_size;
    if (line == 0) return cells;
    QImage framed(cells.width() + line, cells.height() + line, QImage::Format_RGB32);
    framed.fill(grid_line_colour(palette));
    QPainter(&framed).drawImage(line, line, cells);
    return framed;
}

QImage diff_picture(const Level &now, const std::vector<CellChange> &changed, const QPalette &palette) {
    constexpr int size = 20;
    QImage image = level_picture(now, size, true, palette);
    LevelRenderer renderer;
    renderer.set_palette(palette);
    const int pitch = LevelRenderer::pitch_of(size), line = pitch - size;
    QPainter painter(&image);
    for (const CellChange &change : changed) {
        const QRect box(line + change.cell.col * pitch, line + change.cell.row * pitch, size, size);
        draw_change_mark(painter, box, 2);
        // What the cell was, small in its middle, framed so that floor on floor still shows.
        const QRect was(box.center() - QPoint(3, 3), QSize(7, 7));
        painter.fillRect(was, QColor::fromRgb(change_colour));
        painter.fillRect(was.adjusted(1, 1, -1, -1), QColor::fromRgb(renderer.flat_colour(change.before, false)));
    }
    return image;
}

namespace {

// The picture's side at a cell size: each cell with its lines, and a line on the far edge.
int extent(int longer, int cell) { return LevelRenderer::pitch_of(cell) * longer + LevelRenderer::pitch_of(cell) - cell; }

} // namespace

QImage level_thumbnail(const Level &level, int side, const QPalette &palette) {
    const int longer = std::max(level.columns, level.rows);
    // The largest cell whose pitch fits; below one pixel a cell, scaled down.
    int size = std::min(48, std::max(1, side / longer));
    while (size > 1 && extent(longer, size) > side) --size;
    QImage image = level_picture(level, size, size >= LevelRenderer::smallest_letter, palette);
    if (std::max(image.width(), image.height()) > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

int cell_size_of_side(int longer, int side) {
    // The smallest cell that reaches the side: drawn at it, then brought to the side.
    int size = 1;
    while (size < 48 && extent(longer, size) < side) ++size;
    return size;
}

QImage level_picture_of_side(const Level &level, int side, const QPalette &palette) {
    const int size = cell_size_of_side(std::max(level.columns, level.rows), side);
    QImage image = level_picture(level, size, size >= LevelRenderer::smallest_letter, palette);
    if (std::max(image.width(), image.height()) != side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage level_sheet(const std::vector<SheetLevel> &levels, int side, const QPalette &palette) {
    const int count = std::max(1, int(levels.size()));
    int across = 1;
    while (across * across < count) ++across;
    const int down = (count + across - 1) / across;
    constexpr int gap = 8;
    QFont font;
    font.setPixelSize(12);
    const int line = QFontMetrics(font).height();
    const int tile_width = side + gap, tile_height = side + line + gap;
    // The pictures drawn side by side on every core where they are flat
    // colours; letters and pictures need the fonts and icons of this thread.
    std::vector<QImage> pictures(levels.size());
    std::vector<int> rows(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) rows[i] = int(i);
    const auto draw = [&](int i) {
        const SheetLevel &entry = levels[std::size_t(i)];
        if (entry.error.isEmpty()) pictures[std::size_t(i)] = level_picture_of_side(entry.level, side, palette);
    };
    const auto flat = [&](int i) {
        const Level &level = levels[std::size_t(i)].level;
        return cell_size_of_side(std::max(level.columns, level.rows), side) < LevelRenderer::smallest_letter;
    };
    std::vector<int> elsewhere, here;
    for (int i : rows) (flat(i) ? elsewhere : here).push_back(i);
    QtConcurrent::blockingMap(elsewhere, draw);
    for (int i : here) draw(i);
    QImage sheet(across * tile_width + gap, down * tile_height + gap, QImage::Format_RGB32);
    sheet.fill(palette.color(QPalette::Window));
    QPainter painter(&sheet);
    painter.setFont(font);
    for (int i = 0; i < int(levels.size()); ++i) {
        const SheetLevel &entry = levels[std::size_t(i)];
        const QRect tile(gap + (i % across) * tile_width, gap + (i / across) * tile_height, side, side);
        painter.setPen(palette.color(QPalette::WindowText));
        if (entry.error.isEmpty()) {
            const QImage &picture = pictures[std::size_t(i)];
            painter.drawImage(tile.topLeft() + QPoint((side - picture.width()) / 2, (side - picture.height()) / 2), picture);
        } else {
            painter.drawRect(tile.adjusted(0, 0, -1, -1));
            painter.drawText(tile.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, entry.error);
        }
        const QRect label(tile.left() - gap / 2, tile.bottom() + 1, side + gap, line);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetrics(font).elidedText(entry.name, Qt::ElideMiddle, label.width()));
    }
    return sheet;
}

void write_picture(const QImage &image, const std::string &path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Made in memory first: only a whole picture ever reaches the disk.
    if (!QImageWriter(&buffer, "png").write(image)) throw LevelFileError(LevelFileError::Kind::io, ENOMEM, path);
    write_level_file(path, std::string_view(png.constData(), std::size_t(png.size())));
}
