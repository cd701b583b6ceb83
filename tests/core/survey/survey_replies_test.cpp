// The survey's and the related-stocks window's replies: real forms and
// broken ones (missing members, null, wrong types).

#include "core/boards/ListRecords.h"
#include "core/info/StockSurveyReplies.h"

#include <gtest/gtest.h>

namespace {

// Reads a literal as UTF-8, because the replies and expected texts contain Chinese characters.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

// A present text gives a heading with the name and code. A null or missing data member gives the
// missing-information line, and an empty name switches to the generic heading. A text of the wrong
// type, data as an array or a string, non-JSON, an empty reply or a top-level array give no value
// at all.
TEST(SurveyTitle, HeadingAndTextOrMissingLine) {
    struct Case {
        const char *reply, *name;
        std::optional<const char*> want;
    } cases[] = {
        {R"({"data":{"text":"银行业务"}})", "浦发银行", "一句话认识(浦发银行 600000)\r\n银行业务"},
        {R"({"data":null})", "浦发银行", "一句话认识(浦发银行 600000)\r\n 缺少相关信息!"},
        {R"({"code":0})", "", "一句话认识此股\r\n 缺少相关信息!"},
        {R"({"data":{"text":12}})", "x", std::nullopt},
        {R"({"data":[1,2]})", "x", std::nullopt},
        {R"({"data":"plain"})", "x", std::nullopt},
        {"not json", "x", std::nullopt},
        {"", "x", std::nullopt},
        {"[1]", "x", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseSurveyTitle(Q(c.reply), Q(c.name), QStringLiteral("600000"));
        // Whether a value exists is compared first, so *c.want is read only when both sides have
        // one.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.reply;
        if (got) {
            EXPECT_EQ(*got, Q(*c.want)) << c.reply;
        }
    }
}

// Of the seven items, the four with a label_name are kept, while the item without one, the number
// 7 and the null are dropped. Effects 1, -1 and 0 map to red, green and grey, and an effect given
// as the string "1" gets grey.
TEST(SurveyLabels, EffectsColoursAndBrokenItems) {
    const auto labels = ParseSurveyLabels(
        Q(R"({"data":{"600000.SS":[{"label_name":"高股息","effect":1},{"label_name":"破净","effect":-1},)"
          R"({"label_name":"银行","effect":0},{"label_name":"龙头","effect":"1"},{"effect":1},7,null]}})"),
        QStringLiteral("600000.SS"));
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), 4);
    EXPECT_EQ(SurveyLabelColor((*labels)[0].Effect), ArgbFromRgb(255, 0, 0));
    EXPECT_EQ(SurveyLabelColor((*labels)[1].Effect), ArgbFromRgb(0, 128, 0));
    EXPECT_EQ(SurveyLabelColor((*labels)[2].Effect), ArgbFromRgb(128, 128, 128));
    EXPECT_EQ(SurveyLabelColor((*labels)[3].Effect), ArgbFromRgb(128, 128, 128))
        << "text effect is no effect";
    // A null list, null data, a key for another symbol, an object in place of the list, an empty
    // reply and truncated JSON all give no value.
    for (const char* broken : {R"({"data":{"600000.SS":null}})", R"({"data":null})",
                               R"({"data":{"600001.SS":[]}})", R"({"data":{"600000.SS":{"a":1}}})", "", "{"})
        EXPECT_FALSE(ParseSurveyLabels(Q(broken), QStringLiteral("600000.SS"))) << broken;
}

// The callback wrapper is stripped before parsing, so a ')' inside a name is not taken as its end.
// f3 of -123 becomes "-1.23" and "-" becomes "0.00". f140 "600000" with f141 1 becomes "sh600000",
// and a null f128 gives an empty name.
TEST(SurveyBKList, CallbackReplyIntoSectorRowsAndBrokenRepliesKeepTheList) {
    TDataLst list;
    ASSERT_TRUE(ParseBKList(
        list,
        Q(R"(jQuery1_2({"rc":0,"data":{"total":2,"diff":[)"
          R"j({"f12":"BK0475","f14":"银行(含农商行)","f3":-123,"f128":"浦发银行","f140":"600000","f141":1},)j"
          R"({"f12":"BK0596","f14":"融资融券","f3":"-","f128":null}]}});)")));
    ASSERT_EQ(list.Count(), 2);
    auto* first = static_cast<TBKRec*>(list.At(0));
    EXPECT_EQ(first->BKCode, QStringLiteral("BK0475"));
    EXPECT_EQ(first->BKName, Q("银行(含农商行)")) << "a ')' inside a name does not cut the list";
    EXPECT_EQ(first->BKUpDown, QStringLiteral("-1.23"));
    EXPECT_EQ(first->StockID, QStringLiteral("sh600000"));
    EXPECT_EQ(first->StockName, Q("浦发银行"));
    auto* second = static_cast<TBKRec*>(list.At(1));
    EXPECT_EQ(second->BKUpDown, QStringLiteral("0.00"));
    EXPECT_TRUE(second->StockName.isEmpty());

    // Every broken reply returns false and leaves the two parsed rows, so a failed parse never
    // clears the list. An empty diff array also counts as a failure.
    for (const char* broken : {"", "  ", "cb()", "cb({\"data\":null})", "cb({\"data\":{\"diff\":null}})",
                               "cb({\"data\":{\"diff\":[]}})", "cb({\"data\":{\"diff\":{\"0\":{}}}})",
                               "cb({\"data\":{\"diff\":[1,\"x\"]}})", "cb({\"data\":"}) {
        EXPECT_FALSE(ParseBKList(list, Q(broken))) << broken;
        EXPECT_EQ(list.Count(), 2) << broken;
    }
}

// The quoted reply has 21 comma-separated fields and yields 19 items. Items 0 to 4 take fields 3,
// 2, 4, 6 and 5, and from item 5 on item i takes field i + 2. Item 5 is 145600000000 / 1e8 =
// 1456.00 with the unit, item 9 is field 11 ("0") with a percent sign, and item 13 is 29352000000
// / 1e8 = 293.52.
TEST(SurveyBasic, FieldsIntoLabelsInOrderAndAShortReplyStops) {
    const QString full = QStringLiteral(
        "jQuery1_2((\"600000,浦发银行,1.52,2020-09-30,5.12,18.20,0.53,145600000000,-3.5,45000000000,2.1,"
        "0,29.8,8.4,91.9,29352000000,300000000000,28100000000,290000000000,6.8,1999-11-10\"))");
    const auto items = ParseSurveyBasic(full);
    ASSERT_EQ(items.size(), 19);
    struct Want {
        int index;
        const char *label, *text;
    } wants[] = {{0, "lbTime", "发布日期:2020年三季度"},
                 {1, "lb2", "1.52"},
                 {2, "lb4", "5.12"},
                 {3, "lb6", "0.53"},
                 {4, "lb5", "18.20"},
                 {5, "lb7", "1456.00亿"},
                 {6, "lb8", "-3.5%"},
                 {9, "lb11", "0%"},
                 {13, "lb15", "293.52亿"},
                 {18, "lb20", "1999-11-10"}};
    for (const Want& w : wants) {
        EXPECT_EQ(items[w.index].Label, QLatin1String(w.label));
        EXPECT_EQ(items[w.index].Text, Q(w.text)) << w.label;
    }
    // The negative item is coloured and keeps its signed value, while the amount item is not
    // coloured.
    EXPECT_TRUE(items[6].Coloured);
    EXPECT_LT(items[6].Value, 0);
    EXPECT_FALSE(items[5].Coloured);

    // Five fields give lbTime, lb2 and lb4, then stop at lb6, which needs field 6. 08-15 is not a
    // quarter end, so the date is shown as it is.
    const auto shortReply = ParseSurveyBasic(QStringLiteral("cb((\"600000,x,1.52,2020-08-15,5.12\"))"));
    ASSERT_EQ(shortReply.size(), 3) << "field 6 is missing: lbTime, lb2, lb4 only";
    EXPECT_EQ(shortReply[0].Text, Q("发布日期:2020-08-15"));
    EXPECT_TRUE(ParseSurveyBasic(QString()).isEmpty());
    EXPECT_TRUE(ParseSurveyBasic(QStringLiteral("{\"data\":null}")).isEmpty());
}

TEST(SurveyEvents, EventsInOrderAndBrokenDocuments) {
    // The date is cut to its first 10 characters. A null date gives an empty text, a numeric
    // EventType does not drop its item, and the string "junk" is skipped.
    const auto events = ParseSurveyEvents(Q(
        R"({"Result":{"DaShiTiXingList":[{"NoticeDate":"2020-08-01T00:00:00","EventType":"增减持计划","Content":"股东减持"},)"
        R"({"NoticeDate":null,"EventType":3,"Content":"x"},"junk"]}})"));
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 2);
    EXPECT_EQ((*events)[0].NoticeDate, QStringLiteral("2020-08-01"));
    EXPECT_EQ((*events)[0].EventType, Q("增减持计划"));
    EXPECT_TRUE((*events)[1].NoticeDate.isEmpty());
    // Non-JSON, a null Result or list, and a Result that is an array all give no value.
    for (const char* broken : {"", "<html></html>", R"({"Result":null})",
                               R"({"Result":{"DaShiTiXingList":null}})", R"({"Result":[]})"})
        EXPECT_FALSE(ParseSurveyEvents(Q(broken))) << broken;
}

// Kind 0 reads yyzsr and kind 1 reads gsjlr. A text amount with the unit is multiplied by 1e8:
// 1456.12 gives 145612000000 and -3.5 gives -350000000. A plain number is truncated (98000.7 gives
// 98000), a null gives 0, and items without a date string are dropped.
TEST(SurveyIncome, RevenueOrProfitPerReport) {
    const QString reply =
        Q(R"([{"date":"2020-09-30","yyzsr":"1456.12亿","gsjlr":"-3.5亿"},)"
          R"({"date":"2020-06-30","yyzsr":98000.7,"gsjlr":null},{"yyzsr":"1"},{"date":5}])");
    const auto revenue = ParseIncomeMap(reply, 0);
    ASSERT_TRUE(revenue);
    ASSERT_EQ(revenue->size(), 2);
    EXPECT_EQ((*revenue)[0].year, 2020);
    EXPECT_EQ((*revenue)[0].quarter, QStringLiteral("09-30"));
    EXPECT_EQ((*revenue)[0].Amt, 145612000000LL);
    EXPECT_EQ((*revenue)[1].Amt, 98000);
    const auto profit = ParseIncomeMap(reply, 1);
    ASSERT_TRUE(profit);
    EXPECT_EQ((*profit)[0].Amt, -350000000LL);
    EXPECT_EQ((*profit)[1].Amt, 0);
    // Only a JSON array is accepted, and an empty array gives an empty list rather than no value.
    for (const char* broken : {"", "{}", "{\"data\":[]}", "[", "null"})
        EXPECT_FALSE(ParseIncomeMap(Q(broken), 0)) << broken;
    EXPECT_TRUE(ParseIncomeMap(QStringLiteral("[]"), 0)->isEmpty());
}

// f13 gives the market whether it is the number 0 or the string "1". f2 1234 gives "12.34" and f3
// -56 gives "-0.56%", while "-" and null give "0" and "0%". An empty or non-array diff gives no
// value.
TEST(RelatedStocks, ListFromCallbackAndBrokenReplies) {
    const auto list = ParseXGStocks(
        Q(R"j(jQuery1_2({"data":{"diff":[{"f12":"000001","f13":0,"f14":"平安银行(A)","f2":1234,"f3":-56},)j"
          R"({"f12":"600036","f13":"1","f14":"招商银行","f2":"-","f3":null}]}}))"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ((*list)[0].StockID, QStringLiteral("sz000001"));
    EXPECT_EQ((*list)[0].StockName, Q("平安银行(A)"));
    EXPECT_EQ((*list)[0].CurPrice, QStringLiteral("12.34"));
    EXPECT_EQ((*list)[0].UpDown, QStringLiteral("-0.56%"));
    EXPECT_EQ(SurveyChangeColor(-0.56), ArgbFromRgb(0, 128, 0));
    EXPECT_EQ((*list)[1].StockID, QStringLiteral("sh600036"));
    EXPECT_EQ((*list)[1].CurPrice, QStringLiteral("0"));
    EXPECT_EQ((*list)[1].UpDown, QStringLiteral("0%"));
    for (const char* broken :
         {"", "cb({\"data\":null})", "cb({\"data\":{\"diff\":[]}})", "cb({\"data\":{\"diff\":7}})"})
        EXPECT_FALSE(ParseXGStocks(Q(broken))) << broken;
}

} // namespace
