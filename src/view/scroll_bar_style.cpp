// Scroll bars drawn in bands.
#include "view/scroll_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComplex>
#include <algorithm>
#include <cmath>

BandedScrollBarStyle::BandedScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

BandedScrollBarStyle *BandedScrollBarStyle::shared() {
    static QPointer<BandedScrollBarStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                              QPainter *painter, const QWidget *widget) const {
    const QRect all = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int rows = std::max(1, int(std::floor(band_rows / ratio)));
    if (control != CC_ScrollBar || all.isEmpty())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Each band drawn into an image only as tall: the style's own clips stay
    // within it, and its first fill, the groove's, covers what lies below.
    QImage band((QSizeF(all.width(), rows) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    for (int top = all.top(); top <= all.bottom(); top += rows) {
        band.fill(Qt::transparent);
        {
            QPainter layer(&band);
            layer.setRenderHints(painter->renderHints());
            layer.setFont(painter->font());
            layer.translate(-all.left(), -top);
            // With a clip the engine fills span by span, never on its threads.
            layer.setClipRect(QRect(all.left(), top, all.width(), rows));
            QProxyStyle::drawComplexControl(control, option, &layer, widget);
        }
        painter->drawImage(QRect(all.left(), top, all.width(), std::min(rows, all.bottom() + 1 - top)), band,
                           QRectF(0, 0, all.width() * ratio, std::min(rows, all.bottom() + 1 - top) * ratio));
    }
}
