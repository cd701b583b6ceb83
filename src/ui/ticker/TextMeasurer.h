#pragma once
// Text measurement for layout. Layout code takes the measurer as a parameter,
// so the arithmetic can be checked with a fixed-size fake, without fonts.

#include <QFont>
#include <QString>

class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    // Bounding box of one unwrapped line laid out in a 5000 x 5000 rectangle.
    virtual float Width(const QFont& font, const QString& text) const = 0;
    virtual float Height(const QFont& font, const QString& text) const = 0;
    // Height of `text` broken at word boundaries into lines at most `width`
    // wide. The default counts lines from the one-line width, as a text that
    // breaks between any two characters would.
    virtual float WrappedHeight(const QFont& font, const QString& text, int width) const;
};

// Measures with the font engine on a 32-bit ARGB image, the kind of surface the
// grid paints on, so measured and painted sizes agree.
class TFontTextMeasurer : public TTextMeasurer {
public:
    float Width(const QFont& font, const QString& text) const override;
    float Height(const QFont& font, const QString& text) const override;
    float WrappedHeight(const QFont& font, const QString& text, int width) const override;
};

// Layout sizes are whole pixels: the bounding box truncated, plus one.
float MeasureTextWidth(const TTextMeasurer& m, const QFont& font, const QString& text);
float MeasureTextHeight(const TTextMeasurer& m, const QFont& font, const QString& text);
