#pragma once
// The security record: one quote held as text exactly as the feed sent it,
// the user's thresholds and cost record, minute prices and recent trades.

#include "core/quote/StockInfoRecords.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct TBSDetail {
    QString Time, Price, Qty, Tag, Amt, Qty1;
};
using TBSDetailList = std::array<TBSDetail, 6>;

struct TStockCost {
    QString tag; // "SH" or "SZ"
    double BuyPrice = 0;
    int BuyQry = 0;
    double TradingAmt_I = 0, HandingFee_I = 0, StampTax_I = 0, TransferFee_I = 0, FeeSum_I = 0, BuyCost = 0;
    double SellPrice = 0;
    int SellQty = 0;
    double TradingAmt_O = 0, HandingFee_O = 0, StampTax_O = 0, TransferFee_O = 0, FeeSum_O = 0, FeeSum = 0;
    double CostPrice = 0, P_LAmt = 0, P_LPer = 0;
};
// Fills the computed fields; commission and stamp tax are the settings' rates.
void CalcStockCost(TStockCost& c, double commission, double stampTax);

constexpr int kTimeSlots = 242;
constexpr int kClosedSlot = 243;

class TStockRec {
public:
    TStockRec();

    const QString& StockID() const { return FStockID; }
    // Stores the identifier; unless it is "-", takes UpTo/DowTo/UpDowTo from the
    // StockInfo.ini store (kThresholdUnset where none is stored). It reads the
    // file, so it is not called under the watch list's lock.
    void SetStockID(const QString& value);
    // Store the identifier and what was read beforehand; no file is read.
    void SetStockID(const QString& value, const TStoredThresholds& stored);
    void SetStockID(const QString& value, const TStoredRecord& stored);

    // The 54-name vocabulary, compared exactly; other names give an empty text.
    QString Value(const QString& name) const;
    static const std::array<const char*, 54>& ValueNames();

    static int GetTimeIndex(const QString& time);
    static QString GetTimeFrmIndex(int index);
    void SetTimePrice();
    double GetTopPriceBefore(int timeIndex) const;
    double GetLowPriceBefore(int timeIndex) const;

    void UpdateCost();
    // The cost and profit of the held quantity as UpdateCost computes them
    // for the grid (the figures behind Cost, P_LAmt and P_LPer), from the
    // cost record the record holds; false when it holds no quantity.
    bool HoldingCost(TStockCost& c) const;
    void UpdatePoolTag();
    // Runs after every A-share decode: cost, minute price, alert checks.
    void RecFinishUpdate();
    // The alert checks that RecFinishUpdate runs last (first-touch thresholds
    // when FstToVlOn, then the price reminders). Empty until the alert logic
    // installs itself; set it at start-up, before any worker runs. Setting it
    // again is safe while decodes run: a decode calls the hook it found.
    // It is called with the watch-list lock held, so it must not fetch or block.
    static void SetFinishUpdateHook(std::function<void(TStockRec&)> hook);

    // Alert thresholds (armed only while > 0).
    int UpThresholdIndex = 0;
    int DownThresholdIndex = 0;
    double UpTo = kThresholdUnset, DowTo = kThresholdUnset, UpDowTo = kThresholdUnset;

    QString StockCode, StockName, TodayStartPrice, YesterdayLastPrice, CurrentPrice, TopPrice, LowPrice;
    QString CurBuyPrice, CurSelPrice, OutQty, InQty, DealQty, DealQtyEx, DealAmt;
    QString Buy1Qty, Buy1Price, Buy2Qty, Buy2Price, Buy3Qty, Buy3Price, Buy4Qty, Buy4Price, Buy5Qty,
        Buy5Price;
    QString Sell1Qty, Sell1Price, Sell2Qty, Sell2Price, Sell3Qty, Sell3Price, Sell4Qty, Sell4Price, Sell5Qty,
        Sell5Price;
    QString Day, Time, UpDown, UpDownAmt, Turnover, PERatio, BSMarketValue, TotalMarketValue;
    QString TopLimitPrice, DownLimitPrice, VolumeRatio, PriceNetAssetRatio;
    QString BuyPrice, SelPrice, BuyQry, Cost, P_LAmt, P_LPer, Note;
    bool LoadIni = false;
    QString PoolsStock;
    TBSDetailList BSDetail;
    // The feed's texts behind fields that are formatted or split from them:
    // a decode that finds the same text again keeps the field as it is.
    struct TRawTexts {
        bool Known = false; // set by the first decode, which formats everything
        QString Trades, Amount, FloatValue, TotalValue;
    } Raw;
    std::array<double, kTimeSlots + 1> TimePrice; // slots 1..242; index 0 unused; -1 = no price
    int MsgTime = 0;

private:
    // Reads BuyPrice, SelPrice, BuyQry and Note from StockInfo.ini and sets LoadIni.
    void LoadCostRecord();
    void TakeCostRecord(const TCostRecordText& stored);

    QString FStockID;
};

// Owns its records; pointers stay valid until DeleteByStockID or destruction.
// Guarded by mutex(): the quote worker holds it for each decoded record
// (find-or-create plus all field writes); main-thread code holds it while it
// iterates, reads a record's fields as a set, or removes a record. Nobody does
// network I/O while holding it. It may be held while IniLock is taken, never
// the other way round.
class TStockList {
public:
    std::recursive_mutex& mutex() const { return FMutex; }

    TStockRec* FindByStockID(const QString& stockId) const;
    TStockRec* Add(std::unique_ptr<TStockRec> rec);
    // Finds the record or appends a new one (StockID still "-").
    TStockRec* FindOrAdd(const QString& stockId);
    void DeleteByStockID(const QString& stockId);
    void UpdatePoolTag();

    int Count() const { return int(FItems.size()); }
    TStockRec* At(int i) const { return FItems[size_t(i)].get(); }

    QString CurStockID() const;
    void SetCurStockID(const QString& id);

private:
    // Ids folded to lower case where ASCII, as SameStockID compares them.
    static QString IndexKey(const QString& stockId);

    mutable std::recursive_mutex FMutex;
    std::vector<std::unique_ptr<TStockRec>> FItems;
    // Where an id was last found, so that a cycle over thousands of records
    // does not scan the list for each one; checked on every use.
    mutable QHash<QString, TStockRec*> FIndex;
    QString FCurStockID;
};

// The program-wide watch list.
TStockList& WatchList();

// The record of `id` for a decoder that holds `lock` on the list's mutex,
// which holds it for memory work only. For a security the list does not hold
// yet, `Stored` is what StockInfo.ini keeps for it, read while the lock was
// released; the new record's id is still "-". A known record's values are
// live (an alert that fired turned its threshold off), so nothing is read.
struct TDecodeTarget {
    TStockRec* Rec = nullptr;
    TStoredRecord Stored;
};
TDecodeTarget FindOrAddForDecode(TStockList& list, const QString& id,
                                 std::unique_lock<std::recursive_mutex>& lock);
