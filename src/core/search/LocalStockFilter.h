#pragma once
// Finding records of the local table: a plain substring test of the search
// text against code, name and pinyin initials, letter case ignored. The text
// is data, never part of an expression, so quotes or wildcards in it match
// only themselves.

#include "core/search/LocalStockTable.h"

#include <QSortFilterProxyModel>
#include <QStringList>

class TLocalStockFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TLocalStockFilter(QObject* parent = nullptr);

    // An empty text accepts nothing.
    void SetSearchText(const QString& text);
    const QString& SearchText() const { return FText; }
    // The source record behind a row of this model.
    const TLocalStock& RecordAt(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const TLocalStockModel* Table() const;
    QString FText;
};

// The result lines of the records that match, in table order; records of
// other markets and records without code or name are left out.
QStringList FindLocalStocks(const QList<TLocalStock>& table, const QString& text);
