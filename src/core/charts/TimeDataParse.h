#pragma once
// The three minute feeds read into a TTimeDataList, and the live quote merged
// into it. Pure functions: the caller fetches the text and the quote record.

#include "core/charts/TimeData.h"

#include <QDate>

class TStockRec;

// One day from the minute endpoint ("TimeData={...}"). Returns false and
// leaves the list unchanged when the reply holds no day.
bool ParseTimeData(const QString& vStockID, const QString& text, TTimeDataList& list,
                   QDate today = QDate::currentDate());
// Five days from the five-day endpoint, oldest first. Returns false and leaves
// the list unchanged when the reply holds no day block (a failed fetch).
bool iniDataList5(const QString& vStockID, const QString& text, TTimeDataList& list);
// One day from the minute script of a composite index. False and unchanged
// when the script has no minute line.
bool ParseMinuteJs(const QString& vStockID, const QString& text, TTimeDataList& list,
                   QDate today = QDate::currentDate());

// Copies the quote's values into the list; with the current minute, the
// quote's minute slot (or a trailing placeholder) takes its price and volume.
void MergeQuote(TTimeDataList& list, const TStockRec& rec, bool withCurrentMinute);

// The minute key of a quote ("YYYYMMDDHHMM"), 15:00 at the latest.
QString QuoteMinuteKey(const QString& day, const QString& time);
