/*
 * Maintains the draggable range bar under the K-line chart: two handles on a track, with the
 * shaded span between them marking the bars shown. Bar indexes count back from the right end:
 * start day 0 puts the right handle at the right end, and the last bar puts the left handle at the
 * left. PlaceHandles turns the day range into pixel positions, while mouse drags move the handles
 * in pixels and DeriveRange turns them back into days and reports them through OnDayRangeChange.
 * The picture is cached and redrawn only when marked stale. The start day and count shown begin
 * from the [KLine] settings.
 */
#include "ui/charts/RollBar.h"

#include "core/AppGlobals.h"
#include "core/settings/SettingsStore.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// An index limited to 0..total−1. When total is 0, any index gives 0.
int ClampIndex(int i, int total) {
    return std::max(0, std::min(i, total - 1));
}
int RightEdge(const QRect& r) {
    return r.x() + r.width();
}
} // namespace

TRollBar::TRollBar(const QImage& handle) : FBarBmp(handle) {
    const TSettingsStore& store = SettingsStore();
    // The count shown is at least 1 and the start at least 0, whatever the file holds.
    FStartDay = std::max(0, store.IntValue(QStringLiteral("KLine"), QStringLiteral("StartDay"), 0));
    FShowDays = std::max(1, store.IntValue(QStringLiteral("KLine"), QStringLiteral("ShowDays"), 100));
    FEndDay = FStartDay + FShowDays - 1;
    SetWidth(100);
}

void TRollBar::SetWidth(int width) {
    // Negative widths become 0. An unchanged width returns early and keeps the handles where they
    // were dragged.
    width = std::max(width, 0);
    if (width == FWidth)
        return;
    FWidth = width;
    FBorder = QRect(0, 0, width, kHeight);
    PlaceHandles();
}

void TRollBar::IniDays(int total) {
    // With 100 bars shown, a start of 10 and 60 bars, the count becomes 60, the start stays 10 and
    // the end becomes min(69, 59) = 59. With 0 bars, both the start and the end become 0.
    FTotalDays = std::max(total, 0);
    // An empty list keeps the shown count for the next series.
    if (FTotalDays > 0)
        FShowDays = std::min(FTotalDays, FShowDays);
    FStartDay = ClampIndex(FStartDay, FTotalDays);
    FEndDay = std::max(std::min(FStartDay + FShowDays - 1, FTotalDays - 1), FStartDay);
    PlaceHandles();
}

void TRollBar::PlaceHandles() {
    const QRect track = Track();
    // k is pixels per bar; it is 1 when there are no bars. With a span of 500 and 250 bars, k = 2,
    // so a start of 10 puts the right handle 20 pixels left of its rightmost place.
    const double k = FTotalDays == 0 ? 1 : double(Span()) / FTotalDays;
    FRBarRct.moveLeft(int(std::lround(RightEdge(track) - kHandleW - FStartDay * k)));
    FLBarRct.moveLeft(int(std::lround(track.x() + (FTotalDays - FEndDay - 1) * k)));
    FBmpStale = true;
}

const QImage& TRollBar::Bmp() const {
    // Draws lazily, only when something has changed or the picture was released.
    if (FBmpStale || FBmp.isNull())
        Paint();
    return FBmp;
}

void TRollBar::ReleaseBitmap() {
    // Frees the image's memory; the next Bmp() call draws it again.
    FBmp = QImage();
    FBmpStale = true;
}

void TRollBar::Paint() const {
    FBmpStale = false;
    const QSize size(std::max(FWidth, 1), kHeight);
    if (FBmp.size() != size)
        FBmp = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FBmp.fill(Qt::transparent);
    QPainter p(&FBmp);
    p.fillRect(FBorder, QColor(0xF0, 0xF0, 0xF0, 180));
    p.setPen(QColor(0xC8, 0xC8, 0xC8, 180));
    p.setBrush(Qt::NoBrush);
    p.drawRect(FBorder.adjusted(0, 0, -1, -1));
    const QRect span(RightEdge(FLBarRct), 2, FRBarRct.x() - RightEdge(FLBarRct), kHandleH);
    // The span is shaded only when the handles leave a gap between them.
    if (span.width() > 0)
        p.fillRect(span, QColor(0x00, 0x00, 0xF5, 50));
    p.drawImage(FLBarRct.topLeft(), FBarBmp);
    p.drawImage(FRBarRct.topLeft(), FBarBmp);
}

QString TRollBar::HitTest(int X, int Y) const {
    // Coordinates are made relative to FOrigin. The handles are tested before the span, giving
    // "L", "R", "M", or empty for a miss.
    const QPoint at(X - FOrigin.x(), Y - FOrigin.y());
    if (FLBarRct.contains(at))
        return QStringLiteral("L");
    if (FRBarRct.contains(at))
        return QStringLiteral("R");
    const QRect span(RightEdge(FLBarRct), 2, FRBarRct.x() - RightEdge(FLBarRct), kHandleH);
    if (span.contains(at))
        return QStringLiteral("M");
    return QString();
}

Qt::CursorShape TRollBar::CursorAt(int X, int Y) const {
    const QString hit = HitTest(X, Y);
    return hit == QLatin1String("M") ? Qt::SizeAllCursor
           : hit.isEmpty()           ? Qt::ArrowCursor
                                     : Qt::SizeHorCursor;
}

void TRollBar::MouseDown(Qt::MouseButton button, int X, int Y) {
    if (button != Qt::LeftButton)
        return;
    // An empty hit means no drag is in progress.
    FDrapType = HitTest(X, Y);
    FX = X;
}

void TRollBar::MouseMove(int X, int Y) {
    // Without a drag, a move only reports the cursor shape for the point.
    if (FDrapType.isEmpty()) {
        if (OnCursor)
            OnCursor(CursorAt(X, Y));
        return;
    }
    const int d = X - FX;
    if (std::abs(d) < 1 || Span() <= 0)
        return;
    // A move starts only once it covers at least two bars.
    if (std::abs(std::trunc(double(d) * FTotalDays / Span())) > 1) {
        FX = X;
        MoveBy(d);
    }
}

void TRollBar::MouseUp(Qt::MouseButton button, int X, int Y) {
    if (button != Qt::LeftButton)
        return;
    // Applies whatever distance the last moves have not yet applied.
    if (!FDrapType.isEmpty())
        MoveBy(X - FX);
    FX = 0;
    FDrapType.clear();
    // The same shape a move over this point gives, the span's included.
    if (OnCursor)
        OnCursor(CursorAt(X, Y));
}

void TRollBar::MoveBy(int d) {
    // The left handle stays between the track start and one handle width before the right handle.
    // The right handle stays between the left handle's right edge and rightLimit. A span drag
    // moves both handles by the same distance, clamped so both stay on the track.
    const QRect track = Track();
    const int rightLimit = RightEdge(track) - kHandleW;
    if (FDrapType == QLatin1String("L")) {
        FLBarRct.moveLeft(std::max(track.x(), std::min(FLBarRct.x() + d, FRBarRct.x() - kHandleW)));
    } else if (FDrapType == QLatin1String("R")) {
        FRBarRct.moveLeft(std::max(RightEdge(FLBarRct), std::min(FRBarRct.x() + d, rightLimit)));
    } else if (FDrapType == QLatin1String("M")) {
        if (FLBarRct.x() + d < track.x())
            d = track.x() - FLBarRct.x();
        else if (FRBarRct.x() + d > rightLimit)
            d = rightLimit - FRBarRct.x() - 1;
        FLBarRct.moveLeft(FLBarRct.x() + d);
        FRBarRct.moveLeft(FRBarRct.x() + d);
    } else {
        return;
    }
    // Repaints before reporting, so the new range is drawn by the time listeners hear of it.
    Paint();
    DeriveRange();
}

void TRollBar::DeriveRange() {
    const QRect track = Track();
    const int span = Span();
    // The inverse of PlaceHandles: the start is truncated, the end is rounded, both are clamped,
    // and the end is never below the start. With k = 0.5, a right handle 20 pixels left of its
    // limit gives start day 10.
    const double k = span <= 0 ? 1 : double(FTotalDays) / span;
    FStartDay = ClampIndex(int(std::trunc((RightEdge(track) - kHandleW - FRBarRct.x()) * k)), FTotalDays);
    FEndDay = ClampIndex(int(std::lround((RightEdge(track) - 2 * kHandleW - FLBarRct.x()) * k)), FTotalDays);
    FEndDay = std::max(FEndDay, FStartDay);
    FShowDays = FEndDay - FStartDay + 1;
    if (OnDayRangeChange)
        OnDayRangeChange(FStartDay, FEndDay);
}

QImage RollBarHandleImage() {
    // A filled, bordered grip with three vertical lines at x = 13, 17 and 21, inset 4 pixels from
    // the top and bottom.
    QImage image(TRollBar::kHandleW, TRollBar::kHandleH, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xD8, 0xD8, 0xE8));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x98));
    p.drawRect(0, 0, TRollBar::kHandleW - 1, TRollBar::kHandleH - 1);
    for (int x = 13; x <= 21; x += 4)
        p.drawLine(x, 4, x, TRollBar::kHandleH - 5);
    return image;
}
