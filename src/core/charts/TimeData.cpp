/*
 * Holds a chart's minute slots and turns them into pixel positions. GetRealCount limits every
 * query to the leading run of filled slots, so trailing placeholders never count toward the maxima
 * or lookups. Reflesh, in contrast, places every slot on the price and volume panes. It must run
 * after the slots and FLastPrice are set, since its scales come from the price spread around
 * FLastPrice and from the largest minute volume.
 */
#include "core/charts/TimeData.h"

#include <algorithm>
#include <cmath>

// Copies the data fields only; P1 to P4 stay at their defaults until the next Reflesh.
TTimeData TTimeData::CloneItem() const {
    TTimeData s;
    s.Ini = Ini;
    s.t = t;
    s.p = p;
    s.v = v;
    s.cv = cv;
    s.vp = vp;
    return s;
}

namespace {
int TruncToInt(double x) {
    if (!std::isfinite(x))
        return 0;
    // Non-finite input gives 0, and the clamp to ±1e9 keeps the cast within int.
    return int(std::clamp(std::trunc(x), -1e9, 1e9));
}
} // namespace

int TTimeDataList::GetRealCount() const {
    int n = 0;
    // Stops at the first slot not marked Ini, so a filled slot after a gap is not counted.
    while (n < Count() && FItems[size_t(n)].Ini)
        ++n;
    return n;
}

// Returns the largest distance of a filled slot's price from vLastPrice, or 0 when no slot is
// filled; Reflesh maps it to half the price pane.
double TTimeDataList::GetHighest(double vLastPrice) const {
    double r = 0;
    for (int i = 0, n = GetRealCount(); i < n; ++i)
        r = std::max(r, std::abs(FItems[size_t(i)].p - vLastPrice));
    return r;
}

double TTimeDataList::GetVHighest() const {
    qint64 r = 0;
    for (int i = 0, n = GetRealCount(); i < n; ++i)
        r = std::max(r, FItems[size_t(i)].cv);
    return double(r);
}

int TTimeDataList::GetMinuteCount(const QString& vmk) const {
    if (vmk == QLatin1String("1") || vmk == QLatin1String("2"))
        return ShapeType == QLatin1String("T") ? kDaySlots : 1205;
    if (vmk == QLatin1String("5"))
        return 330;
    if (vmk == QLatin1String("0"))
        return 706;
    return Count();
}

// The pointer points into the vector and stays valid only until the vector grows.
TTimeData* TTimeDataList::GetTimeData(const QString& vT) {
    for (int i = 0, n = GetRealCount(); i < n; ++i)
        if (FItems[size_t(i)].t == vT)
            return &FItems[size_t(i)];
    return nullptr;
}

void TTimeDataList::Reflesh(const TPaneRect& vRecClientP, const TPaneRect& vRecClientV,
                            const QString& vUnitType) {
    // With fewer than 242 slots, every point and scale keeps its old value.
    if (Count() <= kDaySlots - 1)
        return;
    RecClientP = vRecClientP;
    RecClientV = vRecClientV;
    dx = double(vRecClientP.Width) / (vUnitType == QLatin1String("T") ? kDaySlots : kFiveDaySlots);
    maxp = GetHighest(FLastPrice);
    maxv = GetVHighest();
    // A zero spread, with every price equal to FLastPrice, would divide by zero below.
    if (maxp == 0 || !std::isfinite(maxp))
        maxp = 1;
    if (maxv == 0)
        maxv = 1;
    // Example: a pane 200 high with maxp 0.5 gives pRatio 200, so a price 0.25 above FLastPrice
    // lands 50 pixels above the middle. A width of 484 on the one-day grid gives dx 2, which puts
    // slot 10 twenty pixels right of X.
    pRatio = vRecClientP.Height / 2.0 / maxp;
    vRatio = vRecClientV.Height / maxv;
    const int mid = vRecClientP.Y + vRecClientP.Height / 2;
    const int volBottom = vRecClientV.Y + vRecClientV.Height;
    for (int i = 0; i < Count(); ++i) {
        TTimeData& s = FItems[size_t(i)];
        const int x = vRecClientP.X + TruncToInt(i * dx);
        s.P1 = {x, mid + TruncToInt((FLastPrice - s.p) * pRatio)};
        s.P2 = {x, mid + TruncToInt((FLastPrice - s.vp) * pRatio)};
        s.P3 = {x, volBottom};
        s.P4 = {x, volBottom - TruncToInt(double(s.cv) * vRatio)};
    }
}
