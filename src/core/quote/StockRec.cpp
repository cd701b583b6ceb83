/*
 * Keeps the quote records and the list that holds them. TStockRec stores every field as text
 * defaulting to "-" and derives its cost and profit columns from the stored cost record. It also
 * keeps per-minute price slots. After a decode, RecFinishUpdate runs those steps and then calls
 * the current finish hook. TStockList owns its records and finds them by id, ignoring case,
 * through an index that is only a hint. One mutex guards records and index, and FindOrAdd
 * re-enters it. FindOrAddForDecode lets a decoder read the stored record without holding that
 * lock.
 */
#include "core/quote/StockRec.h"

#include "core/AppGlobals.h"
#include "core/pools/PoolStockList.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"

#include <QHash>
#include <algorithm>
#include <atomic>

namespace {
// The "no value" text given to every string field and to a record that has no id.
const QString kDash = QStringLiteral("-");

using TFinishHook = std::function<void(TStockRec&)>;

// Every hook ever set stays alive until exit, so a decode on a worker that
// read the previous one can still finish calling it while another is set.
struct THookStore {
    // Serialises the setters only; readers go through current without locking.
    std::mutex mutex;
    // Owns every hook ever set. Entries are never removed, so a pointer loaded from current stays
    // valid.
    std::vector<std::unique_ptr<const TFinishHook>> kept;
    // The hook RecFinishUpdate calls, or null when none is set.
    std::atomic<const TFinishHook*> current{nullptr};
};

THookStore& FinishUpdateHooks() {
    static THookStore store;
    return store;
}

// Fees are rounded half to even, to two decimals.
double RoundFee(double x) {
    return RoundHalfEven(x, 2);
}

// The broker's handling fee never goes below this many yuan per side.
constexpr double kMinHandlingFee = 5.0;
// Shanghai charges a transfer fee on both sides; Shenzhen does not.
constexpr double kTransferFeeRate = 0.00002;

// The percentage fee, with the floor applied: 0.0003 of 10000 is 3, which is raised to 5.
double HandlingFee(double tradingAmt, double commission) {
    return std::max(RoundFee(tradingAmt * commission), kMinHandlingFee);
}

// Any tag other than "SZ" pays the transfer fee, an empty tag included. For example, 10000 traded
// gives 0.2.
double TransferFee(const QString& tag, double tradingAmt) {
    return tag == QLatin1String("SZ") ? 0.0 : RoundFee(tradingAmt * kTransferFeeRate);
}
} // namespace

// Fills the buy (_I) and sell (_O) sides of a round trip and then the result. It returns at once,
// leaving c untouched, when the price, buy quantity or sell quantity is zero, so none of the
// divisions below is by zero.
void CalcStockCost(TStockCost& c, double commission, double stampTax) {
    if (c.BuyPrice == 0 || c.BuyQry == 0 || c.SellQty == 0)
        return;
    c.TradingAmt_I = c.BuyPrice * c.BuyQry;
    c.HandingFee_I = HandlingFee(c.TradingAmt_I, commission);
    c.StampTax_I = 0;
    c.TransferFee_I = TransferFee(c.tag, c.TradingAmt_I);
    // Example: an SH buy of 1000 at 10 with commission 0.0003. The amount is 10000, the handling
    // fee is 5 (3 raised to the floor), there is no stamp tax and the transfer fee is 0.2.
    // FeeSum_I is 5.2, and BuyCost rounds 0.0052 to 0.01.
    c.FeeSum_I = c.HandingFee_I + c.StampTax_I + c.TransferFee_I;
    c.BuyCost = RoundFee(c.FeeSum_I / c.BuyQry);

    // Selling the same 1000 at 11 gives an amount of 11000, a handling fee of 5 and a transfer fee
    // of 0.22.
    c.TradingAmt_O = RoundFee(c.SellQty * c.SellPrice);
    c.HandingFee_O = HandlingFee(c.TradingAmt_O, commission);
    // The stamp-tax rate applies to the selling-side handling fee, as the cost
    // records of existing users were computed that way.
    c.StampTax_O = RoundFee(c.HandingFee_O * stampTax);
    c.TransferFee_O = TransferFee(c.tag, c.TradingAmt_O);
    c.FeeSum_O = c.HandingFee_O + c.StampTax_O + c.TransferFee_O;
    c.FeeSum = c.FeeSum_I + c.FeeSum_O;

    // Spreads the buy amount and both sides' fees over the quantity sold. In the example this is
    // (10000 + 10.42 + the stamp tax) / 1000.
    c.CostPrice = RoundFee((c.TradingAmt_I + c.FeeSum) / c.SellQty);
    c.P_LAmt = c.TradingAmt_O - c.TradingAmt_I - c.FeeSum;
    // A ratio, not a percentage, kept to four decimals. UpdateCost turns it into percent text;
    // without stamp tax the example gives 989.58 / 10000, which rounds to 0.0990.
    c.P_LPer = RoundHalfEven(c.P_LAmt / c.TradingAmt_I, 4);
}

// Every text field starts as "-", the id included. Every time slot starts as -1, which marks a
// slot with no price yet.
TStockRec::TStockRec() : FStockID(kDash) {
    for (QString* s : {&StockName,
                       &TodayStartPrice,
                       &YesterdayLastPrice,
                       &CurrentPrice,
                       &TopPrice,
                       &LowPrice,
                       &CurBuyPrice,
                       &CurSelPrice,
                       &OutQty,
                       &InQty,
                       &DealQty,
                       &DealAmt,
                       &Buy1Qty,
                       &Buy1Price,
                       &Buy2Qty,
                       &Buy2Price,
                       &Buy3Qty,
                       &Buy3Price,
                       &Buy4Qty,
                       &Buy4Price,
                       &Buy5Qty,
                       &Buy5Price,
                       &Sell1Qty,
                       &Sell1Price,
                       &Sell2Qty,
                       &Sell2Price,
                       &Sell3Qty,
                       &Sell3Price,
                       &Sell4Qty,
                       &Sell4Price,
                       &Sell5Qty,
                       &Sell5Price,
                       &Day,
                       &Time,
                       &UpDown,
                       &UpDownAmt,
                       &Turnover,
                       &PERatio,
                       &BSMarketValue,
                       &TotalMarketValue,
                       &TopLimitPrice,
                       &DownLimitPrice,
                       &VolumeRatio,
                       &PriceNetAssetRatio,
                       &BuyPrice,
                       &SelPrice,
                       &BuyQry,
                       &Cost,
                       &P_LAmt,
                       &P_LPer,
                       &Note,
                       &PoolsStock})
        *s = kDash;
    TimePrice.fill(-1);
}

// Resetting the id to "-" keeps the thresholds. Any other id reloads them from the file; the
// overload taking stored values lets a caller do that read beforehand, outside a lock.
void TStockRec::SetStockID(const QString& value) {
    if (value == kDash)
        FStockID = value;
    else
        SetStockID(value, StoredThresholds(value));
}

// Sets the id and all three thresholds, and leaves the cost record as it is.
void TStockRec::SetStockID(const QString& value, const TStoredThresholds& stored) {
    FStockID = value;
    UpTo = stored.UpTo;
    DowTo = stored.DowTo;
    UpDowTo = stored.UpDowTo;
}

namespace {
using StringMember = QString TStockRec::*;
} // namespace

// The field names as Value() knows them. Its member table is built in this same order, so the two
// lists must change together.
const std::array<const char*, 54>& TStockRec::ValueNames() {
    static const std::array<const char*, 54> names = {"StockID",
                                                      "StockCode",
                                                      "StockName",
                                                      "TodayStartPrice",
                                                      "YesterdayLastPrice",
                                                      "CurrentPrice",
                                                      "TopPrice",
                                                      "LowPrice",
                                                      "CurBuyPrice",
                                                      "CurSelPrice",
                                                      "OutQty",
                                                      "InQty",
                                                      "DealQty",
                                                      "DealAmt",
                                                      "Buy1Qty",
                                                      "Buy1Price",
                                                      "Buy2Qty",
                                                      "Buy2Price",
                                                      "Buy3Qty",
                                                      "Buy3Price",
                                                      "Buy4Qty",
                                                      "Buy4Price",
                                                      "Buy5Qty",
                                                      "Buy5Price",
                                                      "Sell1Qty",
                                                      "Sell1Price",
                                                      "Sell2Qty",
                                                      "Sell2Price",
                                                      "Sell3Qty",
                                                      "Sell3Price",
                                                      "Sell4Qty",
                                                      "Sell4Price",
                                                      "Sell5Qty",
                                                      "Sell5Price",
                                                      "Day",
                                                      "Time",
                                                      "UpDown",
                                                      "UpDownAmt",
                                                      "Turnover",
                                                      "PERatio",
                                                      "BSMarketValue",
                                                      "TotalMarketValue",
                                                      "TopLimitPrice",
                                                      "DownLimitPrice",
                                                      "VolumeRatio",
                                                      "PriceNetAssetRatio",
                                                      "BuyPrice",
                                                      "SelPrice",
                                                      "BuyQry",
                                                      "Cost",
                                                      "P_LAmt",
                                                      "P_LPer",
                                                      "Note",
                                                      "PoolsStock"};
    return names;
}

QString TStockRec::Value(const QString& name) const {
    // Same order as ValueNames(); built once, looked up by every column and sort.
    static const QHash<QString, StringMember> members = [] {
        const StringMember order[] = {&TStockRec::FStockID,
                                      &TStockRec::StockCode,
                                      &TStockRec::StockName,
                                      &TStockRec::TodayStartPrice,
                                      &TStockRec::YesterdayLastPrice,
                                      &TStockRec::CurrentPrice,
                                      &TStockRec::TopPrice,
                                      &TStockRec::LowPrice,
                                      &TStockRec::CurBuyPrice,
                                      &TStockRec::CurSelPrice,
                                      &TStockRec::OutQty,
                                      &TStockRec::InQty,
                                      &TStockRec::DealQty,
                                      &TStockRec::DealAmt,
                                      &TStockRec::Buy1Qty,
                                      &TStockRec::Buy1Price,
                                      &TStockRec::Buy2Qty,
                                      &TStockRec::Buy2Price,
                                      &TStockRec::Buy3Qty,
                                      &TStockRec::Buy3Price,
                                      &TStockRec::Buy4Qty,
                                      &TStockRec::Buy4Price,
                                      &TStockRec::Buy5Qty,
                                      &TStockRec::Buy5Price,
                                      &TStockRec::Sell1Qty,
                                      &TStockRec::Sell1Price,
                                      &TStockRec::Sell2Qty,
                                      &TStockRec::Sell2Price,
                                      &TStockRec::Sell3Qty,
                                      &TStockRec::Sell3Price,
                                      &TStockRec::Sell4Qty,
                                      &TStockRec::Sell4Price,
                                      &TStockRec::Sell5Qty,
                                      &TStockRec::Sell5Price,
                                      &TStockRec::Day,
                                      &TStockRec::Time,
                                      &TStockRec::UpDown,
                                      &TStockRec::UpDownAmt,
                                      &TStockRec::Turnover,
                                      &TStockRec::PERatio,
                                      &TStockRec::BSMarketValue,
                                      &TStockRec::TotalMarketValue,
                                      &TStockRec::TopLimitPrice,
                                      &TStockRec::DownLimitPrice,
                                      &TStockRec::VolumeRatio,
                                      &TStockRec::PriceNetAssetRatio,
                                      &TStockRec::BuyPrice,
                                      &TStockRec::SelPrice,
                                      &TStockRec::BuyQry,
                                      &TStockRec::Cost,
                                      &TStockRec::P_LAmt,
                                      &TStockRec::P_LPer,
                                      &TStockRec::Note,
                                      &TStockRec::PoolsStock};
        // Checks only the count; a swapped pair would map a name to the wrong field.
        static_assert(std::size(order) == 54);
        QHash<QString, StringMember> map;
        for (size_t i = 0; i < std::size(order); ++i)
            map.insert(QLatin1String(ValueNames()[i]), order[i]);
        return map;
    }();
    const auto it = members.constFind(name);
    // The lookup is case-sensitive, and an unknown name gives an empty text rather than "-".
    return it == members.cend() ? QString() : this->*(it.value());
}

// Maps an "HH:MM:SS" time to a minute slot of the trading day. 09:30 is slot 1, 11:30 is 121,
// 13:00 is 122 and 14:59 is 241. The comparisons are of text, so hours need two digits.
int TStockRec::GetTimeIndex(const QString& time) {
    const QString t = time.trimmed();
    // Any time before the open, such as "09:25:00", counts as the first slot.
    if (t.compare(QLatin1String("09:30:00")) < 0)
        return 1;
    // From 15:00:00 on, the slot is kClosedSlot rather than a minute slot.
    if (t.compare(QLatin1String("15:00:00")) >= 0)
        return kClosedSlot;
    bool ok = false;
    // Hours or minutes that do not parse fall back to 9 and 0. That gives minute 540, which lands
    // in slot 1 through the last return.
    int hours = t.mid(0, 2).toInt(&ok);
    if (!ok)
        hours = 9;
    int minutes = t.mid(3, 2).toInt(&ok);
    if (!ok)
        minutes = 0;
    // Minutes since midnight: 570 is 09:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00.
    const int m = hours * 60 + minutes;
    if (m >= 570 && m <= 690)
        return m - 569;
    // For example, 13:05 is minute 785 and so slot 127; the afternoon slots continue right after
    // the morning's 121.
    if (m >= 780 && m <= 900)
        return m - 658;
    if (m > 690 && m < 780)
        return 121; // lunch break holds the morning's last slot
    // Any other minute falls back to the first slot before the afternoon and to the last slot,
    // kTimeSlots, after it.
    return m < 780 ? 1 : kTimeSlots;
}

// The inverse of GetTimeIndex, as "HHMM" text: slot 2 is 0931, 121 is 1130 and 122 is 1300. Each
// hour has its own offset because HHMM skips 60..99; slot 31 gives 31 + 969 = 1000, not 0960.
QString TStockRec::GetTimeFrmIndex(int index) {
    if (index <= 1)
        return QStringLiteral("0930");
    // Slots from kTimeSlots on read as the close, 1500.
    if (index >= kTimeSlots)
        return QStringLiteral("1500");
    int hhmm;
    if (index <= 30)
        hhmm = index + 929;
    else if (index <= 90)
        hhmm = index + 969;
    else if (index <= 121)
        hhmm = index + 1009;
    else if (index <= 181)
        hhmm = index + 1178;
    else
        hhmm = index + 1218;
    return QStringLiteral("%1").arg(hhmm, 4, 10, QLatin1Char('0'));
}

// Records the current price in the slot of the quote's time, so repeated updates within one minute
// keep the latest price. A slot outside 1..kTimeSlots stores nothing.
void TStockRec::SetTimePrice() {
    const int slot = GetTimeIndex(Time);
    if (slot >= 1 && slot <= kTimeSlots)
        TimePrice[size_t(slot)] = StrToFloatDef(CurrentPrice, 0);
}

// The highest of LowPrice and every slot up to timeIndex; the -1 of an empty slot never beats a
// price. For example, LowPrice 9.8 with slots 10, 10.2 and -1 gives 10.2. Slots past kTimeSlots
// are not read.
double TStockRec::GetTopPriceBefore(int timeIndex) const {
    double top = StrToFloatDef(LowPrice, 0);
    const int last = std::min(timeIndex, kTimeSlots);
    for (int i = 1; i <= last; ++i)
        top = std::max(top, TimePrice[size_t(i)]);
    return top;
}

// The lowest of TopPrice and the filled slots up to timeIndex. Empty slots are skipped, because -1
// would always win. For example, TopPrice 10.5 with slots 10.2 and 10.0 gives 10.0.
double TStockRec::GetLowPriceBefore(int timeIndex) const {
    double low = StrToFloatDef(TopPrice, 0);
    const int last = std::min(timeIndex, kTimeSlots);
    for (int i = 1; i <= last; ++i)
        if (TimePrice[size_t(i)] != -1)
            low = std::min(low, TimePrice[size_t(i)]);
    return low;
}

// Takes thresholds and cost record that were read beforehand, so this call reads nothing from the
// file.
void TStockRec::SetStockID(const QString& value, const TStoredRecord& stored) {
    SetStockID(value, stored.Thresholds);
    TakeCostRecord(stored.Cost);
}

// Reads the stored cost record of the current id from the file.
void TStockRec::LoadCostRecord() {
    TakeCostRecord(StoredCostRecord(FStockID));
}

// Marks the record as loaded, so UpdateCost no longer reads the file for it.
void TStockRec::TakeCostRecord(const TCostRecordText& stored) {
    BuyPrice = stored.BuyPrice;
    SelPrice = stored.SelPrice;
    BuyQry = stored.BuyQry;
    Note = stored.Note;
    LoadIni = true;
}

// False when BuyQry is not a positive number, the "-" default included. Otherwise c is rebuilt
// from scratch, for selling the whole quantity at the sell price.
bool TStockRec::HoldingCost(TStockCost& c) const {
    const int qty = StrToIntDef(BuyQry, 0);
    if (qty <= 0)
        return false;
    c = TStockCost();
    // The market tag is the id's two-letter prefix, upper-cased.
    c.tag = FStockID.left(2).toUpper();
    c.BuyPrice = StrToFloatDef(BuyPrice, 0);
    c.BuyQry = qty;
    c.SellPrice = StrToFloatDef(SelPrice, 0);
    // Without a sell price the holding is valued at the current price, so P_LAmt is the result of
    // selling now.
    if (c.SellPrice == 0)
        c.SellPrice = StrToFloatDef(CurrentPrice, 0);
    c.SellQty = qty;
    const auto settings = Settings();
    // A zero buy price makes CalcStockCost return early. c then keeps the zeros of a fresh
    // TStockCost, and true is still returned.
    CalcStockCost(c, settings->Commission, settings->StampTax);
    return true;
}

// Refreshes the Cost, P_LAmt and P_LPer columns. The cost record is read from the file only while
// LoadIni is unset.
void TStockRec::UpdateCost() {
    if (!LoadIni)
        LoadCostRecord();
    TStockCost c;
    // Without a holding, the three columns keep what they had, which is "-" for a new record.
    if (!HoldingCost(c))
        return;
    // For example, a CostPrice of 10.01 shows as "10.01", and a P_LPer of 0.0990 shows as "9.9%".
    Cost = ShortestDecimal(c.CostPrice);
    P_LAmt = FormatPrice(2, c.P_LAmt);
    // P_LPer carries four decimals; scaling by 100 can leave binary noise
    // (0.0007 * 100 = 0.06999...), so the percentage is cut back to two.
    P_LPer = ShortestDecimal(RoundHalfEven(c.P_LPer * 100, 2)) + QLatin1Char('%');
}

// Looks up the six characters after the two-letter prefix in the stock pool, for example "600000"
// of "sh600000".
void TStockRec::UpdatePoolTag() {
    PoolsStock = PoolStocks().IsExist(FStockID.mid(2, 6));
}

// An empty function clears the hook. Each hook that is set is kept for good. It is published with
// release order, which pairs with the acquire load in RecFinishUpdate so that a worker sees the
// whole function.
void TStockRec::SetFinishUpdateHook(std::function<void(TStockRec&)> hook) {
    THookStore& store = FinishUpdateHooks();
    std::lock_guard lock(store.mutex);
    const TFinishHook* next = nullptr;
    if (hook) {
        store.kept.push_back(std::make_unique<const TFinishHook>(std::move(hook)));
        next = store.kept.back().get();
    }
    store.current.store(next, std::memory_order_release);
}

// Runs after a decode has written the fields: the cost columns first, then the time slot, then the
// hook, which sees both.
void TStockRec::RecFinishUpdate() {
    UpdateCost();
    SetTimePrice();
    // The hook pointer is loaded once per call, so a hook set meanwhile takes effect on the next
    // record.
    if (const TFinishHook* hook = FinishUpdateHooks().current.load(std::memory_order_acquire))
        (*hook)(*this);
}

// ---- TStockList ----

namespace {
// Folds only A..Z; every other character, non-ASCII included, is kept.
char16_t AsciiFold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Identifiers are ASCII in practice; this settles those without the general
// Unicode comparison, which a cycle would otherwise pay for every record it scans.
bool SameStockID(const QString& a, const QString& b) {
    // Different lengths settle the comparison. Otherwise, equal characters and ASCII letters that
    // are equal after folding match. The first non-ASCII difference hands the whole pair to Qt's
    // case-insensitive comparison.
    if (a.size() != b.size())
        return false;
    const char16_t* p = QStringView(a).utf16();
    const char16_t* q = QStringView(b).utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (p[i] == q[i])
            continue;
        if (p[i] >= 0x80 || q[i] >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (AsciiFold(p[i]) != AsciiFold(q[i]))
            return false;
    }
    return true;
}
} // namespace

// The index key is the id with A..Z lowered. Ids that differ only in the case of non-ASCII letters
// get different keys yet match in SameStockID, so the scan finds them rather than the index.
QString TStockList::IndexKey(const QString& stockId) {
    QString key = stockId;
    for (QChar& c : key)
        c = QChar(AsciiFold(c.unicode()));
    return key;
}

// The index can point at a record whose id has since changed, so a hit is checked. A miss scans
// all records in order and caches the first match.
TStockRec* TStockList::FindByStockID(const QString& stockId) const {
    std::lock_guard lock(FMutex);
    // The index is a hint: a record found through it must still carry the id.
    const QString key = IndexKey(stockId);
    if (const auto hint = FIndex.constFind(key);
        hint != FIndex.constEnd() && SameStockID((*hint)->StockID(), stockId))
        return *hint;
    for (const auto& rec : FItems) {
        if (SameStockID(rec->StockID(), stockId)) {
            // FIndex is written here from a const method, under the lock.
            FIndex.insert(key, rec.get());
            return rec.get();
        }
    }
    return nullptr;
}

TStockRec* TStockList::Add(std::unique_ptr<TStockRec> rec) {
    std::lock_guard lock(FMutex);
    // The list owns the record from here on, and the returned pointer lives until DeleteByStockID
    // removes it.
    FItems.push_back(std::move(rec));
    TStockRec* added = FItems.back().get();
    // An earlier record of the same id stays the one that is found.
    const QString key = IndexKey(added->StockID());
    if (!FIndex.contains(key))
        FIndex.insert(key, added);
    return added;
}

// FindByStockID and Add lock FMutex again inside this lock. The find and the add are therefore one
// step that no other thread can split.
TStockRec* TStockList::FindOrAdd(const QString& stockId) {
    std::lock_guard lock(FMutex);
    if (TStockRec* rec = FindByStockID(stockId))
        return rec;
    // Add indexes the new record under "-", the constructor's id, unless that key is taken. The
    // check in FindByStockID stops that entry from matching once the id is set.
    TStockRec* added = Add(std::make_unique<TStockRec>());
    // Its id is still "-"; the caller gives it this one next.
    FIndex.insert(IndexKey(stockId), added);
    return added;
}

// Removes only the first record with this id. Every index entry pointing at it is removed first,
// since it may be filed under several keys. Then the record is destroyed, so pointers to it held
// elsewhere must not be used afterwards.
void TStockList::DeleteByStockID(const QString& stockId) {
    std::lock_guard lock(FMutex);
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [&](const auto& rec) { return SameStockID(rec->StockID(), stockId); });
    if (it == FItems.end())
        return;
    for (auto entry = FIndex.begin(); entry != FIndex.end();)
        entry = *entry == it->get() ? FIndex.erase(entry) : std::next(entry);
    FItems.erase(it);
}

// Re-reads the pool membership of every record under one lock.
void TStockList::UpdatePoolTag() {
    std::lock_guard lock(FMutex);
    for (const auto& rec : FItems)
        rec->UpdatePoolTag();
}

// Returns a copy taken under the lock.
QString TStockList::CurStockID() const {
    std::lock_guard lock(FMutex);
    return FCurStockID;
}

void TStockList::SetCurStockID(const QString& id) {
    std::lock_guard lock(FMutex);
    FCurStockID = id;
}

// The process-wide list, built on first use.
TStockList& WatchList() {
    static TStockList list;
    return list;
}

// Expects `lock` to hold the list's mutex. A known record is returned with a default stored
// record. Otherwise the lock is dropped while the file is read, so other threads are not held up
// by that read, and retaken before FindOrAdd.
TDecodeTarget FindOrAddForDecode(TStockList& list, const QString& id,
                                 std::unique_lock<std::recursive_mutex>& lock) {
    if (TStockRec* known = list.FindByStockID(id))
        return {known, {}};
    lock.unlock();
    TDecodeTarget target{nullptr, StoredRecord(id)};
    lock.lock();
    // Another thread may have added the id while the lock was down. FindOrAdd then returns that
    // record, and the decoder applies the stored values only to a record that still has no id.
    target.Rec = list.FindOrAdd(id);
    return target;
}
