// The related-stocks window offscreen: against the simulated market end to
// end, and the generation rule for a late reply.

#include "app/SurveyWindows.h"
#include "core/net/Hosts.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"
#include "ui/base/Openers.h"
#include "ui/info/StockLX.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compares only the red, green and blue bits of each pixel, with alpha masked off by 0xffffff, and
// stops at the first match. A null image has no rows, so it gives false.
bool ShowsColour(const QImage& image, QRgb rgb) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (rgb & 0xffffff))
                return true;
    return false;
}

// Drives the window through the program-wide opener rather than calling it directly, so
// RegisterStockLX must link w to the callable that ShowStockLX() returns.
TEST(RelatedWindow, LoadsAnUnwatchedSecurityThenReplacesEverythingForTheNext) {
    ScopedDataDir data;
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    // The registry is emptied before and after the test. While it runs, w is the only window
    // registered, and none is left behind once w is destroyed at the end of the test.
    Openers().Clear();
    TFStockLX w;
    RegisterStockLX(&w);
    // ShowStockLX() returns a callable, and calling it with a security code shows the registered
    // window for that security.
    ShowStockLX()(QStringLiteral("sh600000"));
    ASSERT_TRUE(w.isVisible());
    // Not in the watch list: the labels come from a look-up, then both lists.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() > 0 && w.RelatedCount() > 0; }));
    EXPECT_EQ(w.QuoteLabel(QStringLiteral("lbStockCode")), QStringLiteral("sh600000"));
    EXPECT_FALSE(w.QuoteLabel(QStringLiteral("lbCurrentPrice")).isEmpty());
    // Each check looks for one exact colour in each picture. A picture that was never drawn has no
    // pixels and fails the check.
    EXPECT_TRUE(ShowsColour(w.SectorImage(), qRgb(128, 128, 128)));
    EXPECT_TRUE(ShowsColour(w.RelatedImage(), qRgb(230, 230, 230)));

    // No events are processed between this call and the checks below. The old lists and labels
    // must therefore already be gone when the call returns, not after a reply comes in.
    ShowStockLX()(QStringLiteral("sz000001"));
    EXPECT_EQ(w.SectorCount(), 0) << "a different security starts from empty lists";
    EXPECT_EQ(w.RelatedCount(), 0);
    EXPECT_TRUE(w.QuoteLabel(QStringLiteral("lbStockCode")).isEmpty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() > 0 && w.RelatedCount() > 0; }));
    EXPECT_EQ(w.QuoteLabel(QStringLiteral("lbStockCode")), QStringLiteral("sz000001"));
    // The first related security must not be the security being shown.
    EXPECT_NE(w.RelatedID(0), QStringLiteral("sz000001"));

    // A middle-button press anywhere on the window hides it.
    QTest::mousePress(&w, Qt::MiddleButton, {}, QPoint(300, 40));
    EXPECT_FALSE(w.isVisible());
    Openers().Clear();
}

TEST(RelatedWindow, ALateReplyOfTheEarlierSecurityIsDropped) {
    ScopedDataDir data;
    // This test starts no server at this address, so no network reply can come in, and the replies
    // are handed in below with chosen generations.
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    TFStockLX w;
    w.ShowStockLX(QStringLiteral("sh600000"));
    // The generation is read before switching securities. The drop below shows that ShowStockLX
    // for another security makes this value stale.
    const quint64 first = w.Generation();
    w.ShowStockLX(QStringLiteral("sz000001"));
    TXGStock old;
    old.StockID = QStringLiteral("sh600036");
    old.UpDown = QStringLiteral("1%");
    // The reply carries the earlier generation, so it is ignored and the related count stays 0.
    w.ShowXGStock(first, QList<TXGStock>{old});
    EXPECT_EQ(w.RelatedCount(), 0);
    // The same list tagged with the current generation is taken, giving one related security.
    w.ShowXGStock(w.Generation(), QList<TXGStock>{old});
    EXPECT_EQ(w.RelatedCount(), 1);
    // An empty reply keeps what is shown.
    w.ShowXGStock(w.Generation(), std::nullopt);
    EXPECT_EQ(w.RelatedCount(), 1);
}

// Hidden, the window keeps its lists but no pictures of them, also when a
// reply comes meanwhile; shown again it draws them at once.
TEST(RelatedWindow, AHiddenWindowHoldsNoPicturesAndDrawsItsListsWhenShown) {
    ScopedDataDir data;
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    TFStockLX w;
    w.ShowStockLX(QStringLiteral("sh600000"));
    TXGStock one;
    one.StockID = QStringLiteral("sh600036");
    one.StockName = QStringLiteral("股票");
    one.CurPrice = QStringLiteral("10.5");
    one.UpDown = QStringLiteral("1%");
    w.ShowXGStock(w.Generation(), QList<TXGStock>{one});
    ASSERT_TRUE(ShowsColour(w.RelatedImage(), qRgb(230, 230, 230)));
    // Hiding drops both pictures at once: both images are null straight after hide().
    w.hide();
    EXPECT_TRUE(w.RelatedImage().isNull());
    EXPECT_TRUE(w.SectorImage().isNull());
    // Two entries arrive while the window is hidden. The count becomes 2, but no picture is made.
    w.ShowXGStock(w.Generation(), QList<TXGStock>{one, one});
    EXPECT_TRUE(w.RelatedImage().isNull()) << "a reply while hidden is kept, not drawn";
    EXPECT_EQ(w.RelatedCount(), 2);
    // No events are processed before the check, so show() itself must redraw the related picture
    // from the kept list.
    w.show();
    EXPECT_TRUE(ShowsColour(w.RelatedImage(), qRgb(230, 230, 230)));
}

TEST(RelatedWindow, DoubleClickOnASectorBoxOpensItsMembers) {
    ScopedDataDir data;
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    QString opened;
    // This constructor takes the callback used to open a sector. Only its first argument, the
    // code, is recorded.
    TFStockLX w([&](const QString& code, const QString&) { opened = code; });
    w.ShowStockLX(QStringLiteral("sh600000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() > 0; }));
    // The point (3, 3) lies outside every sector box, so nothing opens. The point (20, 20) lies
    // inside the first box and opens a code beginning "BK".
    w.DoubleClickSectors(QPoint(3, 3));
    EXPECT_TRUE(opened.isEmpty());
    w.DoubleClickSectors(QPoint(20, 20));
    EXPECT_TRUE(opened.startsWith(QStringLiteral("BK"))) << opened.toStdString();
}

// Real double-clicks on both images: only the sector under the mouse opens,
// and a click on a related security's box opens nothing.
TEST(RelatedWindow, DoubleClicksOnTheImagesOpenOnlyTheSectorUnderTheMouse) {
    ScopedDataDir data;
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    QStringList opened;
    TFStockLX w([&](const QString& code, const QString&) { opened << code; });
    w.ShowStockLX(QStringLiteral("sh600000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() > 1 && w.RelatedCount() > 0; }));
    // The two pictures are child widgets found by object name. The box rectangles are in their
    // coordinates, so the clicks are sent to them.
    auto* sectors = w.findChild<QWidget*>(QStringLiteral("ImgBK"));
    auto* related = w.findChild<QWidget*>(QStringLiteral("imgXG"));
    ASSERT_TRUE(sectors && related);
    ASSERT_FALSE(w.RelatedBox(0).isEmpty());
    // A double-click in the middle of the first related box must not call the opener at all.
    QTest::mouseDClick(related, Qt::LeftButton, {}, w.RelatedBox(0).center());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_FALSE(w.SectorBox(1).isEmpty());
    QTest::mouseDClick(sectors, Qt::LeftButton, {}, w.SectorBox(1).center());
    // A double-click at (2, 2) misses every sector box. The size check proves that only the click
    // on box 1 opened something.
    QTest::mouseDClick(sectors, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("BK")));
    // Resets the simulated base so that later tests do not reach the server, which is destroyed
    // when this test ends.
    SetSimulatedBase(QString());
}

// A look-up that fails leaves the labels empty (never "-") and is asked
// again; the window fills once the quote arrives.
TEST(RelatedWindow, AQuoteLookUpThatFailsIsAskedAgain) {
    ScopedDataDir data;
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    {
        // The injector fails every request until its list is cleared.
        server.faults().set({marketsim::Fault::Error});
        TFStockLX w;
        // A delay of 1 keeps the wait for the retry short.
        w.SetQuoteRetryDelay(1);
        w.ShowStockLX(QStringLiteral("sh600000"));
        // Waits until a failed look-up has scheduled its retry, then checks that the labels were
        // left empty rather than set to "-".
        ASSERT_TRUE(ProcessEventsUntil([&] { return w.QuoteRetryArmed(); }));
        EXPECT_TRUE(w.QuoteLabel(QStringLiteral("lbStockCode")).isEmpty()) << "no \"-\" for a failed look-up";
        // With the fault list empty, the scheduled retry succeeds and the lists follow.
        server.faults().set({});
        ASSERT_TRUE(ProcessEventsUntil([&] { return w.SectorCount() > 0 && w.RelatedCount() > 0; }));
        EXPECT_EQ(w.QuoteLabel(QStringLiteral("lbStockCode")), QStringLiteral("sh600000"));
        EXPECT_FALSE(w.QuoteLabel(QStringLiteral("lbCurrentPrice")).isEmpty());
    }
    // The window lives in the inner block, so it is destroyed before the simulated base is reset.
    SetSimulatedBase(QString());
}

} // namespace
