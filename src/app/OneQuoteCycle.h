#pragma once
// One round of quotes without windows, as the `quotes` and `portfolio`
// commands fetch it into WatchList().

#include <QList>
#include <QString>
#include <QStringList>

class TStockRec;

// The fetch list of the data folder's watch list (every row, expanded or not).
QString WatchListFetchList();
// Runs one cycle of a fresh quote worker over ids and returns when it has ended.
void RunOneQuoteCycle(const QString& ids);
// The records of the fetch list that received data, in fetch-list order; the
// caller holds WatchList()'s lock while it uses them. The ids that received
// none go to missing, when given.
QList<const TStockRec*> FetchedRecords(const QString& ids, QStringList* missing = nullptr);
