// Held out of the build until the security record (TStockRec) is merged: rename to
// stock_field_color_test.cpp then. It passes against a stand-in record.
#include "core/quote/StockRec.h"
#include "core/quote/UpDownColor.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

namespace {

// Four distinct colours, so each expectation shows which rule picked its colour.
constexpr Argb kRise = 0xffff0000, kFlat = 0xff808080, kFall = 0xff00ff00, kText = 0xff101010;

class StockFieldColor : public ::testing::Test {
protected:
    // The values make each rule give a different answer: 10.50 against the close of 10.00 rises,
    // 9.80 falls, 10.00 is flat, -1.25% falls and 0.00 is flat. TearDown restores default settings
    // for later tests.
    void SetUp() override {
        TSettings s;
        s.rise = kRise;
        s.flat = kFlat;
        s.fall = kFall;
        s.ForeColor = kText;
        SetSettings(s);
        rec.YesterdayLastPrice = "10.00";
        rec.CurrentPrice = "10.50";
        rec.LowPrice = "9.80";
        rec.TopPrice = "10.00";
        rec.UpDown = "-1.25%";
        rec.UpDownAmt = "0.00";
    }
    void TearDown() override { SetSettings(TSettings()); }
    TStockRec rec;
};

} // namespace

// Identity, time and volume fields take the text colour; B and S take rise and fall whatever the
// values.
TEST_F(StockFieldColor, FollowsTheFieldRules) {
    struct Case {
        const char* field;
        Argb color;
    } cases[] = {
        {"StockID", kText},
        {"StockCode", kText},
        {"StockName", kText},
        {"Day", kText},
        {"Time", kText},
        {"DealQty", kText},
        {"DealAmt", kText},
        {"YesterdayLastPrice", kFlat},
        {"B", kRise},
        {"S", kFall},
        {"UpDown", kFall},
        {"UpDownAmt", kFlat},
        {"CurrentPrice", kRise},
        {"LowPrice", kFall},
        {"TopPrice", kFlat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStockFieldColor(rec, c.field), c.color) << c.field;
}

TEST_F(StockFieldColor, UnreadableValuesCountAsZero) {
    rec.UpDown = "-";
    // "-" reads as zero, so the change counts as flat.
    EXPECT_EQ(GetStockFieldColor(rec, "UpDown"), kFlat);
    rec.CurrentPrice = "-";
    EXPECT_EQ(GetStockFieldColor(rec, "CurrentPrice"), kFall); // 0 against a previous close of 10
}
