// The intraday chart painted offscreen: colours by pixel, the scale about the
// previous close, and series too short for the slot grid.
#include "ChartTestSupport.h"
#include "core/settings/Settings.h"
#include "ui/charts/TimeKLineObj.h"

namespace {
constexpr QRgb kRise = 0xffff5f5f;
constexpr QRgb kFall = 0xff007f00;
constexpr QRgb kFore = 0xff323232;

std::unique_ptr<TTimeKLineObj> Chart(std::shared_ptr<const TTextMeasurer> m, const TTimeDataList& data,
                                     const QString& kind = QStringLiteral("T")) {
    auto chart = std::make_unique<TTimeKLineObj>(std::move(m));
    chart->SetShapType(kind);
    chart->SetBorderRec(QRect(0, 0, 702, 379));
    chart->AllDataChange(data);
    return chart;
}

using IntradayChart = ChartTest;

TEST_F(IntradayChart, VolumeBarsRiseAndFallWithThePrice) {
    const auto chart = Chart(Fixed, MinuteSeries(10.0, {10.0, 10.2, 10.1, 10.3}));
    const QImage& bmp = chart->Bmp();
    const QRect pane = chart->Rects().ClientV;
    const QRgb expected[] = {kRise, kRise, kFall, kRise};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = chart->DataLst()[i].P3.x();
        const QRgb other = expected[i] == kRise ? kFall : kRise;
        EXPECT_GT(CountColour(bmp, QRect(x, pane.y() + 1, 1, pane.height() - 2), expected[i]),
                  pane.height() / 2);
        EXPECT_EQ(CountColour(bmp, QRect(x, pane.y(), 1, pane.height()), other), 0);
    }
}

TEST_F(IntradayChart, MiddleLineAtThePreviousCloseAndASymmetricScale) {
    const auto chart = Chart(Fixed, MinuteSeries(10.0, {10.5, 9.5, 10.25, 9.75}));
    const TTimeKLineRects& r = chart->Rects();
    const TTimeDataList& d = chart->DataLst();
    // Equal distances from the previous close sit at equal distances from the middle line.
    EXPECT_EQ(r.yc_Y - d[0].P1.y(), d[1].P1.y() - r.yc_Y);
    EXPECT_EQ(r.yc_Y - d[2].P1.y(), d[3].P1.y() - r.yc_Y);
    EXPECT_EQ(d[0].P1.y(), r.yc_Y - r.ClientP.height() / 2);
    // The dashed middle line runs across the pane, right of the drawn minutes.
    const QRect right(r.ClientP.x() + r.ClientP.width() / 2, r.yc_Y, r.ClientP.width() / 2, 1);
    EXPECT_GT(CountColour(chart->Bmp(), right, kFore), right.width() / 4);
    // Below it only the vertical time lines cross.
    EXPECT_LT(CountColour(chart->Bmp(), right.translated(0, 1), kFore), 8);
    // The price line is drawn in its own colour (black).
    EXPECT_GT(CountColour(chart->Bmp(), r.ClientP.adjusted(1, 1, -1, -1), 0xff000000), 4);
}

TEST_F(IntradayChart, EmptyAndShortSeriesDrawFrameGridAndHeaderOnly) {
    struct Case {
        const char* name;
        int slots;
        int received;
        const char* kind;
    };
    const Case cases[] = {
        {"an empty list", 0, 0, "T"},
        {"ten slots", 10, 5, "T"},
        {"one day shown as five", kDaySlots, 100, "5"},
        {"an empty list as five days", 0, 0, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTimeDataList data = MinuteSeries(10.0, std::vector<double>(size_t(c.received), 10.1));
        data.Items().resize(size_t(c.slots));
        const auto chart = Chart(nullptr, data, QString::fromLatin1(c.kind));
        const TTimeKLineRects& r = chart->Rects();
        EXPECT_GT(
            CountColour(chart->Bmp(), QRect(r.ClientP.x(), r.ClientP.y(), 1, r.ClientP.height()), 0xff000000),
            r.ClientP.height() / 2)
            << "frame";
        EXPECT_LT(CountColour(chart->Bmp(), r.BasInfo, 0), r.BasInfo.width() * r.BasInfo.height())
            << "header";
        if (c.slots == 0) {
            // No slot, no time label: the time row stays empty below the pane's frame.
            const QImage row = chart->Bmp().copy(r.Time.adjusted(0, 1, 0, 0));
            EXPECT_EQ(CountColour(row, row.rect(), 0), row.width() * row.height());
        }
    }
}

TEST_F(IntradayChart, CursorModeSelectsSlotsAndRepaintsOnlyTheTopLayer) {
    // Previous close 0: the change and percentage divide by it.
    for (double last : {10.0, 0.0}) {
        SCOPED_TRACE(last);
        const auto chart = Chart(Fixed, MinuteSeries(last, {10.0, 10.2, 10.1}));
        const QImage before = chart->Bmp();
        QImage pushed;
        chart->OnPush = [&](const QImage& image) { pushed = image; };
        chart->DblClick();
        ASSERT_TRUE(chart->Design());
        const TTimeDataList& d = chart->DataLst();
        const QRect pane = chart->Rects().ClientP;
        // A received slot, then a placeholder of the empty afternoon.
        for (int slot : {1, 200}) {
            chart->MouseMove({}, d[slot].P1.x(), pane.y() + pane.height() / 2);
            EXPECT_EQ(chart->ItemTime(), d[slot].t);
        }
        EXPECT_EQ(chart->Bmp(), before);
        EXPECT_NE(chart->TopBmp(), before);
        EXPECT_EQ(pushed.size(), QSize(702, 379));
    }
}

TEST_F(IntradayChart, TabsRaiseTheirKind) {
    const auto chart = Chart(Fixed, MinuteSeries(10.0, {10.0}));
    QStringList raised;
    chart->OnLineTypeChange = [&](const QString& kind) { raised << kind; };
    for (const QRect& tab : chart->Rects().Tabs)
        chart->MouseDown(Qt::LeftButton, {}, tab.center().x(), tab.center().y());
    chart->MouseDown(Qt::RightButton, {}, chart->Rects().Tabs[0].center().x(),
                     chart->Rects().Tabs[0].center().y());
    EXPECT_EQ(raised, (QStringList{"T", "5", "D", "W", "M"}));
}

TEST_F(IntradayChart, TinyWindowKeepsMinimumBitmaps) {
    TTimeKLineObj chart(Fixed);
    chart.SetBorderRec(QRect(0, 0, 5, 4));
    chart.AllDataChange(MinuteSeries(10.0, {10.0, 10.1}));
    EXPECT_EQ(chart.Bmp().size(), QSize(20, 18));
    EXPECT_EQ(chart.TopBmp().size(), QSize(20, 18));
}
} // namespace
