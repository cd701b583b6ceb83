/*
 * Checks the market decoders, each of which reads one reply text and adds or updates records in a
 * TStockList, looked up by stock ID. Helpers build futures and Hong Kong replies field by field,
 * so each test changes only the fields it cares about. The tests cover how fields map to record
 * members, amounts shortened to 万 and 亿, zero and unreadable prices, cut-off and oversized
 * replies, and long names. The last test covers thresholds and cost records stored in the data
 * folder, which new records must pick up.
 */
#include "QuoteTestData.h"
#include "core/quote/QuoteDecoders.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class MarketDecoderTest : public ::testing::Test {
protected:
    // Holds the thresholds and cost records that the last test stores, so nothing is shared
    // between tests.
    ScopedDataDir dir;
    TStockList list;
};

// ---- futures ----

QStringList FuturesFields() {
    // Every field defaults to "0", so only the fields set below matter. A 27-field list is
    // rejected in FuturesBadRepliesAddNothing.
    QStringList f(28, QStringLiteral("0"));
    f[0] = "IF2012";
    f[1] = "沪深300指数期货";
    f[3] = "4980.0";
    f[4] = "4990.2";
    f[5] = "5012.4";
    f[6] = "5020.0";
    f[7] = "4975.2";
    f[8] = "12345";
    f[9] = "67890";
    f[17] = "32.4";
    f[18] = "0.65%";
    f[21] = "3000";
    f[22] = "3100";
    // Date and time packed as yyyyMMddhhmmss; the decoder splits them into Day and Time.
    f[27] = "20201211150003";
    return f;
}

QString FuturesReply(const QStringList& quote, const QString& extended) {
    // Wraps the quote and the extended part in the reply shape that DecodeFuturesReply reads.
    return QStringLiteral("var hq={futures:[\"%1\"],extendedFutures:%2};").arg(quote.join(','), extended);
}

// The first string is the book as price,qty pairs, sell first and buy second, split by '|'. The
// second string lists seven trades as time,price,qty,tag, one more than the decoder takes.
const QString kBookAndTrades =
    QStringLiteral("[\"5012.6,3|5012.2,7\",\"14:59:58,5012.4,2,B|14:59:59,5012.6,1,S|15:00:00,5012.8,4,B|"
                   "15:00:01,1,1,S|15:00:02,2,2,B|15:00:03,3,3,S|15:00:04,4,4,B\"]");

TEST_F(MarketDecoderTest, FuturesQuoteBookAndTrades) {
    DecodeFuturesReply(list, FuturesReply(FuturesFields(), kBookAndTrades));
    ASSERT_EQ(list.Count(), 1);
    const TStockRec& r = *list.At(0);
    EXPECT_EQ(r.StockID(), QStringLiteral("IF2012"));
    EXPECT_EQ(r.StockCode, QStringLiteral("IF2012"));
    EXPECT_EQ(r.StockName, QStringLiteral("沪深300指数期货"));
    EXPECT_EQ(r.YesterdayLastPrice, QStringLiteral("4980.0"));
    EXPECT_EQ(r.TodayStartPrice, QStringLiteral("4990.2"));
    EXPECT_EQ(r.CurrentPrice, QStringLiteral("5012.4"));
    EXPECT_EQ(r.TopPrice, QStringLiteral("5020.0"));
    EXPECT_EQ(r.LowPrice, QStringLiteral("4975.2"));
    // The expected values fit f[8] being counted in 万. So 12345万 is 1.2345亿, shown with two
    // decimals as 1.23亿. The volume 67890 becomes 6.789万, shown with one decimal as 6.8万.
    EXPECT_EQ(r.DealAmt, QStringLiteral("1.23亿"));
    EXPECT_EQ(r.DealQty, QStringLiteral("6.8万"));
    EXPECT_EQ(r.UpDownAmt, QStringLiteral("32.4"));
    EXPECT_EQ(r.UpDown, QStringLiteral("0.65%")); // as received
    EXPECT_EQ(r.InQty, QStringLiteral("3000"));
    EXPECT_EQ(r.OutQty, QStringLiteral("3100"));
    EXPECT_EQ(r.Day, QStringLiteral("2020-12-11"));
    EXPECT_EQ(r.Time, QStringLiteral("15:00:03"));
    EXPECT_EQ(r.Sell1Price, QStringLiteral("5012.6"));
    EXPECT_EQ(r.Sell1Qty, QStringLiteral("3"));
    EXPECT_EQ(r.Buy1Price, QStringLiteral("5012.2"));
    EXPECT_EQ(r.Buy1Qty, QStringLiteral("7"));
    EXPECT_EQ(r.BSDetail[0].Time, QStringLiteral("14:59:58"));
    EXPECT_EQ(r.BSDetail[0].Price, QStringLiteral("5012.4"));
    EXPECT_EQ(r.BSDetail[0].Qty, QStringLiteral("2"));
    EXPECT_EQ(r.BSDetail[0].Tag, QStringLiteral("B"));
    EXPECT_EQ(r.BSDetail[1].Tag, QStringLiteral("S"));
    EXPECT_EQ(r.BSDetail[5].Time, QStringLiteral("15:00:03")); // the seventh trade is not taken
    EXPECT_EQ(r.TimePrice[242], -1); // futures do not pass through the finishing step
}

// A zero current price counts as no trade, so the previous close shows as the current price.
TEST_F(MarketDecoderTest, FuturesZeroPricesAndMissingParts) {
    QStringList f = FuturesFields();
    f[5] = "0";
    DecodeFuturesReply(list, FuturesReply(f, kBookAndTrades));
    EXPECT_EQ(list.At(0)->CurrentPrice, QStringLiteral("4980.0"));

    f = FuturesFields();
    // With a zero previous close there is no base for a change, so the percentage shows 0.00% and
    // the amount 0. The padded lower-case ID is also trimmed.
    f[3] = "0.0";
    f[0] = " if2103 ";
    // Without the extendedFutures part, the book shows "-" and no trades are filled in. The
    // different ID makes this a second record.
    DecodeFuturesReply(list, QStringLiteral("[\"%1\"]").arg(f.join(','))); // no extendedFutures
    ASSERT_EQ(list.Count(), 2);
    const TStockRec& r = *list.At(1);
    EXPECT_EQ(r.StockID(), QStringLiteral("IF2103")); // the quote is read upper-cased
    EXPECT_EQ(r.UpDown, QStringLiteral("0.00%"));
    EXPECT_EQ(r.UpDownAmt, QStringLiteral("0"));
    EXPECT_EQ(r.Sell1Price, QStringLiteral("-"));
    EXPECT_TRUE(r.BSDetail[0].Time.isEmpty());
}

TEST_F(MarketDecoderTest, FuturesBadRepliesAddNothing) {
    QStringList shortQuote = FuturesFields().mid(0, 27);
    QStringList noId = FuturesFields();
    noId[0] = "  ";
    // In turn: nothing, no quote, an empty or blank ID, 27 fields, an ID of spaces, and a run of
    // 2,097,152 commas. None of these may add a record.
    const QString cases[] = {
        QString(),
        QStringLiteral("garbage"),
        QStringLiteral("\"\""),
        QStringLiteral("\"   \",extendedFutures:[\"1,2\",\"3,4\"]"),
        FuturesReply(shortQuote, kBookAndTrades),
        FuturesReply(noId, kBookAndTrades),
        QStringLiteral("\"") + QString(2 << 20, QLatin1Char(',')),
    };
    for (const QString& reply : cases)
        DecodeFuturesReply(list, reply);
    EXPECT_EQ(list.Count(), 0);
}

// ---- Hong Kong ----

QStringList HKFields(const char* code) {
    // Field 34 holds 20 book groups written as p{g}~q{g}~n{g}, so each expected value shows which
    // group it came from.
    QStringList f(35, QStringLiteral("0"));
    f[1] = QLatin1String(code);
    f[2] = "腾讯控股";
    f[3] = "500.0";
    f[4] = "495.0";
    f[5] = "505.0";
    f[6] = "10.0";
    f[7] = "2.02";
    f[8] = "0.12";
    f[9] = "510.0";
    f[10] = "498.0";
    f[11] = "12345678";
    f[12] = "6234567890";
    f[15] = "100";
    f[16] = "200";
    f[19] = "30.5";
    f[21] = "4800000000000";
    f[24] = "5.1";
    f[27] = "20201211161003";
    QStringList book;
    for (int g = 0; g < 20; ++g)
        book << QStringLiteral("p%1~q%1~n%1").arg(g);
    f[34] = book.join('|');
    return f;
}

QString HKReply(const QList<QStringList>& items) {
    QStringList quoted;
    for (const QStringList& f : items)
        quoted << QLatin1Char('"') + f.join(',') + QLatin1Char('"');
    // Each item is quoted and comma-joined, and the list is wrapped in a callback call around an
    // array.
    return QStringLiteral("jQuery.jQuery1_2([%1])").arg(quoted.join(','));
}

TEST_F(MarketDecoderTest, HongKongItems) {
    // An existing record must be updated in place, which the test checks through this pointer. Its
    // two trade entries show which entries the decoder rewrites.
    TStockRec* existing = list.FindOrAdd(QStringLiteral("hk00700"));
    existing->SetStockID(QStringLiteral("hk00700"));
    existing->BSDetail[0].Time = QStringLiteral("kept");
    existing->BSDetail[3].Time = QStringLiteral("stale");

    // The padded code shows trimming. The existing record keeps its lower-case ID, while the new
    // record's ID comes out as HK09988.
    DecodeHKReply(list, HKReply({HKFields(" 00700 "), HKFields("09988")}));
    ASSERT_EQ(list.Count(), 2);
    const TStockRec& r = *existing;
    EXPECT_EQ(r.StockID(), QStringLiteral("hk00700"));
    EXPECT_EQ(r.StockCode, QStringLiteral("00700"));
    EXPECT_EQ(r.StockName, QStringLiteral("腾讯控股"));
    EXPECT_EQ(r.TodayStartPrice, QStringLiteral("500.0"));
    EXPECT_EQ(r.YesterdayLastPrice, QStringLiteral("495.0"));
    EXPECT_EQ(r.CurrentPrice, QStringLiteral("505.0"));
    EXPECT_EQ(r.UpDownAmt, QStringLiteral("10.0"));
    EXPECT_EQ(r.UpDown, QStringLiteral("2.02"));
    EXPECT_EQ(r.Turnover, QStringLiteral("0.12"));
    EXPECT_EQ(r.TopPrice, QStringLiteral("510.0"));
    EXPECT_EQ(r.LowPrice, QStringLiteral("498.0"));
    // 12345678 is 1234.5678万, shown with one decimal as 1234.6万. The amount 6234567890 is
    // 62.3457亿, shown as 62.35亿. The market value 4800000000000 is 48000亿, shown as 48000.00亿.
    EXPECT_EQ(r.DealQty, QStringLiteral("1234.6万"));
    EXPECT_EQ(r.DealQtyEx, QStringLiteral("12345678"));
    EXPECT_EQ(r.DealAmt, QStringLiteral("62.35亿"));
    EXPECT_EQ(r.OutQty, QStringLiteral("100"));
    EXPECT_EQ(r.InQty, QStringLiteral("200"));
    EXPECT_EQ(r.PERatio, QStringLiteral("30.5"));
    EXPECT_EQ(r.BSMarketValue, QStringLiteral("48000.00亿"));
    EXPECT_EQ(r.TotalMarketValue, r.BSMarketValue);
    EXPECT_EQ(r.PriceNetAssetRatio, QStringLiteral("5.1"));
    EXPECT_EQ(r.Day, QStringLiteral("2020-12-11"));
    EXPECT_EQ(r.Time, QStringLiteral("16:10:03"));
    // These are not in the reply, so they show "-".
    EXPECT_EQ(r.TopLimitPrice, QStringLiteral("-"));
    EXPECT_EQ(r.DownLimitPrice, QStringLiteral("-"));
    EXPECT_EQ(r.VolumeRatio, QStringLiteral("-"));
    // Book groups 5..15.
    EXPECT_EQ(r.Sell5Price, QStringLiteral("p5"));
    EXPECT_EQ(r.Sell5Qty, QStringLiteral("q5"));
    // Group 5 is Sell5 and group 9 is Sell1, so sells run from deepest to best. Group 10 is Buy5.
    // Group 11 holds the current sell and buy prices in its p and q parts. Groups 12 to 15 are
    // Buy1 to Buy4.
    EXPECT_EQ(r.Sell1Price, QStringLiteral("p9"));
    EXPECT_EQ(r.Buy5Price, QStringLiteral("p10"));
    EXPECT_EQ(r.CurSelPrice, QStringLiteral("p11"));
    EXPECT_EQ(r.CurBuyPrice, QStringLiteral("q11"));
    EXPECT_EQ(r.Buy1Price, QStringLiteral("p12"));
    EXPECT_EQ(r.Buy1Qty, QStringLiteral("q12"));
    EXPECT_EQ(r.Buy4Qty, QStringLiteral("q15"));
    // Trades: the first entry stays, the others show "-".
    EXPECT_EQ(r.BSDetail[0].Time, QStringLiteral("kept"));
    EXPECT_EQ(r.BSDetail[3].Time, QStringLiteral("-"));
    EXPECT_EQ(r.BSDetail[5].Qty1, QStringLiteral("-"));
    EXPECT_EQ(list.At(1)->StockID(), QStringLiteral("HK09988"));
}

TEST_F(MarketDecoderTest, HongKongWithoutBookAndZeroPrices) {
    // A book of "-" means no book at all, so every level shows "-". The previous close is zero and
    // the current price is written "0.000".
    QStringList f = HKFields("00700");
    f[34] = "-";
    f[4] = "0";
    f[5] = "0.000";
    DecodeHKReply(list, HKReply({f}));
    ASSERT_EQ(list.Count(), 1);
    const TStockRec& r = *list.At(0);
    for (const QString* v :
         {&r.Sell5Price, &r.Sell5Qty, &r.Sell1Price, &r.Sell1Qty, &r.Buy5Price, &r.Buy5Qty, &r.CurSelPrice,
          &r.CurBuyPrice, &r.Buy1Price, &r.Buy1Qty, &r.Buy4Price, &r.Buy4Qty})
        EXPECT_EQ(*v, QStringLiteral("-"));
    // "0.000" is shown as "0", and the zero previous close gives a zero change.
    EXPECT_EQ(r.CurrentPrice, QStringLiteral("0"));
    EXPECT_EQ(r.UpDown, QStringLiteral("0.00%"));
    EXPECT_EQ(r.UpDownAmt, QStringLiteral("0"));
}

TEST_F(MarketDecoderTest, HongKongBadItems) {
    // A blank code, a 34-field item, and a book of only two groups.
    QStringList emptyCode = HKFields("  ");
    QStringList shortItem = HKFields("00005").mid(0, 34);
    QStringList shortBook = HKFields("00001");
    shortBook[34] = "a~b|c~d";

    // An item without a code ends the whole reply.
    DecodeHKReply(list, HKReply({emptyCode, HKFields("00700")}));
    EXPECT_EQ(list.Count(), 0);
    // A short item is skipped, the next one decodes; a short book keeps the deeper levels.
    DecodeHKReply(list, HKReply({shortItem, shortBook}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->StockID(), QStringLiteral("HK00001"));
    EXPECT_EQ(list.At(0)->Sell5Price, QStringLiteral("-"));
    // None of these replies may add a record: empty, a lone quote, garbage, 2,097,152 commas, and
    // 100000 one-field items.
    for (const QString& reply : {QString(), QStringLiteral("\""), QStringLiteral("garbage"),
                                 QStringLiteral("\"") + QString(2 << 20, QLatin1Char(',')),
                                 QStringLiteral("\"a\",").repeated(100000)})
        DecodeHKReply(list, reply);
    EXPECT_EQ(list.Count(), 1);
}

// ---- outside indexes ----

const char* const kIndexReply =
    "jQuery2899556628871550720823_1688553109424({\"rc\":0,\"data\":{\"total\":2,\"diff\":["
    "{\"f1\":2,\"f2\":17123.45,\"f3\":-0.52,\"f4\":-89.1,\"f5\":123456789,\"f6\":null,\"f12\":\"HSI\","
    "\"f13\":100,\"f14\":\"\\u6052\\u751f\\u6307\\u6570\",\"f15\":17200.1,\"f16\":17050.2,\"f17\":17150,"
    "\"f18\":17212.55,\"f20\":true},"
    "{\"f2\":\"-\",\"f3\":\"-\",\"f5\":\"-\",\"f12\":\"n225\",\"f13\":100,\"f14\":\"Nikkei (225)\","
    "\"f18\":38000.5},"
    "{\"f2\":1,\"f12\":\"\",\"f13\":100}]}});";

// The tag prefixes each ID as tag_market.code, built from f13 and f12. For the first element, f2
// gives the current price, f3 the change in percent, f4 the change, f18 the previous close, f17
// the open, f15 the high, f16 the low and f5 the volume.
TEST_F(MarketDecoderTest, OutsideIndexesOfOneGroup) {
    TStockRec* existing = list.FindOrAdd(QStringLiteral("21_i:100.HSI"));
    existing->SetStockID(QStringLiteral("21_i:100.HSI"));

    DecodeIndexReply(list, QString::fromUtf8(kIndexReply), QStringLiteral("21"));
    ASSERT_EQ(list.Count(), 2); // the element without a code is skipped
    const TStockRec& r = *existing;
    EXPECT_EQ(r.StockID(), QStringLiteral("21_i:100.HSI"));
    EXPECT_EQ(r.StockCode, QStringLiteral("HSI"));
    EXPECT_EQ(r.StockName, QStringLiteral("恒生指数"));
    EXPECT_EQ(r.CurrentPrice, QStringLiteral("17123.45"));
    EXPECT_EQ(r.UpDown, QStringLiteral("-0.52"));
    EXPECT_EQ(r.UpDownAmt, QStringLiteral("-89.1"));
    EXPECT_EQ(r.YesterdayLastPrice, QStringLiteral("17212.55"));
    EXPECT_EQ(r.TodayStartPrice, QStringLiteral("17150"));
    EXPECT_EQ(r.TopPrice, QStringLiteral("17200.1"));
    EXPECT_EQ(r.LowPrice, QStringLiteral("17050.2"));
    EXPECT_EQ(r.DealQty, QStringLiteral("1.23亿"));
    // 123456789 is 1.2345亿, shown as 1.23亿, with the raw count kept in DealQtyEx.
    EXPECT_EQ(r.DealQtyEx, QStringLiteral("123456789"));

    const TStockRec& n = *list.At(1);
    EXPECT_EQ(n.StockID(), QStringLiteral("21_i:100.N225")); // read upper-cased
    EXPECT_EQ(n.StockName, QStringLiteral("NIKKEI (225)"));  // a ")" inside a name does not cut the reply
    EXPECT_EQ(n.CurrentPrice, QStringLiteral("38000.5"));
    // The element's "-" volume shows as 0.
    EXPECT_EQ(n.DealQty, QStringLiteral("0"));
}

// A reply that arrives upper-cased, with NULL and \U escapes, decodes the same way. The name comes
// back as the original characters.
TEST_F(MarketDecoderTest, OutsideIndexReplyAlreadyUpperCased) {
    const QString upper = QString::fromUtf8(kIndexReply).toUpper();
    ASSERT_TRUE(upper.contains(QStringLiteral("NULL")) && upper.contains(QStringLiteral("\\U6052")));
    DecodeIndexReply(list, upper, QStringLiteral("23"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0)->StockID(), QStringLiteral("23_i:100.HSI"));
    EXPECT_EQ(list.At(0)->StockName, QStringLiteral("恒生指数"));
}

TEST_F(MarketDecoderTest, OutsideIndexBadReplies) {
    // In turn: nothing, an empty call, null data, diff as an object, diff elements that are not
    // objects, a cut-off reply, and 2,097,152 nested '['. None of these may add a record.
    const QString cases[] = {
        QString(),
        QStringLiteral("jQuery1_2()"),
        QStringLiteral("jQuery1_2({\"data\":null})"),
        QStringLiteral("jQuery1_2({\"data\":{\"diff\":{\"0\":{\"f12\":\"HSI\",\"f13\":100}}}})"),
        QStringLiteral("jQuery1_2({\"data\":{\"diff\":[1,\"x\",null,[]]}})"),
        QStringLiteral("jQuery1_2({\"data\":{\"diff\":[{\"f12\":\"HSI\",\"f13\":100}"),
        QStringLiteral("(") + QString(2 << 20, QLatin1Char('[')) + QStringLiteral(")"),
    };
    for (const QString& reply : cases)
        DecodeIndexReply(list, reply, QStringLiteral("21"));
    EXPECT_EQ(list.Count(), 0);
}

// ---- values no market sends ----

// An outside index's item that came without its quote members keeps the
// row's last values, as a short statement does in the other decoders.
TEST_F(MarketDecoderTest, OutsideIndexItemWithoutItsMembersKeepsTheLastValues) {
    DecodeIndexReply(list, QString::fromUtf8(kIndexReply), QStringLiteral("21"));
    ASSERT_EQ(list.Count(), 2);
    // Captures every shown value, so the second decode can be checked to change none of them.
    const QStringList before = Snapshot(*list.At(0));
    DecodeIndexReply(list, QStringLiteral("jQuery1_2({\"data\":{\"diff\":[{\"f12\":\"HSI\",\"f13\":100}]}})"),
                     QStringLiteral("21"));
    EXPECT_EQ(Snapshot(*list.At(0)), before);
    EXPECT_EQ(list.At(0)->CurrentPrice, QStringLiteral("17123.45"));
}

// The four replies with one price field set to `text`; what the record's
// current price (or high, for the futures) shows afterwards.
struct PriceCase {
    // Whether the text is a usable price and should show as received; otherwise it shows "-".
    const char* text;
    bool real;
};
// The unreadable texts are non-finite, overflowing, or too large for a price. 1234567890 and 1e9
// are rejected, while 123456789.5 is kept.
const PriceCase kPriceCases[] = {
    {"10.50", true},  {"-0.30", true},       {"0", true},     {"123456789.5", true},
    {"1e308", false}, {"inf", false},        {"-inf", false}, {"NaN", false},
    {"nan", false},   {"1234567890", false}, {"1e9", false},  {"1.5E+10", false},
};

TEST_F(MarketDecoderTest, NonFiniteOrImpossiblePricesAreUnreadable) {
    for (const PriceCase& c : kPriceCases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const QString shown = c.real ? text : QStringLiteral("-");
        TStockList fresh;

        // The same text goes into three statement fields. The checks below read the high, the best
        // bid and the upper limit.
        DecodeAShareReply(fresh, Statement(QStringLiteral("sh600000"), SampleQuoteFields(),
                                           {{33, text}, {9, text}, {47, text}}));
        ASSERT_EQ(fresh.Count(), 1);
        // A quote line's zero high is a day without trades, a negative limit no limit: both no price.
        const bool zero = text.toDouble() == 0, negative = text.toDouble() < 0;
        // So "0" shows "-" as the high but "0" as the bid, and "-0.30" shows "-" as the limit.
        EXPECT_EQ(fresh.At(0)->TopPrice, zero ? QStringLiteral("-") : shown);
        EXPECT_EQ(fresh.At(0)->Buy1Price, shown);
        EXPECT_EQ(fresh.At(0)->TopLimitPrice, negative ? QStringLiteral("-") : shown);

        QStringList hk = HKFields("00700");
        hk[9] = text;
        DecodeHKReply(fresh, HKReply({hk}));
        ASSERT_EQ(fresh.Count(), 2);
        EXPECT_EQ(fresh.At(1)->TopPrice, shown);

        QStringList futures = FuturesFields();
        futures[6] = text;
        DecodeFuturesReply(fresh, FuturesReply(futures, kBookAndTrades));
        ASSERT_EQ(fresh.Count(), 3);
        EXPECT_EQ(fresh.At(2)->TopPrice, shown);

        DecodeIndexReply(
            fresh,
            QStringLiteral("cb({\"data\":{\"diff\":[{\"f2\":10,\"f15\":\"%1\",\"f12\":\"HSI\",\"f13\":"
                           "100}]}})")
                .arg(text),
            QStringLiteral("21"));
        ASSERT_EQ(fresh.Count(), 4);
        // The index decoder reads its reply upper-cased; the readable texts used here are not
        // changed by that.
        EXPECT_EQ(fresh.At(3)->TopPrice, c.real ? text.toUpper() : shown);
    }
    // An impossible current price counts as no trade: the previous close shows.
    DecodeAShareReply(
        list, Statement(QStringLiteral("sh600000"), SampleQuoteFields(), {{3, QStringLiteral("inf")}}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->CurrentPrice, QStringLiteral("10.50"));
}

// A megabyte name would take long to draw and spread over the row.
TEST_F(MarketDecoderTest, LongTextsAreCut) {
    // One million characters, used as the name in every decoder and in a second A-share field.
    const QString huge = QStringLiteral("很长的名字").repeated(200000);
    DecodeAShareReply(list,
                      Statement(QStringLiteral("sh600000"), SampleQuoteFields(), {{1, huge}, {38, huge}}));
    QStringList hk = HKFields("00700");
    hk[2] = huge;
    DecodeHKReply(list, HKReply({hk}));
    QStringList futures = FuturesFields();
    futures[1] = huge;
    DecodeFuturesReply(list, FuturesReply(futures, kBookAndTrades));
    DecodeIndexReply(
        list,
        QStringLiteral("cb({\"data\":{\"diff\":[{\"f14\":\"%1\",\"f12\":\"HSI\",\"f13\":100}]}})").arg(huge),
        QStringLiteral("21"));
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < list.Count(); ++i) {
        const TStockRec& r = *list.At(i);
        SCOPED_TRACE(r.StockID().toStdString());
        // Names are cut to between 8 and 64 characters and must be a leading part of the original.
        // Every value in the snapshot must stay within 80 characters.
        EXPECT_GE(r.StockName.size(), 8);
        EXPECT_LE(r.StockName.size(), 64);
        EXPECT_TRUE(huge.startsWith(r.StockName));
        for (const QString& value : Snapshot(r))
            EXPECT_LE(value.size(), 80);
    }
}

// ---- stored thresholds ----

struct ThresholdCase {
    const char* name;
    const char* id;
    std::function<void(TStockList&)> decode;
    bool rereadEachDecode; // futures and outside indexes read them on every decode
    bool takesCostRecord;  // A-share records work out the holding's cost and profit
};

// Thresholds and a cost record are stored under each ID before its record exists. The new record
// must take UpTo and DowTo and leave UpDowTo unset. Only the A-share record takes the cost
// record's quantity of 300 as BuyQry.
TEST_F(MarketDecoderTest, NewRecordsTakeTheirStoredThresholds) {
    const ThresholdCase cases[] = {
        {"A-share", "sh600000",
         [](TStockList& l) { DecodeAShareReply(l, Statement("sh600000", SampleQuoteFields())); }, false,
         true},
        {"Hong Kong", "hk00700", [](TStockList& l) { DecodeHKReply(l, HKReply({HKFields("00700")})); }, false,
         false},
        {"futures", "IF2012",
         [](TStockList& l) { DecodeFuturesReply(l, FuturesReply(FuturesFields(), kBookAndTrades)); }, true,
         false},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStockList quotes;
        const QString id = QString::fromLatin1(c.id);
        // Storing must succeed first, or the decoder would have nothing to read.
        ASSERT_TRUE(StoreThresholds({id}, {{kUpToKey, 12.5}, {kDowToKey, 9.75}}));
        ASSERT_TRUE(
            StoreCostRecord(id, {QStringLiteral("9.80"), QStringLiteral("-"), QStringLiteral("300"), {}}));
        c.decode(quotes);
        TStockRec* rec = quotes.FindByStockID(id);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->UpTo, 12.5);
        EXPECT_EQ(rec->DowTo, 9.75);
        EXPECT_EQ(rec->UpDowTo, kThresholdUnset);
        EXPECT_EQ(rec->BuyQry, c.takesCostRecord ? QStringLiteral("300") : QStringLiteral("-"));

        // Clearing UpTo on the record, then decoding again, shows whether the decoder rereads the
        // stored value. Futures does; the other decoders keep the cleared value on a record that
        // already exists.
        rec->UpTo = kThresholdUnset; // the alert fired
        c.decode(quotes);
        EXPECT_EQ(rec->UpTo, c.rereadEachDecode ? 12.5 : kThresholdUnset);
    }
}
} // namespace
