// The screener's conditions: the catalogue, what a page's controls give as a
// label and a query piece, and the numbers moved by their decimal point.

#include "core/screener/ConditionBuilder.h"
#include "core/screener/DecimalText.h"
#include "core/screener/ParaCatalogue.h"

#include <gtest/gtest.h>

namespace {
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// Returns the catalogue entry for an exact key as a reference so the tests can read its fields
// directly; a missing key is reported with the key in the message.
const TPara& Para(const char* key) {
    const TPara* p = ParaCatalogue().FindItem(QLatin1String(key));
    EXPECT_NE(p, nullptr) << key;
    return *p;
}

// Lookup is exact: "CZ_GZ01" and "cz_gz01 " are not found, while "cz_gz01" is found further down.
TEST(ParaCatalogue, HoldsEveryConditionWithItsChoices) {
    const TParaLst& cat = ParaCatalogue();
    EXPECT_EQ(cat.Items().size(), 86u);
    EXPECT_EQ(cat.FindItem(QStringLiteral("CZ_GZ01")), nullptr);
    EXPECT_EQ(cat.FindItem(QStringLiteral("cz_gz01 ")), nullptr);
    // The index flags come before the market range in the catalogue.
    const auto& items = cat.Items();
    // Position 9 is an index flag and position 14 the market range "gf", so the flags come first
    // in the list.
    EXPECT_EQ(items[9].ID, QLatin1String("gfzs1"));
    EXPECT_EQ(items[14].ID, QLatin1String("gf"));
    // Each flag has one choice and each other condition five, except hqzb06 with three, the gbzb0
    // share counts with unit type U with six, and gdhs04 with four.
    for (const TPara& p : items) {
        int expected = p.IsFlag() ? 1 : 5;
        if (p.ID == QLatin1String("hqzb06"))
            expected = 3;
        else if (p.ID.startsWith(QLatin1String("gbzb0")) && p.FieldUntType == QLatin1String("U"))
            expected = 6;
        else if (p.ID == QLatin1String("gdhs04"))
            expected = 4;
        EXPECT_EQ(p.Values.size(), expected) << p.ID.toStdString();
        // Every entry's FieldCode equals its ID.
        EXPECT_EQ(p.FieldCode, p.ID);
    }
    // A choice keeps its shown text, its numeric value and its unit letter apart: the first choice
    // of cz_gbzb01 is value 5000 with unit w, and the second uses y.
    const TParaValue& wan = Para("cz_gbzb01").Values[0];
    EXPECT_EQ(wan.text, U8("5000万以下"));
    EXPECT_EQ(wan.Value, QLatin1String("5000"));
    EXPECT_EQ(wan.Unt, QLatin1String("w"));
    EXPECT_EQ(Para("cz_gbzb01").Values[1].Unt, QLatin1String("y"));
    // The operator code belongs to the choice and differs between conditions: 2 here, 5 for
    // gzzb04.
    EXPECT_EQ(Para("gzzb05").Values[0].Opr, QLatin1String("2"));
    EXPECT_EQ(Para("gzzb04").Values[0].Opr, QLatin1String("5"));
    // Choice IDs are not positional: the third choice of hqzb06 ends in _05.
    EXPECT_EQ(Para("hqzb06").Values[2].ID, QLatin1String("hqzb06_05"));
    const TParaValue& flag = Para("gfzs3").Values[0];
    EXPECT_EQ(flag.ID, QLatin1String("gfzs3_01"));
    EXPECT_EQ(flag.text, U8("上证50指数成分股"));
    EXPECT_EQ(flag.Opr, QLatin1String("3"));
    // StartRelation picks the operator codes the builder writes. In the page cases, ">=" and "<="
    // give 4 and 5, while ">" for hqzb05 and hqzb11 gives 1 for a lower bound and 2 for an upper
    // bound.
    EXPECT_EQ(Para("hqzb11").StartRelation, QLatin1String(">"));
    EXPECT_EQ(Para("hqzb07").StartRelation, QLatin1String(">="));
    EXPECT_EQ(Para("hqzb05").StartRelation, QLatin1String(">"));
    // ConditionType differs between entries, here R and C.
    EXPECT_EQ(Para("gdhs01").ConditionType, QLatin1String("R"));
    EXPECT_EQ(Para("jgcg01").ConditionType, QLatin1String("C"));
    // The page name is the key prefixed with "tsb_".
    EXPECT_EQ(ConditionPageName(QStringLiteral("jgcg02")), QLatin1String("tsb_jgcg02"));
}

// What the user does on one page, and the label and query that follow.
struct PageCase {
    const char* what;
    const char* key;
    const char* start;
    const char* end;
    // A unit index of -1 leaves the unit to the builder: for gbzb01, "2" with -1 becomes "2y",
    // while an end unit of 0 gives "5000w".
    int startUnit, endUnit;
    const char* label; // empty: no condition
    const char* query;
};

// The label starts with a space and the caption. A lower bound alone reads 大于等于, an upper bound
// alone 小于等于, and both bounds read "a ~ b". Percent inputs are moved two places left, so 15
// becomes 0.15 in both the label and the query.
TEST(ConditionBuilder, PageInputGivesLabelAndQuery) {
    const PageCase cases[] = {
        {"lower bound", "cz_gz01", "0.3", "", -1, -1, " 每股收益(元)[大于等于0.3]", "[cz_gz01(4|0.3)]"},
        {"both bounds", "cz_gz01", "0.3", "1", -1, -1, " 每股收益(元)[0.3 ~ 1]", "[cz_gz01(4|0.3,5|1)]"},
        {"percent", "ylnl01", "15", "", -1, -1, " 净资产收益率(%)[大于等于0.15]", "[ylnl01(4|0.15)]"},
        {"percent exact", "ylnl01", "1.1", "57", -1, -1, " 净资产收益率(%)[0.011 ~ 0.57]",
         "[ylnl01(4|0.011,5|0.57)]"},
        {"share count 万", "gbzb01", "", "5000", -1, 0, " 总股本[小于等于5000w]", "[gbzb01(5|5000w)]"},
        {"share count no unit", "gbzb01", "2", "", -1, -1, " 总股本[大于等于2y]", "[gbzb01(4|2y)]"},
        {"days strict", "hqzb05", "3", "", -1, -1, " 近日创历史新高(天)[大于3]", "[hqzb05(1|3)]"},
        {"strict upper", "hqzb11", "", "5", -1, -1, " 阶段涨幅(%)[小于0.05]", "[hqzb11(2|0.05)]"},
        {"blanks trimmed", "gz01", " 2 ", " ", -1, -1, " 每股收益(元)[大于等于2]", "[gz01(4|2)]"},
        {"cleared page", "gz01", "", " ", -1, -1, "", ""},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSeltionField item;
        // Returns whether the page yields a condition at all and fills item only then. Bounds are
        // trimmed first, so " 2 " gives 2, and two blank bounds give none.
        const bool has = BuildRangeCondition(
            Para(c.key), {QString::fromUtf8(c.start), QString::fromUtf8(c.end), c.startUnit, c.endUnit},
            item);
        TSeltionFieldLst list;
        if (has)
            list.AddField(item);
        // The label is compared only when a condition was built; otherwise the expected label is
        // empty.
        EXPECT_EQ(has ? ConditionLabelText(item) : QString(), U8(c.label));
        // A list holding only its fixed items gives an empty query, which the cleared page relies
        // on.
        EXPECT_EQ(ConditionString(list), QLatin1String(c.query));
    }
}

// A bound must be a plain decimal number. Exponents, commas, a lone minus and text carrying
// brackets into the query are all refused with a message.
TEST(ConditionBuilder, BoundsMustBeNumbers) {
    for (const char* bad : {"abc", "1e3", "1,5", "-", "]", "1)[gf1"}) {
        TSeltionField item;
        QString error;
        EXPECT_FALSE(BuildRangeCondition(Para("gz01"), {QLatin1String(bad), {}, -1, -1}, item, &error))
            << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    TSeltionField item;
    // A sign and a leading point are accepted, and the error argument may be left out.
    EXPECT_TRUE(BuildRangeCondition(Para("gz01"), {QStringLiteral("-0.5"), QStringLiteral(".5")}, item));
}

// The query lists the pieces in the order the items were added. The three fixed items at the front
// add nothing, so the first added item is at index 3.
TEST(ConditionBuilder, FlagsRangesAndSectorsJoinInListOrder) {
    TSeltionFieldLst list;
    list.AddField(BuildIndexCondition(QStringLiteral("gfzs3"), U8("上证50指数成分股")));
    list.AddField(BuildMarketRangeCondition(2, U8("深A")));
    list.AddField(BuildFlagCondition(Para("hqzb01")));
    list.AddField(BuildSectorCondition(QStringLiteral("BK0475"), U8("银行"), QStringLiteral("hy(BK0475)")));
    EXPECT_EQ(ConditionString(list), QLatin1String("[gfzs3][gf2][hqzb01][hy(BK0475)]"));
    EXPECT_EQ(ConditionLabelText(list.Items()[3]), U8(" 上证50指数成分股[是]"));
    // A flag's label wraps its value in a second pair of brackets.
    EXPECT_EQ(ConditionLabelText(list.Items()[5]), U8(" 破发股票[[是]]"));
    // The market range is one item: choosing another overwrites it, "全部" removes it.
    list.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    EXPECT_EQ(ConditionString(list), QLatin1String("[gfzs3][gf1][hqzb01][hy(BK0475)]"));
    // The market range is removed through its page name and key, the index flag by key alone.
    list.DelItemFromTabSheet(QStringLiteral("tbs_gpfw"), QStringLiteral("gf"));
    list.DelItem(QStringLiteral("gfzs3"));
    EXPECT_EQ(ConditionString(list), QLatin1String("[hqzb01][hy(BK0475)]"));
    // Clearing keeps the three fixed items, and these give an empty query.
    list.ClearConditions();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(ConditionString(list).isEmpty());
}

// A sector id is a word of letters or underscores followed by "(BK" digits ")". Anything after the
// parenthesis, a space, a doubled parenthesis or another character such as & is refused.
TEST(ConditionBuilder, SectorIdsMustHaveTheirForm) {
    for (const char* good : {"hy(BK0475)", "gn_x(BK1)"})
        EXPECT_TRUE(IsSectorId(QLatin1String(good))) << good;
    for (const char* bad : {"", "BK0475", "hy(BK0475)][gf1", "hy(BK 1)", "hy(BK1))", "a&b(BK1)"})
        EXPECT_FALSE(IsSectorId(QLatin1String(bad))) << bad;
}

// The point is moved in the text, not through floating point. Negative places move it left,
// leading and trailing zeros are dropped, negative zero becomes "0", unreadable text gives "0",
// and a plus sign is dropped. Exponents are read here ("1e-3" by 2 gives "0.1"), though the range
// builder refuses them.
TEST(DecimalText, MovesThePointInTheText) {
    const struct {
        const char* in;
        int places;
        const char* out;
    } cases[] = {{"15", -2, "0.15"},  {"1.1", -2, "0.011"}, {"0.57", 2, "57"}, {"0.125", 2, "12.5"},
                 {"-20", -2, "-0.2"}, {"0", -2, "0"},       {"-0.00", 2, "0"}, {"100", -2, "1"},
                 {".5", 2, "50"},     {"007.50", 0, "7.5"}, {"abc", 2, "0"},   {"", 2, "0"},
                 {"1e-3", 2, "0.1"},  {"+3", -2, "0.03"}};
    for (const auto& c : cases)
        EXPECT_EQ(ShiftDecimalPoint(QLatin1String(c.in), c.places), QLatin1String(c.out)) << c.in;
}

// The count is divided by 10000 and rounded half to even: 25000 gives 2.5, which becomes 2; 35000
// gives 3.5, which becomes 4; 123456789 gives 12345.6789, which becomes 12346. Unreadable and
// negative counts give 0万.
TEST(DecimalText, SharesInWanRoundHalvesToEven) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"123456789", "12346万"}, {"25000", "2万"}, {"35000", "4万"}, {"x", "0万"}, {"-4000", "0万"}};
    for (const auto& c : cases)
        EXPECT_EQ(SharesInWan(QLatin1String(c.in)), U8(c.out)) << c.in;
}
} // namespace

namespace {
TEST(ConditionBuilder, ConditionTextGivesTheScreenersItems) {
    for (const char* condition :
         {"[cz_gz01(4|0.3,5|1)][gf2]", "[ylnl01(4|0.011,5|0.57)]", "[gbzb01(5|5000w)]",
          "[hqzb05(1|3)][gfzs3][hy(BK0475)][ggxg01][jgcg02]", "[hqzb11(2|0.05)]"}) {
        TSeltionFieldLst list;
        QString error;
        // Parsing a condition string and writing it back must give the same text for ranges,
        // market ranges, index flags, sectors and flags.
        ASSERT_TRUE(SeltionFieldsFromCondition(QLatin1String(condition), list, error)) << condition;
        EXPECT_EQ(ConditionString(list), QLatin1String(condition));
    }
    TSeltionFieldLst list;
    QString error;
    ASSERT_TRUE(SeltionFieldsFromCondition(QStringLiteral("[ylnl01(4|0.15)]"), list, error));
    // A parsed range gets the same label as one built from the page, and its value is not moved
    // again: 0.15 stays 0.15.
    EXPECT_EQ(ConditionLabelText(list.Items().back()), QString::fromUtf8(" 净资产收益率(%)[大于等于0.15]"));
    // Refused inputs include empty or unbracketed text, an unknown market number or key, a
    // repeated or unknown operator, a share count without a unit, trailing text, bounds on a flag,
    // a range without bounds and a space in a sector id.
    for (const char* bad : {"", "gf1", "[gf9]", "[gf]", "[zz(4|1)]", "[gz01(4|1,4|2)]", "[gz01(3|1)]",
                            "[gbzb01(5|5000)]", "[gz01(4|1)]x", "[hqzb01(4|1)]", "[gz01]", "[a b(BK1)]"}) {
        EXPECT_FALSE(SeltionFieldsFromCondition(QLatin1String(bad), list, error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Parsing also refuses text that the catalogue would turn into a different query: an operator
// other than the entry's relation, or a second piece for a key, market range, index box or sector
// code even when the pieces are not adjacent. The message names the first piece that breaks the
// rule.
TEST(ConditionBuilder, ConditionTextIsRefusedWhereTheScreenerWouldRunSomethingElse) {
    const struct {
        const char* condition;
        const char* named; // the piece the message names
    } cases[] = {
        {"[cz_gz01(1|0.3)]", "[cz_gz01(1|0.3)]"},     // the catalogue's lower relation is >=
        {"[gz01(4|1,2|2)]", "[gz01(4|1,2|2)]"},       // and its upper one <=
        {"[hqzb05(4|3)]", "[hqzb05(4|3)]"},           // this one's lower relation is >
        {"[gz01(4|1)][gz01(5|2)]", "[gz01(5|2)]"},    // a second piece for a key
        {"[gf1][gfzs3][gf2]", "[gf2]"},               // one market range
        {"[gfzs1][gfzs1]", "[gfzs1]"},                // one index box
        {"[hy(BK0475)][gn(BK0475)]", "[gn(BK0475)]"}, // one sector per code
        {"[ylnl01(4|0.1)][gf1][ylnl01(4|0.2)]", "[ylnl01(4|0.2)]"},
    };
    for (const auto& c : cases) {
        TSeltionFieldLst list;
        QString error;
        EXPECT_FALSE(SeltionFieldsFromCondition(QLatin1String(c.condition), list, error)) << c.condition;
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << c.condition << " -> " << error.toStdString();
    }
}
} // namespace
