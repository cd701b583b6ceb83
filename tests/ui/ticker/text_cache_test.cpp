// Cached texts must land on exactly the pixels QPainter::drawText gives.
#include "ui/ticker/TextCache.h"

#include "GridTestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Starts each drawing from a fresh 220 by 90 transparent premultiplied image, with antialiasing
// and a translucent red pen, so both ways of drawing begin from the same painter state.
QImage Render(const std::function<void(QPainter&)>& draw) {
    QImage image(220, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(QColor(255, 0, 0, 200));
    draw(p);
    return image;
}

TEST(TextCache, DrawsWhereDrawTextDraws) {
    const QString texts[] = {"10.25", "-3.40%", "证券12", "名称▼", "R"};
    const int aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter,
                          Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignTop,
                          Qt::AlignCenter};
    TTextCache cache;
    for (int points : {9, 20}) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(points);
        cache.UseFont(font);
        for (const QString& text : texts) {
            for (int flags : aligns) {
                SCOPED_TRACE(text.toStdString() + " " + std::to_string(points) + " " + std::to_string(flags));
                // The fractional top of 12.5 puts the text off the pixel grid.
                const QRectF rect(17, 12.5, 73, 19);
                const QImage expected = Render([&](QPainter& p) {
                    p.setFont(font);
                    // drawText gets TextSingleLine and TextDontClip added, but Draw gets the flags
                    // alone, so it must match them on its own.
                    p.drawText(rect, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
                });
                for (int pass = 0; pass < 2; ++pass) { // laid out, then from the cache
                    EXPECT_EQ(Render([&](QPainter& p) {
                                  p.setFont(cache.Font());
                                  cache.Draw(p, rect, flags, text);
                              }),
                              expected);
                }
            }
        }
    }
    // Five texts, five alignments and two sizes leave 5 entries. The 9-point ones went when the
    // font changed to 20 points, and alignment adds none.
    EXPECT_EQ(cache.Count(), 5);
    QFont other = cache.Font();
    other.setBold(true);
    cache.UseFont(other);
    // Any change of font, even bold alone, empties the cache.
    EXPECT_EQ(cache.Count(), 0);
}

} // namespace
