#pragma once
// The K-line chart's scroll-and-zoom bar: a track with two handles. The right
// handle marks the newest shown bar, the left one the oldest; dragging either
// zooms, dragging the span between them scrolls. Bar indexes count from the
// newest bar (0).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>

class TRollBar {
public:
    static constexpr int kHeight = 18;
    static constexpr int kHandleW = 35;
    static constexpr int kHandleH = 15;

    // Reads the range from config.ini [KLine] "StartDay" and "ShowDays".
    explicit TRollBar(const QImage& handle);

    void SetWidth(int width);
    int Width() const { return FWidth; }
    void IniDays(int total);
    // The chart's roll-bar rectangle origin: mouse points are the chart's.
    void SetOrigin(QPoint origin) { FOrigin = origin; }

    void MouseDown(Qt::MouseButton button, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(Qt::MouseButton button, int X, int Y);

    int TotalDays() const { return FTotalDays; }
    int StartDay() const { return FStartDay; }
    int EndDay() const { return FEndDay; }
    int ShowDays() const { return FShowDays; }
    const QString& DrapType() const { return FDrapType; }
    const QRect& LBarRct() const { return FLBarRct; }
    const QRect& RBarRct() const { return FRBarRct; }
    // The bar as drawn now; drawn when first asked for after a change.
    const QImage& Bmp() const;
    // Drops the image until the bar is next asked for.
    void ReleaseBitmap();
    // "L", "R", "M" or empty for a point in the chart's coordinates.
    QString HitTest(int X, int Y) const;
    // Move for the span, resize for a handle, the arrow elsewhere.
    Qt::CursorShape CursorAt(int X, int Y) const;

    std::function<void(int start, int end)> OnDayRangeChange;
    std::function<void(Qt::CursorShape)> OnCursor;

private:
    QRect Track() const { return FBorder.adjusted(1, 1, -1, -1); }
    int Span() const { return Track().width() - 2 * kHandleW; }
    void PlaceHandles();
    void Paint() const;
    void MoveBy(int d);
    void DeriveRange();

    mutable QImage FBmp;
    mutable bool FBmpStale = true;
    QImage FBarBmp;
    int FWidth = 0;
    QRect FBorder;
    int FTotalDays = 0, FStartDay = 0, FEndDay = 0, FShowDays = 100;
    QRect FLBarRct{0, 2, kHandleW, kHandleH}, FRBarRct{0, 2, kHandleW, kHandleH};
    int FX = 0;
    QString FDrapType;
    QPoint FOrigin;
};

// The handle picture: a small raised grip, 35 x 15.
QImage RollBarHandleImage();
