#include "ui/info/WrappingTextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>

float TFontWrappingTextMeasurer::Width(const QFont& font, const QString& text) const {
    return FLine.Width(font, text);
}

float TFontWrappingTextMeasurer::Height(const QFont& font, const QString& text) const {
    return FLine.Height(font, text);
}

float TFontWrappingTextMeasurer::WrappedHeight(const QFont& font, const QString& text, int width) const {
    static const QImage surface(100, 100, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(font, &surface);
    return float(
        metrics.boundingRect(QRectF(0, 0, qMax(1, width), 1e6), Qt::AlignLeft | Qt::TextWordWrap, text)
            .height());
}

std::shared_ptr<const TWrappingTextMeasurer> FontWrappingTextMeasurer() {
    static const auto measurer = std::make_shared<const TFontWrappingTextMeasurer>();
    return measurer;
}
