/*
 * Supplies the simulated-market texts and paints them as a small rounded, semi-transparent orange
 * badge with centred white text.
 */
#include "ui/ticker/SimulatedMark.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

QString SimulatedMarkText() {
    return QStringLiteral("模拟");
}

QString SimulatedTrayToolTip() {
    return QStringLiteral("Vantelo — 模拟行情");
}

void PaintSimulatedMark(QPainter& p, QSize window) {
    // A size with no area draws nothing.
    if (window.isEmpty())
        return;
    // save/restore leaves the caller's pen, brush, font and hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(SimulatedMarkText()) + 6;
    const int height = metrics.height() + 1;
    // The badge's right edge sits 2 px inside the window, 1 px from the top; for a window width of
    // 300 and text 20 px wide, the width is 26 and x is 272.
    const QRect box(window.width() - width - 2, 1, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 20, 200));
    p.drawRoundedRect(box, 3, 3);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, SimulatedMarkText());
    p.restore();
}
