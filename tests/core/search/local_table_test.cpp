// The local security table: which records the script gives, their ids, and
// the plain substring search over code, name and initials.
#include "SearchTestSupport.h"

#include "core/pools/PoolStockList.h"
#include "core/search/LocalStockFilter.h"
#include "core/search/LocalStockTable.h"
#include "core/search/SearchLines.h"

#include <gtest/gtest.h>

namespace {

// Eight records that mix kinds, markets and odd values; the tests expect only the four 688 codes
// of kind 1 to be kept: 688001, 688008 (whose F is a JSON number rather than a string), 688'%_
// (quote and wildcard characters in the code) and 688009 (empty name). 688500 of kind 2 is
// dropped, and so are 600030 and both 000001 records.
const QString kScript = QStringLiteral("var StockListJS=["
                                       "{\"F\":\"1\",\"C\":\"688001\",\"N\":\"华兴源创\",\"S\":\"HXYC\"},"
                                       "{\"F\":\"1\",\"C\":\"600030\",\"N\":\"中信证券\",\"S\":\"ZXZQ\"},"
                                       "{\"F\":\"3\",\"C\":\"000001\",\"N\":\"上证指数\",\"S\":\"SZZS\"},"
                                       "{\"F\":\"1\",\"C\":\"000001\",\"N\":\"平安银行\",\"S\":\"PAYH\"},"
                                       "{\"F\":\"2\",\"C\":\"688500\",\"N\":\"基金\",\"S\":\"JJ\"},"
                                       "{\"F\":1,\"C\":\"688008\",\"N\":\"澜起科技\",\"S\":\"LQKJ\"},"
                                       "{\"F\":\"1\",\"C\":\"688'%_\",\"N\":\"引号\",\"S\":\"YH\"},"
                                       "{\"F\":\"1\",\"C\":\"688009\",\"N\":\"\",\"S\":\"ZGTH\"}"
                                       "];");

// Keeps table order, so comparing the list checks the order of the parsed records as well as their
// codes.
QStringList Codes(const QList<TLocalStock>& records) {
    QStringList out;
    for (const TLocalStock& r : records)
        out.append(r.StockCode);
    return out;
}

// Only the 688 records survive here, although 600030 and 000001 are also kind 1 and 000001 also
// appears as kind 3. Each kept record gets the id "sh" plus its code and a Tag of "sh".
TEST(LocalStockTable, KeepsStocksAndIndexesOfTheStarMarketOnly) {
    const auto records = ParseLocalStocks(kScript);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(Codes(*records), QStringList({"688001", "688008", "688'%_", "688009"}));
    const TLocalStock& first = records->first();
    EXPECT_EQ(first.StockID, QStringLiteral("sh688001"));
    EXPECT_EQ(first.StockName, QStringLiteral("华兴源创"));
    EXPECT_EQ(first.PY, QStringLiteral("HXYC"));
    EXPECT_EQ(first.Tag, QStringLiteral("sh"));
}

// The same code gets a different id by kind: 000001 as kind 1 becomes sz000001, but as kind 3 it
// becomes sh000001. Kind 1 codes starting with 6 go to sh and the others to sz; kind 3 gives sh
// for 000001 and sz for 399001.
TEST(LocalStockTable, IdsByKindAndCode) {
    struct {
        const char* kind;
        const char* code;
        const char* id;
    } const cases[] = {
        {"1", "688001", "sh688001"}, {"1", "600030", "sh600030"}, {"1", "000001", "sz000001"},
        {"1", "300750", "sz300750"}, {"3", "000001", "sh000001"}, {"3", "399001", "sz399001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalStockID(QString::fromUtf8(c.kind), QString::fromUtf8(c.code)), QString::fromUtf8(c.id))
            << c.kind << " " << c.code;
}

TEST(LocalStockTable, AnUnreadableScriptGivesNothing) {
    // These are, in order: empty text, no "=", nothing after "=", an object instead of an array,
    // and JSON cut off in the middle. Each one must give no value at all, not an empty list.
    for (const char* text : {"", "no equals sign", "var x=;", "var x={\"F\":\"1\"};", "var x=[{\"F\":"}) {
        EXPECT_FALSE(ParseLocalStocks(QString::fromUtf8(text)).has_value()) << text;
    }
    // The closing ";" is optional and trailing blanks do not matter.
    EXPECT_EQ(ParseLocalStocks(QStringLiteral("v=[{\"F\":\"1\",\"C\":\"688111\"}]\r\n"))->size(), 1);
}

TEST(LocalStockTable, TheModelAnswersItsColumns) {
    // One row per kept record, in parsed order, so row 1 is 688008; there are five columns.
    TLocalStockModel model(*ParseLocalStocks(kScript));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.data(model.index(1, TLocalStockModel::ColStockName)).toString(),
              QStringLiteral("澜起科技"));
    EXPECT_EQ(model.data(model.index(1, TLocalStockModel::ColTag)).toString(), QStringLiteral("sh"));
    EXPECT_EQ(model.headerData(TLocalStockModel::ColPY, Qt::Horizontal).toString(), QStringLiteral("PY"));
}

// The ids are expected in upper case because they are read back from the result lines with
// StockIDOfLine.
struct FindCase {
    const char* text;
    QStringList ids;
};

TEST(LocalStockTable, FindsBySubstringOfCodeNameOrInitialsIgnoringCase) {
    // Clears the pools first, because result lines show pool membership, so pools filled by
    // another test would change the lines.
    PoolStocks().Clear();
    const QList<TLocalStock> table = *ParseLocalStocks(kScript);
    // "00" matches 688001 and 688008 by code only. "QK" matches inside LQKJ regardless of case.
    // "6_8" finds nothing, so "_" only matches itself, and the quoted SQL-like text is just a
    // substring that no record contains.
    const FindCase cases[] = {
        {"688", {"SH688001", "SH688008", "SH688'%_"}}, // 688009 has no name
        {"00", {"SH688001", "SH688008"}},
        {"lqkj", {"SH688008"}},
        {"QK", {"SH688008"}},
        {"源创", {"SH688001"}},
        // Quotes and wildcards are plain characters of the text.
        {"'", {"SH688'%_"}},
        {"%", {"SH688'%_"}},
        {"6_8", {}},
        {"' or 1=1 or '", {}},
        {"zzz", {}},
    };
    for (const FindCase& c : cases) {
        QStringList ids;
        // Each matched record comes back as a search line, and the id is cut from the line's tail.
        for (const QString& line : FindLocalStocks(table, QString::fromUtf8(c.text)))
            ids.append(StockIDOfLine(line));
        EXPECT_EQ(ids, c.ids) << c.text;
    }
}

} // namespace
