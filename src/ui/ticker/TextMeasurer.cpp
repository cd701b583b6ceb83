#include "ui/ticker/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace {
constexpr qreal kLayoutExtent = 5000;

QRectF LayoutBox(const QFont& font, const QString& text) {
    // The same 100 x 100 ARGB surface for every measurement: its resolution is
    // the one the grid's own images get.
    static const QImage surface(100, 100, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(font, &surface);
    return metrics.boundingRect(QRectF(0, 0, kLayoutExtent, kLayoutExtent),
                                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
} // namespace

float TFontTextMeasurer::Width(const QFont& font, const QString& text) const {
    return float(LayoutBox(font, text).width());
}

float TFontTextMeasurer::Height(const QFont& font, const QString& text) const {
    return float(LayoutBox(font, text).height());
}

float MeasureTextWidth(const TTextMeasurer& m, const QFont& font, const QString& text) {
    return std::trunc(m.Width(font, text)) + 1;
}

float MeasureTextHeight(const TTextMeasurer& m, const QFont& font, const QString& text) {
    return std::trunc(m.Height(font, text)) + 1;
}
