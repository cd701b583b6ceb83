// The movement types, the feed's parse, the filter text and the count tables.

#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualReplies.h"
#include "core/boards/UnusualTypes.h"
#include "core/util/NumberRoutines.h"

#include <gtest/gtest.h>

namespace {

// Reads one named column of a row. At(row) is dereferenced directly, so row must be below
// list.Count(); the tests assert the count before calling this.
QString Field(const TDataLst& list, int row, const char* name) {
    return list.At(row)->Value(QLatin1String(name));
}

// One row of the quantity table: a type code, the number text as the feed gives it, and the name,
// direction and quantity texts expected back.
struct QuantityCase {
    int code;
    const char* number;
    const char* name;
    const char* way;
    const char* qty;
};

// Traced from the table. For 8193, 123456 counts in hundreds, so 1234.56 rounds to "1,235手". For
// 8194, 150 is 1.5 and rounds to the even 2. For 8201, 0.0523 is a fraction shown as 5.23%. For
// type 4, 12.5 is scaled by 100 to "1,250.00元". A comma list is read by its trimmed first item, so
// "0.025624,92.46000,0.025624" gives 2.56% and "1,2" gives 100.00元.
TEST(UnusualTypes, QuantityTextFollowsTheKindOfEachType) {
    const QuantityCase cases[] = {
        {8193, "123456", "大笔买入", "1", "1,235手"},
        {8201, "0.0523", "火箭发射", "1", "5.23%"},
        {4, "12.5", "封涨停板", "1", "1,250.00元"},
        {8194, "150", "大笔卖出", "-1", "2手"}, // halves go to the even neighbour
        {8216, "-0.1", "60日大幅下跌", "-1", "-10.00%"},
        {9999, "1", "", "", ""}, // outside the table: empty, but readable
        // The service's form: the value, the price at the movement, the value again.
        {8209, "0.025624,92.46000,0.025624", "高开5日线", "1", "2.56%"},
        {8210, "-0.026015,15.35000,-0.026015", "低开5日线", "-1", "-2.60%"},
        {8193, " 123456 ,10.50,123456", "大笔买入", "1", "1,235手"},
        {4, "1,2", "封涨停板", "1", "100.00元"},
    };
    for (const QuantityCase& c : cases) {
        TUnusualLookup out;
        // LookupUnusual returns true even for 9999, which is outside the table; it then leaves all
        // three texts empty.
        ASSERT_TRUE(LookupUnusual(c.code, QLatin1String(c.number), out)) << c.code;
        EXPECT_EQ(out.Name, QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(out.Way, QLatin1String(c.way)) << c.code;
        EXPECT_EQ(out.Qty, QString::fromUtf8(c.qty)) << c.code;
    }
    // Numbers a type cannot take: a fraction or an exponent where a whole count is needed (8193,
    // 8194), plain text, an empty value, or an empty or bad first item. The lookup returns false
    // but still fills Name and Way.
    struct Bad {
        int code;
        const char* number;
    };
    // Unreadable: the type still names itself, the quantity stays empty.
    for (const Bad& b : {Bad{8193, "12.5"}, Bad{8193, "abc"}, Bad{8201, ""}, Bad{8201, ",0.01"},
                         Bad{8209, "x,92.46,0.02"}, Bad{8194, "1e3,5.0"}}) {
        TUnusualLookup out;
        EXPECT_FALSE(LookupUnusual(b.code, QLatin1String(b.number), out)) << b.code << " " << b.number;
        EXPECT_FALSE(out.Name.isEmpty()) << b.code << " " << b.number;
        EXPECT_FALSE(out.Way.isEmpty()) << b.code << " " << b.number;
        EXPECT_TRUE(out.Qty.isEmpty()) << b.code << " " << b.number;
    }
}

// The feed sends its numbers as JSON numbers; read directly, each must give
// what its text would.
TEST(UnusualTypes, ANumberSentAsANumberReadsAsItsText) {
    // The values cover signed zero, values near and past the 64-bit integer range (9.3e18, 1e19),
    // tiny and huge exponents, and binary-inexact cases like 2.675e-3, where a double and its text
    // could round differently.
    const double numbers[] = {123456, 150,   12.5,   -500, 0,   -0.0,     1e18, 9.3e18,
                              1e19,   -1e19, 0.0523, 1e-9, 0.5, 2.675e-3, -0.1, 1e300};
    // 9999 is included so an unknown code must also agree across both overloads.
    for (int code : {8193, 8201, 4, 9999}) {
        for (double x : numbers) {
            TUnusualLookup direct, viaText;
            const bool read = LookupUnusual(code, x, direct);
            // ShortestDecimal gives the text form. The double overload must match it in the return
            // value and in every text.
            EXPECT_EQ(read, LookupUnusual(code, ShortestDecimal(x), viaText)) << code << " " << x;
            EXPECT_EQ(direct.Name, viaText.Name) << code << " " << x;
            EXPECT_EQ(direct.Way, viaText.Way) << code << " " << x;
            EXPECT_EQ(direct.Qty, viaText.Qty) << code << " " << x;
        }
    }
}

// Short texts get one leading zero and are then split into pairs: "93000" becomes "093000", giving
// 09:30:00; "123" becomes "0123", giving "01:23:"; an empty text gives "0::". Longer texts keep
// only their last six digits, so "1234567" gives 23:45:67, with no range check on the pairs.
TEST(UnusualTypes, TimeIsTheLastSixDigitsInPairs) {
    const std::pair<const char*, const char*> cases[] = {
        {"93000", "09:30:00"},   {"93512", "09:35:12"}, {"145959", "14:59:59"}, {"130000", "13:00:00"},
        {"1234567", "23:45:67"}, {"123", "01:23:"},     {"5", "05::"},          {"", "0::"}};
    for (const auto& [tm, shown] : cases)
        EXPECT_EQ(UnusualTime(QLatin1String(tm)), QLatin1String(shown)) << tm;
}

TEST(UnusualFilter, RoundTripThroughTheDialogText) {
    // The default holds all 22 codes with no trailing comma, so it is already in request form and
    // passes through UnusualRequestTypes unchanged.
    const QString def = DefaultUnusualFilter();
    EXPECT_EQ(def,
              QStringLiteral("8201,8202,8193,4,32,64,8207,8209,8211,8213,8215,8204,8203,8194,8,16,128,8208,"
                             "8210,8212,8214,8216"));
    EXPECT_EQ(UnusualFilterCodes(def).size(), 22);
    EXPECT_EQ(UnusualRequestTypes(def), def);

    const QList<int> picked{8201, 4, 8214};
    // Stored text ends every code with a comma. UnusualFilterCodes reads the codes back in the
    // same order, and UnusualRequestTypes drops the final comma.
    const QString stored = UnusualFilterText(picked);
    EXPECT_EQ(stored, QStringLiteral("8201,4,8214,"));
    EXPECT_EQ(UnusualFilterCodes(stored), picked);
    EXPECT_EQ(UnusualRequestTypes(stored), QStringLiteral("8201,4,8214"));

    // Nothing ticked stores an empty filter, and asks for an empty type list.
    EXPECT_EQ(UnusualFilterText({}), QString());
    EXPECT_TRUE(UnusualFilterCodes(QString()).isEmpty());
    EXPECT_EQ(UnusualRequestTypes(QString()), QString());
}

// A reply wrapped in a callback name. "m" 1 maps to the sh prefix and 0 to sz, and the first and
// third entries share one security.
const char kReply[] = "YDData({\"data\":{\"allstock\":["
                      "{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"浦发银行\",\"t\":8201,\"i\":0.0523},"
                      "{\"tm\":93512,\"c\":\"000001\",\"m\":0,\"n\":\"平安(银行)\",\"t\":8194,\"i\":123456},"
                      "{\"tm\":100102,\"c\":\"600000\",\"m\":1,\"n\":\"浦发银行\",\"t\":4,\"i\":12.5}"
                      "]}})";

TEST(UnusualReply, EveryMovementIsARowOfItsOwnEvenForOneSecurity) {
    TDataLst list;
    const TUnusualParse parse = ParseUnusual(QString::fromUtf8(kReply), false, list);
    ASSERT_TRUE(parse.Understood);
    EXPECT_TRUE(parse.Unread.isEmpty());
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Field(list, 0, "StockID"), QStringLiteral("sh600000"));
    EXPECT_EQ(Field(list, 0, "Time"), QStringLiteral("09:30:00"));
    EXPECT_EQ(Field(list, 0, "UnUsualType"), QStringLiteral("火箭发射"));
    EXPECT_EQ(Field(list, 0, "UnUsualQry"), QStringLiteral("5.23%"));
    // A ")" inside a name does not cut the reply short.
    EXPECT_EQ(Field(list, 1, "StockName"), QStringLiteral("平安(银行)"));
    EXPECT_EQ(Field(list, 1, "StockID"), QStringLiteral("sz000001"));
    // Type 8194 carries direction -1.
    EXPECT_EQ(Field(list, 1, "Way"), QStringLiteral("-1"));
    // tm 100102 already has six digits, so it needs no padding: 10:01:02.
    EXPECT_EQ(Field(list, 2, "Time"), QStringLiteral("10:01:02"));
    // Two movements of one security: two rows, each found by its own id.
    EXPECT_NE(list.At(0)->id, list.At(2)->id);
    EXPECT_EQ(list.FindByID(list.At(2)->id), list.At(2));
    EXPECT_EQ(Field(list, 2, "UnUsualQry"), QStringLiteral("1,250.00元"));
}

TEST(UnusualReply, AMovementWithAnUnreadableNumberKeepsItsRowWithoutQuantity) {
    // Key names differ in case ("Data", "AllStock"). The list also has an entry without "c" and
    // ends with a bare 7 that is not an object.
    const QString reply =
        QString::fromUtf8("jQuery1_2({\"Data\":{\"AllStock\":["
                          "{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"甲\",\"t\":8201,\"i\":0.01},"
                          "{\"tm\":93100,\"c\":\"600001\",\"m\":1,\"n\":\"乙\",\"t\":8193,\"i\":\"x\"},"
                          "{\"tm\":93200,\"c\":\"600002\",\"m\":1,\"n\":\"丙\",\"t\":64,\"i\":500},"
                          "{\"tm\":93300,\"m\":1,\"n\":\"丁\",\"t\":64,\"i\":500}, 7"
                          "]}})");
    TDataLst list;
    const TUnusualParse parse = ParseUnusual(reply, false, list);
    EXPECT_TRUE(parse.Understood);
    // Offered counts every array entry, including the 7 and the entry without "c"; only three of
    // the five become rows, and Unread holds one entry.
    EXPECT_EQ(parse.Offered, 5);
    EXPECT_EQ(parse.Unread.size(), 1);
    // Entries without a security are no movements.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Field(list, 0, "StockName"), QStringLiteral("甲"));
    EXPECT_EQ(Field(list, 1, "StockName"), QStringLiteral("乙"));
    EXPECT_EQ(Field(list, 1, "UnUsualType"), QStringLiteral("大笔买入"));
    EXPECT_EQ(Field(list, 1, "Way"), QStringLiteral("1"));
    // The "x" only empties the quantity; the name and direction still come from type 8193.
    EXPECT_EQ(Field(list, 1, "UnUsualQry"), QString());
    EXPECT_EQ(Field(list, 2, "StockName"), QStringLiteral("丙"));
    // Type 64 also counts in hundreds: 500 gives "5手".
    EXPECT_EQ(Field(list, 2, "UnUsualQry"), QStringLiteral("5手"));
}

// The live reply's movements, as the scan and the JSON reader meet them.
TEST(UnusualReply, CommaListNumbersAreReadByTheirFirstItem) {
    // Both forms carry the same items. The escaped note in the second sends the reply to the
    // document reader, so both reading paths must give the same rows.
    const char* const forms[] = {
        "cb({\"data\":{\"allstock\":[%1]}})",
        "cb({\"data\":{\"allstock\":[%1]}, \"note\":\"\\u0041\"})", // an escape: read as a document
    };
    const QString items =
        QString::fromUtf8("{\"tm\":93000,\"c\":\"600519\",\"m\":1,\"n\":\"贵州茅台\",\"t\":8209,"
                          "\"i\":\"0.025624,92.46000,0.025624\"},"
                          "{\"tm\":93100,\"c\":\"000002\",\"m\":0,\"n\":\"万  科Ａ\",\"t\":8210,"
                          "\"i\":\"-0.026015,15.35000,-0.026015\"}");
    for (const char* form : forms) {
        TDataLst list;
        const TUnusualParse parse = ParseUnusual(QString::fromUtf8(form).arg(items), false, list);
        ASSERT_TRUE(parse.Understood) << form;
        EXPECT_TRUE(parse.Unread.isEmpty()) << form;
        ASSERT_EQ(list.Count(), 2) << form;
        EXPECT_EQ(Field(list, 0, "UnUsualQry"), QStringLiteral("2.56%")) << form;
        EXPECT_EQ(Field(list, 1, "UnUsualQry"), QStringLiteral("-2.60%")) << form;
        // The doubled inner space and the full-width letter survive unchanged.
        EXPECT_EQ(Field(list, 1, "StockName"), QStringLiteral("万  科Ａ")) << form;
        EXPECT_EQ(Field(list, 1, "Way"), QStringLiteral("-1")) << form;
    }
}

TEST(UnusualReply, NoReplyKeepsTheRowsAndAnEmptyOneEmptiesThem) {
    struct Case {
        const char* text;
        bool understood;
    };
    // Empty, non-JSON or truncated replies are not understood. A null data or an empty array is
    // understood and means there are no movements.
    const Case cases[] = {
        {"", false},
        {"<html>busy</html>", false},
        {"YDData({\"data\":{\"allstock\":[{\"tm\":93000", false},
        {"YDData({\"data\":null})", true},
        {"YDData({\"data\":{\"allstock\":[]}})", true},
    };
    for (const Case& c : cases) {
        TDataLst list;
        // The list is filled with kReply's three rows first, so the second parse shows whether it
        // keeps or clears them.
        ParseUnusual(QString::fromUtf8(kReply), false, list);
        const TUnusualParse parse = ParseUnusual(QString::fromUtf8(c.text), false, list);
        EXPECT_EQ(parse.Understood, c.understood) << c.text;
        // A reply that is not understood keeps the three earlier rows; an understood one replaces
        // them with its empty result.
        EXPECT_EQ(list.Count(), c.understood ? 0 : 3) << c.text;
    }
}

TEST(UnusualCounts, MovementsAreCountedPerSecurityAndDirection) {
    // sh600000 has two movements with direction 1 (8201 and 64) and one with -1 (8204); sh600001
    // has one with direction 1.
    const QString reply =
        QString::fromUtf8("cb({\"data\":{\"allstock\":["
                          "{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"甲\",\"t\":8201,\"i\":0.01},"
                          "{\"tm\":93100,\"c\":\"600001\",\"m\":1,\"n\":\"乙\",\"t\":8201,\"i\":0.01},"
                          "{\"tm\":93200,\"c\":\"600000\",\"m\":1,\"n\":\"甲\",\"t\":64,\"i\":500},"
                          "{\"tm\":93300,\"c\":\"600000\",\"m\":1,\"n\":\"甲\",\"t\":8204,\"i\":-0.02}"
                          "]}})");
    TDataLst list;
    ASSERT_TRUE(ParseUnusual(reply, false, list).Understood);
    const TYDCountTables tables = CountMovements(list);
    // Within each direction, rows are grouped by StockID and sorted by ascending count, so
    // sh600001 (1) comes before sh600000 (2).
    ASSERT_EQ(tables.Bullish.size(), 2u);
    // Fewest first.
    EXPECT_EQ(tables.Bullish[0].StockID, QStringLiteral("sh600001"));
    EXPECT_EQ(tables.Bullish[0].count, 1);
    EXPECT_EQ(tables.Bullish[1].StockID, QStringLiteral("sh600000"));
    // The count is also readable as text through Value.
    EXPECT_EQ(tables.Bullish[1].Value(QStringLiteral("count")), QStringLiteral("2"));
    EXPECT_EQ(tables.Bullish[1].Way, QStringLiteral("利好"));
    ASSERT_EQ(tables.Bearish.size(), 1u);
    EXPECT_EQ(tables.Bearish[0].Way, QStringLiteral("利空"));
    EXPECT_EQ(tables.Bearish[0].count, 1);
}

} // namespace
