// The new-listings arithmetic and the paging of its chain, on small pages
// written here, and the chain against loopback servers that never stop
// answering.

#include "core/info/NewStock.h"
#include "core/info/NewStockChain.h"
#include "core/net/Hosts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Two ideographic spaces (U+3000) separate the columns of a listing line.
const QString kGap(2, QChar(0x3000));

struct TRowText {
    QString Market;
    QString Code;
    QString Name;
    QString Date;
};

QString Cell(const QString& text) {
    return QStringLiteral("<TD>") + text + QStringLiteral("</TD>");
}

// Each row has thirteen cells: market, linked code, linked name, eight filler numbers for columns
// 4 to 11, and the listing date last.
QString RowHtml(const TRowText& r) {
    QString row = QStringLiteral("<TR>") + Cell(r.Market) +
                  Cell(QStringLiteral("<a href=\"/quote_%1.html\" target=_blank>%1</a>").arg(r.Code)) +
                  Cell(QStringLiteral("<a href=\"/quote_%1.html\"><nobr>%2</nobr></a>").arg(r.Code, r.Name));
    for (int i = 4; i <= 11; ++i)
        row += Cell(QString::number(i * 1.5));
    return row + Cell(r.Date) + QStringLiteral("</TR>\n");
}

// The heading row has only TH cells, and the parser does not count it, since a page built from one
// data row reports Rows as 1.
QString PageHtml(const QList<TRowText>& rows) {
    QString html =
        QStringLiteral("<html><body><TABLE CLASS='TABLE_DATA'>\n<TR><TH>市场</TH><TH>代码</TH></TR>\n");
    for (const TRowText& r : rows)
        html += RowHtml(r);
    return html + QStringLiteral("</TABLE></body></html>");
}

// Gives every code the pool tag "---".
QString NoPools(const QString&) {
    return QStringLiteral("---");
}

// Parses as of 20201215, with a cutoff early enough to pass every row unless a case sets its own.
TNewStockPage Parse(const QList<TRowText>& rows, const QString& cutoff = QStringLiteral("20200101")) {
    return ParseNewStockPage(PageHtml(rows), QStringLiteral("20201215"), cutoff, NoPools);
}

// The choice indexes NewStockPeriods, and 8 or -1 give no cutoff. Months count back on the
// calendar with the day clamped: 2020-03-31 one month back is 2020-02-29, and 2021-03-31 is
// 2021-02-28. 2020-02-29 two years back becomes 2018-02-28.
TEST(NewStockCutoff, CalendarMonthsBackWithTheDayClamped) {
    struct Case {
        QDate today;
        int choice;
        QDate cutoff;
    } cases[] = {
        {{2020, 12, 15}, 6, {2019, 12, 15}}, {{2020, 12, 15}, 5, {2020, 6, 15}},
        {{2020, 3, 31}, 0, {2020, 2, 29}},   {{2021, 3, 31}, 0, {2021, 2, 28}},
        {{2021, 5, 31}, 3, {2021, 1, 31}},   {{2020, 2, 29}, 7, {2018, 2, 28}},
        {{2020, 1, 10}, 1, {2019, 11, 10}},  {{2020, 1, 10}, 8, QDate()},
        {{2020, 1, 10}, -1, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewStockCutoff(c.today, c.choice), c.cutoff)
            << c.today.toString().toStdString() << " choice " << c.choice;
    EXPECT_EQ(NewStockPeriods().size(), 8);
    EXPECT_EQ(NewStockPeriods().value(7), QStringLiteral("最近两年"));
}

// A line is 31 characters: date (10), gap, SH/SZ id (8, at 12), gap, pool tag (3, at 22), two
// spaces, then a four-character name. The name is upper-cased, has any "(...)" part removed, is
// clipped, and is padded with U+3000. A row is skipped unless its market is 沪市 or 深市, its code has
// six digits and its trimmed date has eight digits, yet Rows still counts it.
TEST(NewStockPage, EachRowMakesALineOnlyWhenEveryCellIsSound) {
    struct Case {
        TRowText row;
        QString line; // empty: no line
    } cases[] = {
        {{"沪市", "600001", "浦发银行", "20201130"},
         "2020-11-30" + kGap + "SH600001" + kGap + "---  浦发银行"},
        {{"深市", "000002", "万科企业股", " 20201130 "},
         "2020-11-30" + kGap + "SZ000002" + kGap + "---  万科企业"},
        {{"深市", "300003", "乐普", "20201130"},
         "2020-11-30" + kGap + "SZ300003" + kGap + "---  乐普" + kGap},
        {{"沪市", "688004", "华兴(A)源", "20201130"},
         "2020-11-30" + kGap + "SH688004" + kGap + "---  华兴源" + QChar(0x3000)},
        {{"沪市", "600005", "ab<b>x", "20201130"}, "2020-11-30" + kGap + "SH600005" + kGap + "---  AB<B"},
        {{"沪市", "600006", "未上市", "--"}, ""},
        {{"沪市", "600007", "未上市", ""}, ""},
        {{"沪市", "600008", "短日期", "2020113"}, ""},
        {{"沪市", "600009", "带横线", "2020-11-30"}, ""},
        {{"京市", "830010", "北交所", "20201130"}, ""},
        {{"港股", "000011", "港股", "20201130"}, ""},
        {{"沪市", "60001", "五位码", "20201130"}, ""},
        {{"沪市", "60001X", "字母码", "20201130"}, ""},
        {{"沪市", "6000123", "七位码", "20201130"}, ""},
    };
    for (const Case& c : cases) {
        const TNewStockPage page = Parse({c.row});
        EXPECT_EQ(page.Rows, 1);
        if (c.line.isEmpty()) {
            EXPECT_TRUE(page.Items.isEmpty()) << c.row.Code.toStdString() << " " << c.row.Date.toStdString();
            continue;
        }
        ASSERT_EQ(page.Items.size(), 1) << c.row.Code.toStdString();
        EXPECT_EQ(page.Items[0].Line, c.line);
        EXPECT_EQ(page.Items[0].Line.size(), 31);
        EXPECT_EQ(page.Items[0].Line.mid(12, 8), page.Items[0].Id);
    }
}

TEST(NewStockPage, PoolTagsComeFromTheCode) {
    const TNewStockPage page =
        ParseNewStockPage(PageHtml({{"沪市", "600001", "浦发银行", "20201130"}}), QStringLiteral("20201215"),
                          QStringLiteral("20200101"), [](const QString& code) {
                              // The callback receives the bare six-digit code, and its answer
                              // lands at index 22 of the line.
                              return code == QLatin1String("600001") ? "Y-Y" : "---";
                          });
    ASSERT_EQ(page.Items.size(), 1);
    EXPECT_EQ(page.Items[0].Line.mid(22, 3), QStringLiteral("Y-Y"));
}

// Rows are read in page order. The undated row is skipped without ending the walk, and the first
// dated row older than the cutoff, 20200530 < 20200531, stops it before 600005. With the early
// cutoff all four dated rows are listed, and Oldest is the earliest date seen, not the last row's.
TEST(NewStockPage, TheFirstRowBeforeTheCutoffEndsTheWalkAndThePaging) {
    const QList<TRowText> rows{{"沪市", "600001", "甲", "20201201"},
                               {"深市", "000002", "乙", "--"},
                               {"深市", "000003", "丙", "20200601"},
                               {"沪市", "600004", "丁", "20200530"},
                               {"沪市", "600005", "戊", "20200701"}};
    const TNewStockPage cut = Parse(rows, QStringLiteral("20200531"));
    ASSERT_EQ(cut.Items.size(), 2);
    EXPECT_EQ(cut.Items[1].Id, QStringLiteral("SZ000003"));
    EXPECT_TRUE(cut.ReachedCutoff);
    EXPECT_FALSE(NewStockWantsNextPage(cut, 1, QStringLiteral("20200531"), {}));

    const TNewStockPage whole = Parse(rows, QStringLiteral("20200101"));
    EXPECT_EQ(whole.Items.size(), 4);
    EXPECT_EQ(whole.Oldest, QStringLiteral("20200530"));
    EXPECT_TRUE(NewStockWantsNextPage(whole, 1, QStringLiteral("20200101"), {}));
}

// Another page is wanted only when the page had data rows, had not reached the cutoff, is below
// kNewStockMaxPages and held at least one code not in seen. An undated row still counts as new.
TEST(NewStockPage, PagingEndsOnEveryPageThatCannotLeadFurther) {
    const QList<TRowText> fresh{{"沪市", "600001", "甲", "20201201"}, {"深市", "000002", "乙", "--"}};
    const QString cutoff = QStringLiteral("20200101");
    struct Case {
        const char* what;
        QString reply;
        int pageNo;
        QSet<QString> seen;
        bool more;
    } cases[] = {
        {"fresh page", PageHtml(fresh), 1, {}, true},
        {"only rows not yet listed", PageHtml({{"深市", "000009", "乙", ""}}), 3, {}, true},
        {"heading only", PageHtml({}), 2, {}, false},
        {"no table (failed request)", QString(), 2, {}, false},
        {"last page allowed", PageHtml(fresh), kNewStockMaxPages, {}, false},
        {"repeat of an earlier page", PageHtml(fresh), 2, {"600001", "000002"}, false},
        {"partly new", PageHtml(fresh), 2, {"600001"}, true},
    };
    for (const Case& c : cases) {
        const TNewStockPage page = ParseNewStockPage(c.reply, QStringLiteral("20201215"), cutoff, NoPools);
        EXPECT_EQ(NewStockWantsNextPage(page, c.pageNo, cutoff, c.seen), c.more) << c.what;
    }
}

// Each Start begins a new generation. A page answering the earlier request is ignored and yields
// no next request, while the current one adds its item and asks for page 2 under the same
// generation. Start with choice 8 gives no request because that choice has no cutoff.
TEST(NewStockChain, APageOfAnEarlierChoiceAddsNothingAndAsksNothing) {
    TNewStockChain chain;
    const auto first = chain.Start(7, QDate(2020, 12, 15));
    ASSERT_TRUE(first);
    const TNewStockPage page = Parse({{"沪市", "600001", "甲", "20201201"}});
    const auto second = chain.Start(0, QDate(2020, 12, 15));
    ASSERT_TRUE(second);
    EXPECT_FALSE(chain.Accept(*first, page));
    EXPECT_TRUE(chain.Added().isEmpty());

    const auto next = chain.Accept(*second, page);
    ASSERT_EQ(chain.Added().size(), 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Page, 2);
    EXPECT_EQ(next->Generation, second->Generation);
    EXPECT_FALSE(chain.Start(8, QDate(2020, 12, 15)));
}

// Runs a chain to its end the way the window does, one page at a time.
QList<TNewStockItem> RunChain(int choice, int* requests) {
    TNewStockChain chain;
    QList<TNewStockItem> lines;
    std::optional<TNewStockRequest> request = chain.Start(choice, QDate::currentDate());
    *requests = 0;
    while (request && *requests < 500) {
        ++*requests;
        request = chain.Accept(*request, FetchNewStockPage(*request));
        lines += chain.Added();
    }
    return lines;
}

// Every row is dated today, so the cutoff is never reached. Fresh codes on each page stop the
// chain at kNewStockMaxPages, and a repeated page stops it after the second request with only the
// first page's 50 lines.
TEST(NewStockChain, AServiceThatNeverEndsCannotMakeItLoop) {
    struct Case {
        const char* what;
        bool freshCodes; // every page new codes, or the same page again
        int requests;
    } cases[] = {{"always a full page of new codes", true, kNewStockMaxPages},
                 {"always the same page", false, 2}};
    for (const Case& c : cases) {
        LoopbackServer server;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const bool freshCodes = c.freshCodes;
        server.server().Get(
            "/cfidata.aspx", [today, freshCodes](const httplib::Request& req, httplib::Response& res) {
                // With fresh codes the page number comes from the curpage parameter, so codes
                // 600000 + page×50 + i never repeat across pages.
                const int page = freshCodes ? std::stoi(req.get_param_value("curpage")) : 1;
                QList<TRowText> rows;
                for (int i = 0; i < 50; ++i)
                    rows.append({"沪市", QString::number(600000 + page * 50 + i), "新股", today});
                res.set_content(PageHtml(rows).toStdString(), "text/html; charset=utf-8");
            });
        server.start();
        // Directs the base URL to the loopback server, so the chain's fetches reach it.
        SetSimulatedBase(server.baseUrl());
        int requests = 0;
        const QList<TNewStockItem> lines = RunChain(7, &requests);
        EXPECT_EQ(requests, c.requests) << c.what;
        EXPECT_EQ(lines.size(), freshCodes ? kNewStockMaxPages * 50 : 50) << c.what;
    }
}

} // namespace
