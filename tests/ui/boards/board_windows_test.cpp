// The sector ranking, sector members and A-share ranking windows, offscreen,
// against the simulated market and against a server that turns bad.

#include "BoardsTestSupport.h"
#include "core/boards/BoardWorkers.h"
#include "core/boards/ListRecords.h"
#include "core/net/Hosts.h"
#include "core/util/NumberRoutines.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"
#include "ui/boards/AList.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/BanKuai.h"
#include "ui/boards/Unusual.h"

#include <QSet>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Each test gets its own data directory, settings and simulated market server, and the hosts are
// pointed at that server before the windows are made.
class BoardWindowsTest : public ::testing::Test {
protected:
    BoardWindowsTest() {
        // Members are constructed before this body runs, so the data directory and settings
        // already exist when the server starts.
        FServer.start();
        SetSimulatedBase(FServer.baseUrl());
    }
    // A set drops duplicates and order, so comparisons through Ids check which records are shown,
    // not how they are ordered.
    static QSet<QString> Ids(const TDataLst& list) {
        QSet<QString> ids;
        for (const auto& rec : list)
            ids.insert(rec->id);
        return ids;
    }
    static QString Field(const TDataLst& list, int row, const char* name) {
        return list.At(row)->Value(QLatin1String(name));
    }
    // Rule "1" is largest first, "-1" smallest first; codes compare as text.
    // Prices move between fetches, so the order is what a reply can be held to.
    static bool SortedBy(const TDataLst& list, const char* column, const char* rule) {
        // Any rule other than "1", such as "-1", is taken as smallest first.
        const bool largestFirst = QLatin1String(rule) == QLatin1String("1");
        const bool asText = QLatin1String(column) == QLatin1String("StockID");
        for (int i = 1; i < list.Count(); ++i) {
            const QString a = Field(list, i - 1, column), b = Field(list, i, column);
            // Adjacent equal values count as in order. Only StockID compares as text. For example,
            // with largest first, "1.2" followed by "-1.2" passes, because 1.2 >= -1.2.
            const bool inOrder = asText ? (largestFirst ? a >= b : a <= b)
                                        : (largestFirst ? StrToFloatDef(a) >= StrToFloatDef(b)
                                                        : StrToFloatDef(a) <= StrToFloatDef(b));
            if (!inOrder)
                return false;
        }
        // A list of zero or one rows gives false, so a wait on SortedBy keeps going until at least
        // two rows are shown.
        return list.Count() > 1;
    }
    static QPoint TitlePoint(TQuillGrid& grid, const char* code) {
        const quill::TField* f = grid.FieldList().Find(QLatin1String(code));
        // x is 4 pixels inside the column's left edge. y is the main title height, plus 10, plus
        // half a row, which puts the point in the column title row.
        return QPoint(int(f->FLeft + 4), int(grid.MainTitleHeight() + 10 + grid.RowHeight() / 2));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    MarketSimServer FServer;
};

TEST_F(BoardWindowsTest, SectorRankingLoadsOnShowSwitchesKindsAndOpensMembers) {
    TFBKStocks members({});
    TFBanKuai ranking(&members);
    // GN is the kind before the window is ever shown.
    EXPECT_EQ(ranking.Index(), QStringLiteral("GN"));
    ranking.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ranking.Data().Count() > 0; }));
    // The timer is waited for separately, because it is re-armed only after a reply is handled.
    // The failure test checks that no tick runs while a request is out.
    EXPECT_TRUE(ProcessEventsUntil([&] { return ranking.RefreshTimerActive(); }));
    EXPECT_EQ(ranking.Grid().MainTitle(), QStringLiteral("概念"));
    const QSet<QString> concepts = Ids(ranking.Data());

    // A switch while a request is out: the rows shown in the end are the new kind's.
    ranking.SelectKind(QStringLiteral("HY"));
    // DY follows HY at once, while HY's request may still be out. The title changes right away,
    // but the rows change only when a reply arrives.
    ranking.SelectKind(QStringLiteral("DY"));
    EXPECT_EQ(ranking.Grid().MainTitle(), QStringLiteral("地域"));
    // Having no id left from the concept rows, and an armed timer, shows that a reply for a later
    // kind has landed. The exact set is then checked against a direct fetch of DY.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return !Ids(ranking.Data()).intersects(concepts) && ranking.RefreshTimerActive(); }));
    const TBoardReply regions = FetchBKList({QStringLiteral("DY")});
    EXPECT_EQ(Ids(ranking.Data()), Ids(regions.Rows));

    // The point lands on a data row, so the members window opens for the ranking's current row.
    // Its sector code and title come from that row.
    QTest::mouseDClick(&ranking, Qt::LeftButton, {}, QPoint(60, 200));
    ASSERT_TRUE(members.isVisible());
    const QString code = ranking.Grid().GetCurID();
    EXPECT_EQ(members.BK(), code);
    EXPECT_EQ(members.Grid().MainTitle(), ranking.Data().FindByID(code)->Value(QStringLiteral("BKName")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return members.Data().Count() > 0; }));
    EXPECT_EQ(Ids(members.Data()), Ids(FetchBKStocks({code, false}).Rows));

    ranking.hide();
    // Hiding stops the timer at once, with no event processing in between.
    EXPECT_FALSE(ranking.RefreshTimerActive());
}

// Every window is made at start-up and most stay hidden all day: a hidden
// one keeps its rows but no picture of them, through a settings change too,
// and is drawn again from those rows when it is shown.
TEST_F(BoardWindowsTest, AHiddenWindowHoldsNoPictureAndIsDrawnAgainWhenShown) {
    TFBKStocks members({});
    TFBanKuai ranking(&members);
    // A settings change on a window that was never shown must leave both the grid bitmap and the
    // form image empty.
    ranking.FontSizeChange();
    EXPECT_TRUE(ranking.Grid().Bitmap().isNull()) << "made and never shown";
    EXPECT_TRUE(ranking.FormImage().isNull());

    ranking.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ranking.Data().Count() > 0; }));
    const QImage shown = ranking.FormImage();
    EXPECT_EQ(shown.size(), ranking.size());

    ranking.hide();
    EXPECT_TRUE(ranking.Grid().Bitmap().isNull());
    EXPECT_TRUE(ranking.FormImage().isNull());
    ranking.FontSizeChange();
    EXPECT_TRUE(ranking.Grid().Bitmap().isNull()) << "a settings change while hidden draws nothing";
    EXPECT_GT(ranking.Data().Count(), 0) << "the rows stay";

    ranking.show();
    // No events are processed between show and this comparison, so the picture must be drawn from
    // the rows already held and not from a new reply.
    EXPECT_EQ(ranking.FormImage(), shown) << "drawn at once from the rows it holds";
}

TEST_F(BoardWindowsTest, MembersOfAnotherSectorNeverShowUnderItsTitle) {
    const TBoardReply sectors = FetchBKList({QStringLiteral("HY")});
    ASSERT_GT(sectors.Rows.Count(), 2);
    const QString a = sectors.Rows.At(0)->id, b = sectors.Rows.At(1)->id;
    QStringList added;
    // The callback records each id passed to it. The double-click below must call it exactly once,
    // with the current row's id.
    TFBKStocks members([&](const QString& id) { added << id; });
    members.RefleshBK(a, QStringLiteral("A"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return members.Data().Count() > 0; }));
    members.RefleshBK(b, QStringLiteral("B"));
    // The rows are cleared by RefleshBK itself, before any reply for sector b can arrive.
    EXPECT_EQ(members.Data().Count(), 0) << "the old sector's rows go at once";
    EXPECT_EQ(members.Grid().MainTitle(), QStringLiteral("B"));
    const QSet<QString> expected = Ids(FetchBKStocks({b, false}).Rows);
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return members.Data().Count() > 0 && members.RefreshTimerActive(); }));
    EXPECT_EQ(Ids(members.Data()), expected);

    QTest::mouseDClick(&members, Qt::LeftButton, {}, QPoint(40, 100));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first(), members.Grid().GetCurID());
    members.hide();
    EXPECT_FALSE(members.RefreshTimerActive());
}

TEST_F(BoardWindowsTest, RankingSortsByTitleClicksAndPagesWithinTheTotal) {
    TFAList list({});
    list.show();
    // A page holds 30 rows. Comparing rows 0 and 29 checks the initial order, largest change
    // first.
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.Data().Count() == 30 && list.RefreshTimerActive(); }));
    EXPECT_GE(StrToFloatDef(Field(list.Data(), 0, "UpDown")),
              StrToFloatDef(Field(list.Data(), 29, "UpDown")));

    // The arrow says which way the rows run: "↓" largest first, "↑" smallest first.
    struct Click {
        const char* column;
        const char* field;
        const char* rule;
        const char* title;
    } clicks[] = {{"UpDown", "f3", "1", "↓涨跌幅"},
                  {"UpDown", "f3", "-1", "↑涨跌幅"},
                  {"CurrentPrice", "f2", "1", "↓最新价"},
                  {"CurrentPrice", "f2", "-1", "↑最新价"},
                  {"StockID", "f12", "1", "↓代码"}};
    for (const Click& c : clicks) {
        QTest::mouseClick(&list, Qt::LeftButton, {}, TitlePoint(list.Grid(), c.column));
        EXPECT_EQ(list.SortFild(), QLatin1String(c.field));
        EXPECT_EQ(list.SortRule(), QLatin1String(c.rule));
        // A column that was not clicked reads its caption with a space in place of the arrow. For
        // example, after clicking CurrentPrice, UpDown reads " 涨跌幅". Both UpDown entries match
        // when UpDown is the column clicked.
        for (const Click& other : clicks)
            EXPECT_EQ(list.Grid().FieldList().Find(QLatin1String(other.column))->TitleText(),
                      other.column == c.column ? QString::fromUtf8(c.title)
                                               : QStringLiteral(" ") + QString::fromUtf8(other.title).mid(1))
                << c.title << ": one arrow, on the column clicked";
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return list.RefreshTimerActive() && SortedBy(list.Data(), c.column, c.rule);
        })) << c.column
            << " " << c.rule;
    }
    // After the last click, on StockID, the CurrentPrice column has lost its rule.
    EXPECT_EQ(list.Grid().FieldList().Find(QStringLiteral("CurrentPrice"))->SortRule(), QString());
    // A title that is not sortable changes nothing.
    QTest::mouseClick(&list, Qt::LeftButton, {}, TitlePoint(list.Grid(), "StockName"));
    // The field stays f12 from the last StockID click.
    EXPECT_EQ(list.SortFild(), QStringLiteral("f12"));

    QTest::keyClick(&list, Qt::Key_PageUp);
    // Pages count from 1, and Page Up on page 1 stays there.
    EXPECT_EQ(list.PageIndex(), 1);
    QTest::keyClick(&list, Qt::Key_PageDown);
    EXPECT_EQ(list.PageIndex(), 2);
    // Page 2, 30 rows, sorted by f12 with rule "1", fetched directly so its ids can be compared
    // with what the window shows.
    const TBoardReply second = FetchAList({2, 30, QStringLiteral("f12"), QStringLiteral("1"), false});
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return list.RefreshTimerActive() && Ids(list.Data()) == Ids(second.Rows); }));
    // This rounds up to whole pages: a total of 300 gives (300 + 29) / 30 = 10, and 301 gives 11.
    const int last = (second.Total + 29) / 30;
    // This calls NextPage three times more than there are pages, to prove the index stops at the
    // last page.
    for (int i = 0; i < last + 3; ++i)
        list.NextPage();
    EXPECT_EQ(list.PageIndex(), last) << "Page Down stops at the last page";
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.RefreshTimerActive() && list.Data().Count() > 0; }));
    QTest::keyClick(&list, Qt::Key_PageUp);
    EXPECT_EQ(list.PageIndex(), last - 1) << "one Page Up goes back one page";
}

// Only the left button double-clicks: a right double-click on a row adds
// nothing to the watch list and opens no sector.
TEST_F(BoardWindowsTest, ARightDoubleClickIsNoDoubleClick) {
    QStringList added;
    const auto add = [&](const QString& id) { added << id; };
    TFBKStocks members(add);
    TFBanKuai ranking(&members);
    TFAList list(add);
    TFUnusual movements(add);
    const QString sector = FetchBKList({QStringLiteral("HY")}).Rows.At(0)->id;
    members.RefleshBK(sector, QStringLiteral("A"));
    // The members window is not shown. Its rows come from RefleshBK.
    for (TBoardWindow* w : std::initializer_list<TBoardWindow*>{&ranking, &list, &movements})
        w->show();
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return ranking.Data().Count() > 1 && members.Data().Count() > 0 && list.Data().Count() > 0; }));
    for (TBoardWindow* w : std::initializer_list<TBoardWindow*>{&ranking, &members, &list, &movements})
        QTest::mouseDClick(w, Qt::RightButton, {}, QPoint(40, 60));
    EXPECT_TRUE(added.isEmpty());
    // An unchanged sector shows that the ranking's right double-click opened nothing in the
    // members window.
    EXPECT_EQ(members.BK(), sector);
    QTest::mouseDClick(&list, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_EQ(added.size(), 1) << "the left button still adds";
}

// A broadcast repaint revives a ranking whose refresh had stopped, and
// leaves a hidden one alone.
TEST_F(BoardWindowsTest, RankingRepaintSwitchesItsTimerOnWhileVisible) {
    // The subclass reaches FTimer so the test can stop the refresh timer directly, leaving a
    // ranking whose refresh has stopped.
    struct TStoppableAList : TFAList {
        using TFAList::TFAList;
        void StopTimer() { FTimer.stop(); }
    };
    // Each pass makes a fresh window, once left visible and once hidden.
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        TStoppableAList list(TStockRowActions::TAddToWatchList{});
        list.show();
        ASSERT_TRUE(ProcessEventsUntil([&] { return list.Data().Count() > 0 && list.RefreshTimerActive(); }));
        if (!visible)
            list.hide();
        list.StopTimer();
        // A repaint re-arms the timer only when the window is visible, and in neither case does it
        // start a fetch.
        list.RepaintForm(ptRePaint);
        EXPECT_EQ(list.RefreshTimerActive(), visible);
        EXPECT_FALSE(list.Fetching());
    }
}

// A server whose replies turn to garbage after the first one.
class TurningServer {
public:
    TurningServer() {
        // Every path matches this handler. The first request gets two sectors in the BKCache
        // format, and every later request gets HTML, which the window must treat as a failed
        // reply.
        FServer.server().Get(R"(.*)", [this](const httplib::Request&, httplib::Response& res) {
            // The counter is atomic because httplib runs handlers on its own threads while the
            // test reads requests() from the main thread.
            const int n = ++FRequests;
            res.set_content(n == 1 ? "var BKCache=[\"2,BK0001,甲,1.00,0,0,0,600000,1,乙,1,2.00\","
                                     "\"2,BK0002,丙,0.50,0,0,0,600001,1,丁,1,1.00\"]"
                                   : "<html>busy</html>",
                            "application/javascript");
        });
        FServer.start();
    }
    QString baseUrl() const { return FServer.baseUrl(); }
    int requests() const { return FRequests; }

private:
    LoopbackServer FServer;
    std::atomic_int FRequests{0};
};

TEST(BoardWindowFailures, BadRepliesKeepTheRowsAndTheTimerAndAHiddenWindowFetchesNothing) {
    ScopedDataDir dir;
    TurningServer server;
    SetSimulatedBase(server.baseUrl());
    TFBanKuai ranking(nullptr);
    ranking.show();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return ranking.Data().Count() == 2 && ranking.RefreshTimerActive(); }));
    // Both forced requests get garbage. After each one, the two rows, the two grid rows and the
    // timer must all come back.
    for (int i = 0; i < 2; ++i) {
        const int before = server.requests();
        // A manual request disarms the timer until its reply has been handled.
        ranking.Request();
        EXPECT_FALSE(ranking.RefreshTimerActive()) << "no tick while a request is out";
        ASSERT_TRUE(
            ProcessEventsUntil([&] { return server.requests() > before && ranking.RefreshTimerActive(); }));
        EXPECT_EQ(ranking.Data().Count(), 2);
        EXPECT_EQ(ranking.Grid().RowCount(), 2);
    }
    // The previous kind's sectors go with its title, and a failed reply of
    // the new kind brings none of them back.
    ranking.SelectKind(QStringLiteral("HY"));
    EXPECT_EQ(ranking.Grid().MainTitle(), QStringLiteral("行业"));
    // The switch empties the data and the grid at once, before any request for HY is answered.
    EXPECT_EQ(ranking.Data().Count(), 0);
    EXPECT_EQ(ranking.Grid().RowCount(), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !ranking.Fetching() && ranking.RefreshTimerActive(); }));
    // The HY reply is garbage, so after the fetch the list stays empty rather than getting the GN
    // rows back.
    EXPECT_EQ(ranking.Data().Count(), 0);

    ranking.hide();
    const int before = server.requests();
    ranking.Request();
    // The 200 ms wait gives the server time to count a request, had the hidden window sent one.
    QTest::qWait(200);
    EXPECT_EQ(server.requests(), before);
    EXPECT_FALSE(ranking.RefreshTimerActive());
}

} // namespace
