// The screening reply, the rows of the result table, the query address and
// the sector picker's page.

#include "core/net/Hosts.h"
#include "core/screener/BKSelection.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ScreenQuery.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// A minimal field carrying only the page name, the key and the unit type that the row conversion
// reads.
TSeltionField Item(const char* code, const char* unt) {
    TSeltionField f;
    f.TabSheetName = QStringLiteral("tbs_") + QLatin1String(code);
    f.FieldCode = QLatin1String(code);
    f.ValueUnt = U8(unt);
    return f;
}

// The reply is a script assignment of an object. The variable name, a trailing semicolon, numbers
// given as strings and a lower-case "pagesize" are all accepted, and the counts are kept as text.
TEST(ScreenReply, ReadsTheAssignedObject) {
    TScreenReply reply;
    ASSERT_TRUE(ParseScreenReply(u"var "
                                 u"kWqTzRcn={\"Results\":[\"1,600000,浦发银行,0.125\"],\"AtPage\":2,"
                                 u"\"PageCount\":\"3\",\"pagesize\":40,"
                                 u"\"AllCount\":81};",
                                 reply));
    EXPECT_EQ(reply.Results, QStringList{U8("1,600000,浦发银行,0.125")});
    EXPECT_EQ(reply.AtPage, QLatin1String("2"));
    EXPECT_EQ(reply.PageCount, QLatin1String("3"));
    EXPECT_EQ(reply.PageSize, QLatin1String("40"));
    EXPECT_EQ(reply.AllCount, QLatin1String("81"));
    // An empty object parses, giving no results and an AllCount of "0".
    EXPECT_TRUE(ParseScreenReply(u"var x={}", reply));
    EXPECT_TRUE(reply.Results.isEmpty());
    EXPECT_EQ(reply.AllCount, QLatin1String("0"));
    for (const char16_t* bad : {u"", u"<html>error</html>", u"var x=[1,2]", u"var x={\"Results\":"})
        EXPECT_FALSE(ParseScreenReply(bad, reply));
}

TEST(ScreenReply, RowsConvertPercentAndShareUnits) {
    TSeltionFieldLst list;
    list.AddField(Item("ylnl01", "%"));
    list.AddField(Item("ggxg01", "I"));
    list.AddField(Item("gbzb01", "U"));
    list.AddField(Item("gz01", "元"));
    const struct {
        const char* what;
        const char* result;
        int sn;
        QStringList cells;
    } cases[] = {
        {"all pieces",
         "x,600000,浦发银行,0.125,123456789,0.57(2025)",
         1,
         {"1", "600000", U8("浦发银行"), "12.5", U8("公告(点击查看公告)"), U8("12346万"), "0.57"}},
        {"percent exactly",
         "x,000001,平安银行,0.57,-",
         7,
         {"7", "000001", U8("平安银行"), "57", U8("公告(点击查看公告)"), U8("0万"), ""}},
        {"short string", "x,600036", 2, {"2", "600036", "", "", U8("公告(点击查看公告)"), "", ""}},
        {"not numbers",
         "x,600519,name,-,abc,7",
         3,
         {"3", "600519", "name", "0", U8("公告(点击查看公告)"), U8("0万"), "7"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenRowCells(list, U8(c.result), c.sn), c.cells) << c.what;
    // The code is the second piece of a result, trimmed.
    EXPECT_EQ(ScreenResultCode(QStringLiteral("x, 600000 ,a")), QLatin1String("600000"));
}

TEST(ScreenQuery, AddressEncodesTheConditionAndAsksForThePage) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    // The page size is clamped to 6000, and a page or size of 0 becomes 1. The condition comes
    // before p, and ps comes last.
    const QString url = ScreenQueryUrl(QStringLiteral("[cz_gz01(4|0.3,5|1)][gf2]"), 3, 9000);
    EXPECT_TRUE(url.startsWith(QLatin1String("http://127.0.0.1:9/Stock/JS.aspx?type=xgq&sty=xgq&token=")));
    EXPECT_TRUE(url.contains(QLatin1String("&c=[cz_gz01(4|0.3,5|1)][gf2]&p=3&"))) << url.toStdString();
    EXPECT_TRUE(url.endsWith(QLatin1String("&ps=6000")));
    const QString hostile = ScreenQueryUrl(QStringLiteral("[gf1]&ps=1#x y"), 0, 0);
    // &, =, # and space in the condition are percent-encoded, so they cannot add parameters or cut
    // the query, while brackets and | stay as written.
    EXPECT_TRUE(hostile.contains(QLatin1String("&c=[gf1]%26ps%3D1%23x%20y&p=1&"))) << hostile.toStdString();
    EXPECT_TRUE(hostile.endsWith(QLatin1String("&ps=1")));
    const QUrlQuery query(QUrl(hostile).query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("c"), QUrl::FullyDecoded), QLatin1String("[gf1]&ps=1#x y"));
    EXPECT_EQ(ClampScreenPageSize(0), 1);
    EXPECT_EQ(ClampScreenPageSize(6001), 6000);
}

// A notices address is given only for exactly six digits; anything else gives an empty string.
TEST(ScreenQuery, NoticesOpenOnlyForSixDigitCodes) {
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    EXPECT_EQ(NoticesUrl(QStringLiteral("600000")),
              QLatin1String("http://127.0.0.1:9/notices/stock/600000.html"));
    for (const char* bad : {"", "60000", "6000001", "60000a", "../etc", "600000#"})
        EXPECT_TRUE(NoticesUrl(QLatin1String(bad)).isEmpty()) << bad;
}

// Lists 6, 7 and 8 hold industries, concepts and regions. The 不限 entry and the span with the
// malformed id give no item, while the "fb" span is a heading.
const char* const kPickerPage =
    "<html><ul id=\"gfzs6_def\"><li class=\"clearType\">不限</li><span>|</span>"
    "<li><span class=\"fb\">A</span></li>"
    "<li><span id=\"hy(BK0475)\" sortable=\"true\" sorttype=\"1\" "
    "onclick=\"sel('hy(BK0475)')\">银行</span></li>"
    "<li><span id=\"hy(BK0473)\" onclick=\"sel('hy(BK0473)')\">券商</span></li>"
    "<li><span id=\"hy(BK1)][gf1\" onclick=\"sel('x')\">坏的</span></li></ul>"
    "<ul id=\"gfzs7_def\"><li><span id=\"gn(BK0500)\" sortable=\"false\" "
    "onclick=\"sel('gn(BK0500)')\">芯片</span></li>"
    "<li><span id=\"gn(BK0501)\" onclick=\"sel('gn(BK0501)')\">锂电池</span></li></ul>"
    "<ul id=\"gfzs8_def\"><li><span id=\"dy(BK0150)\" onclick=\"sel('dy(BK0150)')\">上海</span></li>"
    "<li><span id=\"dy(BK0151)\" onclick=\"sel('dy(BK0151)')\">北京</span></li></ul></html>";

TEST(BKSelection, PageGivesThreeKindsAndChecksIds) {
    TBKSelLst list;
    list.LoadFromPage(U8(kPickerPage));
    // Seven items: the heading plus two entries of each of the three kinds.
    ASSERT_EQ(list.Items().size(), 7u);
    const TBKSel& heading = list.Items()[0];
    EXPECT_TRUE(heading.IsTag);
    EXPECT_EQ(heading.BKName, QLatin1String("A"));
    const TBKSel* bank = list.GetItem(QStringLiteral("BK0475"));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->ID, QLatin1String("hy(BK0475)"));
    EXPECT_EQ(bank->BKName, U8("银行"));
    EXPECT_EQ(bank->BKType, QLatin1String("HY"));
    // FindTag is the heading that precedes the entry.
    EXPECT_EQ(bank->FindTag, QLatin1String("A"));
    EXPECT_EQ(bank->sorttype, QLatin1String("1"));
    // Entries are sortable unless the attribute says "false".
    EXPECT_FALSE(list.GetItem(QStringLiteral("BK0500"))->sortable);
    EXPECT_TRUE(list.GetItem(QStringLiteral("BK0501"))->sortable);
    EXPECT_EQ(list.GetItem(QStringLiteral("BK1")), nullptr);
    EXPECT_EQ(list.GetItem(QStringLiteral("BK0151"))->BKType, QLatin1String("DY"));
    TBKSelLst empty;
    empty.LoadFromPage(QString());
    EXPECT_TRUE(empty.Items().empty());
}

// Industries and regions allow a single choice each, so selecting another replaces the first,
// while concepts add up and toggle off. Toggling a heading changes nothing.
TEST(BKSelection, OneIndustryOneRegionAnyConcepts) {
    TBKSelLst list;
    list.LoadFromPage(U8(kPickerPage));
    const auto selected = [&] {
        QStringList codes;
        for (const TBKSel& e : list.Items())
            if (e.Sel)
                codes << e.BKCode;
        return codes.join(QLatin1Char(' '));
    };
    const struct {
        const char* toggle;
        const char* after;
    } steps[] = {{"BK0475", "BK0475"},
                 {"BK0473", "BK0473"},
                 {"BK0500", "BK0473 BK0500"},
                 {"BK0501", "BK0473 BK0500 BK0501"},
                 {"BK0150", "BK0473 BK0500 BK0501 BK0150"},
                 {"BK0151", "BK0473 BK0500 BK0501 BK0151"},
                 {"BK0500", "BK0473 BK0501 BK0151"},
                 {"A", "BK0473 BK0501 BK0151"}};
    for (const auto& s : steps) {
        list.Toggle(QLatin1String(s.toggle));
        EXPECT_EQ(selected(), QLatin1String(s.after)) << s.toggle;
    }
    EXPECT_TRUE(list.AnySelected(QStringLiteral("HY")));
    list.Deselect(QStringLiteral("BK0473"));
    EXPECT_FALSE(list.AnySelected(QStringLiteral("HY")));
}
} // namespace
