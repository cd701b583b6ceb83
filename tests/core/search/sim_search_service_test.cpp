// The simulated market's search endpoints: the pinyin initials of the names
// it serves, the security table script and the suggestions.
#include "SearchTestSupport.h"

#include "core/search/LocalStockTable.h"
#include "core/search/Suggestions.h"
#include "marketsim/MarketModel.h"
#include "marketsim/PinyinInitials.h"
#include "marketsim/SearchService.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

using namespace marketsim;

// A function-local static, so one MarketModel is built on first use and then shared by every test
// in this file.
const MarketModel& Model() {
    static const MarketModel model;
    return model;
}

// Digits and Latin letters are kept and upper-cased (TCL, 300), while "-", "*" and spaces are
// dropped, and full-width "Ａ" gives A. 阿 gives E in 东阿阿胶 but A in 阿里巴巴, so the initials depend on
// the word and not only on the character.
TEST(SimPinyin, InitialsOfServedNames) {
    struct {
        const char16_t* name;
        const char* initials;
    } const cases[] = {
        {u"浦发银行", "PFYH"}, {u"中信证券", "ZXZQ"},    {u"长江电力", "CJDL"}, {u"三一重工", "SYZG"},
        {u"乐普医疗", "LPYL"}, {u"厦门钨业", "XMWY"},    {u"大参林", "DSL"},    {u"藏格矿业", "ZGKY"},
        {u"东阿阿胶", "DEEJ"}, {u"阿里巴巴-W", "ALBBW"}, {u"沪深300", "HS300"}, {u"*ST美丽", "STML"},
        {u"万  科Ａ", "WKA"},  {u"TCL中环", "TCLZH"},    {u"青农商行", "QNSH"}, {u"银河娱乐", "YHYL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinyinInitials(QString::fromUtf16(c.name)), QString::fromLatin1(c.initials))
            << QString::fromUtf16(c.name).toStdString();
}

// Only A-shares, indexes and Hong Kong names are checked. The range 0x4E00–0x9FFF is the CJK
// Unified Ideographs block, and the count above 500 makes sure the loop really went over the
// served set.
TEST(SimPinyin, EveryChineseCharacterOfEveryServedNameIsKnown) {
    int names = 0;
    for (const SimSecurity& s : Model().securities()) {
        if (s.kind != SecKind::AShare && s.kind != SecKind::Index && s.kind != SecKind::HongKong)
            continue;
        ++names;
        for (QChar c : s.name) {
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
                EXPECT_TRUE(HasPinyinInitial(c)) << s.name.toStdString();
            }
        }
    }
    EXPECT_GT(names, 500);
}

TEST(SimSearchService, TheScriptListsStocksAndIndexesInGbk) {
    // The script is served as GBK bytes and has to be decoded before ParseLocalStocks can read it.
    const QString script = QStringDecoder("GBK").decode(StockListScript(Model()));
    ASSERT_TRUE(script.startsWith(QLatin1String("var StockListJS=[")));
    EXPECT_TRUE(
        script.contains(QStringLiteral("{\"F\":\"1\",\"C\":\"600000\",\"N\":\"浦发银行\",\"S\":\"PFYH\"}")));
    EXPECT_TRUE(
        script.contains(QStringLiteral("{\"F\":\"3\",\"C\":\"000001\",\"N\":\"上证指数\",\"S\":\"SZZS\"}")));
    const auto records = ParseLocalStocks(script);
    ASSERT_TRUE(records.has_value());
    EXPECT_GT(records->size(), 30);
    // After parsing, the first kept record is sh688001, as in the hand-written script of the local
    // table tests.
    EXPECT_EQ(records->first().StockID, QStringLiteral("sh688001"));
}

// Initials match regardless of case (zxzq and ZXZQ). An empty query, an unknown query and 688008
// all get exactly v_hint="N", which shows the service has no entry for that STAR code.
TEST(SimSearchService, SuggestsByCodeNameOrInitials) {
    struct {
        const char* query;
        const char* first; // market + code of the first entry, empty for none
    } const cases[] = {
        {"600030", "sh600030"}, {"zxzq", "sh600030"},   {"ZXZQ", "sh600030"}, {"中信证券", "sh600030"},
        {"00700", "hk00700"},   {"399001", "sz399001"}, {"688008", ""},       {"", ""},
        {"qqqq", ""},
    };
    for (const auto& c : cases) {
        const QString reply = QString::fromLatin1(SuggestReply(Model(), QString::fromUtf8(c.query)));
        const QList<TSuggestion> entries = ParseSuggestions(reply);
        // An empty expected first entry means the reply itself must be the "N" answer.
        if (*c.first == 0) {
            EXPECT_EQ(reply, QStringLiteral("v_hint=\"N\";")) << c.query;
            continue;
        }
        ASSERT_FALSE(entries.isEmpty()) << c.query;
        EXPECT_EQ(entries.first().Market + entries.first().Code, QString::fromLatin1(c.first)) << c.query;
        // No reply may hold more than ten entries.
        EXPECT_LE(entries.size(), 10);
    }
    const QList<TSuggestion> one =
        ParseSuggestions(QString::fromLatin1(SuggestReply(Model(), QStringLiteral("600030"))));
    EXPECT_EQ(one.first().Name, QStringLiteral("中信证券"));
}

} // namespace
