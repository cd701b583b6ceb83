/*
 * Holds a security's bars newest first and derives from their closes, highs and lows the moving
 * averages, MACD, KDJ, Bollinger band and RSI. Each indicator pass walks from the oldest bar (the
 * highest index) toward index 0, because every value builds on the older bar's. SetDayRangeChange
 * fixes the visible range. CalAllItem then measures the price and volume extremes over that range
 * and turns each visible bar's values into rectangles and points in the two panes, with the newest
 * visible bar at the right edge. UpdateBOLL reads P20, so UpdateAvgPrices must run before it, and
 * GetDayData hit-tests the rectangles that CalAllItem last stored.
 */
#include "core/charts/DayData.h"

#include <algorithm>
#include <cmath>
#include <deque>

TDayData TDayData::CloneItem() const {
    TDayData b;
    b.d = d;
    b.y = y;
    b.o = o;
    b.h = h;
    b.c = c;
    b.l = l;
    b.v = v;
    b.P5 = P5;
    b.P10 = P10;
    b.P20 = P20;
    b.P30 = P30;
    b.P60 = P60;
    b.EMA12 = EMA12;
    b.EMA26 = EMA26;
    b.DIFF = DIFF;
    b.BAR = BAR;
    b.DEA = DEA;
    b.RSV = RSV;
    b.KDJ_K = KDJ_K;
    b.KDJ_D = KDJ_D;
    b.KDJ_J = KDJ_J;
    b.BOLL_MID = BOLL_MID;
    b.BOLL_UP = BOLL_UP;
    b.BOLL_DN = BOLL_DN;
    b.RSI6 = RSI6;
    b.RSI12 = RSI12;
    b.RSI24 = RSI24;
    return b;
}

namespace {
// Slot 0..4 picks P5, P10, P20, P30 or P60, in the same order as kAvgWindows; any other slot reads
// outside the array.
double& AvgOf(TDayData& bar, int slot) {
    double* const fields[5] = {&bar.P5, &bar.P10, &bar.P20, &bar.P30, &bar.P60};
    return *fields[slot];
}

// Non-finite input becomes 0, and the rest is truncated toward zero and clamped to ±1e9 so the
// cast to int cannot overflow. A kNoValue indicator therefore maps to an offset of 0.
int TruncToInt(double x) {
    if (!std::isfinite(x))
        return 0;
    return int(std::clamp(std::trunc(x), -1e9, 1e9));
}
} // namespace

void TDayDataList::DelAll() {
    FItems.clear();
    DataKey.clear();
}

// Compares d as text, which for fixed-width YYYYMMDD strings is date order; the sort is stable, so
// bars with equal dates keep their relative order.
void TDayDataList::SortByDateDesc() {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TDayData& a, const TDayData& b) { return a.d > b.d; });
}

// Both ends are clamped to at least 0 and the start to the last index, and an end before the start
// pulls the start back to it. Example with 10 bars: (15, 3) gives start 9, then start 3, end 3 and
// FActEndDay 3. On an empty list the start and FActEndDay both end at -1, which CalAllItem treats
// as no range.
void TDayDataList::SetDayRangeChange(int vStartDay, int vEndDay) {
    FStartDay = std::max(vStartDay, 0);
    FEndDay = std::max(vEndDay, 0);
    if (FStartDay > Count() - 1)
        FStartDay = Count() - 1;
    if (FEndDay < FStartDay && FEndDay >= 0)
        FStartDay = FEndDay;
    if (FEndDay < FStartDay && FStartDay >= 0)
        FEndDay = FStartDay;
    FActEndDay = std::min(FEndDay, Count() - 1);
}

// Scans the visible range plus up to 30 further, older bars, over open, high, close and low. The
// result starts from 0, so an empty range returns 0.
double TDayDataList::GetHighest() const {
    double r = 0;
    const int last = std::min(FActEndDay + 30, Count() - 1);
    for (int i = std::max(FStartDay, 0); i <= last; ++i) {
        const TDayData& b = FItems[size_t(i)];
        r = std::max({r, b.o, b.h, b.c, b.l});
    }
    return r;
}

// Starts from GetHighest so the minimum is taken over the same bars; an empty range returns 0.
double TDayDataList::GetLostest() const {
    double r = GetHighest();
    const int last = std::min(FActEndDay + 30, Count() - 1);
    for (int i = std::max(FStartDay, 0); i <= last; ++i) {
        const TDayData& b = FItems[size_t(i)];
        r = std::min({r, b.o, b.h, b.c, b.l});
    }
    return r;
}

// Volume counterpart over the visible range only, without the 30-bar extension.
double TDayDataList::GetVHighest() const {
    qint64 r = 0;
    const int last = std::min(FActEndDay, Count() - 1);
    for (int i = std::max(FStartDay, 0); i <= last; ++i)
        r = std::max(r, FItems[size_t(i)].v);
    return double(r);
}

double TDayDataList::GetVLostest() const {
    double r = GetVHighest();
    const int last = std::min(FActEndDay, Count() - 1);
    for (int i = std::max(FStartDay, 0); i <= last; ++i)
        r = std::min(r, double(FItems[size_t(i)].v));
    return r;
}

// Pixels per unit of value: a 400-px pane over prices 10..12 gives 200. A zero or non-finite span,
// or a non-finite result, gives 0, which puts every point on the pane's bottom.
double TDayDataList::GetRatio(double vNum, double vHightest, double vLostest) {
    const double span = vHightest - vLostest;
    if (span == 0 || !std::isfinite(span))
        return 0;
    const double r = vNum / span;
    return std::isfinite(r) ? r : 0;
}

// Linear search that returns the first bar with that date. The pointer is into FItems, so Insert
// or Append invalidates it once the vector reallocates.
TDayData* TDayDataList::GetItem(const QString& vDate) {
    for (TDayData& b : FItems)
        if (b.d == vDate)
            return &b;
    return nullptr;
}

// With vAll every bar is tested, otherwise only the visible range. A hit needs X inside the bar's
// body column (Left inclusive, Right exclusive) and Y between the price pane's top and the chosen
// bottom.
int TDayDataList::GetDayData(int X, int Y, bool vAll) const {
    const int first = vAll ? 0 : std::max(FStartDay, 0);
    const int last = vAll ? Count() - 1 : std::min(FActEndDay, Count() - 1);
    // A lower pane that is switched off has no height; the column then ends
    // with the price pane instead of at an empty rectangle's edge.
    const int bottom =
        FRecClientV.Height() > 0 ? std::max(FRecClientV.Bottom, FRecClientP.Bottom) : FRecClientP.Bottom;
    for (int i = first; i <= last; ++i) {
        const TIntRect& r = FItems[size_t(i)].RecOC;
        if (X >= r.Left && X < r.Right && Y >= FRecClientP.Top && Y < bottom)
            return i;
    }
    return -1;
}

// Sets each bar's y to the close of the next older bar; the oldest bar's y is left as it was.
void TDayDataList::UpdateY() {
    for (int i = 1; i < Count(); ++i)
        FItems[size_t(i - 1)].y = FItems[size_t(i)].c;
}

// One pass from the oldest bar with a running sum per window: O(bars), the
// same sums as adding up each window afresh.
void TDayDataList::UpdateAvgPrices() {
    const int n = Count();
    for (int slot = 0; slot < 5; ++slot) {
        const int w = kAvgWindows[slot];
        double sum = 0;
        // Walking from oldest to newest, sum holds the closes of bars i..i+w-1: each new close is
        // added and the close leaving the window is taken out. Example with w=5 and n=7: at i=2
        // sum is c2..c6 and P5 is set; at i=1, c1 is added and c6 removed. Bars whose window would
        // run past the oldest keep whatever average they held.
        for (int i = n - 1; i >= 0; --i) {
            sum += FItems[size_t(i)].c;
            if (i + w < n)
                sum -= FItems[size_t(i + w)].c;
            if (i + w - 1 < n)
                AvgOf(FItems[size_t(i)], slot) = sum / w;
        }
    }
}

// Out-of-range indexes are ignored. A window that runs past the oldest bar leaves that average
// untouched rather than zeroing it.
void TDayDataList::UpdateAvgPrice(int vDayNo) {
    if (vDayNo < 0 || vDayNo >= Count())
        return;
    for (int slot = 0; slot < 5; ++slot) {
        const int w = kAvgWindows[slot];
        if (vDayNo + w - 1 >= Count())
            continue;
        double sum = 0;
        for (int k = vDayNo; k < vDayNo + w; ++k)
            sum += FItems[size_t(k)].c;
        AvgOf(FItems[size_t(vDayNo)], slot) = sum / w;
    }
}

bool TDayDataList::UpdateMACD() {
    if (FItems.empty())
        return false;
    // The oldest bar has no older bar, so it seeds both EMAs with its own close and starts DIFF,
    // DEA and BAR at 0.
    TDayData& oldest = FItems.back();
    oldest.DIFF = oldest.DEA = oldest.BAR = 0;
    oldest.EMA12 = oldest.EMA26 = oldest.c;
    for (int i = Count() - 2; i >= 0; --i) {
        const TDayData& prev = FItems[size_t(i + 1)];
        TDayData& b = FItems[size_t(i)];
        // The smoothing factors are 2/(12+1), 2/(26+1) and, for DEA, 2/(9+1). Example: an oldest
        // close of 10 and a next close of 13 give EMA12 = 136/13 ≈ 10.46, EMA26 = 276/27 ≈ 10.22
        // and DIFF ≈ 0.24.
        b.EMA12 = prev.EMA12 * 11 / 13 + b.c * 2 / 13;
        b.EMA26 = prev.EMA26 * 25 / 27 + b.c * 2 / 27;
        b.DIFF = b.EMA12 - b.EMA26;
        b.DEA = prev.DEA * 8 / 10 + b.DIFF * 2 / 10;
        b.BAR = (b.DIFF - b.DEA) * 2;
    }
    return true;
}

// The 9-bar high and low come from two monotonic deques of indexes, so the
// pass stays linear however long the series is.
bool TDayDataList::UpdateKDJ() {
    if (FItems.empty())
        return false;
    const int n = Count();
    std::deque<int> highs, lows; // indexes, oldest window member at the front
    for (int i = n - 1; i >= 0; --i) {
        TDayData& b = FItems[size_t(i)];
        // highs keeps indexes whose highs fall from front to back, so the front is the window's
        // highest. A newer bar with an equal or higher high evicts the older entries it dominates,
        // and lows mirrors this for the lowest low.
        while (!highs.empty() && FItems[size_t(highs.back())].h <= b.h)
            highs.pop_back();
        highs.push_back(i);
        while (!lows.empty() && FItems[size_t(lows.back())].l >= b.l)
            lows.pop_back();
        lows.push_back(i);
        // The window is bars i..i+8. It slides by one bar per step, so at most one index falls out
        // of the front.
        if (highs.front() > i + 8)
            highs.pop_front();
        if (lows.front() > i + 8)
            lows.pop_front();
        const int fromOldest = n - i; // 1 for the oldest bar
        // The 8 oldest bars lack a full 9-bar window and get zeros, which also makes the 9th
        // oldest bar start K and D from 0.
        if (fromOldest < 9) {
            b.RSV = b.KDJ_K = b.KDJ_D = b.KDJ_J = 0;
            continue;
        }
        const double h9 = FItems[size_t(highs.front())].h;
        const double l9 = FItems[size_t(lows.front())].l;
        // A flat window (h9 == l9) gives RSV 0 instead of dividing by zero. Example: h9 12, l9 8
        // and close 11 give RSV 75; with previous K and D of 50, K = 58.33, D = 52.78 and J =
        // 69.44.
        b.RSV = h9 == l9 ? 0 : (b.c - l9) / (h9 - l9) * 100;
        const TDayData& prev = FItems[size_t(i + 1)];
        b.KDJ_K = prev.KDJ_K * 2 / 3 + b.RSV / 3;
        b.KDJ_D = prev.KDJ_D * 2 / 3 + b.KDJ_K / 3;
        b.KDJ_J = 3 * b.KDJ_K - 2 * b.KDJ_D;
    }
    return true;
}

namespace {
// Sum of (c - mean)^2 over the window of bar i, in four independent sums so
// the additions need not wait on each other.
double SquaredDeviations(const std::vector<TDayData>& bars, size_t i, double mean) {
    // The four-way split covers the window exactly only while its length is a multiple of 4. The
    // caller must ensure i + kBollWindow <= bars.size().
    static_assert(kBollWindow % 4 == 0);
    double s[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < size_t(kBollWindow); k += 4)
        for (size_t j = 0; j < 4; ++j) {
            const double d = bars[i + k + j].c - mean;
            s[j] += d * d;
        }
    return (s[0] + s[1]) + (s[2] + s[3]);
}
} // namespace

// The deviations are summed afresh for each window rather than kept as a
// running sum of squares: over thousands of bars that sum loses the digits of
// a narrow band to the size of the prices, and a flat stretch would not
// collapse to one line.
bool TDayDataList::UpdateBOLL() {
    if (FItems.empty())
        return false;
    const size_t n = FItems.size();
    for (size_t i = 0; i < n; ++i) {
        TDayData& b = FItems[i];
        // Bars with fewer than kBollWindow closes from themselves back to the oldest, which are
        // the 19 oldest bars, get kNoValue.
        if (i + kBollWindow > n) {
            b.BOLL_MID = b.BOLL_UP = b.BOLL_DN = kNoValue;
            continue;
        }
        // The middle line is the stored P20, so this pass depends on UpdateAvgPrices having run,
        // and the deviation divides by 20, not 19. Example: mid 10 and deviation 0.5 give a band
        // of 9..11.
        const double mid = b.P20;
        const double deviation = std::sqrt(SquaredDeviations(FItems, i, mid) / kBollWindow);
        b.BOLL_MID = mid;
        b.BOLL_UP = mid + kBollWidth * deviation;
        b.BOLL_DN = mid - kBollWidth * deviation;
    }
    return true;
}

bool TDayDataList::UpdateRSI() {
    if (FItems.empty())
        return false;
    // Pointers to members let the three periods share one loop, indexed in the same order as
    // kRsiWindows.
    double TDayData::*const rsi[3] = {&TDayData::RSI6, &TDayData::RSI12, &TDayData::RSI24};
    TDayData& oldest = FItems.back();
    for (double TDayData::*value : rsi)
        oldest.*value = kNoValue;
    double au[3] = {0, 0, 0}, ad[3] = {0, 0, 0};
    for (int i = Count() - 2; i >= 0; --i) {
        TDayData& b = FItems[size_t(i)];
        const double change = b.c - FItems[size_t(i + 1)].c;
        const double u = std::max(change, 0.0);
        // d is the absolute change, so AD averages all movement, not only falls. Since u never
        // exceeds d, AU never exceeds AD and the RSI stays within 0..100.
        const double d = std::abs(change);
        // The second-oldest bar seeds AU and AD with its own U and D. Example for N=6: a change of
        // +2 gives RSI 100; a following -1 gives AU = (0+5*2)/6 ≈ 1.67, AD = (1+5*2)/6 ≈ 1.83 and
        // RSI ≈ 90.9. With only one bar the loop never runs.
        const bool first = i == Count() - 2;
        for (int k = 0; k < 3; ++k) {
            const double w = kRsiWindows[k];
            au[k] = first ? u : (u + (w - 1) * au[k]) / w;
            ad[k] = first ? d : (d + (w - 1) * ad[k]) / w;
            // While prices have been flat so far (AD 0), the RSI is kNoValue rather than a
            // division by zero.
            b.*rsi[k] = ad[k] == 0 ? kNoValue : au[k] / ad[k] * 100;
        }
    }
    return true;
}

// The result is seeded from the first visible bar rather than 0, so a range whose values are all
// below 0 is not pulled up to 0. An out-of-range start returns zeros.
TKdjExtremes TDayDataList::GetKDJHighest() const {
    TKdjExtremes r;
    if (FStartDay < 0 || FStartDay >= Count())
        return r;
    const TDayData& first = FItems[size_t(FStartDay)];
    r = {first.KDJ_K, first.KDJ_D, first.KDJ_J};
    for (int i = FStartDay; i <= std::min(FActEndDay, Count() - 1); ++i) {
        const TDayData& b = FItems[size_t(i)];
        r.K = std::max(r.K, b.KDJ_K);
        r.D = std::max(r.D, b.KDJ_D);
        r.J = std::max(r.J, b.KDJ_J);
    }
    return r;
}

TKdjExtremes TDayDataList::GetKDJLowest() const {
    TKdjExtremes r;
    if (FStartDay < 0 || FStartDay >= Count())
        return r;
    const TDayData& first = FItems[size_t(FStartDay)];
    r = {first.KDJ_K, first.KDJ_D, first.KDJ_J};
    for (int i = FStartDay; i <= std::min(FActEndDay, Count() - 1); ++i) {
        const TDayData& b = FItems[size_t(i)];
        r.K = std::min(r.K, b.KDJ_K);
        r.D = std::min(r.D, b.KDJ_D);
        r.J = std::min(r.J, b.KDJ_J);
    }
    return r;
}

// The magnitudes start from 0, so each result is at least 0; a start of -1 (no range) returns
// zeros.
TMacdExtremes TDayDataList::GetMACDHighest() const {
    TMacdExtremes r;
    if (FStartDay < 0)
        return r;
    for (int i = FStartDay; i <= std::min(FActEndDay, Count() - 1); ++i) {
        const TDayData& b = FItems[size_t(i)];
        r.m1 = std::max(r.m1, std::abs(b.DIFF));
        r.m3 = std::max(r.m3, std::abs(b.BAR));
        r.m2 = std::max(r.m1, std::abs(b.DEA));
    }
    return r;
}

// An RSI of 0 maps to the bottom edge and 100 to the top. A kNoValue RSI becomes offset 0 through
// TruncToInt and so lands on the bottom edge.
int RsiPaneY(const TIntRect& pane, double rsi) {
    return pane.Bottom - TruncToInt(rsi * pane.Height() / 100);
}

// The first step whose threshold w reaches wins: w = 30 gives 9, w of 52 or more gives 17, and w
// below 4 gives 0. The body that CalAllItem draws from g is 2g+1 pixels wide.
int HalfBodyWidth(double w) {
    struct Step {
        double from;
        int g;
    };
    static constexpr Step kSteps[] = {{52, 17}, {49, 16}, {46, 15}, {43, 14}, {40, 13}, {37, 12},
                                      {34, 11}, {31, 10}, {28, 9},  {25, 8},  {22, 7},  {17, 6},
                                      {16, 5},  {13, 4},  {10, 3},  {7, 2},   {4, 1}};
    for (const Step& s : kSteps)
        if (w >= s.from)
            return s.g;
    return 0;
}

namespace {
// Same guard as GetRatio, but with a plain denominator: a zero or non-finite denominator, or a
// non-finite quotient, gives 0.
double SafeScale(double num, double den) {
    if (den == 0 || !std::isfinite(den))
        return 0;
    const double r = num / den;
    return std::isfinite(r) ? r : 0;
}
} // namespace

void TDayDataList::CalAllItem(const TIntRect& VRec, const TIntRect& VRecV, const QString& vType) {
    // Nothing is placed until SetDayRangeChange has set a range; the initial -1/-2 values and an
    // empty list return here.
    if (FStartDay < 0 || FEndDay < 0 || FActEndDay < 0 || FItems.empty())
        return;
    FRecClientP = VRec;
    FRecClientV = VRecV;
    const double paneWidth = VRec.Width() - 2;
    // Pixels per bar over the pane width less 2. When a bar would be wider than 52 px, the width
    // is capped and the range widened to as many bars as 52-px columns fit: a 522-px pane (520
    // usable) showing bars 0..4 at 104 px each becomes bars 0..9. FActEndDay still stops at the
    // last bar.
    FOneDayWide = paneWidth / (FEndDay - FStartDay + 1);
    if (FOneDayWide > 52) {
        FOneDayWide = 52;
        SetDayRangeChange(FStartDay, FStartDay + TruncToInt(paneWidth / 52) - 1);
    }
    // The extremes are taken after any range change above, so they cover the widened range.
    PriceH = GetHighest();
    PriceL = GetLostest();
    HRatio = GetRatio(VRec.Height(), PriceH, PriceL);
    VH = GetVHighest();
    VL = GetVLostest();
    VRatio = GetRatio(VRecV.Height(), VH, VL);

    // MACD is drawn about a zero line in the middle of the lower pane, so each series is scaled
    // for its largest magnitude to fill half the height. A half of 50 px and a max |DIFF| of 2
    // give rD 25, which puts a DIFF of -1 25 px below the zero line.
    const double lowerHalf = VRecV.Height() / 2.0;
    double rD = 0, rE = 0, rB = 0;
    TKdjExtremes kMax, kMin;
    double rK = 0, rKD = 0, rJ = 0;
    if (vType == QLatin1String("Macd")) {
        const TMacdExtremes m = GetMACDHighest();
        MacdH = std::max({m.m1, m.m2, m.m3});
        rD = SafeScale(lowerHalf, m.m1);
        rE = SafeScale(lowerHalf, m.m2);
        rB = SafeScale(lowerHalf, m.m3);
    } else if (vType == QLatin1String("Kdj")) {
        kMax = GetKDJHighest();
        kMin = GetKDJLowest();
        // KDJ maps each line's visible min..max onto the full lower-pane height, each line
        // separately.
        rK = SafeScale(VRecV.Height(), kMax.K - kMin.K);
        rKD = SafeScale(VRecV.Height(), kMax.D - kMin.D);
        rJ = SafeScale(VRecV.Height(), kMax.J - kMin.J);
        KdjH = std::max({kMax.K, kMax.D, kMax.J});
        KdjL = std::min({kMin.K, kMin.D, kMin.J});
    }
    const int g = HalfBodyWidth(FOneDayWide);
    const auto priceY = [&](double p) { return VRec.Bottom - TruncToInt((p - PriceL) * HRatio); };
    const int zero = VRecV.Top + TruncToInt(VRecV.Height() / 2.0);
    const auto rsiY = [&](double r) { return RsiPaneY(VRecV, r); };
    for (int i = FStartDay; i <= FActEndDay; ++i) {
        TDayData& b = FItems[size_t(i)];
        // k counts from 1 at the start of the range, which places that bar at the right edge and
        // older bars leftward. Example: Right 600 and width 10 with k 1 give x0 589; with g 3,
        // left is 592, centre 595 and right 599.
        const int k = i - FStartDay + 1;
        const int x0 = VRec.Right - TruncToInt(k * FOneDayWide) - 1;
        const int left = x0 + g, centre = x0 + 2 * g, right = x0 + 3 * g + 1;
        const int wickTop = priceY(std::max(b.h, b.l));
        int wickBottom = priceY(std::min(b.h, b.l));
        // A bar with equal high and low, or equal open and close, still gets a 1-px line.
        if (wickBottom == wickTop)
            ++wickBottom;
        const int bodyTop = priceY(std::max(b.o, b.c));
        int bodyBottom = priceY(std::min(b.o, b.c));
        if (bodyBottom == bodyTop)
            ++bodyBottom;
        int q = TruncToInt((double(b.v) - VL) * VRatio);
        // Volume at the range's minimum would have 0 height, so it is drawn as 1 px.
        if (q == 0)
            q = 1;
        b.SetRec({left, bodyTop, right, bodyBottom}, {left, VRecV.Bottom - q, right, VRecV.Bottom});
        b.SetHL({centre, wickTop}, {centre, wickBottom});
        // Recomputes this bar's averages from the current closes before their points are placed.
        UpdateAvgPrice(i);
        b.Pt5 = {centre, priceY(b.P5)};
        b.Pt10 = {centre, priceY(b.P10)};
        b.Pt20 = {centre, priceY(b.P20)};
        b.Pt30 = {centre, priceY(b.P30)};
        b.Pt60 = {centre, priceY(b.P60)};
        // Bars without a band (kNoValue) land on the price pane's bottom through TruncToInt.
        b.PBOLL_MID = {centre, priceY(b.BOLL_MID)};
        b.PBOLL_UP = {centre, priceY(b.BOLL_UP)};
        b.PBOLL_DN = {centre, priceY(b.BOLL_DN)};
        if (vType == QLatin1String("Macd")) {
            b.PDiff = {centre, zero - TruncToInt(rD * b.DIFF)};
            b.PDEA = {centre, zero - TruncToInt(rE * b.DEA)};
            const int bh = TruncToInt(rB * b.BAR);
            // A bh of 1 or more spans zero-bh..zero above the line. A bh of 0 or less spans
            // zero..zero-bh below it, and the rectangle is empty when bh is 0.
            b.RecBar =
                bh >= 1 ? TIntRect{left, zero - bh, right, zero} : TIntRect{left, zero, right, zero - bh};
        } else if (vType == QLatin1String("Kdj")) {
            b.PKDJ_K = {centre, VRecV.Bottom - TruncToInt((b.KDJ_K - kMin.K) * rK)};
            b.PKDJ_D = {centre, VRecV.Bottom - TruncToInt((b.KDJ_D - kMin.D) * rKD)};
            b.PKDJ_J = {centre, VRecV.Bottom - TruncToInt((b.KDJ_J - kMin.J) * rJ)};
        } else if (vType == QLatin1String("Rsi")) {
            b.PRSI6 = {centre, rsiY(b.RSI6)};
            b.PRSI12 = {centre, rsiY(b.RSI12)};
            b.PRSI24 = {centre, rsiY(b.RSI24)};
        }
    }
}
