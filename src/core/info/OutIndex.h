#pragma once
// The fixed catalogue of outside indexes and indicators: four pages of
// watch-list ids (group tag, "_", index code) with their shown names.

#include <QList>
#include <QString>

struct TOutIndexItem {
    QString Id;   // 6_i:100.DJIA
    QString Name; // 道琼斯
};

struct TOutIndexPage {
    QString Caption;  // 亚洲股市
    QString ListName; // lsb21
    QList<TOutIndexItem> Items;
};

// The four pages in order, each item split at its first ">".
const QList<TOutIndexPage>& OutIndexCatalogue();
// Splits "6_i:100.DJIA>道琼斯"; an item without ">" has an empty id.
TOutIndexItem SplitOutIndexItem(const QString& stored);
