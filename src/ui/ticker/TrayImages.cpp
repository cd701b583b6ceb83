/*
 * Draws the tray icon set on demand: each icon is a 32-pixel image with a coloured rounded tile
 * and a white mark stroked over it. An index picks the colour by its remainder over the 13 colours
 * and the mark by its quotient. Nothing is cached, so every call paints a new image. BrightenImage
 * works on any image it is given and makes its lighter copy.
 */
#include "ui/ticker/TrayImages.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace {
constexpr int kSide = 32;

// Each icon is a rounded tile in one of these colours with one of the marks
// below; the first six (a rising line on each of the first six colours) are
// the icons of the smaller set before, so their stored indexes still mean them.
constexpr std::array<QRgb, 13> kTileColors{0xff1e5aa8, 0xffc0392b, 0xff1e8449, 0xff7d3c98, 0xffb9770e,
                                           0xff2e4053, 0xff117a65, 0xffd35400, 0xff6c3483, 0xff1a5276,
                                           0xff922b21, 0xff7b7d7d, 0xff0e6655};
constexpr int kMarks = 9;

QPainterPath Polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    // The first point starts the path and each later point extends it. An empty list gives an
    // empty path.
    for (const QPointF& p : points) {
        if (path.elementCount() == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

void DrawMark(QPainter& p, int mark) {
    // Every mark shares this 3-pixel white pen with round ends and no fill, so the rectangles and
    // the ring are drawn as outlines.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (mark) {
    case 0: // rising line
        p.drawPath(Polyline({{6, 23}, {12, 16}, {18, 19}, {26, 8}}));
        break;
    case 1: // falling line
        p.drawPath(Polyline({{6, 8}, {12, 15}, {18, 12}, {26, 23}}));
        break;
    case 2: // rising bars
        // The bars stand at x 9, 16 and 23 and rise from y 25 to 19, 13 and 7.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(9 + 7 * i, 25), QPointF(9 + 7 * i, 19 - 6 * i));
        break;
    case 3: // candles
        p.drawLine(QPointF(11, 6), QPointF(11, 26));
        p.drawRect(QRectF(8, 11, 6, 9));
        p.drawLine(QPointF(21, 8), QPointF(21, 24));
        p.drawRect(QRectF(18, 12, 6, 7));
        break;
    case 4: // up arrow
        p.drawPath(Polyline({{16, 26}, {16, 7}}));
        p.drawPath(Polyline({{9, 14}, {16, 7}, {23, 14}}));
        break;
    case 5: // wave
        p.drawPath(Polyline({{5, 16}, {10, 10}, {16, 16}, {22, 22}, {27, 16}}));
        break;
    case 6: // ring
        p.drawEllipse(QRectF(8, 8, 16, 16));
        break;
    case 7: // ticker rows
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(8, 10 + 6 * i), QPointF(24 - 4 * i, 10 + 6 * i));
        break;
    // Mark 8 lands here; it is the largest quotient, since 116 / 13 = 8.
    default: // peak
        p.drawPath(Polyline({{6, 24}, {16, 8}, {26, 24}}));
        break;
    }
}

QImage DrawTile(QRgb tile, int mark) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(tile));
    // The one-pixel inset keeps the rounded tile and its antialiased edge inside the 32-pixel
    // image.
    p.drawRoundedRect(QRectF(1, 1, kSide - 2, kSide - 2), 6, 6);
    DrawMark(p, mark);
    return image;
}
} // namespace

int TrayIconCount() {
    return int(kTileColors.size()) * kMarks;
}

QImage TrayIconImage(int index) {
    if (index < 0 || index >= TrayIconCount())
        index = 0;
    const int colors = int(kTileColors.size());
    // Example: index 20 takes colour 20 % 13 = 7 and mark 20 / 13 = 1, the falling line.
    return DrawTile(kTileColors[size_t(index % colors)], index / colors);
}

QImage BrightenImage(const QImage& image, int add) {
    // On non-premultiplied pixels each channel may rise to 255 whatever the alpha. In
    // premultiplied data, colour may not exceed alpha.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Example with add 80: a channel of 100 becomes 180, and one of 200 is capped at 255.
            line[x] = qRgba(std::min(qRed(c) + add, 255), std::min(qGreen(c) + add, 255),
                            std::min(qBlue(c) + add, 255), qAlpha(c));
        }
    }
    return out;
}
