#include "ui/info/WrappingTextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
// What the fonts are measured on: the 32-bit ARGB surface the windows paint.
const QImage& MeasureSurface() {
    static const QImage surface(100, 100, QImage::Format_ARGB32_Premultiplied);
    return surface;
}

class TPainterWrappedText : public TWrappedText {
public:
    TPainterWrappedText(const QFont& font, const QString& text, int width, float height)
        : FFont(font), FText(text), FWidth(width), FHeight(height) {}
    float Height() const override { return FHeight; }
    void Draw(QPainter& painter, QPointF topLeft) const override {
        painter.save();
        painter.setFont(FFont);
        painter.drawText(QRectF(topLeft, QSizeF(FWidth, FHeight)), Qt::AlignLeft | Qt::TextWordWrap, FText);
        painter.restore();
    }

private:
    QFont FFont;
    QString FText;
    int FWidth;
    float FHeight;
};

// Lines placed as QPainter::drawText places a word-wrapped text, so this
// block and the painter's agree to the pixel: each line below the leading,
// on a whole pixel; the height ends at the last line's descent.
class TLaidOutText : public TWrappedText {
public:
    TLaidOutText(const QFont& font, QString text, int width)
        : FLayout(text.replace(QLatin1Char('\n'), QChar::LineSeparator), font, &MeasureSurface()) {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        FLayout.setTextOption(option);
        // Keep the shaped glyphs for the paint; the layout is made to be drawn.
        FLayout.setCacheEnabled(true);
        const qreal leading = QFontMetricsF(font, &MeasureSurface()).leading();
        qreal y = 0;
        FLayout.beginLayout();
        for (QTextLine line = FLayout.createLine(); line.isValid(); line = FLayout.createLine()) {
            line.setLineWidth(qMax(1, width));
            y = std::ceil(y + leading);
            line.setPosition(QPointF(0, y));
            y += line.ascent() + line.descent();
        }
        FLayout.endLayout();
        FHeight = float(y);
    }
    float Height() const override { return FHeight; }
    void Draw(QPainter& painter, QPointF topLeft) const override { FLayout.draw(&painter, topLeft); }

private:
    QTextLayout FLayout;
    float FHeight = 0;
};
} // namespace

std::unique_ptr<TWrappedText> TWrappingTextMeasurer::Wrap(const QFont& font, const QString& text,
                                                          int width) const {
    return std::make_unique<TPainterWrappedText>(font, text, width, WrappedHeight(font, text, width));
}

float TFontWrappingTextMeasurer::Width(const QFont& font, const QString& text) const {
    return FLine.Width(font, text);
}

float TFontWrappingTextMeasurer::Height(const QFont& font, const QString& text) const {
    return FLine.Height(font, text);
}

float TFontWrappingTextMeasurer::WrappedHeight(const QFont& font, const QString& text, int width) const {
    return TLaidOutText(font, text, width).Height();
}

std::unique_ptr<TWrappedText> TFontWrappingTextMeasurer::Wrap(const QFont& font, const QString& text,
                                                              int width) const {
    return std::make_unique<TLaidOutText>(font, text, width);
}

std::shared_ptr<const TWrappingTextMeasurer> FontWrappingTextMeasurer() {
    static const auto measurer = std::make_shared<const TFontWrappingTextMeasurer>();
    return measurer;
}
