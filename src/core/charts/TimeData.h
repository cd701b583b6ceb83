#pragma once
// The minute series of the intraday charts: a fixed grid of minute slots,
// 242 for one trading day or 1,210 for five, in which minutes without data
// are placeholders, so every minute keeps its x position from the open.

#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <vector>

inline constexpr int kDaySlots = 242;
inline constexpr int kFiveDaySlots = 5 * kDaySlots;

struct TTimeData {
    bool Ini = false;
    QString t; // YYYYMMDDHHMM
    double p = 0;
    qint64 v = 0;  // the day's volume so far, lots
    qint64 cv = 0; // this minute's volume, lots
    double vp = 0;
    QPoint P1, P2, P3, P4;

    TTimeData CloneItem() const;
};

// X, Y, Width, Height.
struct TPaneRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

class TTimeDataList {
public:
    int Count() const { return int(FItems.size()); }
    TTimeData& operator[](int i) { return FItems[size_t(i)]; }
    const TTimeData& operator[](int i) const { return FItems[size_t(i)]; }
    std::vector<TTimeData>& Items() { return FItems; }
    const std::vector<TTimeData>& Items() const { return FItems; }
    void DelAll() { FItems.clear(); }
    void Append(TTimeData slot) { FItems.push_back(std::move(slot)); }

    double pRatio = 0, vRatio = 0;
    double maxp = 0, maxv = 0;
    double dx = 0;
    double vp = 0;
    QString FNowTime;
    QString FStockID;
    QString FStockName;
    double FLastPrice = 0;
    double FC = 0;
    double FCurVolume = 0;
    TPaneRect RecClientP, RecClientV;
    QString ShapeType;
    QString mk;
    QString UpDown, UpDownAmt;
    int DecimalDigit = 2;
    QString Turnover;

    void Reflesh(const TPaneRect& vRecClientP, const TPaneRect& vRecClientV, const QString& vUnitType);
    double GetHighest(double vLastPrice) const;
    double GetVHighest() const;
    int GetMinuteCount(const QString& vmk) const;
    TTimeData* GetTimeData(const QString& vT);
    int GetRealCount() const;

private:
    std::vector<TTimeData> FItems;
};
