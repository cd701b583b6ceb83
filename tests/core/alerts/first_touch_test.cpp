/*
 * Tests the first-touch notices. With FstToVlOn set, a stock that moves far enough off the day's
 * low or high records the first slot where that happens in UpThresholdIndex or DownThresholdIndex
 * and queues one TFirstTouchNotice, which TakeNotices drains. UpdateThreshold with the force flag
 * rescans a list under a new FstToVlValue, replacing the slots and dropping notices queued under
 * the old value. The remaining tests cover the feature off, a missing first-minute price, no
 * receiving window and a closing program.
 */
#include "AlertTestSupport.h"
#include "core/AppGlobals.h"
#include "core/alerts/FirstTouch.h"

namespace {

class FirstTouchTest : public AlertTest {
protected:
    // 10.00, 9.80, 10.10, 10.20, 10.40 in slots 1..5 with FstToVlOn on.
    TStockRec& DayWithRiseAtSlotFive() {
        FSettings.Change([](TSettings& s) { s.FstToVlOn = true; });
        TStockRec& rec = AddStock();
        // The day's high and low are set by hand to match the prices fed below.
        rec.TopPrice = QStringLiteral("10.40");
        rec.LowPrice = QStringLiteral("9.80");
        const char* prices[] = {"10.00", "9.80", "10.10", "10.20", "10.40"};
        for (int slot = 1; slot <= 5; ++slot)
            QuoteAtSlot(rec, slot, QLatin1String(prices[slot - 1]));
        return rec;
    }
    // Each call returns only the notices queued since the previous call.
    static QList<TFirstTouchNotice> TakeNotices() { return TAlertQueue::instance().TakeFirstTouches(); }
};

TEST_F(FirstTouchTest, RiseFromTheDaysLowIsNoticedOnceWithNameAndSlot) {
    TStockRec& rec = DayWithRiseAtSlotFive();
    EXPECT_EQ(rec.UpThresholdIndex, 5);
    EXPECT_EQ(rec.DownThresholdIndex, 0);
    // A rise is reported with direction 1, followed by the stock id, its name and the slot of the
    // touch.
    EXPECT_EQ(TakeNotices(),
              (QList<TFirstTouchNotice>{{1, QStringLiteral("sh600000"), QStringLiteral("浦发银行"), 5}}));
    // Slot 5 stands for the minute whose time text is 0934.
    EXPECT_EQ(TStockRec::GetTimeFrmIndex(5), QStringLiteral("0934"));

    // A later, higher price neither moves the recorded slot nor queues a second notice; only the
    // first touch counts.
    QuoteAtSlot(rec, 6, QStringLiteral("10.50"));
    EXPECT_EQ(rec.UpThresholdIndex, 5);
    EXPECT_TRUE(TakeNotices().isEmpty());
}

TEST_F(FirstTouchTest, FallFromTheDaysHighIsNoticedAsDirectionZero) {
    FSettings.Change([](TSettings& s) { s.FstToVlOn = true; });
    TStockRec& rec = AddStock();
    rec.TopPrice = QStringLiteral("10.60");
    rec.LowPrice = QStringLiteral("10.00");
    QuoteAtSlot(rec, 1, QStringLiteral("10.60"));
    QuoteAtSlot(rec, 2, QStringLiteral("10.30"));
    QuoteAtSlot(rec, 3, QStringLiteral("10.00"));
    EXPECT_EQ(rec.DownThresholdIndex, 3);
    // A fall is reported with direction 0 in the notice.
    EXPECT_EQ(TakeNotices(),
              (QList<TFirstTouchNotice>{{0, QStringLiteral("sh600000"), QStringLiteral("浦发银行"), 3}}));
}

TEST_F(FirstTouchTest, NothingWhileOffOrWithoutAFirstMinutePrice) {
    // This stock is added before FstToVlOn is set, so its alternating 9 and 11 prices mark
    // nothing.
    TStockRec& off = AddStock();
    for (int slot = 1; slot <= 5; ++slot)
        QuoteAtSlot(off, slot, slot % 2 ? QStringLiteral("9") : QStringLiteral("11"));
    EXPECT_EQ(off.UpThresholdIndex, 0);

    FSettings.Change([](TSettings& s) { s.FstToVlOn = true; });
    // This stock gets no slot-1 price, and without that first minute no slot is recorded in either
    // direction.
    TStockRec& late = AddStock(QStringLiteral("sz000001"), QStringLiteral("平安银行"));
    for (int slot = 2; slot <= 5; ++slot)
        QuoteAtSlot(late, slot, slot % 2 ? QStringLiteral("9") : QStringLiteral("11"));
    EXPECT_EQ(late.UpThresholdIndex, 0);
    EXPECT_EQ(late.DownThresholdIndex, 0);
    EXPECT_TRUE(TakeNotices().isEmpty());
}

// The forced rescan runs on the stored prices under 0.015. 9.80 at slot 2 is 2 % under the first
// 10.00, and 10.10 at slot 3 is 0.30 over the 9.80 low. Both directions therefore get new slots
// and queue two notices.
TEST_F(FirstTouchTest, ForcedRescanWithANewThresholdReplacesTheSlots) {
    TStockRec& rec = DayWithRiseAtSlotFive();
    TakeNotices();
    FSettings.Change([](TSettings& s) {
        s.FstToVlOn = false; // a rescan runs whether or not the feature is on
        s.FstToVlValue = 0.015;
    });
    UpdateThreshold(FList, true);
    EXPECT_EQ(rec.UpThresholdIndex, 3);
    EXPECT_EQ(rec.DownThresholdIndex, 2);
    EXPECT_EQ(TakeNotices().size(), 2);
}

// "应用" clears the window's lists and rescans; a notice the window had not
// taken yet belongs to the old threshold and must not show up afterwards.
TEST_F(FirstTouchTest, ForcedRescanDropsTheNoticesOfTheOldThreshold) {
    DayWithRiseAtSlotFive(); // its notice for slot 5 is still queued
    FSettings.Change([](TSettings& s) { s.FstToVlValue = 0.015; });
    UpdateThreshold(FList, true);
    const QList<TFirstTouchNotice> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2);
    for (const TFirstTouchNotice& n : notices)
        EXPECT_NE(n.Slot, 5) << "a notice of the old threshold";
}

// Without a receiver no notice is queued, but the slot is still recorded on the record.
TEST_F(FirstTouchTest, NoNoticeWithoutTheWindowButTheSlotIsKept) {
    TAlertQueue::instance().SetFirstTouchReceiver(false);
    TStockRec& rec = DayWithRiseAtSlotFive();
    EXPECT_EQ(rec.UpThresholdIndex, 5);
    EXPECT_TRUE(TakeNotices().isEmpty());
}

// While AppClosing is set the forced rescan leaves the slot found under the old value. The flag is
// reset so later tests see a running program.
TEST_F(FirstTouchTest, ListRescanStopsWhenTheProgramIsClosing) {
    TStockRec& rec = DayWithRiseAtSlotFive();
    FSettings.Change([](TSettings& s) { s.FstToVlValue = 0.02; });
    AppClosing = true;
    UpdateThreshold(FList, true);
    AppClosing = false;
    EXPECT_EQ(rec.UpThresholdIndex, 5);
}

} // namespace
