#pragma once
// Text measurement of the information windows: the grid's one-line measures
// and the height of a text wrapped into a column. The windows take it as a
// parameter, so their layout can be checked with a fixed-size fake.

#include "ui/ticker/TextMeasurer.h"

#include <QPointF>

#include <memory>

class QPainter;

// A text broken into lines once, drawn where its measured block goes.
class TWrappedText {
public:
    virtual ~TWrappedText() = default;
    virtual float Height() const = 0;
    // Draws the lines from `topLeft` down, in the painter's pen.
    virtual void Draw(QPainter& painter, QPointF topLeft) const = 0;
};

class TWrappingTextMeasurer : public TTextMeasurer {
public:
    // Height of `text` broken at word boundaries into lines at most `width` wide.
    float WrappedHeight(const QFont& font, const QString& text, int width) const override = 0;
    // The same text kept with its line breaks, so a long page is laid out
    // once rather than measured and then laid out again by the paint. The
    // default measures with WrappedHeight and draws with the painter's wrap.
    virtual std::unique_ptr<TWrappedText> Wrap(const QFont& font, const QString& text, int width) const;
};

// The font engine on a 32-bit ARGB image, the surface the windows paint on,
// so measured and painted wrapping agree.
class TFontWrappingTextMeasurer : public TWrappingTextMeasurer {
public:
    float Width(const QFont& font, const QString& text) const override;
    float Height(const QFont& font, const QString& text) const override;
    float WrappedHeight(const QFont& font, const QString& text, int width) const override;
    std::unique_ptr<TWrappedText> Wrap(const QFont& font, const QString& text, int width) const override;

private:
    TFontTextMeasurer FLine;
};

// The shared font measurer, for windows not given one.
std::shared_ptr<const TWrappingTextMeasurer> FontWrappingTextMeasurer();
