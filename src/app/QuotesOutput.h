#pragma once
// How `tickerly quotes` prints records: a plain table, or a JSON array of
// objects mapping every Value field name to its text.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TStockRec;

QString QuotesJson(const QList<const TStockRec*>& records);
QString QuotesTable(const QList<const TStockRec*>& records);
// The rows as columns two spaces apart, each as wide as its widest cell
// (East Asian wide characters count twice), one line per row.
QString AlignedTable(const std::vector<QStringList>& rows);
