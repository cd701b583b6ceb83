// The detail window's figures, the shown security in the cycle's fetch list,
// the recent trades of a record (field 29 and the trade-detail fallback
// against the simulated market), and the off-thread lookup of a security the
// watch list lacks.

#include "core/cycle/QuoteRequests.h"
#include "core/detail/DetailFigures.h"
#include "core/detail/DetailLookup.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/quote/Endpoints.h"
#include "core/quote/QuoteDecoders.h"
#include "core/quote/StockInfo.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

namespace {

void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_core_detail";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A trading moment, so the simulated A-shares have trades.
std::shared_ptr<const MarketModel> ModelInSession() {
    const QDateTime wall(QDate(2026, 12, 15), QTime(10, 30, 17));
    return std::make_shared<const MarketModel>([wall] { return wall; });
}

TStockRec Book(std::array<const char*, 3> buys, std::array<const char*, 3> sells) {
    TStockRec r;
    r.Buy1Qty = buys[0], r.Buy2Qty = buys[1], r.Buy3Qty = buys[2];
    r.Sell1Qty = sells[0], r.Sell2Qty = sells[1], r.Sell3Qty = sells[2];
    return r;
}

TEST(DetailFigures, OrderRatioAndDifference) {
    struct Case {
        std::array<const char*, 3> buys, sells;
        const char *out, *in;
        const char *ratio, *diff;
    } cases[] = {
        {{"100", "200", "300"}, {"50", "50", "100"}, "10", "4", "50%", "6"},
        {{"0", "0", "0"}, {"0", "0", "0"}, "0", "0", "0", "0"},
        // Text that is not a whole number counts as 0.
        {{"-", "", "12.5"}, {"x", "0", "0"}, "abc", "7", "0", "-7"},
        // Truncated toward zero: (1 - 2) x 100 / 3 = -33.3.
        {{"1", "0", "0"}, {"2", "0", "0"}, "1", "1", "-33%", "0"},
        // A long limit queue: past 32 bits in the sums and the difference.
        {{"3000000000", "1000000000", "0"}, {"1000000000", "0", "0"}, "5000000000", "1", "60%", "4999999999"},
        // A garbled feed's quantities near the 64-bit ends are held at 10^15 each.
        {{"9223372036854775807", "9223372036854775807", "9223372036854775807"},
         {"0", "0", "0"},
         "9223372036854775807",
         "-9223372036854775808",
         "100%",
         "2000000000000000"},
        {{"9223372036854775807", "0", "0"},
         {"9223372036854775807", "9223372036854775807", "-9223372036854775807"},
         "-9223372036854775807",
         "0",
         "0%",
         "-1000000000000000"},
    };
    for (const Case& c : cases) {
        TStockRec r = Book(c.buys, c.sells);
        r.OutQty = c.out;
        r.InQty = c.in;
        EXPECT_EQ(OrderRatioText(r), c.ratio) << c.buys[0] << " " << c.sells[0];
        EXPECT_EQ(OrderDiffText(r), c.diff) << c.out << " " << c.in;
    }
    EXPECT_EQ(QtyAmountText(QStringLiteral("5000000000")), QString::fromUtf16(u"50.00亿"));
}

TEST(DetailFigures, ShownStockJoinsTheFetchListOnce) {
    struct Case {
        const char *list, *shown, *want;
    } cases[] = {
        {"sh600000,sz000001,", "SH601398", "sh600000,sz000001,sh601398,"},
        {"sh600000,sz000001,", "SZ000001", "sh600000,sz000001,"},
        {"sh600000,", "", "sh600000,"},
        // An empty grid still fetches the shown security.
        {"", "sh600030", "sh600030,"},
        {"sh600000", "sz000002", "sh600000,sz000002,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithShownStock(c.list, c.shown), c.want) << c.list << " + " << c.shown;
}

// A record's six trades after decoding `trades` as field 29.
TBSDetailList DecodeField29(const QString& trades) {
    QStringList f;
    for (int i = 0; i < 50; ++i)
        f << QStringLiteral("1");
    f[1] = QStringLiteral("Name");
    f[29] = trades;
    const QString text = f.join(QLatin1Char('~'));
    QuoteFields fields;
    SplitQuoteFields(text, fields);
    TStockRec rec;
    for (int i = 0; i < 6; ++i)
        rec.BSDetail[size_t(i)].Time = QStringLiteral("old%1").arg(i);
    DecodeAShareQuote(QStringView(u"sh600000"), rec, fields, nullptr, {});
    return rec.BSDetail;
}

TEST(RecentTrades, Field29FillsItsEntriesAndKeepsTheRest) {
    const TBSDetailList t = DecodeField29(
        QStringLiteral("14:59:57/10.50/12/B/12600/1|14:59:54/10.49/3/S/3147/2|14:59:51/10.49/5/M/5245/3"));
    EXPECT_EQ(t[0].Time, QStringLiteral("14:59:57"));
    EXPECT_EQ(t[0].Tag, QStringLiteral("B"));
    EXPECT_EQ(t[1].Price, QStringLiteral("10.49"));
    EXPECT_EQ(t[2].Tag, QStringLiteral("M"));
    EXPECT_EQ(t[2].Qty1, QStringLiteral("3"));
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(t[size_t(i)].Time, QStringLiteral("old%1").arg(i));
}

TEST(RecentTrades, TruncatedTradesGiveEmptyFields) {
    const TBSDetailList field = DecodeField29(QStringLiteral("14:59:57/10.50|14:59:54"));
    EXPECT_EQ(field[0].Price, QStringLiteral("10.50"));
    EXPECT_TRUE(field[0].Qty.isEmpty() && field[0].Tag.isEmpty() && field[0].Qty1.isEmpty());
    EXPECT_EQ(field[1].Time, QStringLiteral("14:59:54"));
    EXPECT_TRUE(field[1].Price.isEmpty());

    TBSDetailList detail;
    FillTradesFromDetail(
        detail,
        QStringLiteral("jsonp55({\"code\":0,\"data\":{\"data\":\"1\\/09:30:00\\/10.00\\/0.01\\/5\\/5000\\/B|"
                       "2\\/09:30:03\\/10.01|3\",\"index\":\"3\"}})"));
    // Newest first: the bare "3", then the one cut after its price.
    EXPECT_TRUE(detail[0].Time.isEmpty() && detail[0].Price.isEmpty());
    EXPECT_EQ(detail[1].Time, QStringLiteral("09:30:03"));
    EXPECT_EQ(detail[1].Price, QStringLiteral("10.01"));
    EXPECT_TRUE(detail[1].Qty.isEmpty() && detail[1].Tag.isEmpty());
    EXPECT_EQ(detail[2].Tag, QStringLiteral("B"));
}

class DetailAgainstMarket : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(market.start());
        SetSimulatedBase(market.baseUrl());
    }
    void TearDown() override { SetSimulatedBase(QString()); }

    // The market's quote statement of `id`.
    QString Quote(const QString& id) {
        return GetUrlText(QuoteUrl(id + QLatin1Char(',')), QStringLiteral("936"), QStringLiteral("test"));
    }

    MarketSimServer market{ModelInSession()};
};

TEST_F(DetailAgainstMarket, FallbackGivesTheTradesTheQuoteWouldHave) {
    const QString id = QStringLiteral("sh600000");
    const QString statement = Quote(id);
    const qsizetype open = statement.indexOf(u'"'), close = statement.lastIndexOf(u'"');
    ASSERT_GT(close, open + 1) << statement.toStdString();
    QStringList f = statement.mid(open + 1, close - open - 1).split(u'~');
    ASSERT_GT(f.size(), 30);
    const QStringList wanted = f[29].split(u'|');
    ASSERT_EQ(wanted.size(), 6);
    f[29].clear();
    const QString withoutTrades = QStringLiteral("v_%1=\"%2\";").arg(id, f.join(u'~'));

    TStockList list;
    list.SetCurStockID(QStringLiteral("SH600000"));
    DecodeAShareReplyWithDetail(list, withoutTrades);
    const TStockRec* rec = list.FindByStockID(id);
    ASSERT_TRUE(rec);
    for (int i = 0; i < 6; ++i) {
        const QStringList w = wanted[i].split(u'/');
        const TBSDetail& d = rec->BSDetail[size_t(i)];
        EXPECT_EQ(QStringList({d.Time, d.Price, d.Qty, d.Tag}), QStringList({w[0], w[1], w[2], w[3]})) << i;
    }

    // Another security is not the shown one: its trades are not asked for.
    TStockList other;
    other.SetCurStockID(QStringLiteral("sz000001"));
    DecodeAShareReplyWithDetail(other, withoutTrades);
    EXPECT_TRUE(other.FindByStockID(id)->BSDetail[0].Time.isEmpty());

    // A failed fallback leaves the trades as they were.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    DecodeAShareReplyWithDetail(list, withoutTrades);
    EXPECT_EQ(rec->BSDetail[0].Time, wanted[0].split(u'/')[0]);
}

// The detail figures of a quote whose ratios and market values are numbers
// no market has show no value ("-"), never "1e308%" or a 300-digit value.
TEST_F(DetailAgainstMarket, ImpossibleFiguresShowNoValue) {
    const QString id = QStringLiteral("sh600000");
    const QString statement = Quote(id);
    const qsizetype open = statement.indexOf(u'"'), close = statement.lastIndexOf(u'"');
    ASSERT_GT(close, open + 1) << statement.toStdString();
    const QStringList real = statement.mid(open + 1, close - open - 1).split(u'~');
    ASSERT_GT(real.size(), 49);
    for (const char* huge : {"1e308", "-1e308", "inf", "NaN", "99999999999999999999"}) {
        SCOPED_TRACE(huge);
        QStringList f = real;
        for (int field : {38, 39, 44, 45, 46, 49})
            f[field] = QString::fromLatin1(huge);
        TStockList list;
        DecodeAShareReply(list, QStringLiteral("v_%1=\"%2\";").arg(id, f.join(u'~')));
        const TStockRec* rec = list.FindByStockID(id);
        ASSERT_TRUE(rec);
        for (const QString* figure : {&rec->Turnover, &rec->PERatio, &rec->BSMarketValue,
                                      &rec->TotalMarketValue, &rec->PriceNetAssetRatio, &rec->VolumeRatio})
            EXPECT_EQ(*figure, QStringLiteral("-"));
        // The same statement with the market's own figures shows them.
        DecodeAShareReply(list, QStringLiteral("v_%1=\"%2\";").arg(id, real.join(u'~')));
        EXPECT_EQ(rec->Turnover, real[38] + QLatin1Char('%'));
        EXPECT_EQ(rec->PERatio, real[39]);
        EXPECT_TRUE(rec->TotalMarketValue.endsWith(QStringLiteral("亿")));
    }
}

// An id that fails is asked again only after a pause that doubles up to five
// minutes, however many quote cycles end meanwhile, and at once when the
// quote cycle answers again after failing.
TEST_F(DetailAgainstMarket, LookupAddsOnlyWhatDecodedAndRetriesAfterGrowingPauses) {
    TStockList list;
    std::atomic<int> fetches{0};
    int arrivals = 0;
    qint64 now = 1000;
    TDetailLookup lookup(
        list, [&] { ++arrivals; },
        [&](const QString& id) {
            ++fetches;
            return GetStockInfo(id);
        },
        [&] { return now; });

    EXPECT_EQ(lookup.Ensure(QStringLiteral("sh600000")), TLookupState::Loading);
    EXPECT_EQ(lookup.Ensure(QStringLiteral("SH600000")), TLookupState::Loading); // no second request
    ASSERT_TRUE(ProcessEventsUntil([&] { return arrivals == 1; }));
    EXPECT_EQ(lookup.Ensure(QStringLiteral("sh600000")), TLookupState::Ready);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(fetches.load(), 1);

    // An id the market does not know: no record, and each failure doubles the pause.
    const QString unknown = QStringLiteral("sh990001");
    const auto failOnce = [&] {
        const int before = arrivals;
        EXPECT_EQ(lookup.Ensure(unknown), TLookupState::Loading);
        ASSERT_TRUE(ProcessEventsUntil([&] { return arrivals == before + 1; }));
    };
    int expectedFetches = 1;
    qint64 pause = TDetailLookup::kFirstPauseMs;
    for (int failure = 0; failure < 10; ++failure) {
        SCOPED_TRACE(failure);
        failOnce();
        ++expectedFetches;
        now += pause - 1;
        for (int cycle = 0; cycle < 3; ++cycle) {
            lookup.CycleEnded(true);
            EXPECT_EQ(lookup.Ensure(unknown), TLookupState::NoData);
        }
        now += 1;
        pause = std::min(pause * 2, TDetailLookup::kLongestPauseMs);
    }
    EXPECT_EQ(pause, TDetailLookup::kLongestPauseMs);
    EXPECT_EQ(fetches.load(), expectedFetches);
    EXPECT_EQ(list.Count(), 1);

    // The quote cycle fails, then answers again: the pause ends at once, once.
    failOnce();
    lookup.CycleEnded(false);
    lookup.CycleEnded(false);
    EXPECT_EQ(lookup.Ensure(unknown), TLookupState::NoData);
    lookup.CycleEnded(true);
    failOnce();
    lookup.CycleEnded(true);
    EXPECT_EQ(lookup.Ensure(unknown), TLookupState::NoData);
    EXPECT_EQ(fetches.load(), expectedFetches + 2);
}

} // namespace
