/*
 * Keeps a hash from string to its prepared QStaticText for one font, so Draw lays out each text
 * once and afterwards only places and paints it. UseFont should come before drawing, because
 * LaidOut prepares each text with the stored font. Switching to a different font discards every
 * entry.
 */
#include "ui/ticker/TextCache.h"

#include <QPainter>

namespace {
// Prices move all day; past this many texts the cache starts over rather than grow.
constexpr int kMaxTexts = 4096;
} // namespace

void TTextCache::UseFont(const QFont& font) {
    if (FHasFont && font == FFont)
        return;
    FFont = font;
    FHasFont = true;
    FTexts.clear();
}

const QStaticText& TTextCache::LaidOut(const QString& text) {
    auto it = FTexts.constFind(text);
    if (it != FTexts.constEnd())
        return *it;
    // A full hash is emptied whole rather than trimmed, so it holds at most kMaxTexts entries and
    // the new text becomes the first of the next batch.
    if (FTexts.size() >= kMaxTexts)
        FTexts.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), FFont);
    return *FTexts.insert(text, laidOut);
}

void TTextCache::Draw(QPainter& p, const QRectF& rect, int flags, const QString& text) {
    if (text.isEmpty())
        return;
    const QStaticText& laidOut = LaidOut(text);
    const QSizeF size = laidOut.size();
    qreal x = rect.left();
    // Example: a rect 100 wide holding a centred text 40 wide gives x = left + 30.
    if (flags & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    else if (flags & Qt::AlignRight)
        x = rect.right() - size.width();
    qreal y = rect.top();
    if (flags & Qt::AlignVCenter)
        y += (rect.height() - size.height()) / 2;
    else if (flags & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    p.drawStaticText(QPointF(x, y), laidOut);
}
