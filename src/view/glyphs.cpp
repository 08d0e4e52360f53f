// Glyphs that follow the palette, and the tool bar's colour.
#include "view/glyphs.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <map>
#include <string>
#include <tuple>

namespace {

// The inks the glyphs outline and draw with, and their light counterparts for
// a dark desktop; the fills between the lines stay.
constexpr std::pair<const char *, const char *> dark_inks[] = {
    {"#404040", "#d8d8d8"}, {"#102050", "#a8c8ff"}, {"#601010", "#ffa0a0"}, {"#106010", "#a0e8a0"},
    {"#502010", "#f0b898"}, {"#906000", "#ffe078"}, {"#803030", "#ffb0b0"}, {"#806010", "#ffe090"},
    {"#305070", "#a8d0f8"}, {"#2a5a2a", "#a8e0a8"},
};

bool application_dark() { return is_dark(QGuiApplication::palette()); }

// Keeps each glyph as two SVG sources and draws a picture only when a size, mode and shade is
// first asked for. The shade is read from the application's palette at every request, so an icon
// already handed out follows a palette change without being made again.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(const QString &path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) light = file.readAll();
        dark = light;
        // The match is byte for byte, so a glyph must write its inks in lower case with six digits
        // to be lit. No light counterpart is itself an ink in the table, so no colour is replaced
        // twice.
        for (auto [ink, lit] : dark_inks) dark.replace(ink, lit);
    }
    // The copy carries both sources and the pictures made so far, so it neither reads the file
    // again nor redraws them.
    QIconEngine *clone() const override { return new GlyphEngine(*this); }
    QString key() const override { return QStringLiteral("NibblorGlyph"); }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize side = actualSize(rect.size(), mode, state);
        // The square is centred: a 30 by 20 rectangle gives a side of 20, moved 5 to the right and
        // 0 down.
        const QRect box(rect.topLeft() + QPoint((rect.width() - side.width()) / 2, (rect.height() - side.height()) / 2), side);
        painter->drawPixmap(box, scaledPixmap(side, mode, state, ratio));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        const QSize side = actualSize(size, mode, state);
        // Size in device pixels: a side of 16 at scale 1.5 is drawn 24 pixels wide.
        const QSize pixels = (QSizeF(side) * scale).toSize();
        const bool dark_now = application_dark();
        const auto key = std::tuple(pixels.width(), int(mode), dark_now);
        auto found = made.find(key);
        if (found != made.end()) return found->second;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is turned into a pixmap.
            QSvgRenderer renderer(dark_now ? dark : light);
            QPainter painter(&image);
            renderer.render(&painter);
        }
        QPixmap picture = QPixmap::fromImage(image);
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            if (const QStyle *style = QApplication::style()) picture = style->generatedIconPixmap(mode, picture, &option);
        }
        picture.setDevicePixelRatio(scale);
        return made.emplace(key, picture).first->second;
    }

private:
    QByteArray light, dark;
    std::map<std::tuple<int, int, bool>, QPixmap> made;
};

} // namespace

// The reference holds while other glyphs are added, since a std::map never moves its entries; it
// ends when the application's clean-up clears the map.
const QIcon &glyph_icon(const char *glyph) {
    static std::map<std::string, QIcon, std::less<>> made;
    // Gone with the application, while the pictures can still be let go.
    if (made.empty()) qAddPostRoutine([] { made.clear(); });
    auto found = made.find(std::string_view(glyph));
    // The QIcon owns the engine it is given.
    if (found == made.end())
        found = made.emplace(glyph, QIcon(new GlyphEngine(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(glyph))))).first;
    return found->second;
}

bool is_dark(const QPalette &palette) {
    // Equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor tool_bar_colour(const QPalette &palette) {
    const QColor sky(0xA6, 0xCA, 0xF0);
    if (!is_dark(palette)) return sky;
    // Same hue, half the saturation (181 becomes 90), and lightness brought from 203 down to 52.
    return QColor::fromHsl(sky.hslHue(), sky.hslSaturation() / 2, 52);
}
