/*
 * Exercises the security record and its list. It covers the defaults and the 54 names Value
 * answers to, and thresholds and cost records read from StockInfo.ini. It also covers the mapping
 * between times and minute slots, per-minute prices with their extremes, cost, profit and fees,
 * and the finish-update hook, also when replaced from another thread. Finally it checks the list's
 * case-blind index and pool tags. StockInfo.ini is written before SetStockID or UpdateCost,
 * because both read it. The hook is process-wide, so every test that sets it clears it again.
 */
#include "QuoteTestData.h"
#include "core/AppGlobals.h"
#include "core/pools/PoolStockList.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

class StockRecTest : public ::testing::Test {
protected:
    ScopedDataDir dir;
    QString stockInfo() const { return dir.file(QStringLiteral("StockInfo.ini")); }
};

// Every named value starts as "-" except StockCode, which starts empty. Thresholds start unset,
// and slots hold -1 for "no price yet".
TEST_F(StockRecTest, NewRecordHoldsTheDefaults) {
    const TStockRec rec;
    for (const char* name : TStockRec::ValueNames()) {
        const QString expected =
            QLatin1String(name) == QLatin1String("StockCode") ? QString() : QStringLiteral("-");
        EXPECT_EQ(rec.Value(QLatin1String(name)), expected) << name;
    }
    EXPECT_TRUE(rec.DealQtyEx.isEmpty());
    EXPECT_EQ(rec.UpTo, kThresholdUnset);
    EXPECT_EQ(rec.DowTo, kThresholdUnset);
    EXPECT_EQ(rec.UpDowTo, kThresholdUnset);
    EXPECT_EQ(rec.UpThresholdIndex, 0);
    EXPECT_EQ(rec.DownThresholdIndex, 0);
    EXPECT_EQ(rec.MsgTime, 0);
    EXPECT_FALSE(rec.LoadIni);
    for (int slot = 1; slot <= kTimeSlots; ++slot)
        EXPECT_EQ(rec.TimePrice[size_t(slot)], -1) << slot;
    for (const TBSDetail& d : rec.BSDetail)
        EXPECT_TRUE(d.Time.isEmpty() && d.Price.isEmpty() && d.Qty.isEmpty() && d.Tag.isEmpty() &&
                    d.Amt.isEmpty() && d.Qty1.isEmpty());
}

// Value matches names exactly and with case. Fields outside ValueNames, such as DealQtyEx, answer
// empty even when set, as do empty or padded names.
TEST_F(StockRecTest, ValueKnowsExactlyTheFiftyFourNames) {
    QSet<QString> names;
    for (const char* name : TStockRec::ValueNames())
        names.insert(QLatin1String(name));
    EXPECT_EQ(names.size(), 54);

    TStockRec rec;
    rec.CurrentPrice = QStringLiteral("10.5");
    rec.DealQtyEx = QStringLiteral("123");
    EXPECT_EQ(rec.Value(QStringLiteral("CurrentPrice")), QStringLiteral("10.5"));
    for (const char* other :
         {"currentprice", "CURRENTPRICE", "DealQtyEx", "LoadIni", "TimePrice", "", " StockID"})
        EXPECT_TRUE(rec.Value(QLatin1String(other)).isEmpty()) << other;
}

// "abc" cannot be read, so UpDowTo stays unset. The section written as sh600000 is found for
// SH600000, while the id keeps the case it was given.
TEST_F(StockRecTest, SetStockIdLoadsTheThresholds) {
    IniWriteFloat(stockInfo(), QStringLiteral("sh600000"), QStringLiteral("UpTo"), 12.5);
    IniWriteFloat(stockInfo(), QStringLiteral("sh600000"), QStringLiteral("DowTo"), 9);
    IniWriteString(stockInfo(), QStringLiteral("sh600000"), QStringLiteral("UpDowTo"), QStringLiteral("abc"));

    TStockRec rec;
    rec.SetStockID(QStringLiteral("SH600000"));
    EXPECT_EQ(rec.StockID(), QStringLiteral("SH600000"));
    EXPECT_EQ(rec.Value(QStringLiteral("StockID")), QStringLiteral("SH600000"));
    EXPECT_EQ(rec.UpTo, 12.5);
    EXPECT_EQ(rec.DowTo, 9);
    EXPECT_EQ(rec.UpDowTo, kThresholdUnset);

    TStockRec unknown;
    unknown.SetStockID(QStringLiteral("sz000001"));
    EXPECT_EQ(unknown.UpTo, kThresholdUnset);
}

// Slots count minutes from 09:30 = 1, so 10:00 is 31. The lunch break up to 12:15 stays on 121
// (11:30), and 13:00 resumes at 122, giving 14:59 = 241. From 15:00 on the slot is 243. Blank text
// gives 1, padding is trimmed, 10:xx:00 gives 10:00's slot, and 0x:45:00 gives 09:45's slot, 16.
TEST_F(StockRecTest, TimeIndexOfTimeTexts) {
    const struct {
        const char* time;
        int slot;
    } cases[] = {{"09:29:59", 1},    {"09:30:00", 1},   {"09:31:00", 2},   {"11:30:00", 121},
                 {"11:30:59", 121},  {"12:15:00", 121}, {"13:00:00", 122}, {"14:59:59", 241},
                 {"15:00:00", 243},  {"15:00:03", 243}, {"-", 1},          {"", 1},
                 {" 10:00:00 ", 31}, {"0x:45:00", 16},  {"10:xx:00", 31}};
    for (const auto& c : cases)
        EXPECT_EQ(TStockRec::GetTimeIndex(QLatin1String(c.time)), c.slot) << c.time;
}

// Slots at or below 1 read 0930, and 121/122 straddle lunch as 1130/1300. Slots 242 and 243 both
// read 1500, so in the round trip 242 alone comes back as 243.
TEST_F(StockRecTest, TimeTextOfSlots) {
    const struct {
        int slot;
        const char* hhmm;
    } cases[] = {{-5, "0930"},  {1, "0930"},   {2, "0931"},   {30, "0959"},  {31, "1000"},
                 {90, "1059"},  {91, "1100"},  {121, "1130"}, {122, "1300"}, {181, "1359"},
                 {182, "1400"}, {241, "1459"}, {242, "1500"}, {243, "1500"}};
    for (const auto& c : cases)
        EXPECT_EQ(TStockRec::GetTimeFrmIndex(c.slot), QLatin1String(c.hhmm)) << c.slot;
    for (int slot = 1; slot <= kTimeSlots; ++slot) {
        const QString t = TStockRec::GetTimeFrmIndex(slot);
        EXPECT_EQ(TStockRec::GetTimeIndex(t.left(2) + ':' + t.mid(2) + ":00"), slot == 242 ? 243 : slot);
    }
}

TEST_F(StockRecTest, MinutePricesAndExtremesBeforeASlot) {
    TStockRec rec;
    rec.LowPrice = QStringLiteral("9");
    rec.TopPrice = QStringLiteral("11");
    const auto quote = [&](const char* time, const char* price) {
        rec.Time = QLatin1String(time);
        rec.CurrentPrice = QLatin1String(price);
        rec.SetTimePrice();
    };
    quote("09:34:10", "10.2"); // slot 5
    quote("09:36:00", "9.5");  // slot 7
    quote("14:59:30", "10.8"); // slot 241
    quote("15:00:03", "99");   // after the close: no slot
    // A later quote in the same minute overwrites the slot, here with 0.
    quote("09:36:30", "abc");  // slot 7 again, unreadable price counts 0
    EXPECT_EQ(rec.TimePrice[5], 10.2);
    EXPECT_EQ(rec.TimePrice[7], 0);
    EXPECT_EQ(rec.TimePrice[241], 10.8);
    EXPECT_EQ(rec.TimePrice[242], -1);

    // Slot 7 is restored so the extremes can be checked.
    rec.TimePrice[7] = 9.5;
    // Slots 5 (10.2) and 7 (9.5) are filled, the rest hold -1. A low of 9.5 rather than -1 shows
    // unfilled slots are skipped.
    EXPECT_EQ(rec.GetTopPriceBefore(10), 10.2);
    EXPECT_EQ(rec.GetLowPriceBefore(10), 9.5);
    // The opposite extremes are the record's LowPrice 9 and TopPrice 11.
    EXPECT_EQ(rec.GetTopPriceBefore(0), 9); // empty range: the opposite extreme
    EXPECT_EQ(rec.GetLowPriceBefore(0), 11);
    EXPECT_EQ(rec.GetTopPriceBefore(kClosedSlot), 10.8); // past the last slot is clipped
    EXPECT_EQ(rec.GetLowPriceBefore(kClosedSlot), 9.5);
}

struct CostCase {
    const char* name;
    const char* id;
    const char* buyPrice;
    const char* selPrice;
    const char* buyQry;
    const char* current;
    const char* cost;
    const char* plAmt;
    const char* plPer;
};

// A selling price replaces the current price: 21 instead of 22 gives 987.69. A quantity of 0 or
// "-" leaves every figure "-", and a missing buying price gives zeros. The expected percentages
// equal profit over the amount paid: 1987.39/20000 is 9.94%, and 489.59/10000 shows as 4.9%.
TEST_F(StockRecTest, CostAndProfitFromTheCostRecord) {
    const CostCase cases[] = {
        {"Shenzhen worked example", "sz000001", "20", "-", "1000", "22", "20.01", "1,987.39", "9.94%"},
        {"selling price wins over current", "sz000001", "20", "21", "1000", "22", "20.01", "987.69", "4.94%"},
        {"no quantity", "sz000001", "20", "-", "0", "22", "-", "-", "-"},
        {"quantity dash", "sz000001", "20", "-", "-", "22", "-", "-", "-"},
        {"no buying price", "sz000001", "-", "-", "1000", "22", "0", "0.00", "0%"},
        {"Shanghai small lot", "sh600000", "10", "", "1000", "10.50", "10.01", "489.59", "4.9%"},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString section = QLatin1String(c.id);
        IniEraseSection(stockInfo(), section);
        IniWriteString(stockInfo(), section, QStringLiteral("BuyPrice"), QLatin1String(c.buyPrice));
        IniWriteString(stockInfo(), section, QStringLiteral("SelPrice"), QLatin1String(c.selPrice));
        IniWriteString(stockInfo(), section, QStringLiteral("BuyQry"), QLatin1String(c.buyQry));
        TStockRec rec;
        rec.SetStockID(section);
        rec.CurrentPrice = QLatin1String(c.current);
        rec.UpdateCost();
        EXPECT_TRUE(rec.LoadIni);
        EXPECT_EQ(rec.Cost, QLatin1String(c.cost));
        EXPECT_EQ(rec.P_LAmt, QLatin1String(c.plAmt));
        EXPECT_EQ(rec.P_LPer, QLatin1String(c.plPer));
    }
}

// A missing BuyPrice reads "-" and a missing Note reads empty.
TEST_F(StockRecTest, CostRecordIsReadOnce) {
    const QString section = QStringLiteral("sz000001");
    IniWriteString(stockInfo(), section, QStringLiteral("BuyQry"), QStringLiteral("100"));
    TStockRec rec;
    rec.SetStockID(section);
    rec.UpdateCost();
    EXPECT_EQ(rec.BuyQry, QStringLiteral("100"));
    EXPECT_EQ(rec.BuyPrice, QStringLiteral("-"));
    EXPECT_EQ(rec.Note, QString());

    IniWriteString(stockInfo(), section, QStringLiteral("BuyQry"), QStringLiteral("900"));
    // LoadIni is already set, so the changed file is not read again.
    rec.UpdateCost();
    EXPECT_EQ(rec.BuyQry, QStringLiteral("100"));
}

TEST_F(StockRecTest, ShanghaiFeesOfASmallLot) {
    TStockCost c;
    c.tag = QStringLiteral("SH");
    c.BuyPrice = 10;
    c.BuyQry = 1000;
    c.SellPrice = 10.5;
    c.SellQty = 1000;
    // At 0.0003 the commissions would be 3 and 3.15; both come out as 5. The transfer fees 0.20
    // and 0.21 are 0.00002 of 10000 and 10500.
    CalcStockCost(c, 0.0003, 0.001);
    EXPECT_DOUBLE_EQ(c.TransferFee_I, 0.20);
    EXPECT_DOUBLE_EQ(c.HandingFee_I, 5);
    EXPECT_DOUBLE_EQ(c.HandingFee_O, 5);
    EXPECT_DOUBLE_EQ(c.TransferFee_O, 0.21);
    EXPECT_DOUBLE_EQ(c.CostPrice, 10.01);

    TStockCost sz = c;
    sz.tag = QStringLiteral("SZ");
    CalcStockCost(sz, 0.0003, 0.001);
    EXPECT_EQ(sz.TransferFee_I, 0);
    EXPECT_EQ(sz.TransferFee_O, 0);

    TStockCost none;
    none.BuyQry = 1000; // no buying price: nothing is computed
    CalcStockCost(none, 0.0003, 0.001);
    EXPECT_EQ(none.CostPrice, 0);
    EXPECT_EQ(none.FeeSum, 0);
}

// The hook sees the cost already computed (20.01) and the 09:31 price already in slot 2. Clearing
// it keeps the static hook from reaching later tests.
TEST_F(StockRecTest, FinishUpdateRunsCostMinutePriceThenTheHook) {
    IniWriteString(stockInfo(), QStringLiteral("sz000001"), QStringLiteral("BuyQry"), QStringLiteral("1000"));
    IniWriteString(stockInfo(), QStringLiteral("sz000001"), QStringLiteral("BuyPrice"), QStringLiteral("20"));
    QString seenCost;
    double seenSlot = 0;
    TStockRec::SetFinishUpdateHook([&](TStockRec& r) {
        seenCost = r.Cost;
        seenSlot = r.TimePrice[2];
    });
    TStockRec rec;
    rec.SetStockID(QStringLiteral("sz000001"));
    rec.CurrentPrice = QStringLiteral("22");
    rec.Time = QStringLiteral("09:31:05");
    rec.RecFinishUpdate();
    TStockRec::SetFinishUpdateHook({});
    EXPECT_EQ(seenCost, QStringLiteral("20.01"));
    EXPECT_EQ(seenSlot, 22);
    rec.RecFinishUpdate(); // no hook: still fine
}

// The alert windows set the hook again while a start-up lookup may be
// decoding on a worker; the decode must call a whole hook, old or new.
TEST_F(StockRecTest, SettingTheHookWhileAWorkerDecodesIsSafe) {
    // The worker calls RecFinishUpdate in a loop while this thread swaps the hook 3000 times.
    // Every sixth swap out of 500 iterations is the empty hook.
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::thread worker([&] {
        TStockRec rec;
        rec.SetStockID(QStringLiteral("sh600000"));
        rec.CurrentPrice = QStringLiteral("10.2");
        rec.Time = QStringLiteral("10:00:00");
        while (!stop.load())
            rec.RecFinishUpdate();
    });
    for (int i = 0; i < 3000; ++i) {
        // A capture too large for the function's own buffer lives on the heap.
        const std::string tag(64 + i % 64, 'x');
        // Each tag is 64 to 127 characters long, so every call of these hooks adds one.
        TStockRec::SetFinishUpdateHook([tag, &calls](TStockRec&) { calls += long(tag.size() > 63); });
        if (i % 500 == 0)
            TStockRec::SetFinishUpdateHook({});
    }
    // After the churn, a last hook is set and the test waits until the worker calls it. The
    // ten-second cap turns a failure into an expectation rather than a hang.
    const long before = calls.load();
    TStockRec::SetFinishUpdateHook([&calls](TStockRec&) { ++calls; });
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls.load() == before && std::chrono::steady_clock::now() < cap)
        std::this_thread::yield();
    stop = true;
    worker.join();
    TStockRec::SetFinishUpdateHook({});
    EXPECT_GT(calls.load(), before) << "the decode calls the hook set last";
}

// Lookups ignore case. FindOrAdd on a known id returns the existing record without adding one, and
// deleting an unknown id changes nothing.
TEST_F(StockRecTest, ListFindsIgnoringCaseAndDeletes) {
    TStockList list;
    list.FindOrAdd(QStringLiteral("sh600030"))->SetStockID(QStringLiteral("sh600030"));
    list.FindOrAdd(QStringLiteral("sz000001"))->SetStockID(QStringLiteral("sz000001"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindByStockID(QStringLiteral("SH600030")), list.At(0));
    EXPECT_EQ(list.FindOrAdd(QStringLiteral("SZ000001")), list.At(1));
    EXPECT_EQ(list.FindByStockID(QStringLiteral("sh600031")), nullptr);
    EXPECT_EQ(list.Count(), 2);

    list.DeleteByStockID(QStringLiteral("nothing"));
    list.DeleteByStockID(QStringLiteral("SH600030"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->StockID(), QStringLiteral("sz000001"));

    list.SetCurStockID(QStringLiteral("sz000001"));
    EXPECT_EQ(list.CurStockID(), QStringLiteral("sz000001"));
    // WatchList returns the same object on every call.
    EXPECT_EQ(&WatchList(), &WatchList());
}

// The list's lookups go through an index; it must never give another
// record than a scan would: ids that change under it, repeats, removals.
TEST_F(StockRecTest, ListLookupsStayRightAsIdsChangeAndRecordsGo) {
    TStockList list;
    TStockRec* a = list.FindOrAdd(QStringLiteral("IF2612"));
    a->SetStockID(QStringLiteral("if2612")); // the service echoed another case
    EXPECT_EQ(list.FindByStockID(QStringLiteral("IF2612")), a);
    // The index follows SetStockID: the old id is no longer found and the new one is found in any
    // case.
    a->SetStockID(QStringLiteral("IH2612"));
    EXPECT_EQ(list.FindByStockID(QStringLiteral("IF2612")), nullptr);
    EXPECT_EQ(list.FindByStockID(QStringLiteral("ih2612")), a);

    auto repeat = std::make_unique<TStockRec>();
    repeat->SetStockID(QStringLiteral("ih2612"));
    // Add appends a second record with the same id. Each delete removes the first match, so the
    // second becomes visible, then nothing is left.
    TStockRec* second = list.Add(std::move(repeat));
    EXPECT_EQ(list.FindByStockID(QStringLiteral("IH2612")), a) << "the first record of an id wins";
    list.DeleteByStockID(QStringLiteral("IH2612"));
    EXPECT_EQ(list.FindByStockID(QStringLiteral("IH2612")), second);
    list.DeleteByStockID(QStringLiteral("IH2612"));
    EXPECT_EQ(list.FindByStockID(QStringLiteral("IH2612")), nullptr);

    // Records are added under lower-case ids and renamed to upper case. Every seventh lookup must
    // return the record at the same position.
    for (int i = 0; i < 3000; ++i)
        list.FindOrAdd(QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0')))
            ->SetStockID(QStringLiteral("SZ%1").arg(i, 6, 10, QLatin1Char('0')));
    ASSERT_EQ(list.Count(), 3000);
    for (int i = 0; i < 3000; i += 7)
        EXPECT_EQ(list.FindByStockID(QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0'))), list.At(i));
}

TEST_F(StockRecTest, PoolTagFromTheCodeOfTheIdentifier) {
    PoolStocks().Clear();
    // Code 600000 goes into pools 1 and 3. The tag has one character per pool, Y where the code
    // sits and '-' elsewhere. PoolStocks is global, so it is cleared before and after.
    PoolStocks().AddField(QStringLiteral("1"), QStringLiteral("600000"));
    PoolStocks().AddField(QStringLiteral("3"), QStringLiteral("600000"));
    TStockList list;
    list.FindOrAdd(QStringLiteral("sh600000"))->SetStockID(QStringLiteral("sh600000"));
    list.FindOrAdd(QStringLiteral("sz000001"))->SetStockID(QStringLiteral("sz000001"));
    list.UpdatePoolTag();
    EXPECT_EQ(list.At(0)->PoolsStock, QStringLiteral("Y-Y"));
    EXPECT_EQ(list.At(1)->PoolsStock, QStringLiteral("---"));
    PoolStocks().Clear();
}

} // namespace
