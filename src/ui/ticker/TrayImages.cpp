#include "ui/ticker/TrayImages.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace {
constexpr int kSide = 32;

// Each icon is a rounded tile with a rising line, in one of these colours.
constexpr std::array<QRgb, 6> kTileColors{0xff1e5aa8, 0xffc0392b, 0xff1e8449,
                                          0xff7d3c98, 0xffb9770e, 0xff2e4053};

QImage DrawTile(QRgb tile) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(tile));
    p.drawRoundedRect(QRectF(1, 1, kSide - 2, kSide - 2), 6, 6);
    QPainterPath line;
    line.moveTo(6, 23);
    line.lineTo(12, 16);
    line.lineTo(18, 19);
    line.lineTo(26, 8);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    return image;
}
} // namespace

int TrayIconCount() {
    return int(kTileColors.size());
}

QImage TrayIconImage(int index) {
    if (index < 0 || index >= TrayIconCount())
        index = 0;
    return DrawTile(kTileColors[size_t(index)]);
}

QImage BrightenImage(const QImage& image, int add) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(std::min(qRed(c) + add, 255), std::min(qGreen(c) + add, 255),
                            std::min(qBlue(c) + add, 255), qAlpha(c));
        }
    }
    return out;
}
