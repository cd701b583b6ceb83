/*
 * Provides the shared helpers for the chart tests. At start-up it registers a global environment
 * that runs an offscreen application. It builds an intraday series over a fixed day of slots, with
 * a running cumulative volume and average price, and a bar series dated backwards one day per bar.
 * The fixture forces both alphas opaque, and CountColour and PixelAt compare exact RGBA values in
 * a clipped region of a rendered image.
 */
#include "ChartTestSupport.h"

#include "core/charts/SeriesLoad.h"
#include "core/settings/Settings.h"
#include "support/OffscreenApplication.h"

#include <QDate>

namespace {
// The registration runs during static initialisation, so it happens before any test; gtest takes
// ownership of the environment, and the pointer is kept only so that the call is made.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_charts"));

QString SlotTime(int slot) {
    // 09:30 .. 11:30 then 13:00 .. 15:00, 242 slots in all.
    const int minutes = slot <= 120 ? 9 * 60 + 30 + slot : 13 * 60 + (slot - 121);
    // Each argument is padded to two digits with '0', so 570 minutes appends "0930" to the fixed
    // day prefix.
    return QStringLiteral("20261211%1%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

TTimeDataList MinuteSeries(double lastPrice, const std::vector<double>& prices, qint64 minuteVolume) {
    TTimeDataList list;
    qint64 total = 0;
    double amount = 0;
    // Every slot up to kDaySlots gets a time, and only the first prices.size() slots are marked
    // received; prices beyond kDaySlots are ignored.
    for (int i = 0; i < kDaySlots; ++i) {
        TTimeData s;
        s.t = SlotTime(i);
        if (i < int(prices.size())) {
            s.Ini = true;
            s.p = prices[size_t(i)];
            s.cv = minuteVolume;
            total += minuteVolume;
            amount += s.p * double(minuteVolume);
            s.v = total;
            // v is the cumulative volume and vp the volume-weighted average so far; for example,
            // 10.0 then 10.2 at 100 each gives total 200, amount 2020 and vp 10.1.
            s.vp = amount / double(total);
        }
        list.Append(s);
    }
    list.FStockID = QStringLiteral("sh600000");
    list.FStockName = QStringLiteral("浦发银行");
    list.FNowTime = QStringLiteral("2026-12-11 10:30:00");
    list.ShapeType = QStringLiteral("T");
    list.FLastPrice = lastPrice;
    // The current price is the last received price, or the previous close when nothing was
    // received.
    list.FC = prices.empty() ? lastPrice : prices.back();
    list.vp = list.FC;
    list.DecimalDigit = 2;
    return list;
}

TDayDataList BarSeries(const std::vector<TBarValues>& bars) {
    TDayDataList list;
    QDate day(2026, 12, 11);
    for (const TBarValues& b : bars) {
        TDayData d;
        d.d = day.toString(QStringLiteral("yyyyMMdd"));
        d.o = b.o;
        d.h = b.h;
        d.l = b.l;
        d.c = b.c;
        d.v = b.v;
        list.Append(d);
        // Steps back one calendar day per bar with no skipping, so the first bar carries the
        // newest date.
        day = day.addDays(-1);
    }
    list.StockName = QStringLiteral("浦发银行");
    list.NowTime = QStringLiteral("2026-12-11");
    list.TotalV = 1000000;
    // Runs after every bar is appended and TotalV is set, so the indicators are computed over the
    // whole list.
    UpdateIndicators(list);
    return list;
}

ChartTest::ChartTest() {
    SavedSettings.Change([](TSettings& s) {
        s.ForeAlpha = 255;
        s.BackAlpha = 255;
    });
}

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    // Clipping to the image keeps the pixel reads in range; an area wholly outside gives an empty
    // rectangle and a count of 0.
    const QRect r = area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += PixelAt(image, x, y) == colour ? 1 : 0;
    return n;
}

QRgb PixelAt(const QImage& image, int x, int y) {
    // The comparison includes alpha, so a pixel must match in all four channels to be counted.
    return image.pixelColor(x, y).rgba();
}
