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

// Whether so many logical pixels are a whole number of device pixels.
static bool whole(int pixels, qreal ratio) { return std::abs(pixels * ratio - std::round(pixels * ratio)) < 1e-6; }

// Logical rows of a band at the ratio: a whole number of device rows too, so
// that bands meet without a seam; 0 where no such height is short enough.
static int band_height(qreal ratio) {
    for (int rows = int(std::floor(BandedScrollBarStyle::band_rows / ratio)); rows > 0; --rows)
        if (whole(rows, ratio)) return rows;
    return 0;
}

// The logical pixels between columns that stand on whole device pixels at
// the ratio; 0 where they lie too far apart for a part to be cut out.
static int column_step(qreal ratio) {
    for (int step = 1; step <= 8; ++step)
        if (whole(step, ratio)) return step;
    return 0;
}

// The rows and columns of the control in area drawn in bands, each into an
// image only as tall and as wide: the style's own clips stay within it.
void BandedScrollBarStyle::draw_bands(const QStyleOptionComplex *option, QRect area, QPainter *painter,
                                      const QWidget *widget) const {
    const QRect all = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int rows = band_height(ratio), step = column_step(ratio);
    if (rows == 0 || step == 0) return QProxyStyle::drawComplexControl(CC_ScrollBar, option, painter, widget);
    // Out to columns on whole device pixels, counted from the control's left.
    const int left = all.left() + std::max(0, area.left() - all.left()) / step * step;
    const int right = std::min(all.right(), all.left() + ((area.right() - all.left()) / step + 1) * step - 1);
    const int width = right - left + 1;
    if (width <= 0) return;
    QImage band((QSizeF(width, rows) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    // On the control's own grid of bands, whatever rows are asked for: each
    // band then starts on a whole device pixel.
    const int first = all.top() + std::max(0, area.top() - all.top()) / rows * rows;
    for (int y = first; y <= std::min(area.bottom(), all.bottom()); y += rows) {
        const int height = std::min(rows, all.bottom() + 1 - y);
        band.fill(Qt::transparent);
        {
            QPainter layer(&band);
            layer.setRenderHints(painter->renderHints());
            layer.setFont(painter->font());
            layer.translate(-left, -y);
            // With a clip the engine fills span by span, never on its threads.
            layer.setClipRect(QRect(left, y, width, height));
            QProxyStyle::drawComplexControl(CC_ScrollBar, option, &layer, widget);
        }
        painter->drawImage(QRect(left, y, width, height), band, QRectF(0, 0, width * ratio, height * ratio));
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
    if (!bar || !(bar->subControls & SC_ScrollBarGroove) || rows == 0 || column_step(ratio) == 0 ||
        baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        return draw_bands(option, all, painter, widget);
    // Copied a band at a time too: a taller copy would go to the threads.
    const QImage kept = groove(*bar, painter, widget);
    for (int y = 0; y < all.height(); y += rows) {
        const int height = std::min(rows, all.height() - y);
        painter->drawImage(QRect(all.left(), all.top() + y, all.width(), height), kept,
                           QRectF(0, y * ratio, all.width() * ratio, height * ratio));
    }
    // The slider's and the buttons' boxes, each part's outline reaching a
    // pixel or two past its box, each part over the groove on its own: two
    // parts drawn together would blend their edges in another order.
    for (const SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        if (!(bar->subControls & part)) continue;
        const QRect box = subControlRect(CC_ScrollBar, bar, part, widget).adjusted(-2, -2, 2, 2) & all;
        if (box.isEmpty()) continue;
        QStyleOptionSlider alone = *bar;
        alone.subControls = part;
        draw_bands(&alone, box, painter, widget);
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
        draw_bands(&alone, alone.rect, &into, widget);
    }
    // A few looks (the two bars, hovered or not) are all a window shows.
    if (grooves.size() >= 4) grooves.erase(grooves.begin());
    grooves.push_back({key, picture});
    return picture;
}
