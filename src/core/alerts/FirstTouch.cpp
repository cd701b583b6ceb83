#include "core/alerts/FirstTouch.h"

#include "core/AppGlobals.h"
#include "core/alerts/AlertQueue.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <mutex>

namespace {
constexpr int kRise = 1;
constexpr int kFall = 0;

void SetThresholdIndex(TStockRec& rec, int TStockRec::*field, int slot, int direction) {
    if (rec.*field == slot)
        return;
    rec.*field = slot;
    auto& queue = TAlertQueue::instance();
    if (queue.HasFirstTouchReceiver())
        queue.PostFirstTouch(TFirstTouchNotice{direction, rec.StockID(), rec.StockName, slot});
}

// The running extremes equal GetTopPriceBefore(n) / GetLowPriceBefore(n):
// each starts from the opposite extreme of the day and takes in slots 1..n,
// the low skipping slots without a price. Kept incrementally, so the scan is
// one pass instead of one pass per slot.
struct RunningRange {
    double top;
    double low;
    void TakeIn(double price) {
        top = std::max(top, price);
        if (price != -1)
            low = std::min(low, price);
    }
};

void Scan(TStockRec& rec, double threshold) {
    const double pre = StrToFloatDef(rec.YesterdayLastPrice, 0);
    if (pre == 0)
        return;
    RunningRange range{StrToFloatDef(rec.LowPrice, 0), StrToFloatDef(rec.TopPrice, 0)};
    range.TakeIn(rec.TimePrice[1]);
    for (int n = 2; n <= kTimeSlots && !AppClosing; ++n) {
        const double d = rec.TimePrice[size_t(n)];
        range.TakeIn(d);
        if (d <= 0)
            continue;
        if (rec.UpThresholdIndex <= 0 && (d - range.low) / pre >= threshold)
            SetUpThresholdIndex(rec, n);
        if (rec.DownThresholdIndex <= 0 && (range.top - d) / pre >= threshold)
            SetDownThresholdIndex(rec, n);
        if (rec.UpThresholdIndex > 0 && rec.DownThresholdIndex > 0)
            break;
    }
}
} // namespace

void SetUpThresholdIndex(TStockRec& rec, int slot) {
    SetThresholdIndex(rec, &TStockRec::UpThresholdIndex, slot, kRise);
}

void SetDownThresholdIndex(TStockRec& rec, int slot) {
    SetThresholdIndex(rec, &TStockRec::DownThresholdIndex, slot, kFall);
}

void UpdateThreshold(TStockRec& rec, bool vForce) {
    // Without a price in the first minute the day's range is unknown.
    if (rec.TimePrice[1] == -1)
        return;
    const auto settings = Settings();
    if (vForce) {
        rec.UpThresholdIndex = 0;
        rec.DownThresholdIndex = 0;
    } else if (!settings->FstToVlOn || (rec.UpThresholdIndex > 0 && rec.DownThresholdIndex > 0)) {
        return;
    }
    if (settings->FstToVlValue > 0)
        Scan(rec, settings->FstToVlValue);
}

void UpdateThreshold(TStockList& list, bool vForce) {
    std::lock_guard lock(list.mutex());
    // The decodes post their notices while they hold this lock, so every
    // notice queued so far was found with the old threshold: the window has
    // just cleared its lists for the new one and must never show them.
    if (vForce)
        TAlertQueue::instance().TakeFirstTouches();
    for (int i = 0; i < list.Count() && !AppClosing; ++i)
        UpdateThreshold(*list.At(i), vForce);
}
