#pragma once
// Series built in place, a fixed-size text measurer, and the settings and data
// folder every chart test runs in.

#include "core/charts/DayData.h"
#include "core/charts/TimeData.h"
#include "support/TestSupport.h"
#include "ui/ticker/TextMeasurer.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Every character 6 pixels wide, every line 11 high: measured sizes are
// 6n + 1 by 12.
class TFixedMeasurer : public TTextMeasurer {
public:
    float Width(const QFont&, const QString& text) const override { return 6.0f * float(text.size()); }
    float Height(const QFont&, const QString&) const override { return 11.0f; }
};

// One day of slots ("T"): the first prices.size() received, the rest placeholders.
TTimeDataList MinuteSeries(double lastPrice, const std::vector<double>& prices, qint64 minuteVolume = 100);

struct TBarValues {
    double o, h, l, c;
    qint64 v;
};
// Bars newest first, dated backwards from 20261211, with the indicator pass run.
TDayDataList BarSeries(const std::vector<TBarValues>& bars);

// Opaque colours (both alphas 255), so painted pixels equal the settings' colours.
class ChartTest : public ::testing::Test {
protected:
    ChartTest();
    ScopedDataDir Dir;
    ScopedSettings SavedSettings;
    std::shared_ptr<const TTextMeasurer> Fixed = std::make_shared<TFixedMeasurer>();
};

// Pixels of the image inside `area` (clipped) that have exactly this colour.
int CountColour(const QImage& image, const QRect& area, QRgb colour);
QRgb PixelAt(const QImage& image, int x, int y);
