// Scroll bars drawn in bands.
#include "view/scroll_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

BandedScrollBarStyle::BandedScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

BandedScrollBarStyle *BandedScrollBarStyle::shared() {
    static QPointer<BandedScrollBarStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

// Logical rows of a band at the ratio: a whole number of device rows too, so
// that bands meet without a seam; 0 where no such height is short enough.
static int band_height(qreal ratio) {
    for (int rows = int(std::floor(BandedScrollBarStyle::band_rows / ratio)); rows > 0; --rows)
        if (std::abs(rows * ratio - std::round(rows * ratio)) < 1e-6) return rows;
    return 0;
}

// The rows from top to bottom of the control drawn in bands, each into an
// image only as tall: the style's own clips stay within it.
void BandedScrollBarStyle::draw_bands(const QStyleOptionComplex *option, int top, int bottom, QPainter *painter,
                                      const QWidget *widget) const {
    const QRect all = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int rows = band_height(ratio);
    if (rows == 0) return QProxyStyle::drawComplexControl(CC_ScrollBar, option, painter, widget);
    QImage band((QSizeF(all.width(), rows) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    // On the control's own grid of bands, whatever rows are asked for: each
    // band then starts on a whole device pixel.
    const int first = all.top() + std::max(0, top - all.top()) / rows * rows;
    for (int y = first; y <= std::min(bottom, all.bottom()); y += rows) {
        const int height = std::min(rows, all.bottom() + 1 - y);
        band.fill(Qt::transparent);
        {
            QPainter layer(&band);
            layer.setRenderHints(painter->renderHints());
            layer.setFont(painter->font());
            layer.translate(-all.left(), -y);
            // With a clip the engine fills span by span, never on its threads.
            layer.setClipRect(QRect(all.left(), y, all.width(), height));
            QProxyStyle::drawComplexControl(CC_ScrollBar, option, &layer, widget);
        }
        painter->drawImage(QRect(all.left(), y, all.width(), height), band,
                           QRectF(0, 0, all.width() * ratio, height * ratio));
    }
}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                              QPainter *painter, const QWidget *widget) const {
    const QRect all = option->rect;
    if (control != CC_ScrollBar || all.isEmpty())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Fusion draws its groove first, the same wherever the slider is, and
    // nothing on the pages: the groove is kept as a picture, and only the
    // slider's and the buttons' rows are drawn again.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int rows = band_height(ratio);
    // A bar within one band (a horizontal one) is drawn whole in one go.
    if (!bar || !(bar->subControls & SC_ScrollBarGroove) || rows == 0 || all.height() <= rows ||
        baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        return draw_bands(option, all.top(), all.bottom(), painter, widget);
    // Copied a band at a time too: a taller copy would go to the threads.
    const QImage kept = groove(*bar, painter, widget);
    for (int y = 0; y < all.height(); y += rows) {
        const int height = std::min(rows, all.height() - y);
        painter->drawImage(QRect(all.left(), all.top() + y, all.width(), height), kept,
                           QRectF(0, y * ratio, all.width() * ratio, height * ratio));
    }
    // The slider's and the buttons' rows, each part's outline reaching a
    // pixel or two past its box, each part over the groove on its own: two
    // parts drawn together would blend their edges in another order.
    for (const SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        if (!(bar->subControls & part)) continue;
        const QRect box = subControlRect(CC_ScrollBar, bar, part, widget).adjusted(-2, -2, 2, 2) & all;
        if (box.isEmpty()) continue;
        QStyleOptionSlider alone = *bar;
        alone.subControls = part;
        draw_bands(&alone, box.top(), box.bottom(), painter, widget);
    }
}

QImage BandedScrollBarStyle::groove(const QStyleOptionSlider &bar, QPainter *painter, const QWidget *widget) const {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const auto key = std::make_tuple(bar.rect.size(), ratio, int(bar.orientation), int(bar.state),
                                     int(bar.activeSubControls), bar.palette.cacheKey(), bar.direction);
    for (const Groove &kept : grooves)
        if (kept.key == key) return kept.picture;
    QImage picture((QSizeF(bar.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QStyleOptionSlider alone = bar;
        alone.subControls = SC_ScrollBarGroove;
        alone.rect.moveTopLeft({0, 0});
        QPainter into(&picture);
        into.setRenderHints(painter->renderHints());
        into.setFont(painter->font());
        draw_bands(&alone, 0, alone.rect.bottom(), &into, widget);
    }
    // A few looks (the two bars, hovered or not) are all a window shows.
    if (grooves.size() >= 4) grooves.erase(grooves.begin());
    grooves.push_back({key, picture});
    return picture;
}
