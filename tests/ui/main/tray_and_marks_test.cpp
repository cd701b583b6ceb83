// The tray icon's images and flashing, and the simulated-data mark.
#include "MainTestSupport.h"

#include "core/AppGlobals.h"
#include "core/quote/Portfolio.h"
#include "core/util/NumberRoutines.h"
#include "ui/ticker/SimulatedMark.h"
#include "ui/ticker/TrayImages.h"

#include <QSystemTrayIcon>
#include <QTest>

// Tests the tray icon's pictures and the simulated-market mark. BrightenImage makes a brighter
// twin of an image, and TrayIconImage picks one picture from a fixed set by index. The main window
// prepares the chosen icon and its twin, switches between them while flashing, and marks simulated
// data in its title, its tray tooltip and its painted picture. The last test writes quotes into
// FQuotes under its mutex, runs RefleshHQ cycles, and checks that the tooltip's holdings lines
// match the grid's own cells and PortfolioOf.
TEST(TrayImages, BrightenedTwinAdds80PerChannelCappedAlphaKept) {
    struct Case {
        QRgb In, Out;
    };
    // Each case adds 80 to every colour channel, caps it at 255 and keeps alpha. So 10,20,30
    // becomes 90,100,110. 200 and 175 both end at 255, 175 exactly. A fully transparent black
    // pixel becomes 80,80,80 with alpha still 0. 250 is capped while alpha 128 is kept.
    const Case cases[] = {
        {qRgba(10, 20, 30, 255), qRgba(90, 100, 110, 255)},
        {qRgba(200, 175, 176, 255), qRgba(255, 255, 255, 255)},
        {qRgba(0, 0, 0, 0), qRgba(80, 80, 80, 0)},
        {qRgba(120, 60, 250, 128), qRgba(200, 140, 255, 128)},
    };
    // Each case gets one pixel in a single row, so column x is checked against cases[x].
    // Format_ARGB32 is not premultiplied, so the colour channels of the alpha-0 pixel are stored
    // as given.
    QImage image(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, cases[x].In);
    const QImage bright = BrightenImage(image);
    EXPECT_EQ(bright.format(), QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(bright.pixel(x, 0), cases[x].Out) << "pixel " << x;
    // BrightenImage returns a new image and leaves its input unchanged.
    EXPECT_EQ(image.pixel(0, 0), cases[0].In) << "the original is left alone";
}

TEST(TrayImages, IndexOutsideTheSetGivesTheFirstImage) {
    // TrayIconCount() is one past the last index and -1 is before the first, and both give image
    // 0. The check below shows that the images really differ, so these equalities mean something.
    EXPECT_EQ(TrayIconImage(TrayIconCount()), TrayIconImage(0));
    EXPECT_EQ(TrayIconImage(-1), TrayIconImage(0));
    EXPECT_NE(TrayIconImage(1), TrayIconImage(0));
}

class TrayTest : public MainWindowTest {};

TEST_F(TrayTest, FlashAlternatesTheTwoImagesAndStopsOnTheFirst) {
    // IconIndex is set before the window is made, so PrepareTrayIcons picks image 2.
    FSettings.Change([](TSettings& s) { s.IconIndex = 2; });
    auto main = NewMain();
    main->PrepareTrayIcons();
    EXPECT_EQ(main->TrayImages()[0], TrayIconImage(2));
    EXPECT_EQ(main->TrayImages()[1], BrightenImage(TrayIconImage(2)));

    // The shown image must go to 1, back to 0 and to 1 again, within 3000 ms each time. This
    // proves the flash keeps switching rather than changing once.
    main->StartTrayFlash();
    EXPECT_TRUE(main->TrayFlashing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 0; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 1; }, 3000));
    // Stopping puts the first image back, whichever image was showing.
    main->StopTrayFlash();
    EXPECT_FALSE(main->TrayFlashing());
    EXPECT_EQ(main->TrayImageShown(), 0);
}

TEST_F(TrayTest, SimulatedDataIsSaidInTitleTrayAndWindow) {
    struct Case {
        bool Simulated;
        QString Title;
    };
    // The title gains its suffix only in the simulated case.
    const Case cases[] = {{false, QStringLiteral("Vantelo")}, {true, QStringLiteral("Vantelo — 模拟行情")}};
    DataReady = true;
    for (const Case& c : cases) {
        auto main = NewMain(c.Simulated);
        main->FontSizeChange(); // lays out and paints
        EXPECT_EQ(main->windowTitle(), c.Title);
        EXPECT_EQ(main->TrayIcon1()->toolTip(), c.Title);
        const QImage& image = main->FormImage();
        ASSERT_FALSE(image.isNull());
        // The mark's orange box sits in the top-right corner, above the title row.
        const QColor corner = image.pixelColor(image.width() - 8, 3);
        // The mark counts as present when the pixel has strong red and little blue. Without
        // simulated data the same pixel must fail this test. The pixel's colour is printed if the
        // check fails.
        EXPECT_EQ(corner.red() > 150 && corner.blue() < 100, c.Simulated)
            << corner.name(QColor::HexArgb).toStdString();
    }
}

// After each cycle the tooltip adds the holding's day profit and market
// value: the day profit is the quantities times the grid's 涨跌额 column, and
// each security's profit since bought is its 盈亏 cell.
TEST_F(TrayTest, TooltipAddsTheHoldingsFiguresAfterEachCycleAndAgreesWithTheGrid) {
    // Simulated data, so every expected tooltip starts with the title and its suffix.
    auto main = NewMain(true);
    const QString title = QStringLiteral("Vantelo — 模拟行情");
    struct Row {
        const char* id;
        const char* qty;
        const char* price;
        const char* prev;
        const char* upDownAmt;
    };
    // Worked numbers once the quantities are set. Day profit is 1000×0.50 + 500×(−0.10) = 500 − 50
    // = 450, and the "-" quantity adds nothing. Market value is 1000×22 + 500×10.50 = 22,000 +
    // 5,250 = 27,250.00. Only the first two rows are holdings.
    const Row rows[] = {{"sz000001", "1000", "22", "21.50", "0.50"},
                        {"sh600000", "500", "10.50", "10.60", "-0.10"},
                        {"sh600036", "-", "31", "30", "1.00"}};
    {
        // FQuotes is shared with the window's cycles, so records are only changed while its mutex
        // is held.
        std::lock_guard lock(FQuotes.mutex());
        for (const Row& r : rows) {
            TStockRec* rec = FQuotes.FindOrAdd(QLatin1String(r.id));
            rec->SetStockID(QLatin1String(r.id), TStoredRecord{});
            rec->CurrentPrice = QLatin1String(r.price);
            rec->YesterdayLastPrice = QLatin1String(r.prev);
            rec->UpDownAmt = QLatin1String(r.upDownAmt);
        }
    }
    // No quantities are set yet, so the tooltip has no holdings lines.
    main->RefleshHQ(QString());
    EXPECT_EQ(main->TrayIcon1()->toolTip(), title) << "nothing held: the title alone";

    double dayFromGrid = 0;
    {
        std::lock_guard lock(FQuotes.mutex());
        for (const Row& r : rows) {
            TStockRec* rec = FQuotes.FindByStockID(QLatin1String(r.id));
            // Every row gets the same buy price. UpdateCost runs after the buy fields change and
            // before the cells are read below.
            rec->BuyPrice = QStringLiteral("20");
            rec->BuyQry = QLatin1String(r.qty);
            rec->UpdateCost();
            // The day profit is built from the grid's own text cells, so the tooltip is compared
            // with what the grid shows. StrToIntDef turns the "-" quantity into nothing added, and
            // the sum is 450.
            dayFromGrid += StrToIntDef(rec->Value(QStringLiteral("BuyQry"))) *
                           StrToFloatDef(rec->Value(QStringLiteral("UpDownAmt")));
        }
    }
    main->RefleshHQ(QString());
    EXPECT_EQ(main->TrayIcon1()->toolTip(), title + QStringLiteral("\n当日盈亏 ") +
                                                FormatPrice(2, dayFromGrid) +
                                                QStringLiteral("\n持仓市值 27,250.00"));
    EXPECT_EQ(FormatPrice(2, dayFromGrid), QStringLiteral("450.00"));
    const TPortfolio holding = PortfolioOf(FQuotes);
    // sh600036 holds "-" as its quantity, so it is not a holding.
    ASSERT_EQ(holding.Rows.size(), 2u);
    for (const THolding& h : holding.Rows) {
        std::lock_guard lock(FQuotes.mutex());
        // Each holding's P_LAmt, formatted to two decimals, must equal that security's P_LAmt cell
        // text in the grid.
        EXPECT_EQ(FormatPrice(2, h.P_LAmt),
                  FQuotes.FindByStockID(h.StockID)->Value(QStringLiteral("P_LAmt")));
    }

    // Sold: the next cycle shows the title alone again.
    {
        std::lock_guard lock(FQuotes.mutex());
        // A quantity of "0" takes every row out of the holding.
        for (const Row& r : rows)
            FQuotes.FindByStockID(QLatin1String(r.id))->BuyQry = QStringLiteral("0");
    }
    main->RefleshHQ(QString());
    EXPECT_EQ(main->TrayIcon1()->toolTip(), title);
}
