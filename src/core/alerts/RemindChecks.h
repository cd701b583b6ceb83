#pragma once
// The price alerts of one A-share record, checked on the quote worker after
// every decode while the watch-list lock is held: fast moves within one or two
// minutes (with RemindAll on) and the three price thresholds, each firing once.

#include <QString>

class TStockRec;

// The fast-move kind between the price stored at slot vtime + vPriorTime
// (vPriorTime -1 or -2) and the current price, relative to the previous close:
// "彪升", "急升", "拉升", "爆跌", "加速下跌", "下跌", or empty. Without a
// price in that slot or without a previous close the result is empty and
// vChangeWay and vChangeValue are left untouched; otherwise they hold the
// change ("3.1%") and its sign.
QString CheckUDMsg(const TStockRec& rec, int vtime, int vPriorTime, int& vChangeWay, QString& vChangeValue);

// Raises the alerts due for the record and hands them to the message box.
// Does nothing while no message box exists. A threshold that fires is
// disarmed in memory (-1); StockInfo.ini keeps it for the next run.
void ShowRemind(TStockRec& rec);
