// Parsing the sector list, sector members and A-share ranking replies.

#include "core/boards/BoardReplies.h"
#include "core/boards/ListRecords.h"
#include "core/pools/PoolStockList.h"
#include "core/util/NumberRoutines.h"

#include <gtest/gtest.h>

namespace {

// Reads one named field of a list row as text through Value.
QString Bk(const TDataLst& list, int row, const char* field) {
    return list.At(row)->Value(QLatin1String(field));
}

// Sector list reply: a JavaScript array of quoted, comma-separated records. The third record stops
// after four fields to show how missing trailing fields come out.
const char kBKCache[] =
    "var BKCache=[\"2,BK0477,酿酒行业,1.25,8912345678,1.02,12|1|3|0,6005191,1,贵州茅台,1688.00,4.12\","
    "\"2,BK0475,银行,-0.31,99999,0.12,10|2|30|0,6000011,1,浦发银行,7.95,0.89\","
    "\"2,BK0999,短记录,0.00\"]";

TEST(BKCacheReply, RealFormGivesOneSectorPerRecordInReplyOrder) {
    TDataLst list;
    ASSERT_TRUE(ParseBKCache(QString::fromUtf8(kBKCache), list));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Bk(list, 0, "BKCode"), QStringLiteral("BK0477"));
    // ID repeats the sector code, so a lookup by id finds a sector by its code.
    EXPECT_EQ(Bk(list, 0, "ID"), QStringLiteral("BK0477"));
    EXPECT_EQ(Bk(list, 0, "BKName"), QStringLiteral("酿酒行业"));
    // The sector change gets a % appended to the reply's number.
    EXPECT_EQ(Bk(list, 0, "BKUpDown"), QStringLiteral("1.25%"));
    EXPECT_EQ(Bk(list, 0, "StockID"), QStringLiteral("6005191"));
    EXPECT_EQ(Bk(list, 0, "StockName"), QStringLiteral("贵州茅台"));
    EXPECT_EQ(Bk(list, 0, "StockUpDown"), QStringLiteral("4.12%"));
    // SN numbers the rows from 0 in reply order.
    EXPECT_EQ(Bk(list, 1, "SN"), QStringLiteral("1"));
    EXPECT_EQ(Bk(list, 1, "BKUpDown"), QStringLiteral("-0.31%"));
    // Missing leading-security fields leave empty texts; the change keeps its "%".
    EXPECT_EQ(Bk(list, 2, "StockID"), QString());
    EXPECT_EQ(Bk(list, 2, "StockName"), QString());
    EXPECT_EQ(Bk(list, 2, "StockUpDown"), QStringLiteral("%"));
}

// Each case starts from a one-row list, so the outcome shows whether the reply was understood.
// Empty text, an HTML error page or a cut-off record returns false and keeps the row. An empty
// array returns true and empties the list.
TEST(BKCacheReply, BrokenRepliesLeaveTheListAloneAndAnEmptyArrayEmptiesIt) {
    struct Case {
        const char* reply;
        bool understood;
        int rows;
    } cases[] = {
        {"", false, 1},
        {"<html>502 Bad Gateway</html>", false, 1},
        {"var BKCache=[\"2,BK0477,酿酒", false, 1}, // cut short
        {"var BKCache=[]", true, 0},
    };
    for (const Case& c : cases) {
        TDataLst list;
        ASSERT_TRUE(ParseBKCache(QString::fromUtf8(kBKCache), list));
        list.DelAll();
        // Seeds the single row that a broken reply must leave in place.
        ParseBKCache(QString::fromUtf8("var BKCache=[\"2,BK0001,甲,1,0,0,0,6000001,1,乙,1,1\"]"), list);
        EXPECT_EQ(ParseBKCache(QString::fromUtf8(c.reply), list), c.understood) << c.reply;
        EXPECT_EQ(list.Count(), c.rows) << c.reply;
    }
}

// Sector members reply: JSONP around an object whose data.diff array holds one object per stock.
// The second row is suspended with "-" for price, change and turnover, and its name contains
// brackets. The last two rows share an id, so the parser must keep duplicates.
const char kMembers[] =
    "jQuery112304824417925658613_1608627913125({\"rc\":0,\"data\":{\"total\":4,\"diff\":["
    "{\"f2\":1688.0,\"f3\":1234.5,\"f8\":0.31,\"f12\":\"600519\",\"f13\":1,\"f14\":\"贵州茅台\",\"f18\":1621."
    "2},"
    "{\"f2\":\"-\",\"f3\":\"-\",\"f8\":\"-\",\"f12\":\"000001\",\"f13\":0,\"f14\":\"平安(银行)\",\"f18\":11."
    "5},"
    "{\"f2\":9.1,\"f3\":-2.456,\"f8\":1.2,\"f12\":\"000002\",\"f13\":0,\"f14\":\"万  科Ａ\",\"f18\":9.33},"
    "{\"f2\":9.2,\"f3\":0,\"f8\":1.3,\"f12\":\"000002\",\"f13\":0,\"f14\":\"万  科Ａ\",\"f18\":9.33}"
    "]}});";

TEST(BKStocksReply, RealFormKeepsSuspendedMembersDuplicatesAndNamesWithBrackets) {
    TDataLst list;
    ASSERT_TRUE(ParseBKStocks(QString::fromUtf8(kMembers), false, list));
    ASSERT_EQ(list.Count(), 4);
    struct Row {
        const char *id, *code, *name, *price, *updown, *turnover, *last;
    } rows[] = {
        {"sh600519", "600519", "贵州茅台", "1688", "1,234.50%", "0.31%", "1621.2"},
        {"sz000001", "000001", "平安(银行)", "-", "-", "-", "11.5"},
        {"sz000002", "000002", "万  科Ａ", "9.1", "-2.46%", "1.20%", "9.33"},
        {"sz000002", "000002", "万  科Ａ", "9.2", "0.00%", "1.30%", "9.33"},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(list.At(i)->id, QLatin1String(r.id)) << i;
        EXPECT_EQ(Bk(list, i, "StockID"), QLatin1String(r.id)) << i;
        EXPECT_EQ(Bk(list, i, "StockCode"), QLatin1String(r.code)) << i;
        EXPECT_EQ(Bk(list, i, "StockName"), QString::fromUtf8(r.name)) << i;
        EXPECT_EQ(Bk(list, i, "CurPrice"), QLatin1String(r.price)) << i;
        EXPECT_EQ(Bk(list, i, "UpDown"), QLatin1String(r.updown)) << i;
        EXPECT_EQ(Bk(list, i, "Turnover"), QLatin1String(r.turnover)) << i;
        EXPECT_EQ(Bk(list, i, "YesterdayLastPrice"), QLatin1String(r.last)) << i;
        // PoolTag stays empty when pools are off.
        EXPECT_EQ(Bk(list, i, "PoolTag"), QString()) << i;
    }
}

// With pools on the tag has three positions. 600519 in pool 2 gets a Y in the second and dashes
// elsewhere, and a stock in no pool gets three dashes.
TEST(BKStocksReply, PoolTagOnlyWhenPoolsAreOn) {
    PoolStocks().Clear();
    PoolStocks().AddField(QStringLiteral("2"), QStringLiteral("600519"));
    TDataLst list;
    ASSERT_TRUE(ParseBKStocks(QString::fromUtf8(kMembers), true, list));
    EXPECT_EQ(Bk(list, 0, "PoolTag"), QStringLiteral("-Y-"));
    EXPECT_EQ(Bk(list, 1, "PoolTag"), QStringLiteral("---"));
    // The pool list is cleared again so later tests do not see the entry.
    PoolStocks().Clear();
}

// A reply with data null or an empty diff is understood and empties the list. Empty, unparsable or
// truncated text returns false and keeps the four kMembers rows.
TEST(BKStocksReply, NoMembersEmptiesTheListButBrokenRepliesKeepIt) {
    struct Case {
        const char* reply;
        bool understood;
        int rows;
    } cases[] = {
        {"cb({\"rc\":0,\"data\":null});", true, 0},
        {"cb({\"rc\":0,\"data\":{\"total\":0,\"diff\":[]}});", true, 0},
        {"", false, 4},
        {"garbage", false, 4},
        {"cb({\"rc\":0,\"data\":{\"total\":4,\"diff\":[{\"f2\":1", false, 4},
    };
    for (const Case& c : cases) {
        TDataLst list;
        ASSERT_TRUE(ParseBKStocks(QString::fromUtf8(kMembers), false, list));
        EXPECT_EQ(ParseBKStocks(QString::fromUtf8(c.reply), false, list), c.understood) << c.reply;
        EXPECT_EQ(list.Count(), c.rows) << c.reply;
    }
}

// The change and turnover columns skip FormatPrice for numbers that need no
// rounding; every kind of number must still come out as FormatPrice has it.
TEST(BKStocksReply, PercentColumnsAreTwoDecimalPricesOfEveryNumber) {
    const char* numbers[] = {
        "0",       "-0",   "0.5",     "-2.46",    "9.99",        "10",    "999.99",
        "999.995", "1000", "1234.5",  "-1234.56", "1.005",       "2.675", "0.125",
        "0.135",   "1e-7", "12.3456", "-0.004",   "99999999.99", "1.5E2", "123456789012345"};
    QString diff;
    for (const char* n : numbers)
        diff += QStringLiteral("{\"f3\":%1,\"f8\":%1,\"f12\":\"600000\",\"f13\":1},").arg(QLatin1String(n));
    // Drops the comma the loop leaves after the last object.
    diff.chop(1);
    TDataLst list;
    ASSERT_TRUE(ParseBKStocks(QStringLiteral("cb({\"data\":{\"diff\":[%1]}})").arg(diff), false, list));
    ASSERT_EQ(list.Count(), int(std::size(numbers)));
    for (int i = 0; i < list.Count(); ++i) {
        // The expected text is computed with FormatPrice from the same number. Rounding cases such
        // as 2.675, 1.005 or 0.135 are thus checked against FormatPrice itself rather than a
        // hand-written value.
        const QString expected = FormatPrice(2, QByteArray(numbers[i]).toDouble()) + QLatin1Char('%');
        EXPECT_EQ(Bk(list, i, "UpDown"), expected) << numbers[i];
        EXPECT_EQ(Bk(list, i, "Turnover"), expected) << numbers[i];
    }
}

// Ranking reply: the first row fills every column, the second is suspended, and the third has
// market 2 and hardly any fields.
const char kAList[] =
    "jQuery1124_1649({\"rc\":0,\"data\":{\"total\":5123,\"diff\":["
    "{\"f1\":2,\"f2\":10.5,\"f3\":9.99,\"f4\":0.95,\"f5\":123456,\"f6\":129876543.0,\"f7\":10.2,"
    "\"f8\":3.21,\"f10\":1.5,\"f12\":\"300750\",\"f13\":0,\"f14\":\"宁德时代\",\"f15\":10.5,"
    "\"f16\":9.5,\"f17\":9.6,\"f18\":9.55},"
    "{\"f2\":\"-\",\"f3\":\"-\",\"f12\":\"688981\",\"f13\":1,\"f14\":\"中芯国际\",\"f18\":50.1},"
    "{\"f2\":1.0,\"f12\":\"830001\",\"f13\":2,\"f14\":\"北交所\"}"
    "]}});";

TEST(AListReply, RealFormFillsEveryColumnAndReadsTheTotal) {
    TDataLst list;
    int total = -1;
    // The last argument receives data.total, the count of all ranked stocks, not the rows on this
    // page: 3 rows against a total of 5123.
    ASSERT_TRUE(ParseAList(QString::fromUtf8(kAList), false, list, &total));
    EXPECT_EQ(total, 5123);
    ASSERT_EQ(list.Count(), 3);
    // Traced from the values: f2 gives CurrentPrice, f4 UpDownAmt, f3 UpDown, f7 ZF, f5 DealQty,
    // f6 DealAmt, f18 YesterdayLastPrice, f17 TodayStartPrice, f10 LB and f8 chg. Unlike the
    // member reply, UpDown gets no %, and SN counts from 0.
    const std::pair<const char*, const char*> first[] = {
        {"StockID", "sz300750"},
        {"StockCode", "300750"},
        {"StockName", "宁德时代"},
        {"CurrentPrice", "10.5"},
        {"UpDownAmt", "0.95"},
        {"UpDown", "9.99"},
        {"ZF", "10.2"},
        {"DealQty", "123456"},
        {"DealAmt", "12987.6543"}, // yuan in the reply, 万 in the column
        {"YesterdayLastPrice", "9.55"},
        {"TodayStartPrice", "9.6"},
        {"TopPrice", "10.5"},
        {"LowPrice", "9.5"},
        {"LB", "1.5"},
        {"chg", "3.21"},
        {"UD5", ""},
        {"PoolTag", ""},
        {"ID", "sz300750"},
        {"SN", "0"},
    };
    for (const auto& [field, text] : first)
        EXPECT_EQ(Bk(list, 0, field), QString::fromUtf8(text)) << field;
    EXPECT_EQ(Bk(list, 1, "StockID"), QStringLiteral("sh688981"));
    EXPECT_EQ(Bk(list, 1, "CurrentPrice"), QStringLiteral("-"));
    // A market that is neither Shanghai nor Shenzhen gets no prefix.
    EXPECT_EQ(Bk(list, 2, "StockID"), QStringLiteral("830001"));
}

// f6 is divided by 10000 and printed without trailing zeros, so 5000 gives 0.5 and 1.23e12 gives
// 123000000. A quoted number is read the same way, and "-" passes through unchanged.
TEST(AListReply, AmountsComeInYuanAndShowInTenThousands) {
    const std::pair<const char*, const char*> cases[] = {
        {"129876543.0", "12987.6543"},
        {"876071018", "87607.1018"},
        {"5000", "0.5"},
        {"0", "0"},
        {"\"12345678\"", "1234.5678"},
        {"\"-\"", "-"},
        {"1.23e12", "123000000"},
        {"-20000", "-2"},
    };
    QString diff;
    for (const auto& [f6, shown] : cases)
        diff += QStringLiteral("{\"f6\":%1,\"f12\":\"600000\",\"f13\":1},").arg(QLatin1String(f6));
    diff.chop(1);
    TDataLst list;
    ASSERT_TRUE(ParseAList(QStringLiteral("cb({\"data\":{\"diff\":[%1]}})").arg(diff), false, list));
    ASSERT_EQ(list.Count(), int(std::size(cases)));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(Bk(list, i, "DealAmt"), QLatin1String(cases[i].second)) << cases[i].first;
}

// Non-JSON text, a reply without data or with data null, and a cut-off reply each return false and
// keep the three rows of the earlier page.
TEST(AListReply, RepliesWithoutDataKeepThePreviousPage) {
    const char* broken[] = {"", "<html>", "cb({\"rc\":0,\"data\":null});", "cb({\"rc\":0});",
                            "cb({\"rc\":0,\"data\":{\"total\":5123,\"diff\":[{\"f2\""};
    for (const char* reply : broken) {
        TDataLst list;
        ASSERT_TRUE(ParseAList(QString::fromUtf8(kAList), false, list));
        EXPECT_FALSE(ParseAList(QString::fromUtf8(reply), false, list)) << reply;
        EXPECT_EQ(list.Count(), 3) << reply;
    }
}

// Value answers only the names its record type defines, matched exactly. The ranked row answers
// id, Sn and chg but not CHG or an unknown name. The member answers StockID but not ID or SN.
TEST(ListRecords, ValueAnswersItsOwnNamesOnly) {
    TBKStock member;
    member.id = QStringLiteral("sh600000");
    member.StockID = member.id;
    member.SN = 7;
    TPHRec ranked;
    ranked.id = QStringLiteral("sz000001");
    ranked.SN = 3;
    ranked.chg = QStringLiteral("1.5");
    struct Case {
        const TDataRec* rec;
        const char* name;
        const char* text;
    } cases[] = {
        {&ranked, "id", "sz000001"}, {&ranked, "Sn", "3"},     {&ranked, "chg", "1.5"},
        {&ranked, "CHG", ""},        {&ranked, "Nothing", ""}, {&member, "StockID", "sh600000"},
        {&member, "ID", ""},         {&member, "SN", ""}, // a member answers no base names
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rec->Value(QLatin1String(c.name)), QLatin1String(c.text)) << c.name;
}

// FindByID compares ids with case and returns the first of equal ids, here SN 1 rather than 2.
TEST(DataLst, FindByIDGivesTheFirstOfDuplicates) {
    TDataLst list;
    for (int i = 0; i < 3; ++i) {
        auto rec = std::make_unique<TDataRec>();
        rec->id = i == 0 ? QStringLiteral("a") : QStringLiteral("b");
        rec->SN = i;
        list.Add(std::move(rec));
    }
    EXPECT_EQ(list.FindByID(QStringLiteral("b"))->SN, 1);
    EXPECT_EQ(list.FindByID(QStringLiteral("B")), nullptr);
}

} // namespace
