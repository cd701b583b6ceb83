#pragma once
// Texts laid out once and drawn many times. Most cells show the same text at
// every paint, and laying a text out costs far more than drawing its glyphs,
// so each cache keeps the texts of one font between paints.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

class TTextCache {
public:
    // The font of every text in the cache; a different font empties it.
    void UseFont(const QFont& font);
    const QFont& Font() const { return FFont; }

    // Draws one line of text placed in rect as QPainter::drawText does with
    // the same alignment flags and TextSingleLine | TextDontClip. The
    // painter's font must be Font().
    void Draw(QPainter& p, const QRectF& rect, int flags, const QString& text);

    int Count() const { return int(FTexts.size()); }

private:
    const QStaticText& LaidOut(const QString& text);

    QFont FFont;
    bool FHasFont = false;
    QHash<QString, QStaticText> FTexts;
};
