/*
 * Tests DecodeAShareReply, which reads '~'-separated v_<id>="..." statements into the records of a
 * TStockList. The fixture empties the shared pool list before each test and gives each test its
 * own list and data directory. The cases cover the conversion of fields to display texts, the
 * check of the field-30 stamp, STAR Market lots, amount texts, and replies that must change
 * nothing. They also cover shutdown, ids in either case, recent trades, minute prices, readers
 * under the list mutex, field splitting and the trade-detail request.
 */
#include "QuoteTestData.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/DecodeText.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/NumberRoutines.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Expect = QMap<QString, QString>;

class AShareDecoderTest : public ::testing::Test {
protected:
    // PoolStocks() outlives each test; clearing it keeps entries from one test out of the
    // PoolsStock value of another.
    void SetUp() override { PoolStocks().Clear(); }
    ScopedDataDir dir;
    TStockList list;

    // When the id is absent, this records a failure and returns a shared static empty record, so
    // the remaining expectations still run instead of dereferencing null.
    TStockRec& only(const char* id) {
        TStockRec* rec = list.FindByStockID(QLatin1String(id));
        EXPECT_NE(rec, nullptr) << id;
        static TStockRec none;
        return rec ? *rec : none;
    }
};

// The key is streamed into the message, so a failed comparison names the field.
void ExpectValues(const TStockRec& rec, const Expect& expect) {
    for (auto it = expect.begin(); it != expect.end(); ++it)
        EXPECT_EQ(rec.Value(it.key()), it.value()) << qPrintable(it.key());
}

// Builds n entries joined by '|', each in the form prefix:index/price/qty/tag/amount/extra; odd
// indices are sells. Example: TradeList(2, "09") gives
// "09:00/10.0/100/B/1000/0|09:01/10.1/101/S/1001/1".
QString TradeList(int n, const char* prefix) {
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries << QStringLiteral("%1:%2/10.%3/%4/%5/%6/%7")
                       .arg(QLatin1String(prefix))
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(i)
                       .arg(100 + i)
                       .arg(i % 2 ? 'S' : 'B')
                       .arg(1000 + i)
                       .arg(i);
    return entries.join(QLatin1Char('|'));
}

// The fixture holds ten statements, and each must yield exactly one record.
TEST_F(AShareDecoderTest, RealShenzhenReplyDecodesEveryStatement) {
    DecodeAShareReply(list, RealShenzhenReply());
    ASSERT_EQ(list.Count(), 10);
    // These are display texts: 741248 lots show as 74.1万, while DealQtyEx keeps the plain count,
    // checked below.
    ExpectValues(only("sz000001"), {{"StockID", "sz000001"},
                                    {"StockCode", "000001"},
                                    {"StockName", "平安银行"},
                                    {"CurrentPrice", "11.85"},
                                    {"YesterdayLastPrice", "11.74"},
                                    {"TodayStartPrice", "11.73"},
                                    {"DealQty", "74.1万"},
                                    {"DealAmt", "8.76亿"},
                                    {"Turnover", "0.38%"},
                                    {"UpDown", "0.94%"},
                                    {"UpDownAmt", "0.11"},
                                    {"BSMarketValue", "2299.57亿"},
                                    {"Day", "2026-09-14"},
                                    {"Time", "16:14:48"},
                                    {"Buy1Price", "11.85"},
                                    {"Buy1Qty", "1671"},
                                    {"Sell5Price", "11.90"},
                                    {"Sell5Qty", "13633"},
                                    {"TopLimitPrice", "12.91"},
                                    {"VolumeRatio", "0.90"},
                                    {"PoolsStock", "---"}});
    EXPECT_EQ(only("sz000001").DealQtyEx, QStringLiteral("741248"));
    EXPECT_EQ(only("sz000002").StockName, QStringLiteral("万  科Ａ"));
    EXPECT_EQ(only("sz000010").StockName, QStringLiteral("*ST美丽"));
    EXPECT_EQ(only("sz000016").StockName, QStringLiteral("*ST康佳A"));
    // Suspended: no trade today, the price is the previous close; the 0.00
    // open, high and low and the -1 limits are no prices.
    for (const char* id : {"sz000003", "sz000004"})
        ExpectValues(only(id), {{"CurrentPrice", only(id).YesterdayLastPrice},
                                {"UpDown", "0.00%"},
                                {"TodayStartPrice", "-"},
                                {"TopPrice", "-"},
                                {"LowPrice", "-"},
                                {"DealQty", "0"},
                                {"DealAmt", "0"},
                                {"TopLimitPrice", "-"},
                                {"DownLimitPrice", "-"},
                                {"Time", "09:00:00"}});
    // The shared block above takes CurrentPrice from each record's own previous close; these lines
    // pin the actual values.
    ExpectValues(only("sz000003"), {{"StockName", "PT金田A"}, {"CurrentPrice", "2.71"}});
    ExpectValues(only("sz000004"), {{"StockName", "国华退"}, {"CurrentPrice", "0.51"}});
    for (const TBSDetail& d : only("sz000001").BSDetail)
        EXPECT_TRUE(d.Time.isEmpty()); // field 29 is empty after the close
}

// One table row: index overrides for SampleQuoteFields and the Value texts expected afterwards;
// name labels the failure trace.
struct FieldCase {
    const char* name;
    QMap<int, QString> changes;
    Expect expect;
};

TEST_F(AShareDecoderTest, FieldConversions) {
    // Worked numbers from the base case: field 36 holds 123456 lots, shown as 12.3万, and field 37
    // holds 12980 in 万 yuan, shown as 1.30亿. In the non-numeric row field 3 reads as 0, so the
    // current price falls back to the text of field 4 unchanged, n/a. With the previous close also
    // 0, the change is 0.00%.
    const FieldCase cases[] = {
        {"53 fields fill the whole table",
         {},
         {{"StockID", "sh600000"},
          {"StockCode", "600000"},
          {"StockName", "浦发银行"},
          {"CurrentPrice", "10.52"},
          {"YesterdayLastPrice", "10.50"},
          {"TodayStartPrice", "10.48"},
          {"OutQty", "60000"},
          {"InQty", "63456"},
          {"CurBuyPrice", "10.51"},
          {"Buy1Price", "10.51"},
          {"Buy1Qty", "101"},
          {"Buy2Price", "10.50"},
          {"Buy2Qty", "102"},
          {"Buy3Price", "10.49"},
          {"Buy3Qty", "103"},
          {"Buy4Price", "10.48"},
          {"Buy4Qty", "104"},
          {"Buy5Price", "10.47"},
          {"Buy5Qty", "105"},
          {"CurSelPrice", "10.52"},
          {"Sell1Price", "10.52"},
          {"Sell1Qty", "201"},
          {"Sell2Price", "10.53"},
          {"Sell2Qty", "202"},
          {"Sell3Price", "10.54"},
          {"Sell3Qty", "203"},
          {"Sell4Price", "10.55"},
          {"Sell4Qty", "204"},
          {"Sell5Price", "10.56"},
          {"Sell5Qty", "205"},
          {"Day", "2020-12-11"},
          {"Time", "15:00:03"},
          {"UpDownAmt", "0.02"},
          {"UpDown", "0.19%"},
          {"TopPrice", "10.60"},
          {"LowPrice", "10.40"},
          {"DealQty", "12.3万"},
          {"DealAmt", "1.30亿"},
          {"Turnover", "0.42%"},
          {"PERatio", "5.31"},
          {"BSMarketValue", "2951.06亿"},
          {"TotalMarketValue", "3083.41亿"},
          {"PriceNetAssetRatio", "0.61"},
          {"TopLimitPrice", "11.55"},
          {"DownLimitPrice", "9.45"},
          {"VolumeRatio", "0.88"},
          {"PoolsStock", "---"},
          {"Cost", "-"}}},
        {"zero price takes the previous close", {{3, "0.00"}, {4, "10.50"}}, {{"CurrentPrice", "10.50"}}},
        {"zero previous close", {{4, "0.00"}}, {{"UpDown", "0.00%"}, {"UpDownAmt", "0"}}},
        {"amount and volume units",
         {{36, "12346"}, {37, "12346"}},
         {{"DealQty", "1.2万"}, {"DealAmt", "1.23亿"}}},
        {"empty turnover stays empty", {{38, ""}}, {{"Turnover", ""}}},
        {"whole numbers with a point count 0",
         {{36, "123.5"}, {37, "9.9"}},
         {{"DealQty", "0"}, {"DealAmt", "0"}}},
        {"non-numeric fields read as 0",
         {{3, "abc"}, {4, "n/a"}, {36, "x"}, {37, "--"}, {44, "?"}},
         {{"CurrentPrice", "n/a"},
          {"UpDown", "0.00%"},
          {"UpDownAmt", "0"},
          {"DealQty", "0"},
          {"DealAmt", "0"},
          {"BSMarketValue", "0亿"}}},
        {"no trade today: zero open, high and low are no prices",
         {{5, "0.00"}, {33, "0"}, {34, "0.000"}, {36, "0"}},
         {{"TodayStartPrice", "-"}, {"TopPrice", "-"}, {"LowPrice", "-"}, {"DealQty", "0"}}},
        {"limits of -1 are no prices",
         {{47, "-1"}, {48, "-1.00"}},
         {{"TopLimitPrice", "-"}, {"DownLimitPrice", "-"}, {"CurrentPrice", "10.52"}}},
    };
    // Each case decodes into a fresh list, so no case sees a record left by the previous one.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStockList fresh;
        DecodeAShareReply(fresh, Statement("sh600000", SampleQuoteFields(), c.changes));
        ASSERT_EQ(fresh.Count(), 1);
        ExpectValues(*fresh.At(0), c.expect);
    }
}

// A line whose field 30 is no time stamp has its fields in another order;
// read by position it would show other fields' texts as prices and times.
TEST_F(AShareDecoderTest, ALineWithoutItsStampAtFieldThirtyShowsNoPricesAndNoTime) {
    // Four fields inserted at index 30 push the stamp to index 34. The second variant keeps the
    // usual order but gives field 30 only 13 digits.
    QStringList shifted = SampleQuoteFields();
    for (int k = 0; k < 4; ++k)
        shifted.insert(30, QStringLiteral("0")); // the stamp moves to field 34
    const QStringList stamps[] = {shifted, [] {
                                      QStringList f = SampleQuoteFields();
                                      f[30] = QStringLiteral("2020121115000"); // 13 digits
                                      return f;
                                  }()};
    // Both variants must decode alike. Name, code and previous close survive, the current price
    // falls back to the previous close, and every other price, volume, ratio and time shows '-'.
    for (const QStringList& fields : stamps) {
        TStockList fresh;
        DecodeAShareReply(fresh, Statement("sh600000", fields));
        ASSERT_EQ(fresh.Count(), 1);
        ExpectValues(*fresh.At(0), {{"StockName", "浦发银行"},
                                    {"StockCode", "600000"},
                                    {"YesterdayLastPrice", "10.50"},
                                    {"CurrentPrice", "10.50"},
                                    {"UpDown", "0.00%"},
                                    {"UpDownAmt", "0"},
                                    {"TodayStartPrice", "-"},
                                    {"TopPrice", "-"},
                                    {"LowPrice", "-"},
                                    {"Buy1Price", "-"},
                                    {"DealQty", "-"},
                                    {"DealAmt", "-"},
                                    {"PERatio", "-"},
                                    {"TopLimitPrice", "-"},
                                    {"DownLimitPrice", "-"},
                                    {"Day", "-"},
                                    {"Time", "-"}});
        // The next line in the usual order shows every field again.
        DecodeAShareReply(fresh, Statement("sh600000", SampleQuoteFields()));
        ExpectValues(*fresh.At(0), {{"CurrentPrice", "10.52"},
                                    {"DealAmt", "1.30亿"},
                                    {"PERatio", "5.31"},
                                    {"BSMarketValue", "2951.06亿"},
                                    {"Day", "2020-12-11"},
                                    {"Time", "15:00:03"}});
    }
}

// The delisted line of the real reply, in the other order the service uses
// for some delisted securities.
TEST_F(AShareDecoderTest, TheRealDelistedLineInTheOtherOrder) {
    // Cuts the sz000004 statement out of the fixture, from its v_ head to the next ';', and then
    // keeps the text between the first pair of quotes.
    const QString reply = RealShenzhenReply();
    const qsizetype from = reply.indexOf(QStringLiteral("v_sz000004"));
    ASSERT_GE(from, 0);
    const QString line = reply.mid(from, reply.indexOf(QLatin1Char(';'), from) - from);
    const QString quoted = line.section(QLatin1Char('"'), 1, 1);
    QStringList fields = quoted.split(QLatin1Char('~'));
    for (int k = 0; k < 4; ++k)
        fields.insert(30, QStringLiteral("0"));
    // The same four-field insertion as in the shifted test, applied to real data.
    DecodeAShareReply(list, Statement("sz000004", fields));
    ExpectValues(only("sz000004"), {{"StockName", "国华退"},
                                    {"YesterdayLastPrice", "0.51"},
                                    {"CurrentPrice", "0.51"},
                                    {"UpDown", "0.00%"},
                                    {"Day", "-"},
                                    {"Time", "-"},
                                    {"PERatio", "-"},
                                    {"DownLimitPrice", "-"}});
}

// STAR Market lines count their volumes in shares; the record keeps lots.
TEST_F(AShareDecoderTest, StarMarketVolumesBecomeLots) {
    struct Case {
        const char* id;
        const char* out;
        const char* in;
        const char* qty;
        const char* qtyEx;
    };
    // On 688 and 689 ids, fields 7 and 8 and the volume are divided by 100 and rounded: 60000
    // gives 600, 63456 gives 635 and 123456 gives 1235. That is below 10000, so it has no 万. The
    // uppercase SH689009 behaves the same.
    const Case cases[] = {
        {"sh688981", "600", "635", "1235", "1235"}, // 63456 shares: 634.56 lots
        {"SH689009", "600", "635", "1235", "1235"},
        {"sh600000", "60000", "63456", "12.3万", "123456"}, // main board: lots already
        {"sz300750", "60000", "63456", "12.3万", "123456"},
    };
    for (const Case& c : cases) {
        TStockList fresh;
        DecodeAShareReply(fresh, Statement(QLatin1String(c.id), SampleQuoteFields()));
        ASSERT_EQ(fresh.Count(), 1) << c.id;
        const TStockRec& r = *fresh.At(0);
        EXPECT_EQ(r.OutQty, QLatin1String(c.out)) << c.id;
        EXPECT_EQ(r.InQty, QLatin1String(c.in)) << c.id;
        EXPECT_EQ(r.DealQty, QString::fromUtf8(c.qty)) << c.id;
        EXPECT_EQ(r.DealQtyEx, QLatin1String(c.qtyEx)) << c.id;
        EXPECT_EQ(r.DealAmt, QStringLiteral("1.30亿")) << c.id; // amounts are yuan everywhere
    }
    // Halves go to the even neighbour; what is no whole number stays as it came.
    const std::pair<const char*, const char*> shares[] = {
        {"150", "2"}, {"250", "2"}, {"49", "0"}, {"12.5", "12.5"}, {"", ""}};
    // Worked numbers: 150 gives 1.5, which becomes 2; 250 gives 2.5, which also becomes 2; 49
    // gives 0.49, which becomes 0. Field 7 is OutQty.
    for (const auto& [sent, lots] : shares) {
        TStockList fresh;
        DecodeAShareReply(fresh, Statement("sh688001", SampleQuoteFields(), {{7, QLatin1String(sent)}}));
        ASSERT_EQ(fresh.Count(), 1);
        EXPECT_EQ(fresh.At(0)->OutQty, QLatin1String(lots)) << sent;
    }
}

// The decoder builds amounts on the stack; every text must be the one the
// shared FormatAmount gives, halves and unit boundaries above all.
TEST(DecodeAmounts, StackBuiltTextsAreFormatAmountsTexts) {
    // Fixed values straddle the 万 and 亿 boundaries and rounding steps, such as 10049 and 10050, or
    // 99999949 and 99999950. The largest stays exact as a double, being below 2^53.
    std::vector<qint64> wholes = {0,         1,         9999,      10000,          10001,     10049,
                                  10050,     10150,     99999949,  99999950,       100000000, 100000001,
                                  100005000, 100015000, 112500000, 999999999999999};
    // Adds 21624 values in four families: half-thousands, half-millions, a prime stride and
    // multiples just over a million.
    for (qint64 k = 1; k < 200000; k += 37)
        for (qint64 v : {k * 1000 + 500, k * 1000000 + 500000, k * 7919 + 13, k * 1000003})
            wholes.push_back(v);
    for (qint64 v : wholes) {
        decode::Joined built;
        // Each value must be accepted, and its text must equal FormatAmount of the same number as
        // a double.
        ASSERT_TRUE(decode::BuildWholeAmount(built, v)) << v;
        ASSERT_EQ(built.view().toString(), FormatAmount(double(v))) << v;
    }
    const char* const decimals[] = {"0", "7", "2951.06", "3083.41", "0.5", "9999.999999", "12.3", "100"};
    // Each accepted text must equal FormatAmount of its parsed value, so copying such a text
    // unchanged gives the same result as formatting it.
    for (const char* text : decimals) {
        ASSERT_TRUE(decode::IsShortestSmallDecimal(QString::fromLatin1(text))) << text;
        EXPECT_EQ(QLatin1String(text), FormatAmount(StrToFloatDef(QLatin1String(text), 0))) << text;
    }
    // Rejected: empty, trailing zero, leading zero, 10000 and above, a bare point on either side,
    // a sign, an exponent, seven decimals, and a leading space.
    for (const char* text : {"", "12.50", "012", "10000", "1.", ".5", "-3", "1e3", "0.0000001", " 12"})
        EXPECT_FALSE(decode::IsShortestSmallDecimal(QString::fromLatin1(text))) << text;
}

TEST_F(AShareDecoderTest, FortyNineFieldsChangeNothing) {
    // Forty-nine fields are one short of the minimum, so no record is created.
    QStringList fields = SampleQuoteFields().mid(0, 49);
    DecodeAShareReply(list, Statement("sh600000", fields));
    EXPECT_EQ(list.Count(), 0);

    DecodeAShareReply(list, Statement("sh600000", SampleQuoteFields()));
    const QStringList before = Snapshot(*list.At(0));
    // A short statement with a changed price must not touch the record that the full statement
    // created.
    fields[3] = QStringLiteral("99.99");
    DecodeAShareReply(list, Statement("sh600000", fields));
    EXPECT_EQ(Snapshot(*list.At(0)), before);

    // Exactly 50 fields decode.
    DecodeAShareReply(list, Statement("sh600000", SampleQuoteFields().mid(0, 50), {{3, "11.11"}}));
    EXPECT_EQ(list.At(0)->CurrentPrice, QStringLiteral("11.11"));
    // VolumeRatio comes from field 49, the last field read, so it still arrives with exactly 50
    // fields.
    EXPECT_EQ(list.At(0)->VolumeRatio, QStringLiteral("0.88"));
}

TEST_F(AShareDecoderTest, BadRepliesLeaveARecordAsItWas) {
    // The record starts with three trades from field 29, so a bad reply that reset the trade list
    // would show in the snapshot.
    DecodeAShareReply(list, Statement("sh600000", SampleQuoteFields(), {{29, TradeList(3, "09")}}));
    ASSERT_EQ(list.Count(), 1);
    const QStringList before = Snapshot(*list.At(0));
    // A valid statement with a changed price; the cut and triple-separator cases are built from
    // it, so applying it would change the snapshot.
    const QString good = Statement("sh600000", SampleQuoteFields(), {{3, "77.77"}});
    const QByteArray invalidGbk("v_sh600000=\"\x81\x30\xff\xfe~\x80~\xa1", 14);

    // Malformed heads, missing quotes, ids of the wrong length, very long input and text after
    // ";;;" must all be ignored. Even the good statement after the triple separator must not be
    // applied, and no sz000009 record may appear.
    const struct {
        const char* name;
        QString reply;
    } cases[] = {
        {"empty", QString()},
        {"blank", QStringLiteral(" \r\n\t ")},
        {"garbage", QStringLiteral("<html>502 Bad Gateway</html>")},
        {"separators only", QStringLiteral(";;;;\n;")},
        {"head only", QStringLiteral("v_sh600000=")},
        {"empty quote", QStringLiteral("v_sh600000=\"\";")},
        {"blank quote", QStringLiteral("v_sh600000=\"   \";")},
        {"one field", QStringLiteral("v_sh600000=\"1\";")},
        {"cut before the closing quote", good.left(good.size() - 40)},
        {"no quotes", QStringLiteral("v_sh600000=") + SampleQuoteFields().join('~')},
        {"short identifier", Statement(QStringLiteral("sh6"), SampleQuoteFields(), {{3, "66.66"}})},
        {"seven-digit identifier", QStringLiteral("v_sh60000=\"") + SampleQuoteFields().join('~') + "\""},
        {"invalid GBK", QStringDecoder("GBK")(invalidGbk)},
        {"NUL characters", QString(300, QChar(0))},
        {"megabytes of tildes, never closed",
         QStringLiteral("v_sh600000=\"") + QString(3 << 20, QLatin1Char('~'))},
        {"megabytes of statements that do not decode",
         QStringLiteral("v_sh600000=\"1~2~3\";\n").repeated(200000)},
        {"ends after a triple separator", QStringLiteral("v_sz000009=\"x\";;;") + good},
    };
    // All cases decode into the same list in turn; after each one the list still holds one record
    // equal to before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeAShareReply(list, c.reply);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(Snapshot(*list.At(0)), before);
    }
}

// While AppClosing is set, the decoder creates nothing even from the ten-statement fixture; the
// destructor clears the flag for later tests.
TEST_F(AShareDecoderTest, StopsWhenTheProgramCloses) {
    ScopedClosing closing;
    DecodeAShareReply(list, RealShenzhenReply());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(AShareDecoderTest, StatementFindsARecordWhateverItsCase) {
    // The record already exists under the lowercase id; the uppercase statement must update it
    // rather than add a second record.
    TStockRec* rec = list.FindOrAdd(QStringLiteral("sh600000"));
    rec->SetStockID(QStringLiteral("sh600000"));
    DecodeAShareReply(list, Statement("SH600000", SampleQuoteFields()));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(rec->StockID(), QStringLiteral("sh600000")); // set only while "-"
    EXPECT_EQ(rec->CurrentPrice, QStringLiteral("10.52"));
    EXPECT_EQ(rec->StockCode, QStringLiteral("600000"));
}

TEST_F(AShareDecoderTest, RecentTradesFromFieldTwentyNine) {
    // Seven entries are sent but only the six slots d[0] to d[5] are filled; prices stay as sent,
    // 10.0 rather than reformatted.
    DecodeAShareReply(list, Statement("sh600000", SampleQuoteFields(), {{29, TradeList(7, "09")}}));
    const TBSDetailList& d = list.At(0)->BSDetail;
    EXPECT_EQ(d[0].Time, QStringLiteral("09:00"));
    EXPECT_EQ(d[0].Price, QStringLiteral("10.0"));
    EXPECT_EQ(d[0].Qty, QStringLiteral("100"));
    EXPECT_EQ(d[0].Tag, QStringLiteral("B"));
    EXPECT_EQ(d[0].Amt, QStringLiteral("1000"));
    EXPECT_EQ(d[0].Qty1, QStringLiteral("0"));
    EXPECT_EQ(d[5].Time, QStringLiteral("09:05")); // the seventh entry is not taken
    EXPECT_EQ(d[5].Tag, QStringLiteral("S"));

    // Fewer entries: the later records keep their trades; parts are trimmed.
    DecodeAShareReply(list,
                      Statement("sh600000", SampleQuoteFields(),
                                {{29, " 10:00:01 / 9.99 / 5 / M / 50 / 1 |10:00:02/9.98/6/S/60/2||x"}}));
    // d still refers to this record's trade list, so it shows the second decode.
    EXPECT_EQ(d[0].Time, QStringLiteral("10:00:01"));
    EXPECT_EQ(d[0].Price, QStringLiteral("9.99"));
    EXPECT_EQ(d[0].Tag, QStringLiteral("M"));
    EXPECT_EQ(d[1].Time, QStringLiteral("10:00:02"));
    EXPECT_EQ(d[2].Time, QStringLiteral("x")); // a doubled separator is skipped once
    // The two parsed entries and x fill only slots 0 to 2, so slots 3 to 5 keep the trades from
    // the first decode.
    EXPECT_EQ(d[3].Time, QStringLiteral("09:03"));
    EXPECT_EQ(d[5].Time, QStringLiteral("09:05"));
}

TEST_F(AShareDecoderTest, FinishUpdateStoresTheMinutePrice) {
    // A 09:31:05 stamp puts the current price 10.52 into slot 2.
    DecodeAShareReply(list, Statement("sh600000", SampleQuoteFields(), {{30, "20201211093105"}}));
    EXPECT_EQ(list.At(0)->TimePrice[2], 10.52);
    DecodeAShareReply(list,
                      Statement("sh600000", SampleQuoteFields(), {{3, "10.6"}, {30, "20201211150003"}}));
    EXPECT_EQ(list.At(0)->TimePrice[242], -1); // after the close no slot is stored
}

TEST_F(AShareDecoderTest, ReadersUnderTheLockSeeWholeRecords) {
    // Two cycles in turn; a reader holding the lock must always see one of
    // them complete, never a record half-written or still being created.
    QString replies[2];
    // Twenty records; the two replies differ only in price and stamp, so the pair tells which
    // cycle a record came from.
    for (int i = 0; i < 20; ++i) {
        const QString id = QStringLiteral("sh6000%1").arg(i, 2, 10, QLatin1Char('0'));
        replies[0] += Statement(id, SampleQuoteFields(), {{3, "10.52"}, {30, "20201211100000"}});
        replies[1] += Statement(id, SampleQuoteFields(), {{3, "11.11"}, {30, "20201211110000"}});
    }
    std::atomic_bool done{false};
    std::atomic_int torn{0}, passes{0};
    // The reader holds list.mutex() for each whole pass and keeps going until the writer is done
    // and at least one pass has run.
    std::thread reader([&] {
        while (!done || passes == 0) {
            std::lock_guard lock(list.mutex());
            for (int i = 0; i < list.Count(); ++i) {
                const TStockRec& r = *list.At(i);
                const bool first =
                    r.CurrentPrice == QLatin1String("10.52") && r.Time == QLatin1String("10:00:00");
                const bool second =
                    r.CurrentPrice == QLatin1String("11.11") && r.Time == QLatin1String("11:00:00");
                // A '-' StockID marks a record created but not yet filled; a price and time from
                // different cycles mark a record written halfway.
                if (r.StockID() == QLatin1String("-") || !(first || second))
                    ++torn;
            }
            ++passes;
        }
    });
    // 200 alternating decodes, ending on replies[1].
    for (int cycle = 0; cycle < 200; ++cycle)
        DecodeAShareReply(list, replies[cycle & 1]);
    done = true;
    reader.join();
    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(torn, 0);
}

TEST_F(AShareDecoderTest, SplitKeepsOnlyTheFieldsThatAreRead) {
    QuoteFields fields;
    // An empty field between two tildes is kept as an empty entry.
    SplitQuoteFields(u"a~b~~c", fields);
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[2], u"");
    EXPECT_EQ(fields[3], u"c");
    const QString many = SampleQuoteFields().join('~');
    // The same fields object is refilled. Only kAShareMinFields entries are kept from 53, and the
    // last one ends at its '~' rather than running to the end.
    SplitQuoteFields(many, fields);
    ASSERT_EQ(fields.size(), kAShareMinFields);
    EXPECT_EQ(fields[49], u"0.88"); // bounded by the next "~"
}

} // namespace

// AShareDetailWanted returns the statement's lowercase id only when the shown id matches a
// statement regardless of case and that statement has no trades in field 29. In every other case
// it returns an empty text.
TEST(AShareTradeDetail, OnlyTheShownSecurityWithoutTradesWantsTheDetailReply) {
    const QString withTrades = Statement("sh600001", SampleQuoteFields(), {{29, "09:30:01/10.5/1/B/10/1"}});
    const QString withoutTrades = Statement("sh600000", SampleQuoteFields());
    const struct {
        const char* Shown;
        QString Reply;
        const char* Wanted;
    } cases[] = {
        {"SH600000", withTrades + withoutTrades, "sh600000"},
        {"sh600001", withTrades + withoutTrades, ""},
        {"sz000001", withTrades + withoutTrades, ""},
        {"", withoutTrades, ""},
    };
    for (const auto& c : cases) {
        TStockList list;
        list.SetCurStockID(QLatin1String(c.Shown));
        EXPECT_EQ(AShareDetailWanted(list, c.Reply), QLatin1String(c.Wanted)) << c.Shown;
    }

    // The decoder takes the trades from the reply handed to it, and does not fetch.
    TStockList list;
    // JSONP text whose data string holds escaped '/'-separated parts; the time 10:00:01 and the
    // tag b are read from it, and the tag is shown as B.
    const QString reply =
        QStringLiteral("jsonp55({\"data\":\"1\\/10:00:01\\/10.51\\/0.01\\/101\\/1061\\/b\",\"index\":1})");
    const TTradeDetailReply detail{QStringLiteral("sh600000"), reply};
    // The statement carries no trades, so BSDetail can be filled only from the detail reply handed
    // in.
    DecodeAShareReply(list, withoutTrades, &detail);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->BSDetail[0].Time, QStringLiteral("10:00:01"));
    EXPECT_EQ(list.At(0)->BSDetail[0].Tag, QStringLiteral("B"));
}
