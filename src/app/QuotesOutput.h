#pragma once
// How `tickerly quotes` prints records: a plain table, or a JSON array of
// objects mapping every Value field name to its text.

#include <QList>
#include <QString>

class TStockRec;

QString QuotesJson(const QList<const TStockRec*>& records);
QString QuotesTable(const QList<const TStockRec*>& records);
