// The company survey window offscreen: against the simulated market end to
// end, and against a loopback server for the sector strip and late replies.

#include "app/SurveyWindows.h"
#include "core/net/Hosts.h"
#include "marketsim/MarketSimServer.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/base/Openers.h"
#include "ui/info/StockSurvey.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
// Registers, during static initialisation, the offscreen application environment that gtest sets
// up before any test. The pointer itself is never read.
[[maybe_unused]] const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_survey"));

// Matches on red, green and blue only; a null image gives false.
bool HasColour(const QImage& image, QRgb rgb) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (rgb & 0xffffff))
                return true;
    return false;
}

// True as soon as one pixel's colour, ignoring alpha, is not pure white. A null or all-white image
// gives false.
bool NotBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return true;
    return false;
}

// Used as the wait condition so that the test continues only after the title, sectors, events,
// chart bars and the lb20 indicator have all arrived.
bool Filled(const TFStockSurvey& w) {
    return !w.TitleText().isEmpty() && w.SectorCount() > 0 && w.EventCount() > 0 && w.BarCount() > 0 &&
           !w.Indicator(QStringLiteral("lb20")).isEmpty();
}

TEST(SurveyWindow, FillsEveryAreaFromTheSimulatedMarketAndBlanksOnChange) {
    ScopedDataDir data;
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    TFStockSurvey w;
    // Measured before any data arrives, so the growth check below compares against a window with
    // empty areas.
    const int emptyHeight = w.height();
    w.ShowStockSurvey(QStringLiteral("sh600000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Filled(w); }));
    EXPECT_TRUE(w.TitleText().contains(QStringLiteral("600000")));
    EXPECT_TRUE(w.Indicator(QStringLiteral("lbTime")).contains(QStringLiteral("季度")));
    // Areas 0 to 4 are all expected to hold drawn content, not just white.
    for (int area = 0; area < 5; ++area)
        EXPECT_TRUE(NotBlank(w.AreaImage(area))) << area;
    // The chart area must contain at least one of two exact colours.
    EXPECT_TRUE(HasColour(w.AreaImage(4), qRgb(168, 45, 27)) || HasColour(w.AreaImage(4), qRgb(212, 82, 46)));
    EXPECT_GT(w.height(), emptyHeight) << "the window grows with its areas";

    // Profit by year: the radio request of the same security repaints the chart.
    w.SetChartKind(1, 1);
    // The bound of at most 6 bars tells the yearly chart apart from the chart drawn before.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.BarCount() > 0 && w.BarCount() <= 6; }));

    // Another security: the old figures go at once, the new ones come.
    w.ShowStockSurvey(QStringLiteral("sz000001"));
    // Checked without processing events, so the old indicator and the strip's scroll position must
    // be cleared inside ShowStockSurvey itself.
    EXPECT_TRUE(w.Indicator(QStringLiteral("lb20")).isEmpty());
    EXPECT_EQ(w.BKFirst(), 0);
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return Filled(w) && w.TitleText().contains(QStringLiteral("000001")); }));

    // Middle button hides.
    QTest::mousePress(&w, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w.isVisible());
    // After the middle-button hide, every one of the five area pictures is released.
    for (int area = 0; area < 5; ++area)
        EXPECT_TRUE(w.AreaImage(area).isNull()) << "a hidden window keeps no pictures: " << area;
}

TEST(SurveyWindow, AnOlderGenerationNeverPaints) {
    ScopedDataDir data;
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    TFStockSurvey w;
    w.ShowStockSurvey(QStringLiteral("sh600000"));
    const quint64 first = w.Generation();
    w.ShowStockSurvey(QStringLiteral("sz000001"));
    ASSERT_GT(w.Generation(), first);
    // The stale generation must leave the title empty even though the text is well formed,
    // including its "\r\n" break.
    w.ShowTitle(first, QStringLiteral("一句话认识(old 600000)\r\nold"));
    EXPECT_TRUE(w.TitleText().isEmpty());
    w.ShowTitle(w.Generation(), QStringLiteral("一句话认识(new 000001)\r\nnew"));
    EXPECT_TRUE(w.TitleText().contains(QStringLiteral("new")));
}

TEST(SurveyWindow, SectorStripScrollsAndOpensTheSectorUnderTheMouse) {
    ScopedDataDir data;
    LoopbackServer loop;
    std::string diff;
    // Builds 14 sectors, BK0100 to BK0113, each with a long name and an f3 value of i*37-200,
    // which runs from -200 to 281. With names this long, the strip is wider than its area.
    for (int i = 0; i < 14; ++i)
        diff += (i ? "," : "") + std::string("{\"f12\":\"BK0") + std::to_string(100 + i) +
                "\",\"f14\":\"很长的板块名称第" + std::to_string(i) +
                "个\",\"f3\":" + std::to_string(i * 37 - 200) + ",\"f128\":\"x\"}";
    // The loopback server answers only the sector-list path, and wraps the JSON in a callback
    // call.
    loop.server().Get("/api/qt/slist/get", [diff](const httplib::Request&, httplib::Response& res) {
        res.set_content("cb({\"data\":{\"diff\":[" + diff + "]}})", "application/javascript");
    });
    loop.start();
    SetSimulatedBase(loop.baseUrl());
    QString opened;
    TFStockSurvey w([&](const QString& code, const QString&) { opened = code; });
    w.ShowStockSurvey(QStringLiteral("sh600000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() == 14; }));
    EXPECT_TRUE(w.BKOverWide());
    EXPECT_EQ(w.BKFirst(), 0);
    const int width = w.AreaImage(2).width();
    struct Step {
        int x, first;
    } steps[] = {{5, 0}, {width - 5, 1}, {width / 2, 1}, {width - 5, 2}, {5, 1}, {14, 0}, {14, 0}};
    for (const Step& s : steps) {
        w.ClickBKStrip(s.x);
        EXPECT_EQ(w.BKFirst(), s.first) << s.x;
    }
    // With the strip back at its first sector, (25, 15) lies in the first box, BK0100, while (15,
    // 15) falls in the gap before it.
    w.DoubleClickBKStrip(QPoint(25, 15));
    EXPECT_EQ(opened, QStringLiteral("BK0100"));
    opened.clear();
    w.DoubleClickBKStrip(QPoint(15, 15));
    EXPECT_TRUE(opened.isEmpty()) << "between boxes nothing opens";

    // Scrolled, then another security: the strip starts at its first sector again.
    w.ClickBKStrip(width - 5);
    ASSERT_EQ(w.BKFirst(), 1);
    // Changing the security resets the scroll position from 1 back to 0.
    w.ShowStockSurvey(QStringLiteral("sz000001"));
    EXPECT_EQ(w.BKFirst(), 0);
}

TEST(SurveyWindow, PlainMovesDoNotDragOnlyAHeldLeftButtonDoes) {
    ScopedDataDir data;
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    TFStockSurvey w;
    w.move(100, 100);
    w.show();
    const QPoint start = w.pos();
    // A move with no button held is ignored, even though its global position is 40, 40 away.
    QMouseEvent plain(QEvent::MouseMove, QPointF(50, 50),
                      QPointF(w.mapToGlobal(QPoint(50, 50)) + QPoint(40, 40)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &plain);
    EXPECT_EQ(w.pos(), start);
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(50, 50));
    // The local position stays at (50, 50) while the global position moves by (40, 30). The window
    // must therefore follow the global position, ending exactly (40, 30) from its start.
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 50),
                     QPointF(w.mapToGlobal(QPoint(50, 50)) + QPoint(40, 30)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &drag);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(w.pos(), start + QPoint(40, 30));
}

TEST(SurveyWindow, TheProgramWideEntryOpensTheSurveyOrTogglesTheSearch) {
    ScopedDataDir data;
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    Openers().Clear();
    // A plain widget registered under the name "FAddSelfStock" stands in as the search window that
    // an empty code toggles.
    QWidget search;
    Openers().AddWindow(QStringLiteral("FAddSelfStock"), &search);
    auto survey = std::make_unique<TFStockSurvey>();
    RegisterStockSurvey(survey.get());
    auto open = ShowStockSurvey();
    ASSERT_TRUE(open);
    // An empty code shows the search window and leaves the survey hidden. A second empty code
    // hides the search window again.
    open(QString());
    EXPECT_TRUE(search.isVisible());
    EXPECT_FALSE(survey->isVisible());
    open(QString());
    EXPECT_FALSE(search.isVisible());
    // A real code shows the survey and sets the security it displays.
    open(QStringLiteral("sh600000"));
    EXPECT_TRUE(survey->isVisible());
    EXPECT_EQ(survey->StockID(), QStringLiteral("sh600000"));
    // Emptied while both widgets still exist, because the registry was given their addresses.
    Openers().Clear();
}

} // namespace
