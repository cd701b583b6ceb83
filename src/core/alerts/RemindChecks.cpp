/*
 * Builds the price alerts of one record and posts them to the alert queue. ShowRemind gates on the
 * receiver and the trading window. It then runs the fast-move checks, which call CheckUDMsg for
 * the slot one or two minutes back, and then the three thresholds, which disarm themselves after
 * firing. Deliver formats every alert the same way.
 */
#include "core/alerts/RemindChecks.h"

#include "core/alerts/AlertQueue.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"

#include <cmath>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
const QString kThresholdIndent = QStringLiteral("     ");

// No alert before 09:31 (the first slot only holds the opening) nor from
// 15:00:00 on.
constexpr int kFirstAlertSlot = 2;
constexpr int kLastAlertSlot = 242;

// The kinds are tried from the largest bound down, so a change of 3.5 is named by the row with
// bound 3, not the one with bound 2.
struct MoveKind {
    double above; // p > above (rises) or p < -above (falls)
    const char16_t* rise;
    const char16_t* fall;
};
// Strongest first: the first bound the change passes names it.
constexpr MoveKind kMoveKinds[] = {
    {4, u"彪升", u"爆跌"},
    {3, u"急升", u"加速下跌"},
    {2, u"拉升", u"下跌"},
};

// Rises are tried before falls. The bounds are strict, so a change of exactly 2.0 or -2.0 names
// nothing and yields the empty string.
QString MoveKindOf(double p) {
    for (const MoveKind& k : kMoveKinds)
        if (p > k.above)
            return QString::fromUtf16(k.rise);
    for (const MoveKind& k : kMoveKinds)
        if (p < -k.above)
            return QString::fromUtf16(k.fall);
    return {};
}

int SignOf(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

void Deliver(const TStockRec& rec, const QString& kind, const QString& detail, int changeWay) {
    TRemindMsg msg;
    msg.id = rec.StockID();
    msg.Name = rec.StockName;
    // The name and kind form the first line and the detail the second, joined by kLineBreak.
    msg.Msg = rec.StockName + QLatin1Char(' ') + kind + kLineBreak + detail;
    msg.MsgType = QStringLiteral("1");
    msg.ChangeWay = changeWay;
    TAlertQueue::instance().PostRemind(msg);
}

bool DeliverFastMove(const TStockRec& rec, int t, int priorTime) {
    int changeWay = 0;
    QString changeValue;
    const QString kind = CheckUDMsg(rec, t, priorTime, changeWay, changeValue);
    if (kind.isEmpty())
        return false;
    Deliver(rec, kind, QStringLiteral("  ") + changeValue, changeWay);
    return true;
}

// At most one fast-move alert per minute slot; the two-minute comparison is
// skipped in the minute right after an alert, which already covered it.
void CheckFastMoves(TStockRec& rec, int t) {
    // A one-minute move wins. The two-minute comparison is tried only when the one-minute check
    // names nothing, and MsgTime records the slot whichever one fired.
    if (DeliverFastMove(rec, t, -1)) {
        rec.MsgTime = t;
        return;
    }
    // t > 3 keeps slot t-2 at 2 or later, so the comparison never reaches slot 1, which holds only
    // the opening.
    if (t > 3 && t - 1 != rec.MsgTime && DeliverFastMove(rec, t, -2))
        rec.MsgTime = t;
}

void CheckThresholds(TStockRec& rec) {
    const double cur = StrToFloatDef(rec.CurrentPrice, 0);
    const double pre = StrToFloatDef(rec.YesterdayLastPrice, 0);
    // Each threshold is armed only while it is positive. After it fires it is set to
    // kThresholdUnset, so the next decode cannot fire it again.
    if (rec.UpTo > 0 && cur >= rec.UpTo) {
        Deliver(rec, QStringLiteral("上涨触及"), kThresholdIndent + ShortestDecimal(rec.UpTo), 1);
        rec.UpTo = kThresholdUnset;
    }
    if (rec.DowTo > 0 && cur <= rec.DowTo) {
        Deliver(rec, QStringLiteral("下跌触及"), kThresholdIndent + ShortestDecimal(rec.DowTo), -1);
        rec.DowTo = kThresholdUnset;
    }
    // The change is a percentage of the previous close in either direction. For example, pre 10.00
    // and cur 10.55 give 5.5, which passes an UpDowTo of 5 and is delivered with sign 1.
    if (rec.UpDowTo > 0 && pre > 0 && std::abs((cur - pre) / pre * 100) > rec.UpDowTo) {
        Deliver(rec, QStringLiteral("涨跌超过"),
                kThresholdIndent + ShortestDecimal(rec.UpDowTo) + QLatin1Char('%'), SignOf(cur - pre));
        rec.UpDowTo = kThresholdUnset;
    }
}
} // namespace

QString CheckUDMsg(const TStockRec& rec, int vtime, int vPriorTime, int& vChangeWay, QString& vChangeValue) {
    // The compared slot is vtime plus the negative offset, so vtime 50 with -2 reads slot 48. An
    // out-of-range slot returns empty before the output parameters are touched.
    const int slot = vtime + vPriorTime;
    if (slot < 1 || slot > kTimeSlots)
        return {};
    const double a = rec.TimePrice[size_t(slot)];
    if (a < 0)
        return {};
    const double pre = StrToFloatDef(rec.YesterdayLastPrice, 0);
    if (pre == 0)
        return {};
    const double cur = StrToFloatDef(rec.CurrentPrice, 0);
    // The change is rounded half-even to one decimal before it is classified. For example, cur
    // 10.32 with a = 10.00 and pre 10.00 gives 3.2, which is above 3 and so takes the rise kind of
    // the bound-3 row.
    const double p = RoundHalfEven((cur - a) / pre * 100, 1);
    vChangeValue = ShortestDecimal(p) + QLatin1Char('%');
    vChangeWay = SignOf(p);
    return MoveKindOf(p);
}

void ShowRemind(TStockRec& rec) {
    if (!TAlertQueue::instance().HasRemindReceiver())
        return;
    // GetTimeIndex gives the record's minute slot. Outside 2..242 nothing is checked, thresholds
    // included.
    const int t = TStockRec::GetTimeIndex(rec.Time);
    if (t < kFirstAlertSlot || t > kLastAlertSlot)
        return;
    // After a fast-move alert, MsgTime equals t for the rest of that minute, so fast moves fire at
    // most once per slot. The thresholds below are checked on every decode.
    if (t != rec.MsgTime && Settings()->RemindAll)
        CheckFastMoves(rec, t);
    CheckThresholds(rec);
}
