// A dark desktop's palette, as Fusion's dark schemes give it, and the
// contrast of what is drawn on a widget, measured on its picture.
#pragma once

#include <QImage>
#include <QPalette>
#include <cmath>
#include <map>

inline QPalette dark_palette() {
    QPalette dark;
    const QColor window(0x2d, 0x2d, 0x2d), base(0x1e, 0x1e, 0x1e), text(0xee, 0xee, 0xee);
    for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text},
                                {QPalette::Base, base}, {QPalette::AlternateBase, QColor(0x35, 0x35, 0x35)},
                                {QPalette::ToolTipBase, QColor(0x3c, 0x3c, 0x3c)}, {QPalette::ToolTipText, text},
                                {QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0)}, {QPalette::Text, text},
                                {QPalette::Button, QColor(0x3a, 0x3a, 0x3a)}, {QPalette::ButtonText, text},
                                {QPalette::BrightText, QColor(0xff, 0x60, 0x60)}, {QPalette::Light, QColor(0x50, 0x50, 0x50)},
                                {QPalette::Midlight, QColor(0x44, 0x44, 0x44)}, {QPalette::Mid, QColor(0x30, 0x30, 0x30)},
                                {QPalette::Dark, QColor(0x20, 0x20, 0x20)}, {QPalette::Shadow, QColor(0x10, 0x10, 0x10)},
                                {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)}, {QPalette::HighlightedText, Qt::white},
                                {QPalette::Link, QColor(0x6a, 0xb0, 0xff)}})
        dark.setColor(role, colour);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

// The WCAG contrast of two colours, 1 to 21.
inline double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What a picture of a widget shows: its commonest colour as the background,
// and how far its strongest ink stands from it.
struct Legibility {
    QRgb background = 0;
    double ink = 1; // the contrast of the pixel farthest from the background
};

inline Legibility legibility(const QImage &picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    Legibility seen;
    int most = 0;
    for (auto [colour, count] : counts)
        if (count > most) most = count, seen.background = colour;
    for (const auto &entry : counts) seen.ink = std::max(seen.ink, contrast(entry.first, seen.background));
    return seen;
}
