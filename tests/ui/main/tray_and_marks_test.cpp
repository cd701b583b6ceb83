// The tray icon's images and flashing, and the simulated-data mark.
#include "MainTestSupport.h"

#include "core/AppGlobals.h"
#include "ui/ticker/SimulatedMark.h"
#include "ui/ticker/TrayImages.h"

#include <QSystemTrayIcon>
#include <QTest>

TEST(TrayImages, BrightenedTwinAdds80PerChannelCappedAlphaKept) {
    struct Case {
        QRgb In, Out;
    };
    const Case cases[] = {
        {qRgba(10, 20, 30, 255), qRgba(90, 100, 110, 255)},
        {qRgba(200, 175, 176, 255), qRgba(255, 255, 255, 255)},
        {qRgba(0, 0, 0, 0), qRgba(80, 80, 80, 0)},
        {qRgba(120, 60, 250, 128), qRgba(200, 140, 255, 128)},
    };
    QImage image(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, cases[x].In);
    const QImage bright = BrightenImage(image);
    EXPECT_EQ(bright.format(), QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(bright.pixel(x, 0), cases[x].Out) << "pixel " << x;
    EXPECT_EQ(image.pixel(0, 0), cases[0].In) << "the original is left alone";
}

TEST(TrayImages, IndexOutsideTheSetGivesTheFirstImage) {
    EXPECT_EQ(TrayIconImage(TrayIconCount()), TrayIconImage(0));
    EXPECT_EQ(TrayIconImage(-1), TrayIconImage(0));
    EXPECT_NE(TrayIconImage(1), TrayIconImage(0));
}

class TrayTest : public MainWindowTest {};

TEST_F(TrayTest, FlashAlternatesTheTwoImagesAndStopsOnTheFirst) {
    FSettings.Change([](TSettings& s) { s.IconIndex = 2; });
    auto main = NewMain();
    main->PrepareTrayIcons();
    EXPECT_EQ(main->TrayImages()[0], TrayIconImage(2));
    EXPECT_EQ(main->TrayImages()[1], BrightenImage(TrayIconImage(2)));

    main->StartTrayFlash();
    EXPECT_TRUE(main->TrayFlashing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 0; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->TrayImageShown() == 1; }, 3000));
    main->StopTrayFlash();
    EXPECT_FALSE(main->TrayFlashing());
    EXPECT_EQ(main->TrayImageShown(), 0);
}

TEST_F(TrayTest, SimulatedDataIsSaidInTitleTrayAndWindow) {
    struct Case {
        bool Simulated;
        QString Title;
    };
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
        EXPECT_EQ(corner.red() > 150 && corner.blue() < 100, c.Simulated)
            << corner.name(QColor::HexArgb).toStdString();
    }
}
