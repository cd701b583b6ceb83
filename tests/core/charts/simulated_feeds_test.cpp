// The simulated market's chart feeds read through the chart code: today's
// minutes and bar agree with the live quote, week bars are made of the day
// bars, the adjustments follow the dated dividends, and a dividend paid after
// a cached download makes the next download start afresh.
#include "core/charts/KLineCache.h"
#include "core/charts/KLineDownload.h"
#include "core/charts/QuoteRecordCopy.h"
#include "core/charts/SeriesLoad.h"
#include "core/charts/TimeDataParse.h"
#include "core/charts/TodayBar.h"
#include "core/net/Hosts.h"
#include "core/quote/StockInfo.h"
#include "core/util/NumberRoutines.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "marketsim/PriceHistory.h"
#include "support/TestSupport.h"

#include <QMap>
#include <gtest/gtest.h>
#include <mutex>

namespace {
// Runs a simulated market whose clock reads a shared time under a mutex. Set can therefore move
// the market's date while the server reads it, and the lambda holds its own shared_ptr to that
// time.
class ClockedMarket {
public:
    explicit ClockedMarket(QDateTime start) : FNow(std::make_shared<Now>()) {
        FNow->at = std::move(start);
        auto now = FNow;
        FServer = std::make_unique<MarketSimServer>(std::make_shared<const MarketModel>([now] {
            std::lock_guard lock(now->lock);
            return now->at;
        }));
        EXPECT_TRUE(FServer->start(0));
        SetSimulatedBase(FServer->baseUrl());
    }
    // The destructor body runs before FServer is destroyed, so the base is cleared while the
    // server still exists.
    ~ClockedMarket() { SetSimulatedBase(QString()); }
    void Set(QDateTime at) {
        std::lock_guard lock(FNow->lock);
        FNow->at = std::move(at);
    }
    const MarketModel& model() const { return FServer->model(); }

private:
    struct Now {
        std::mutex lock;
        QDateTime at;
    };
    std::shared_ptr<Now> FNow;
    std::unique_ptr<MarketSimServer> FServer;
};

const QString kId = QStringLiteral("sh600000");

// Downloads kId bars of one adjustment and period as of `today`. When asked, it hands back the
// TBarDownload result.
TDayDataList Download(const QString& fq, const QString& kind, QDate today, TBarDownload* result = nullptr) {
    TDayDataList list;
    const TBarDownload r = DownLoadDayLineData(kId, fq, kind, list, DefaultBarFetch(), today);
    if (result)
        *result = r;
    return list;
}

// QMap keeps the yyyyMMdd keys sorted, so iteration runs oldest first and last() is the newest
// day.
QMap<QString, double> OpenByDate(const TDayDataList& list) {
    QMap<QString, double> m;
    for (const TDayData& b : list.Items())
        m.insert(b.d, b.o);
    return m;
}
} // namespace

TEST(SimulatedFeeds, TodaysMinutesAndBarAgreeWithTheLiveQuote) {
    ScopedDataDir dir;
    const QDate day(2026, 12, 10);
    ClockedMarket market(QDateTime(day, QTime(10, 30, 20)));
    const std::unique_ptr<TStockRec> quote = GetStockInfo(kId);
    ASSERT_GT(StrToFloatDef(quote->CurrentPrice, 0), 0);

    TTimeDataList minutes;
    ASSERT_TRUE(LoadTimeSeries(minutes, kId, QStringLiteral("T")));
    // At 10:30:20 the quote's minute is inside the grid, so no slot is appended. The last real
    // slot holds the quote's price and cumulative volume.
    ASSERT_EQ(minutes.Count(), 242); // the quote's minute is one of the slots
    const int last = minutes.GetRealCount() - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(minutes[last].t, QuoteMinuteKey(quote->Day, quote->Time));
    EXPECT_DOUBLE_EQ(minutes[last].p, StrToFloatDef(quote->CurrentPrice, 0));
    EXPECT_EQ(minutes[last].v, StrToInt64Def(quote->DealQtyEx, -1));
    EXPECT_DOUBLE_EQ(minutes.FLastPrice, StrToFloatDef(quote->YesterdayLastPrice, 0));

    TDayDataList bars;
    QString error;
    ASSERT_TRUE(LoadBarSeries(bars, kId, QStringLiteral("D"), QStringLiteral("nofq"), error,
                              DefaultBarFetch(), DefaultQuoteSource(), day));
    ASSERT_GT(bars.Count(), 700);
    // Bars are newest first: bars[0] is today's bar built from the quote, and bars[1] is the
    // previous trading day.
    const TDayData& today = bars[0];
    EXPECT_EQ(today.d, QStringLiteral("20261210"));
    EXPECT_DOUBLE_EQ(today.o, StrToFloatDef(quote->TodayStartPrice, 0));
    EXPECT_DOUBLE_EQ(today.h, StrToFloatDef(quote->TopPrice, 0));
    EXPECT_DOUBLE_EQ(today.l, StrToFloatDef(quote->LowPrice, 0));
    EXPECT_DOUBLE_EQ(today.c, StrToFloatDef(quote->CurrentPrice, 0));
    EXPECT_DOUBLE_EQ(bars[1].c, StrToFloatDef(quote->YesterdayLastPrice, 0)); // Wednesday follows Tuesday
}

TEST(SimulatedFeeds, WeekAndMonthBarsAreMadeOfTheDayBars) {
    ScopedDataDir dir;
    const QDate day(2026, 12, 10);
    ClockedMarket market(QDateTime(day, QTime(14, 0)));
    const TDayDataList days = Download(QStringLiteral("qfq"), QStringLiteral("D"), day);
    for (const char* kind : {"W", "M"}) {
        const TDayDataList periods = Download(QStringLiteral("qfq"), QLatin1String(kind), day);
        ASSERT_GT(periods.Count(), 10) << kind;
        int d = 0;
        // Both lists are newest first, and d walks the day bars in step with the periods. The
        // inner loop consumes every day in the period, so `newest` gives the close and `first`,
        // the oldest day consumed, gives the open.
        for (int p = 0; p < periods.Count(); ++p) {
            const TDayData& bar = periods[p];
            ASSERT_EQ(days[d].d, bar.d) << kind; // dated by its last trading day
            // low starts at 1e9 so that the first day's low always replaces it.
            double high = 0, low = 1e9;
            qint64 volume = 0;
            const int newest = d;
            int first = d;
            for (; d < days.Count() && SameBarPeriod(days[d].d, bar.d, QLatin1String(kind)); ++d) {
                high = std::max(high, days[d].h);
                low = std::min(low, days[d].l);
                volume += days[d].v;
                first = d;
            }
            EXPECT_DOUBLE_EQ(bar.c, days[newest].c) << kind << bar.d.toStdString();
            EXPECT_DOUBLE_EQ(bar.o, days[first].o) << kind << bar.d.toStdString();
            EXPECT_DOUBLE_EQ(bar.h, high) << kind << bar.d.toStdString();
            EXPECT_DOUBLE_EQ(bar.l, low) << kind << bar.d.toStdString();
            EXPECT_EQ(bar.v, volume) << kind << bar.d.toStdString();
        }
    }
}

TEST(SimulatedFeeds, AdjustmentsFollowTheDatedDividends) {
    ScopedDataDir dir;
    const QDate day(2026, 12, 10);
    ClockedMarket market(QDateTime(day, QTime(14, 0)));
    const auto* security = market.model().find(kId);
    ASSERT_NE(security, nullptr);
    const auto events = marketsim::ExDividends(*security, day);
    ASSERT_GE(events.size(), 3u); // one a year
    const auto raw = OpenByDate(Download(QStringLiteral("nofq"), QStringLiteral("D"), day));
    const auto forward = OpenByDate(Download(QStringLiteral("qfq"), QStringLiteral("D"), day));
    const auto backward = OpenByDate(Download(QStringLiteral("hfq"), QStringLiteral("D"), day));
    // Forward adjustment scales a raw price by the factors of ex-dates after its date; backward
    // adjustment divides by the factors on or before it. With one factor of 0.9, a day before the
    // ex-date reads raw × 0.9 forward and raw backward. From the ex-date on, it reads raw forward
    // and raw / 0.9 backward.
    double later = 1; // product of the factors of the ex-dividend days after a date
    for (const auto& e : events)
        later *= e.factor;
    double earlier = 1;
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
        for (const auto& e : events)
            if (e.exDate.toString(QStringLiteral("yyyyMMdd")) == it.key())
                later /= e.factor, earlier /= e.factor;
        // The 0.006 margin allows for prices rounded to cents.
        EXPECT_NEAR(forward.value(it.key()), it.value() * later, 0.006) << it.key().toStdString();
        EXPECT_NEAR(backward.value(it.key()), it.value() * earlier, 0.006) << it.key().toStdString();
    }
    // The newest day has no later factors, so its forward price is the raw one.
    EXPECT_EQ(forward.last(), raw.last()); // today's price base
}

TEST(SimulatedFeeds, ADividendAfterTheCachedDateRefetchesTheForwardAdjustedHistory) {
    ScopedDataDir dir;
    const QDate now(2026, 12, 10);
    ClockedMarket market(QDateTime(now, QTime(14, 0)));
    const auto events = marketsim::ExDividends(*market.model().find(kId), now);
    ASSERT_FALSE(events.empty());
    const QDate exDate = events.back().exDate;
    const QDate before = marketsim::PreviousTradingDay(exDate);

    // The cache is written the trading day before the latest ex-date, so its forward prices use
    // the old base.
    market.Set(QDateTime(before, QTime(14, 0)));
    TBarDownload first;
    const TDayDataList old = Download(QStringLiteral("qfq"), QStringLiteral("D"), before, &first);
    ASSERT_TRUE(first.saved);

    market.Set(QDateTime(exDate, QTime(14, 0)));
    TBarDownload second;
    const TDayDataList next = Download(QStringLiteral("qfq"), QStringLiteral("D"), exDate, &second);
    // On the ex-date, the cached prices no longer match, so the download starts over. It returns
    // one bar more, and the old newest bar, now at index 1, is scaled by the new factor.
    EXPECT_TRUE(second.cacheReset);
    ASSERT_EQ(next.Count(), old.Count() + 1);
    EXPECT_NEAR(next[1].o, old[0].o * events.back().factor, 0.006);

    // The cache now holds one price base: the same as a download from scratch.
    ScopedDataDir fresh;
    const TDayDataList clean = Download(QStringLiteral("qfq"), QStringLiteral("D"), exDate);
    ASSERT_EQ(clean.Count(), next.Count());
    for (int i = 0; i < clean.Count(); ++i)
        ASSERT_EQ(clean[i].o, next[i].o) << clean[i].d.toStdString();
}
