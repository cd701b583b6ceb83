/*
 * Filters the local stock table by a search text through a sort-filter proxy. FindLocalStocks runs
 * that filter over a plain list to produce result lines.
 */
#include "core/search/LocalStockFilter.h"

#include "core/search/SearchLines.h"
#include "core/util/TextRoutines.h"

TLocalStockFilter::TLocalStockFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void TLocalStockFilter::SetSearchText(const QString& text) {
    FText = text;
    // Makes the proxy run filterAcceptsRow again for every source row.
    invalidateFilter();
}

const TLocalStockModel* TLocalStockFilter::Table() const {
    return qobject_cast<const TLocalStockModel*>(sourceModel());
}

// Needs a TLocalStockModel source; the proxy row is mapped back to its source row.
const TLocalStock& TLocalStockFilter::RecordAt(int proxyRow) const {
    return Table()->Record(mapToSource(index(proxyRow, 0)).row());
}

bool TLocalStockFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const TLocalStockModel* table = Table();
    // A source that is not a TLocalStockModel also hides every row.
    if (FText.isEmpty() || !table)
        return false;
    const TLocalStock& r = table->Record(sourceRow);
    return r.StockCode.contains(FText, Qt::CaseInsensitive) ||
           r.StockName.contains(FText, Qt::CaseInsensitive) || r.PY.contains(FText, Qt::CaseInsensitive);
}

// The model and filter exist only for this call. Matches with a blank code or name, or with an
// empty LocalResultLine, are skipped.
QStringList FindLocalStocks(const QList<TLocalStock>& table, const QString& text) {
    TLocalStockModel model(table);
    TLocalStockFilter filter;
    filter.setSourceModel(&model);
    filter.SetSearchText(text);
    QStringList lines;
    for (int row = 0; row < filter.rowCount(); ++row) {
        const TLocalStock& r = filter.RecordAt(row);
        if (TrimText(r.StockCode).isEmpty() || TrimText(r.StockName).isEmpty())
            continue;
        const QString line = LocalResultLine(r);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}
