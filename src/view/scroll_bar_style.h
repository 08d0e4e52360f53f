// Scroll bars drawn as the desktop's style draws them, pixel for pixel, in
// clipped bands of fewer than 96 pixel rows. Qt's raster engine hands a
// larger unclipped fill to its thread pool and waits for it; on a busy
// machine the hand-off cost a scroll bar 1.5 to 2 ms a repaint, three
// repaints of the whole grid.
#pragma once

#include <QImage>
#include <QProxyStyle>
#include <tuple>
#include <vector>

class QStyleOptionSlider;

class BandedScrollBarStyle : public QProxyStyle {
public:
    // Over the application's style, by its name: Qt's proxy owns its base.
    BandedScrollBarStyle();
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    // Device pixel rows of a band: below the raster engine's threshold for a parallel fill.
    static constexpr int band_rows = 95;
    // The one the program's scroll bars share, made at the first call and
    // gone with the application.
    static BandedScrollBarStyle *shared();

private:
    // The part of the control in area, drawn in bands only as wide as area.
    void draw_bands(const QStyleOptionComplex *option, QRect area, QPainter *painter, const QWidget *widget) const;
    // The groove alone, drawn once for each size and look.
    QImage groove(const QStyleOptionSlider &bar, QPainter *painter, const QWidget *widget) const;
    using GrooveKey = std::tuple<QSize, qreal, int, int, int, qint64, Qt::LayoutDirection>;
    struct Groove {
        GrooveKey key;
        QImage picture;
    };
    mutable std::vector<Groove> grooves;
};
