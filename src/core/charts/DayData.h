#pragma once
// Bars of one security, newest first (item 0 is the latest bar), with the
// indicator arithmetic and the mapping of a visible range to screen geometry.

#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <vector>

// An indicator value a bar does not have (too few bars before it, or an
// undefined ratio); drawn nowhere and written as null.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Left, Top, Right, Bottom with Right = X + Width and Bottom = Y + Height.
struct TIntRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    static TIntRect FromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TIntRect&) const = default;
};

// One bar. Volumes are 64-bit: the composite indexes' week and month bars
// pass 2^31 lots.
struct TDayData {
    QString d; // YYYYMMDD
    double y = 0;
    double o = 0, h = 0, c = 0, l = 0;
    qint64 v = 0;
    TIntRect RecOC, RecV;
    QPoint Pth, PtL;
    double P5 = 0, P10 = 0, P20 = 0, P30 = 0, P60 = 0;
    QPoint Pt5, Pt10, Pt20, Pt30, Pt60;
    double EMA12 = 0, EMA26 = 0, DIFF = 0, BAR = 0, DEA = 0;
    QPoint PDiff, PDEA;
    TIntRect RecBar;
    double RSV = 0, KDJ_K = 0, KDJ_D = 0, KDJ_J = 0;
    QPoint PKDJ_K, PKDJ_D, PKDJ_J;
    // Bollinger band: MA20 and two population deviations either side.
    double BOLL_MID = kNoValue, BOLL_UP = kNoValue, BOLL_DN = kNoValue;
    QPoint PBOLL_MID, PBOLL_UP, PBOLL_DN;
    // Wilder's RSI over 6, 12 and 24 bars.
    double RSI6 = kNoValue, RSI12 = kNoValue, RSI24 = kNoValue;
    QPoint PRSI6, PRSI12, PRSI24;

    void SetRec(const TIntRect& vRecOC, const TIntRect& vRecV) {
        RecOC = vRecOC;
        RecV = vRecV;
    }
    void SetHL(QPoint vH, QPoint vL) {
        Pth = vH;
        PtL = vL;
    }
    // The values without the screen geometry.
    TDayData CloneItem() const;
};

// The moving-average windows, in the order of P5 .. P60.
inline constexpr int kAvgWindows[5] = {5, 10, 20, 30, 60};
inline constexpr int kBollWindow = 20;
inline constexpr double kBollWidth = 2;
// The RSI periods, in the order of RSI6 .. RSI24.
inline constexpr int kRsiWindows[3] = {6, 12, 24};

struct TMacdExtremes {
    double m1 = 0, m2 = 0, m3 = 0; // |DIFF|, max(|DIFF|, |DEA| of the last bar), |BAR|
};

struct TKdjExtremes {
    double K = 0, D = 0, J = 0;
};

class TDayDataList {
public:
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TDayData& operator[](int i) { return FItems[size_t(i)]; }
    const TDayData& operator[](int i) const { return FItems[size_t(i)]; }
    std::vector<TDayData>& Items() { return FItems; }
    const std::vector<TDayData>& Items() const { return FItems; }

    // Frees all bars; the list no longer names a series, so DataKey is cleared too.
    void DelAll();
    void Insert(int index, TDayData bar) { FItems.insert(FItems.begin() + index, std::move(bar)); }
    void Append(TDayData bar) { FItems.push_back(std::move(bar)); }
    void SortByDateDesc();

    QString StockName, NowTime;
    qint64 TotalV = 0;
    QString DataKey;

    const TIntRect& RecClientP() const { return FRecClientP; }
    const TIntRect& RecClientV() const { return FRecClientV; }
    double OneDayWide() const { return FOneDayWide; }
    int EndDayEx() const { return FEndDay; }
    int StartDay() const { return FStartDay; }
    int ActEndDay() const { return FActEndDay; }

    double PriceH = 0, PriceL = 0, HRatio = 0;
    double VH = 0, VL = 0, VRatio = 0;
    double MacdH = 0, KdjH = 0, KdjL = 0;

    void SetDayRangeChange(int vStartDay, int vEndDay);
    double GetHighest() const;
    double GetLostest() const;
    double GetVHighest() const;
    double GetVLostest() const;
    static double GetRatio(double vNum, double vHightest, double vLostest);
    TDayData* GetItem(const QString& vDate);
    // Index of the bar whose column holds the point, or -1.
    int GetDayData(int X, int Y, bool vAll) const;

    // The indicator pass. UpdateMACD and UpdateKDJ return false (and change
    // nothing) on an empty list.
    void UpdateY();
    // Every bar that has a full window gets its five averages (running sums).
    void UpdateAvgPrices();
    // The same for one bar.
    void UpdateAvgPrice(int vDayNo);
    bool UpdateMACD();
    bool UpdateKDJ();
    // Needs the averages (the middle line is P20). A bar with fewer than 20
    // closes (itself included) has no band.
    bool UpdateBOLL();
    // U = max(C - C_prev, 0), D = |C - C_prev| for every bar but the oldest;
    // AU = (U + (N - 1) x AU_prev) / N and AD alike, starting from the U and
    // D of the second-oldest bar; RSI = AU / AD x 100, none while AD is 0.
    bool UpdateRSI();

    TKdjExtremes GetKDJHighest() const;
    TKdjExtremes GetKDJLowest() const;
    TMacdExtremes GetMACDHighest() const;

    // vType: "Vol", "Macd", "Kdj" or "Rsi". The band's points are placed for
    // every type: whether it is drawn is the chart's switch.
    void CalAllItem(const TIntRect& VRec, const TIntRect& VRecV, const QString& vType);

private:
    std::vector<TDayData> FItems;
    TIntRect FRecClientP, FRecClientV;
    double FOneDayWide = 0;
    int FEndDay = -2, FStartDay = -1, FActEndDay = -2;
};

// The y of an RSI value in the lower pane, whose height spans 0 .. 100.
int RsiPaneY(const TIntRect& pane, double rsi);

// Half the body width of a bar FOneDayWide pixels wide.
int HalfBodyWidth(double oneDayWide);
