/*
 * Tests the per-stock price reminders. UpTo fires once the price reaches it, DowTo on a fall to
 * its level, and UpDowTo when the change against the previous close passes that percentage in
 * either direction. Each fires once, after which the record's value becomes kThresholdUnset while
 * the value stored in StockInfo.ini stays. The negative and zero values used here never fire, and
 * without a previous close only the price thresholds are compared.
 */
#include "AlertTestSupport.h"
#include "core/settings/IniFile.h"

namespace {

class ThresholdTest : public AlertTest {
protected:
    // StockInfo.ini in the test's data directory, from which AddStock reads stored thresholds.
    QString StockInfo() const { return FDir.file(QStringLiteral("StockInfo.ini")); }
};

TEST_F(ThresholdTest, UpperThresholdFiresOnceAndStaysInTheFile) {
    // The threshold is written before AddStock to show the record takes it from the file.
    // RemindAll is turned off to show that price thresholds do not depend on it.
    IniWriteFloat(StockInfo(), QStringLiteral("sh600000"), QStringLiteral("UpTo"), 11);
    FSettings.Change([](TSettings& s) { s.RemindAll = false; });
    TStockRec& rec = AddStock();
    ASSERT_EQ(rec.UpTo, 11);

    QuoteAtSlot(rec, 60, QStringLiteral("10.99"));
    EXPECT_TRUE(TakeReminds().isEmpty());
    // 11.00 equals UpTo, and reaching the value is enough to fire.
    QuoteAtSlot(rec, 61, QStringLiteral("11.00"));
    const QList<TRemindMsg> reminds = TakeReminds();
    ASSERT_EQ(reminds.size(), 1);
    EXPECT_EQ(reminds[0],
              (TRemindMsg{false, QStringLiteral("sh600000"), QStringLiteral("浦发银行"),
                          QStringLiteral("浦发银行 上涨触及\r\n     11"), QStringLiteral("1"), 1}));
    // The record is disarmed after firing, so 11.05 stays silent while the file still holds 11.
    EXPECT_EQ(rec.UpTo, kThresholdUnset);
    QuoteAtSlot(rec, 62, QStringLiteral("11.05"));
    EXPECT_TRUE(TakeReminds().isEmpty());
    EXPECT_EQ(IniReadFloat(StockInfo(), QStringLiteral("sh600000"), QStringLiteral("UpTo"), 0), 11);
}

TEST_F(ThresholdTest, LowerThresholdFiresOnce) {
    TStockRec& rec = AddStock();
    rec.DowTo = 9.5;
    QuoteAtSlot(rec, 60, QStringLiteral("9.5"));
    QuoteAtSlot(rec, 61, QStringLiteral("9.4"));
    const QList<TRemindMsg> reminds = TakeReminds();
    ASSERT_EQ(reminds.size(), 1);
    EXPECT_EQ(reminds[0].Msg, QStringLiteral("浦发银行 下跌触及\r\n     9.5"));
    EXPECT_EQ(reminds[0].ChangeWay, -1);
    EXPECT_EQ(rec.DowTo, kThresholdUnset);
}

TEST_F(ThresholdTest, DayChangeThresholdComparesTheAbsoluteChange) {
    const struct {
        const char* price;
        bool fires;
        int way;
    } cases[] = {
        {"10.51", true, 1}, {"9.49", true, -1}, {"10.49", false, 0}, {"9.51", false, 0}, {"10.50", false, 0}};
    for (const auto& c : cases) {
        TStockRec& rec = AddStock();
        rec.UpDowTo = 5;
        QuoteAtSlot(rec, 100, QLatin1String(c.price));
        const QList<TRemindMsg> reminds = TakeReminds();
        ASSERT_EQ(reminds.size(), c.fires ? 1 : 0) << c.price;
        EXPECT_EQ(rec.UpDowTo, c.fires ? kThresholdUnset : 5) << c.price;
        if (c.fires) {
            EXPECT_EQ(reminds[0].Msg, QStringLiteral("浦发银行 涨跌超过\r\n     5%")) << c.price;
            EXPECT_EQ(reminds[0].ChangeWay, c.way) << c.price;
        }
    }
}

TEST_F(ThresholdTest, WithoutPreviousCloseOnlyThePriceThresholdsCompare) {
    TStockRec& rec = AddStock();
    // "0.000" counts as no previous close. The percentage threshold is skipped and stays armed,
    // while UpTo still fires at 12.
    rec.YesterdayLastPrice = QStringLiteral("0.000");
    rec.UpTo = 10;
    rec.UpDowTo = 1;
    QuoteAtSlot(rec, 100, QStringLiteral("12"));
    const QList<TRemindMsg> reminds = TakeReminds();
    ASSERT_EQ(reminds.size(), 1);
    EXPECT_EQ(reminds[0].Msg, QStringLiteral("浦发银行 上涨触及\r\n     10"));
    EXPECT_EQ(rec.UpDowTo, 1);
}

TEST_F(ThresholdTest, DisarmedValuesNeverFire) {
    TStockRec& rec = AddStock();
    // A negative UpTo and UpDowTo and a zero DowTo stay silent even for a drop to 0.01, which an
    // armed UpTo or UpDowTo would report.
    rec.UpTo = -999;
    rec.DowTo = 0;
    rec.UpDowTo = -1;
    QuoteAtSlot(rec, 100, QStringLiteral("0.01"));
    EXPECT_TRUE(TakeReminds().isEmpty());
}

} // namespace
