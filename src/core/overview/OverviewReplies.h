#pragma once
// Parsers of the overall market view's feeds. Pure: each reads one reply
// into data of the caller's own and returns false when the reply cannot be
// used (empty, not JSON, cut short, without its data), so the caller keeps
// what it showed before. The two minute scripts and the sector list use the
// chart's and the board tables' own parsers.

#include "core/boards/DataRec.h"
#include "core/overview/OverviewRecords.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The count table shows at most this many securities, the most active first.
constexpr int kYDCountRows = 100;

// `{"data":{"market_temperature":..,"rise_count":..,...}}`.
bool ParseMarketIndicator(const QString& reply, TMarketMood& into);
// `data({"data":{"diff":[{"f14":..,"f12":..,"f13":..,"f2":..,...}]}});` in reply
// order; false unless at least one index came.
bool ParseIndexList(const QString& reply, std::vector<TIndexRow>& into);
// `<callback>({"data":{"hk2sh":{"dayNetAmtIn":..},"hk2sz":{...}}});`.
bool ParseAmtWay(const QString& reply, TNorthbound& into);
// `{"Messages":[{"Id":..,"BkjInfo":{"Id":..,"Name":..},"BkYiDongType":..,
// "Title":..,"CreatedAt":<seconds>}]}` into TBKYD records, SN from 0.
bool ParseBKYD(const QString& reply, TDataLst& into);
// The day's movements (`<callback>({"data":{"allstock":[{"c","m","n","t"}...]}})`)
// counted per security into at most kYDCountRows TYDCount records, the
// most active first, SN from 1.
bool ParseYDCount(const QString& reply, TDataLst& into);

// A message's creation time, seconds since 1970, as local "hh:mm".
QString MessageTime(qint64 createdAt);
