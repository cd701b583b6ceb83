// The overall market view offscreen: cycles against the simulated market at
// a fixed afternoon moment, the boxes' figures and colours, the mouse and
// keys it names, failed replies, hiding, and the layout at every font size.

#include "core/net/Hosts.h"
#include "core/settings/Settings.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/base/Openers.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/QuillGrid.h"
#include "ui/charts/TimeKLineObj.h"
#include "ui/overview/InfoBox.h"
#include "ui/overview/OverallView.h"
#include "ui/overview/OverviewBoxes.h"

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Tests the overall market view offscreen against MarketSimServer, whose model clock stays at one
// fixed moment. Each fixture starts the server, points the simulated base URL at it, and clears
// the global openers when it ends. ShowAndWait waits for the first cycle, NextCycle runs one more
// cycle at once, and RowPoint finds a row's middle in window coordinates. The tests cover the
// blocks' content, failed replies, behaviour while hidden, the mouse and keys, colours, and the
// layout at each font size. The lambda registers the offscreen application environment once,
// during static initialisation.
const bool kApp = [] {
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_overview"));
    return true;
}();

// The texts keep the box's order, so comparing two lists also compares their order.
QStringList Texts(const TInfoBox& box) {
    QStringList texts;
    for (const TQuillTxt& item : box.TxtLst())
        texts << item.Txt;
    return texts;
}

// Returns the first item whose text matches, as a pointer into the box's list. It holds only until
// the box is filled again.
const TQuillTxt* ItemWithText(const TInfoBox& box, const QString& text) {
    for (const TQuillTxt& item : box.TxtLst())
        if (item.Txt == text)
            return &item;
    return nullptr;
}

class OverviewWindowTest : public ::testing::Test {
protected:
    OverviewWindowTest() {
        // The server is started and its base URL handed over before any test body makes a window.
        FServer.start();
        SetSimulatedBase(FServer.baseUrl());
    }
    ~OverviewWindowTest() override {
        // Openers is global, and tests register lambdas that capture their own locals. Clearing
        // them here stops a later test from calling a lambda whose captures are gone.
        for (const char* name : {"ShowTimeMap", "ShowKMap"})
            Openers().SetStockOpener(QString::fromLatin1(name), {});
        Openers().Clear();
    }

    // Shows the window and waits for its first cycle.
    void ShowAndWait(TFOverallView& w) {
        w.show();
        // A cycle must have finished and the refresh timer must be running again.
        ASSERT_TRUE(ProcessEventsUntil([&] { return w.CyclesDone() > 0 && w.RefreshTimerActive(); }));
    }
    // Runs one more cycle at once, as the timer would.
    void NextCycle(TFOverallView& w) {
        // The timer's slot is called directly instead of waiting for its interval. The test then
        // waits until the done count passes the one taken before the call.
        const int done = w.CyclesDone();
        w.Timer1Timer();
        ASSERT_TRUE(ProcessEventsUntil([&] { return w.CyclesDone() > done; }));
    }
    // The middle of row `index` of a table, in window coordinates.
    static QPoint RowPoint(const TQuillGrid& grid, const QRect& place, int index) {
        const auto* row = grid.RowLst().At(index);
        // The point is 40 px into the table and half a row below the row's top, offset from the
        // table's place. A place at (320,400) with a row at FTop 20 and height 18 gives (360,429).
        return place.topLeft() + QPoint(40, int(row->FTop + row->FHight / 2));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    // The clock is fixed, so every cycle asks the model about the same moment and the figures
    // repeat from run to run.
    MarketSimServer FServer{std::make_shared<const MarketModel>(
        [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 17)); })};
};

TEST_F(OverviewWindowTest, ACycleFillsEveryBlockAndEachBlockDraws) {
    TFOverallView w({});
    // Before any cycle has finished, the mood box shows a loading text.
    EXPECT_TRUE(Texts(w.InfoBox()).contains(QStringLiteral("加载中...")));
    ShowAndWait(w);

    const QStringList mood = Texts(w.InfoBox());
    EXPECT_EQ(mood.first(), QStringLiteral("市场热度:"));
    EXPECT_FALSE(mood.contains(QStringLiteral("加载中...")));
    EXPECT_TRUE(mood.last().startsWith(QStringLiteral("炸板:")));
    // Six indexes, three of them with their market's breadth (5 texts each).
    EXPECT_EQ(w.InfoBox_Idx().TxtLst().size(), 6u * 3 + 3 * 5);
    const QStringList flows = Texts(w.InfoBox_AmtWay());
    ASSERT_EQ(flows.size(), 4);
    EXPECT_EQ(flows[0], QStringLiteral("沪港通北向:"));
    EXPECT_TRUE(flows[1].endsWith(QStringLiteral("万")));
    EXPECT_GT(w.TimeKLineSH().DataLst().Count(), 0);
    EXPECT_GT(w.TimeKLineSZ().DataLst().Count(), 0);
    EXPECT_GT(w.BKData().Count(), 10);
    EXPECT_GT(w.BK_YD_Data().Count(), 0);
    EXPECT_GT(w.YDCount_Data().Count(), 0);
    // The counts table holds between 1 and 100 rows, numbered from 1.
    EXPECT_LE(w.YDCount_Data().Count(), 100);
    EXPECT_EQ(w.YDCount_Data().At(0)->SN, 1);

    const QImage& image = w.FormImage();
    ASSERT_EQ(image.size(), w.size());
    // The bottom-right pixel is taken as the background colour that each block must differ from.
    const QRgb back = image.pixel(image.width() - 1, image.height() - 1);
    const TOverviewLayout& l = w.Layout();
    const std::pair<const char*, QRect> blocks[] = {
        {"mood", l.Mood},        {"indexes", l.Index},  {"northbound", l.AmtWay}, {"SH chart", l.ChartSH},
        {"SZ chart", l.ChartSZ}, {"sectors", l.BKGrid}, {"counts", l.YDCount},    {"messages", l.BKYD}};
    // Each block must change more than 50 pixels from the background inside its rect, clipped to
    // the image.
    for (const auto& [name, rect] : blocks) {
        int drawn = 0;
        for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
            for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x)
                drawn += image.pixel(x, y) != back;
        EXPECT_GT(drawn, 50) << name << " drew nothing";
    }
}

TEST_F(OverviewWindowTest, AFailedReplyKeepsWhatEveryBlockShowed) {
    TFOverallView w({});
    ShowAndWait(w);
    const QStringList mood = Texts(w.InfoBox()), indexes = Texts(w.InfoBox_Idx()),
                      flows = Texts(w.InfoBox_AmtWay());
    const int sectors = w.BKData().Count(), messages = w.BK_YD_Data().Count(),
              counts = w.YDCount_Data().Count();
    const int minutes = w.TimeKLineSH().DataLst().Count();
    // Every feed fails, answers bytes that are no reply, or is cut short.
    for (marketsim::Fault fault :
         {marketsim::Fault::Error, marketsim::Fault::Garbage, marketsim::Fault::Truncate}) {
        SCOPED_TRACE(int(fault));
        FServer.faults().set({fault});
        NextCycle(w);
        EXPECT_EQ(Texts(w.InfoBox()), mood);
        EXPECT_EQ(Texts(w.InfoBox_Idx()), indexes);
        EXPECT_EQ(Texts(w.InfoBox_AmtWay()), flows);
        EXPECT_EQ(w.BKData().Count(), sectors);
        EXPECT_EQ(w.BK_YD_Data().Count(), messages);
        EXPECT_EQ(w.YDCount_Data().Count(), counts);
        EXPECT_EQ(w.BKGrid().RowCount(), sectors);
        EXPECT_EQ(w.YDCount_Grid().RowCount(), counts);
        EXPECT_EQ(w.TimeKLineSH().DataLst().Count(), minutes);
        EXPECT_TRUE(w.RefreshTimerActive());
    }
    // With the faults cleared, a good cycle gives the same minute count, because the clock has not
    // moved.
    FServer.faults().set({});
    NextCycle(w);
    EXPECT_EQ(w.TimeKLineSH().DataLst().Count(), minutes);
}

TEST_F(OverviewWindowTest, NoCycleRunsWhileHiddenAndACycleOutWhenHidingStillCompletes) {
    TFOverallView w({});
    w.show();
    // Hiding straight after show leaves the first cycle running. It still finishes, and its data
    // is taken, but the timer is not started again.
    w.hide(); // the first cycle is out
    EXPECT_EQ(w.CyclesStarted(), 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.CyclesDone() == 1; }));
    EXPECT_FALSE(w.RefreshTimerActive());
    EXPECT_GT(w.BKData().Count(), 0) << "the finished cycle is taken over";
    // A timer tick that arrives while the view is hidden starts no cycle. The 50 ms wait lets any
    // work it queued run first.
    w.Timer1Timer(); // a tick that was already queued
    QTest::qWait(50);
    EXPECT_EQ(w.CyclesStarted(), 1);

    ShowAndWait(w);
    EXPECT_EQ(w.CyclesStarted(), 2);
    // The middle button hides the view and stops its timer.
    QTest::mouseClick(&w, Qt::MiddleButton, {}, QPoint(200, 150));
    EXPECT_FALSE(w.isVisible()) << "the middle button hides it";
    EXPECT_FALSE(w.RefreshTimerActive());
}

TEST_F(OverviewWindowTest, ModifiedClicksOnACountRowOpenThatRowsChart) {
    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"),
                             [&](const QString& id) { opened << QStringLiteral("T ") + id; });
    Openers().SetStockOpener(QStringLiteral("ShowKMap"),
                             [&](const QString& id) { opened << QStringLiteral("D ") + id; });
    TFOverallView w({});
    ShowAndWait(w);
    const struct {
        int row;
        Qt::KeyboardModifiers keys;
        const char* opens;
    } cases[] = {{3, Qt::ControlModifier, "T "}, {5, Qt::ShiftModifier, "D "}, {1, Qt::NoModifier, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        opened.clear();
        const QString id = w.YDCount_Data().At(c.row)->id;
        // The id is read before the click. The grid's current id and the opener's argument must
        // both equal it, so the click selects the row before it opens anything.
        QTest::mouseClick(&w, Qt::LeftButton, c.keys, RowPoint(w.YDCount_Grid(), w.Layout().YDCount, c.row));
        EXPECT_EQ(w.YDCount_Grid().GetCurID(), id);
        const QStringList expected = c.opens ? QStringList{QString::fromLatin1(c.opens) + id} : QStringList();
        EXPECT_EQ(opened, expected) << "the clicked row, not the one before";
    }
}

TEST_F(OverviewWindowTest, DoubleClicksAddACountRowAndOpenASectorsMembers) {
    QStringList added;
    TFBKStocks members({});
    Openers().AddWindow(QStringLiteral("FBKStocks"), &members);
    // The constructor's callback receives the id of a counts row that is double-clicked.
    TFOverallView w([&](const QString& id) { added << id; });
    ShowAndWait(w);

    QTest::mouseDClick(&w, Qt::LeftButton, {}, RowPoint(w.YDCount_Grid(), w.Layout().YDCount, 2));
    EXPECT_EQ(added, QStringList{w.YDCount_Data().At(2)->id});

    // A double click on a sector row shows the registered FBKStocks window, set to that sector's
    // id.
    QTest::mouseDClick(&w, Qt::LeftButton, {}, RowPoint(w.BKGrid(), w.Layout().BKGrid, 4));
    const TDataRec& sector = *w.BKData().At(4);
    EXPECT_EQ(members.BK(), sector.id);
    EXPECT_TRUE(members.isVisible());
    members.hide();

    // A double-click on a chart switches its cursor mode.
    const QPoint chart = w.Layout().ChartSH.center();
    EXPECT_FALSE(w.TimeKLineSH().Design());
    // Each left double click on the chart toggles its Design state.
    QTest::mouseDClick(&w, Qt::LeftButton, {}, chart);
    EXPECT_TRUE(w.TimeKLineSH().Design());
    QTest::mouseDClick(&w, Qt::LeftButton, {}, chart);
    EXPECT_FALSE(w.TimeKLineSH().Design());
}

// Only the left button double-clicks: a right double-click adds nothing,
// opens nothing and leaves a chart's cursor mode as it was.
TEST_F(OverviewWindowTest, ARightDoubleClickIsNoDoubleClick) {
    QStringList added;
    TFBKStocks members({});
    Openers().AddWindow(QStringLiteral("FBKStocks"), &members);
    TFOverallView w([&](const QString& id) { added << id; });
    ShowAndWait(w);
    const QPoint places[] = {RowPoint(w.YDCount_Grid(), w.Layout().YDCount, 2),
                             RowPoint(w.BKGrid(), w.Layout().BKGrid, 4), w.Layout().ChartSH.center()};
    // A right double click on a counts row, a sector row and the SH chart.
    for (const QPoint at : places)
        QTest::mouseDClick(&w, Qt::RightButton, {}, at);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(members.isVisible());
    EXPECT_FALSE(w.TimeKLineSH().Design());
}

// In cursor mode the view's charts get no mouse moves, so they draw no
// read-out: the window shows the same picture wherever the mouse goes.
TEST_F(OverviewWindowTest, AChartInCursorModeDrawsNoReadOut) {
    TFOverallView w({});
    ShowAndWait(w);
    const QRect chart = w.Layout().ChartSH;
    QTest::mouseDClick(&w, Qt::LeftButton, {}, chart.center());
    ASSERT_TRUE(w.TimeKLineSH().Design());
    const QImage before = w.FormImage();
    for (const QPoint at :
         {chart.center(), chart.center() + QPoint(30, 10), chart.topLeft() + QPoint(40, 30)}) {
        // The moves are sent straight to the widget with no button held, as plain mouse moves.
        QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    }
    // No read-out time is set and the picture is unchanged, so the moves drew nothing.
    EXPECT_TRUE(w.TimeKLineSH().ItemTime().isEmpty());
    EXPECT_EQ(w.FormImage(), before);
}

TEST_F(OverviewWindowTest, UpAndDownMoveAllThreeTablesAndTheWheelScrollsOne) {
    TFOverallView w({});
    ShowAndWait(w);
    // One click in each table makes their current rows 1, 2 and 0.
    QTest::mouseClick(&w, Qt::LeftButton, {}, RowPoint(w.BKGrid(), w.Layout().BKGrid, 1));
    QTest::mouseClick(&w, Qt::LeftButton, {}, RowPoint(w.YDCount_Grid(), w.Layout().YDCount, 2));
    QTest::mouseClick(&w, Qt::LeftButton, {}, RowPoint(w.BK_YD_Grid(), w.Layout().BKYD, 0));
    const auto current = [&] {
        return std::vector<int>{w.BKGrid().RowLst().CurIndex(), w.YDCount_Grid().RowLst().CurIndex(),
                                w.BK_YD_Grid().RowLst().CurIndex()};
    };
    EXPECT_EQ(current(), (std::vector<int>{1, 2, 0}));
    // Down moves all three tables down one row, and Up moves them back.
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(current(), (std::vector<int>{2, 3, 1}));
    QTest::keyClick(&w, Qt::Key_Up);
    EXPECT_EQ(current(), (std::vector<int>{1, 2, 0}));

    const QImage before = w.FormImage();
    const QPointF over = w.Layout().YDCount.center();
    // One wheel notch down (-120) over the counts table scrolls only that table by one row. The
    // sector table stays at 0, and the picture changes straight away.
    QWheelEvent wheel(over, w.mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    EXPECT_EQ(w.YDCount_Grid().StartPos(), 1);
    EXPECT_EQ(w.BKGrid().StartPos(), 0);
    EXPECT_NE(w.FormImage(), before) << "the scrolled table is shown at once";
}

// The index box shows breadth only for the two home markets; the heat's
// colour compares the unrounded heat with 50.
TEST_F(OverviewWindowTest, BreadthAndHeatColours) {
    // Three distinct colours, so the test can tell which one was chosen.
    FSettings.Change([](TSettings& s) {
        s.rise = 0xffff0000;
        s.fall = 0xff00ff00;
        s.flat = 0xff0000ff;
    });
    TInfoBox box(0, 0, 300, 120, true);
    // Markets "0" and "1" add breadth, giving 3 + 5 = 8 texts. Every other value, an empty one
    // included, gives 3.
    for (const char* market : {"0", "1", "100", "2", ""}) {
        TIndexRow row = WidestIndexes().front();
        row.Market = QString::fromLatin1(market);
        FillIndexBox(box, {row}, 9);
        const bool breadth =
            QLatin1String(market) == QLatin1String("0") || QLatin1String(market) == QLatin1String("1");
        EXPECT_EQ(box.TxtLst().size(), breadth ? 8u : 3u) << market;
    }
    const struct {
        double heat;
        const char* text;
        Argb color;
    } heats[] = {
        {50, "50%", 0xff0000ff}, {50.4, "50%", 0xffff0000}, {49.6, "50%", 0xff00ff00}, {0, "0%", 0xff00ff00}};
    for (const auto& h : heats) {
        TMarketMood mood = WidestMood();
        mood.Heat = h.heat;
        FillMoodBox(box, mood, 9);
        const TQuillTxt* heat = ItemWithText(box, QString::fromLatin1(h.text));
        ASSERT_NE(heat, nullptr) << h.heat;
        EXPECT_EQ(heat->Color, h.color) << h.heat;
    }
}

// No block's text runs over another's at any font size of the settings,
// and the default size keeps the blocks' familiar places.
TEST_F(OverviewWindowTest, BlocksNeverOverlapAtAnyFontSize) {
    // The font sizes run from 8 to 25.
    for (int size : {8, 9, 12, 16, 20, 25}) {
        SCOPED_TRACE(size);
        FSettings.Change([size](TSettings& s) { s.FontSize = size; });
        TFOverallView w({});
        // The boxes are filled with their widest content, so the layout is checked at its largest
        // text.
        FillMoodBox(w.InfoBox(), WidestMood(), size);
        FillIndexBox(w.InfoBox_Idx(), WidestIndexes(), size);
        FillAmtWayBox(w.InfoBox_AmtWay(), WidestNorthbound(), size);
        const TOverviewLayout& l = w.Layout();
        const auto text = [](const TInfoBox& box, const QRect& place) {
            // The space a text block uses is the box's UsedRect moved to the block's place and
            // rounded outward to whole pixels.
            return box.UsedRect().translated(place.topLeft()).toAlignedRect();
        };
        const auto table = [](const TQuillGrid& grid, const QRect& place) {
            // A table is taken as its needed width by the full height of its place.
            return QRect(place.topLeft(), QSize(grid.NeedSize().width(), place.height()));
        };
        const std::pair<const char*, QRect> drawn[] = {{"mood", text(w.InfoBox(), l.Mood)},
                                                       {"indexes", text(w.InfoBox_Idx(), l.Index)},
                                                       {"northbound", text(w.InfoBox_AmtWay(), l.AmtWay)},
                                                       {"SH chart", l.ChartSH},
                                                       {"SZ chart", l.ChartSZ},
                                                       {"sectors", table(w.BKGrid(), l.BKGrid)},
                                                       {"counts", table(w.YDCount_Grid(), l.YDCount)},
                                                       {"messages", l.BKYD}};
        // Each of the 8 rects must lie inside the window, and none of the 28 pairs may intersect.
        for (size_t i = 0; i < std::size(drawn); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(drawn[i].second)) << drawn[i].first;
            for (size_t j = i + 1; j < std::size(drawn); ++j)
                EXPECT_FALSE(drawn[i].second.intersects(drawn[j].second))
                    << drawn[i].first << " / " << drawn[j].first;
        }
        if (size == 9) {
            // The familiar places, moved down only as far as the text above needs.
            EXPECT_EQ(l.Mood.topLeft(), QPoint(10, 10));
            EXPECT_EQ(l.Index.topLeft(), QPoint(320, 10));
            EXPECT_EQ(l.AmtWay.x(), 10);
            EXPECT_LE(l.AmtWay.y(), 76);
            EXPECT_EQ(l.ChartSZ.x(), 320);
            EXPECT_LE(l.ChartSH.y(), 122);
            EXPECT_EQ(l.YDCount.x(), 320);
            // The messages table starts exactly 250 px below the sector table's top.
            EXPECT_EQ(l.BKYD.y() - l.BKGrid.y(), 250);
            EXPECT_LE(w.height(), 716);
            EXPECT_EQ(w.width(), 677);
        }
        if (size == 20) {
            // At size 20 the window must be taller than 693 px.
            EXPECT_GT(w.height(), 693) << "large fonts make the window grow";
        }
    }
}

TEST_F(OverviewWindowTest, AFontSizeChangeLaysTheOpenWindowOutAgain) {
    TFOverallView w({});
    ShowAndWait(w);
    const QSize before = w.size();
    FSettings.Change([](TSettings& s) { s.FontSize = 18; });
    w.FontSizeChange();
    EXPECT_GT(w.height(), before.height());
    // Size 18 gives box items a font size of 18 + 4 = 22, so the boxes were filled again, not just
    // moved.
    EXPECT_EQ(w.InfoBox().TxtLst().front().FontSize, 18 + 4) << "the boxes were rebuilt with their figures";
    EXPECT_EQ(w.FormImage().size(), w.size());
}

// Made at start-up and hidden most of the day: no picture of the view or of
// its tables while hidden, and the whole view again as soon as it is shown.
TEST_F(OverviewWindowTest, AHiddenViewHoldsNoPicture) {
    TFOverallView w({});
    const auto holdsNoPicture = [&w] {
        EXPECT_TRUE(w.FormImage().isNull());
        EXPECT_TRUE(w.BKGrid().Bitmap().isNull());
        EXPECT_TRUE(w.InfoBox().Bitmap().isNull());
        EXPECT_TRUE(w.TimeKLineSH().Bmp().isNull());
        EXPECT_TRUE(w.TimeKLineSH().TopBmp().isNull());
    };
    holdsNoPicture();
    // Changing the font while hidden still draws nothing.
    w.FontSizeChange();
    holdsNoPicture();
    ShowAndWait(w);
    EXPECT_FALSE(w.InfoBox().Bitmap().isNull());
    EXPECT_FALSE(w.TimeKLineSH().Bmp().isNull());
    EXPECT_EQ(w.FormImage().size(), w.size());
    EXPECT_FALSE(w.BKGrid().Bitmap().isNull());
    w.hide();
    holdsNoPicture();
    // Showing the view again draws it at once. The tables are drawn from the rows they already
    // hold, without a new cycle.
    w.show();
    EXPECT_EQ(w.FormImage().size(), w.size());
    EXPECT_FALSE(w.BKGrid().Bitmap().isNull()) << "the tables are drawn from the rows they hold";
}

TEST_F(OverviewWindowTest, ASmallWindowTakesItsMinimumSize) {
    TFOverallView w({});
    w.show();
    w.resize(40, 400);
    // A width of 40 is raised to the 669 minimum, and the height of 400 is kept. Next, a height of
    // 30 is raised to 690, and the width of 400 is kept.
    EXPECT_EQ(w.size(), QSize(669, 400));
    w.resize(400, 30);
    EXPECT_EQ(w.size(), QSize(400, 690));
}

} // namespace
