/*
 * Measures text with a QFontMetricsF bound to a small ARGB image, so sizes follow that image's
 * resolution. Width and height both come from one single-line bounding box in a large rectangle.
 * Wrapped height comes from a word-wrapped box of the given width. The base class instead
 * estimates wrapping from the single-line width, and the two free functions round any measurer's
 * results to whole layout pixels.
 */
#include "ui/ticker/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kLayoutExtent = 5000;

QFontMetricsF SurfaceMetrics(const QFont& font) {
    // The same 100 x 100 ARGB surface for every measurement: its resolution is
    // the one the grid's own images get.
    static const QImage surface(100, 100, QImage::Format_ARGB32_Premultiplied);
    return QFontMetricsF(font, &surface);
}

QRectF LayoutBox(const QFont& font, const QString& text) {
    return SurfaceMetrics(font).boundingRect(QRectF(0, 0, kLayoutExtent, kLayoutExtent),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
} // namespace

float TFontTextMeasurer::Width(const QFont& font, const QString& text) const {
    return float(LayoutBox(font, text).width());
}

float TFontTextMeasurer::Height(const QFont& font, const QString& text) const {
    return float(LayoutBox(font, text).height());
}

float TTextMeasurer::WrappedHeight(const QFont& font, const QString& text, int width) const {
    const float line = Height(font, text);
    if (width <= 0)
        return line;
    return line * std::max(1.0f, std::ceil(Width(font, text) / float(width)));
}

float TFontTextMeasurer::WrappedHeight(const QFont& font, const QString& text, int width) const {
    if (width <= 0)
        return Height(font, text);
    return float(SurfaceMetrics(font)
                     .boundingRect(QRectF(0, 0, width, kLayoutExtent),
                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                     .height());
}

float MeasureTextWidth(const TTextMeasurer& m, const QFont& font, const QString& text) {
    // Truncates and then adds one, so both 12.3 and 12.0 give 13.
    return std::trunc(m.Width(font, text)) + 1;
}

float MeasureTextHeight(const TTextMeasurer& m, const QFont& font, const QString& text) {
    return std::trunc(m.Height(font, text)) + 1;
}
