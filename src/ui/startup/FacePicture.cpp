/*
 * Draws the default splash picture in code, with no image file. It paints a dark diagonal gradient
 * with a faint 35-pixel grid, then thirty bars along the bottom, then a red price curve with a
 * fill that fades downwards. The bars come before the curve so the curve stays on top.
 * LoadFacePicture uses a readable file image instead and shrinks it only when it is too large.
 */
#include "ui/startup/FacePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {
// A stylised day of a price: rises and falls drawn in the ticker's own colours.
constexpr std::array<double, 13> kCurve{0.62, 0.55, 0.58, 0.47, 0.50, 0.41, 0.44,
                                        0.36, 0.40, 0.31, 0.34, 0.27, 0.22};

void PaintBackground(QPainter& p, const QRectF& r) {
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0.0, QColor(18, 32, 72));
    sky.setColorAt(1.0, QColor(6, 12, 30));
    p.fillRect(r, sky);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int x = 0; x < r.width(); x += 35)
        p.drawLine(QPointF(x, 0), QPointF(x, r.height()));
    for (int y = 0; y < r.height(); y += 35)
        p.drawLine(QPointF(0, y), QPointF(r.width(), y));
}

void PaintCurve(QPainter& p, const QRectF& r) {
    QPainterPath path;
    // Thirteen points make twelve gaps; at the width of 420 each step is 35 pixels.
    const double step = r.width() / double(kCurve.size() - 1);
    for (size_t i = 0; i < kCurve.size(); ++i) {
        // Values are fractions of the height measured from the top, so smaller values sit higher;
        // the last point, 0.22, lies 57.2 pixels down on a 260-pixel picture.
        const QPointF pt(i * step, kCurve[i] * r.height());
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    // Closing the path down to both bottom corners gives the region under the curve for the fill.
    QPainterPath area = path;
    area.lineTo(r.width(), r.height());
    area.lineTo(0, r.height());
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, r.height());
    fill.setColorAt(0.0, QColor(255, 95, 95, 90));
    fill.setColorAt(1.0, QColor(255, 95, 95, 0));
    p.fillPath(area, fill);
    p.setPen(QPen(QColor(255, 95, 95), 2.5));
    p.drawPath(path);
}

void PaintBars(QPainter& p, const QRectF& r) {
    const double w = r.width() / 30.0;
    for (int i = 0; i < 30; ++i) {
        // (i * 7) % 11 steps through 0 to 10, so heights range from 4% to 14% of the picture; i =
        // 3 gives 21 % 11 = 10 and 0.14 × 260 = 36.4 pixels.
        const double h = r.height() * (0.04 + 0.10 * ((i * 7) % 11) / 10.0);
        // Every third bar is green and the rest are red.
        const QColor c = (i % 3 == 0) ? QColor(0, 160, 0, 150) : QColor(255, 95, 95, 150);
        // Each bar is 14 pixels wide, which leaves a 1-pixel gap on each side.
        p.fillRect(QRectF(i * w + 1, r.height() - h, w - 2, h), c);
    }
}
} // namespace

QImage BuiltInFacePicture() {
    QImage image(kFaceWidth, kFaceHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, kFaceWidth, kFaceHeight);
    PaintBackground(p, r);
    PaintBars(p, r);
    PaintCurve(p, r);
    return image;
}

QImage LoadFacePicture(const QString& file) {
    const QImage image(file);
    if (image.isNull())
        return BuiltInFacePicture();
    // A photograph of any size must still fit on a small screen.
    if (image.width() > kFaceMaxWidth || image.height() > kFaceMaxHeight)
        return image.scaled(kFaceMaxWidth, kFaceMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
