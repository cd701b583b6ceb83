// The chart window offscreen against the built-in simulated market: openers,
// the kind tabs and the menu's radio groups drive the right worker and redraw,
// and the [KLine] keys are written at their moments.
#include "ChartTestSupport.h"
#include "app/SimulatedMarket.h"
#include "core/charts/ChartWorkers.h"
#include "core/cycle/WorkerThreads.h"
#include "core/net/Hosts.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "ui/base/MsgBoxes.h"
#include "ui/charts/DayShape.h"

#include <QActionGroup>
#include <QMenu>
#include <QTest>

namespace {
// Each test gets host lists, a simulated market, its own chart workers and a message-box hook that
// records texts instead of showing boxes.
class DayShapeTest : public ChartTest {
protected:
    DayShapeTest() {
        LoadHosts();
        Market = std::make_unique<TSimulatedMarket>();
        Workers = std::make_unique<TChartWorkers>();
        // The hook captures this, so the destructor clears it first, before the fixture's members
        // go away.
        SetMsgBoxHook([this](TMsgBoxKind, const QString& text) {
            Messages << text;
            return true;
        });
    }
    // The workers are cancelled and TerminateAll is waited on, with a limit of 10000, in the
    // destructor body; only afterwards are Workers and then Market destroyed as members, so no
    // fetch still reads them.
    ~DayShapeTest() override {
        SetMsgBoxHook({});
        Workers->ThrdTimeShape->Cancel();
        Workers->ThrdDayShape->Cancel();
        // A fetch still under way reads the simulated market: it ends first.
        EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    }
    QString KLineKey(const char* key) {
        // "-" is returned when the key is absent, so an expectation of "-" means the key has not
        // been written yet.
        return IniReadString(Dir.file("config.ini"), "KLine", QString::fromLatin1(key), "-");
    }
    // Searches submenus depth first and returns the first action whose text matches exactly, or
    // nullptr if none does.
    static QAction* MenuItem(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions()) {
            if (a->text() == caption)
                return a;
            if (a->menu())
                if (QAction* inner = MenuItem(a->menu(), caption))
                    return inner;
        }
        return nullptr;
    }
    // Samples every third pixel in each direction against the top-left pixel, so a uniform fill
    // counts as blank.
    static bool Blank(const QImage& image) {
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    }

    std::unique_ptr<TSimulatedMarket> Market;
    std::unique_ptr<TChartWorkers> Workers;
    QStringList Messages;
};

TEST_F(DayShapeTest, TabsAndMenusDriveTheWorkersAndTheKeys) {
    TFDayShape window(Workers.get(), Fixed);
    EXPECT_FALSE(window.TimerActive()) << "hidden: no timer";
    // The code is trimmed and lowercased, as the check on StockID that follows shows.
    window.ShowTimeMap(QStringLiteral(" SH600000 "));
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.TimerActive());
    EXPECT_EQ(window.StockID(), "sh600000");
    // Worker replies arrive through the event loop, so the loop is pumped until the first received
    // slot appears.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ShapeT().DataLst().GetRealCount() > 0; }));
    EXPECT_FALSE(Blank(window.FormImage()));

    // The 日K tab asks the bar worker and saves the kind.
    const QRect dayTab = window.ShapeT().Rects().Tabs[2];
    QTest::mouseClick(&window, Qt::LeftButton, {}, dayTab.center());
    EXPECT_EQ(window.ShapType(), "D");
    EXPECT_EQ(KLineKey("ShapType"), "D");
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ShapeK().DayDataLst().Count() > 0; }));
    // The default adjustment is qfq, which shows as the suffix of the data key.
    EXPECT_TRUE(window.ShapeK().DayDataLst().DataKey.endsWith("qfq"));

    // Adjustment radio group: saved at once, and the series is loaded again.
    window.PopupMenu1Popup();
    QAction* hfq = MenuItem(window.PopupMenu(), QStringLiteral("后复权"));
    ASSERT_TRUE(hfq && hfq->isEnabled());
    hfq->trigger();
    EXPECT_EQ(window.FQType(), "hfq");
    EXPECT_EQ(KLineKey("FQType"), "hfq");
    // The key is written at once, while the reload is asynchronous and is awaited through the data
    // key.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ShapeK().DayDataLst().DataKey.endsWith("hfq"); }));

    // Lower pane: the chart follows, the menu ticks it, the key waits for the end.
    MenuItem(window.PopupMenu(), QStringLiteral("KDJ"))->trigger();
    EXPECT_EQ(window.ShapeK().IndexType(), "Kdj");
    window.PopupMenu1Popup();
    EXPECT_TRUE(MenuItem(window.PopupMenu(), QStringLiteral("KDJ"))->isChecked());
    EXPECT_FALSE(MenuItem(window.PopupMenu(), QStringLiteral("交易量"))->isChecked());
    // The Index choice changes the chart at once but is only written when the window is destroyed,
    // so the key still reads "-".
    EXPECT_EQ(KLineKey("Index"), "-");

    // Back to 分时 by the K-line chart's tab.
    const QRect timeTab = window.ShapeK().Rects().Tabs[0];
    QTest::mouseClick(&window, Qt::LeftButton, {}, timeTab.center());
    EXPECT_EQ(window.ShapType(), "T");
    window.PopupMenu1Popup();
    // The adjustment submenu is disabled while the intraday chart is shown.
    EXPECT_FALSE(MenuItem(window.PopupMenu(), QStringLiteral("复权设置"))->isEnabled());

    window.hide();
    EXPECT_FALSE(window.TimerActive());
}

TEST_F(DayShapeTest, AReplyForAKindNoLongerShownIsNotDrawn) {
    TFDayShape window(Workers.get(), Fixed);
    window.ShowTimeMap(QStringLiteral("SH600000"));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return window.ShapeT().DataLst().GetRealCount() > 0 && !Workers->ThrdTimeShape->Busy(); }));
    // Five days asked for, and one day shown again before that reply can be
    // handed over (hand-overs wait for the event loop); the worker is busy,
    // so one day is asked at the next tick.
    window.RefleshData(QStringLiteral("sh600000"), QStringLiteral("5"));
    window.RefleshData(QStringLiteral("sh600000"), QStringLiteral("T"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Workers->ThrdTimeShape->Busy(); }));
    // One more pass delivers any hand-over still queued after the worker went idle.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.ShapeT().DataLst().ShapeType, QLatin1String("T"));
    // At most 242 slots shows that no five-day series replaced the one-day list.
    EXPECT_LE(window.ShapeT().DataLst().GetRealCount(), 242);
}

TEST_F(DayShapeTest, OutsideSecuritiesAreRefusedAndLeaveTheWindowAsItWas) {
    TFDayShape window(Workers.get(), Fixed);
    window.ShowKMap(QStringLiteral("sz000001"));
    EXPECT_EQ(window.ShapType(), "D");
    window.ShowTimeMap(QStringLiteral("hk00700"));
    // The refusal goes through the message hook, and both the code and the kind stay as they were.
    EXPECT_EQ(Messages, QStringList{QStringLiteral("软件暂时不支持外围股票的K线图")});
    EXPECT_EQ(window.StockID(), "sz000001");
    EXPECT_EQ(window.ShapType(), "D");
    // A blank code is ignored and leaves the shown code unchanged.
    window.ShowTimeMap(QStringLiteral("   "));
    EXPECT_EQ(window.StockID(), "sz000001");
}

TEST_F(DayShapeTest, KeysWrittenAtDestructionAndUnknownValuesReadAsDefaults) {
    // Unknown values fall back to defaults: ShapType X becomes T, the path-like FQType becomes qfq
    // and Index Wr becomes Vol.
    IniWriteStrings(Dir.file("config.ini"), "KLine",
                    {{"ShapType", "X"}, {"FQType", "../../x"}, {"Index", "Wr"}, {"StartDay", "3"}});
    {
        TFDayShape window(Workers.get(), Fixed);
        EXPECT_EQ(window.ShapType(), "T");
        EXPECT_EQ(window.FQType(), "qfq");
        EXPECT_EQ(window.Index(), "Vol");
        MenuItem(window.PopupMenu(), QStringLiteral("MACD"))->trigger();
    }
    // All three keys are written at destruction, while StartDay is left untouched and keeps its 3.
    EXPECT_EQ(KLineKey("ShapType"), "T");
    EXPECT_EQ(KLineKey("FQType"), "qfq");
    EXPECT_EQ(KLineKey("Index"), "Macd");
    EXPECT_EQ(KLineKey("StartDay"), "3");
}

TEST_F(DayShapeTest, TheRsiPaneIsAMenuChoiceKeptInTheIndexKey) {
    // Rsi is a known Index value, so it is kept and sets the lower pane.
    IniWriteStrings(Dir.file("config.ini"), "KLine", {{"Index", "Rsi"}});
    {
        TFDayShape window(Workers.get(), Fixed);
        EXPECT_EQ(window.Index(), "Rsi");
        EXPECT_EQ(window.ShapeK().IndexType(), "Rsi");
        window.ShowKMap(QStringLiteral("sh600000"));
        window.PopupMenu1Popup();
        QAction* rsi = MenuItem(window.PopupMenu(), QStringLiteral("RSI"));
        ASSERT_TRUE(rsi && rsi->isEnabled());
        EXPECT_TRUE(rsi->isChecked());
        MenuItem(window.PopupMenu(), QStringLiteral("交易量"))->trigger();
        EXPECT_EQ(window.ShapeK().IndexType(), "Vol");
        rsi->trigger();
        EXPECT_EQ(window.ShapeK().IndexType(), "Rsi");
        ASSERT_TRUE(ProcessEventsUntil([&] { return window.ShapeK().DayDataLst().Count() > 0; }));
    }
    // The last menu choice before destruction, Rsi again, is what gets written.
    EXPECT_EQ(KLineKey("Index"), "Rsi");
}

// A hidden chart window keeps no pictures; shown again, it draws the chart
// it holds at once, before any new reply.
TEST_F(DayShapeTest, AHiddenWindowHoldsNoPictureAndDrawsItsChartWhenShown) {
    TFDayShape window(Workers.get(), Fixed);
    // No picture is made before the window is first shown.
    EXPECT_TRUE(window.ShapeK().Bmp().isNull()) << "made and never shown";
    EXPECT_TRUE(window.ShapeT().TopBmp().isNull()) << "made and never shown";
    window.ShowTimeMap(QStringLiteral("sh600000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.ShapeT().DataLst().GetRealCount() > 0; }));
    ASSERT_FALSE(Blank(window.FormImage()));
    const QImage shown = window.FormImage();

    window.hide();
    // Hiding releases the window image and every chart bitmap.
    EXPECT_TRUE(window.FormImage().isNull());
    EXPECT_TRUE(window.ShapeT().Bmp().isNull());
    EXPECT_TRUE(window.ShapeK().TopBmp().isNull());

    window.show();
    // Showing again redraws from the data still held, pixel for pixel equal to the earlier
    // picture.
    EXPECT_EQ(window.FormImage(), shown);
}

TEST_F(DayShapeTest, BothChartsTakeTheSettingsFontAndColoursShownOrNot) {
    SavedSettings.Change([](TSettings& s) {
        s.Font = QStringLiteral("DejaVu Sans Mono");
        s.FontSize = 12;
    });
    TFDayShape window(Workers.get(), Fixed);
    ASSERT_EQ(window.ShapType(), "T");
    const auto fontsAre = [&](const char* family, int size) {
        // Both charts are checked, including the one not on show.
        for (const QFont& f : {window.ShapeT().Font(), window.ShapeK().Font()}) {
            EXPECT_EQ(f.family(), QString::fromLatin1(family));
            EXPECT_EQ(f.pointSize(), size);
        }
    };
    fontsAre("DejaVu Sans Mono", 12);

    // The K-line chart is not on show, yet it follows every change.
    SavedSettings.Change([](TSettings& s) {
        s.Font = QStringLiteral("DejaVu Sans");
        s.FontSize = 14;
    });
    // Both handlers are called, one for the size and one for the family.
    window.FontSizeChange();
    window.FontNameChange();
    fontsAre("DejaVu Sans", 14);

    // Data is fed straight to both charts so that the colour change has something to draw.
    window.ShapeT().AllDataChange(MinuteSeries(10.0, {10.1, 10.2, 10.3}));
    window.ShapeK().AllDataChange(BarSeries({{10, 11, 9.5, 10.8, 5000}, {9, 10, 8.5, 9.8, 4000}}));
    constexpr QRgb kNewRise = 0xff1234ab;
    SavedSettings.Change([](TSettings& s) { s.rise = kNewRise; });
    // While hidden, the repaint must not allocate bitmaps.
    window.RepaintForm(ptRePaint); // a colour swatch or an alpha
    EXPECT_TRUE(window.ShapeT().Bmp().isNull() && window.ShapeK().Bmp().isNull())
        << "a hidden window keeps no pictures";
    window.show();
    // On show, only the chart on display gets a bitmap, painted in the new rise colour.
    EXPECT_GT(CountColour(window.ShapeT().Bmp(), window.ShapeT().Rects().ClientV, kNewRise), 0);
    EXPECT_TRUE(window.ShapeK().Bmp().isNull()) << "the chart not on show keeps none either";
    // Switching kinds draws the K-line chart and releases the intraday chart's bitmap.
    window.ShowKMap(QStringLiteral("sh600000"));
    EXPECT_GT(CountColour(window.ShapeK().Bmp(), window.ShapeK().Rects().ClientP, kNewRise), 0);
    EXPECT_TRUE(window.ShapeT().Bmp().isNull());
}
TEST_F(DayShapeTest, WithoutWorkersGivenItUsesTheProgramsAndMakesNone) {
    // A null workers pointer makes the window use the program-wide ChartWorkers().
    TFDayShape window(nullptr, Fixed);
    const auto loaded = [&] { return window.ShapeT().DataLst().GetRealCount() > 0; };
    // Before the start-up made them (or after the shut-down) nothing is asked.
    ASSERT_EQ(ChartWorkers(), nullptr);
    window.ShowTimeMap(QStringLiteral("sh600000"));
    // With no program-wide workers nothing is fetched, which is checked over a short 300 limit.
    EXPECT_FALSE(ProcessEventsUntil(loaded, 300));
    SetChartWorkers(Workers.get());
    window.ShowTimeMap(QStringLiteral("sh600000"));
    const bool arrived = ProcessEventsUntil(loaded);
    // The global is reset before the check, so it never keeps pointing at the fixture's workers
    // once the test ends.
    SetChartWorkers(nullptr);
    EXPECT_TRUE(arrived);
}
} // namespace
