// The lines of the search list: fixed-width text, then the upper-case id.
#include "SearchTestSupport.h"

#include "core/pools/PoolStockList.h"
#include "core/search/LocalStockTable.h"
#include "core/search/SearchLines.h"

#include <gtest/gtest.h>

namespace {

// Empties the shared pools both on entry and on exit, so pool flags set in one test cannot leak
// into another.
class PoolGuard {
public:
    PoolGuard() { PoolStocks().Clear(); }
    ~PoolGuard() { PoolStocks().Clear(); }
};

struct OnlineCase {
    const char* market;
    const char* code;
    const char* name;
    const char16_t* line; // empty: not listed
};

// With field "2" holding 600030, that line shows "-Y-" in its three flag characters, and an
// unpooled code shows "---". The market is matched regardless of case ("SZ" gives 深圳), and online
// names are upper-cased ("tencent" gives TENCENT). The "us" market and an empty market give an
// empty line.
TEST(SearchLines, OnlineLinesPadCodeAndNameAndEndWithTheUpperCaseId) {
    PoolGuard pools;
    PoolStocks().AddField(QStringLiteral("2"), QStringLiteral("600030"));
    const OnlineCase cases[] = {
        {"sh", "600030", "中信证券", u"上海 600030    -Y-   中信证券                           SH600030"},
        {"SZ", "000001", "平安银行", u"深圳 000001    ---   平安银行                           SZ000001"},
        {"hk", "00700", "tencent", u"香港 00700     ---   TENCENT                        HK00700"},
        // A name longer than ten characters is cut; a long code is cut to ten.
        {"hk", "01928", "金沙中国有限公司澳门分公司",
         u"香港 01928     ---   金沙中国有限公司澳门                     HK01928"},
        {"sh", "60003012345", "x", u"上海 6000301234---   X                              SH60003012345"},
        {"us", "BABA", "阿里巴巴", u""},
        {"", "600030", "中信证券", u""},
    };
    // In the eleven-digit case, only the first ten characters "6000301234" are shown, while the id
    // at the end keeps the full code.
    for (const OnlineCase& c : cases) {
        const QString line = OnlineResultLine(QString::fromUtf8(c.market), QString::fromUtf8(c.code),
                                              QString::fromUtf8(c.name));
        EXPECT_EQ(line, QString::fromUtf16(c.line)) << c.market << c.code;
        if (!line.isEmpty()) {
            // The fixed-width text always takes kSearchLineTextWidth characters, so the id is
            // exactly what follows it.
            EXPECT_EQ(line.size(), kSearchLineTextWidth + StockIDOfLine(line).size());
        }
    }
}

// With 688001 in fields 1 and 3, the flags read "Y-Y", one character per field from 1 to 3. Unlike
// online names, the local name keeps its lower-case "abc", and a "bj" record gives no line.
TEST(SearchLines, LocalLinesKeepTheNameAsItIs) {
    PoolGuard pools;
    PoolStocks().AddField(QStringLiteral("1"), QStringLiteral("688001"));
    PoolStocks().AddField(QStringLiteral("3"), QStringLiteral("688001"));
    const TLocalStock rec{"sh688001", "688001", "华兴源创abc", "HXYC", "sh"};
    EXPECT_EQ(LocalResultLine(rec),
              QStringLiteral("上海 688001    Y-Y   华兴源创abc                        SH688001"));
    const TLocalStock other{"bj830799", "830799", "艾融软件", "ARRJ", "bj"};
    EXPECT_TRUE(LocalResultLine(other).isEmpty());
}

// A contract is exactly two letters followed by four digits: "ic20" is too short, "if20121" is too
// long, and "600030" has no letters. The line shows the contract in upper case twice, and its id
// adds the market digit 1, giving IF20121.
TEST(SearchLines, AFuturesContractTypedInFullIsOneLineWithTheMarketDigit) {
    struct {
        const char* text;
        bool contract;
    } const cases[] = {
        {"if2012", true}, {"IH2103", true}, {"ic20", false}, {"if20121", false}, {"600030", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFuturesContractText(QString::fromUtf8(c.text)), c.contract) << c.text;
    const QString line = FuturesContractLine(QStringLiteral("if2012"));
    EXPECT_EQ(line, QStringLiteral("IF2012    IF2012                                  IF20121"));
    EXPECT_EQ(StockIDOfLine(line), QStringLiteral("IF20121"));
}

TEST(SearchLines, PadCutAndTheIdOfAShortLine) {
    // PadCut pads with spaces to the width or cuts to it. A line shorter than the text width has
    // an empty id, and MarketLabel ignores letter case.
    EXPECT_EQ(PadCut(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(PadCut(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(StockIDOfLine(QStringLiteral("short")), QString());
    EXPECT_EQ(MarketLabel(QStringLiteral("Sz")), QStringLiteral("深圳"));
}

} // namespace
