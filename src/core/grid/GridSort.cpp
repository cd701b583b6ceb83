// Column order: the rows of each sector sorted by the sort column's quote
// value, or by their manual sequence number.
#include "core/grid/StockGridModel.h"

#include "core/AppGlobals.h"
#include "core/quote/StockRec.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"

#include <QHash>

#include <algorithm>
#include <mutex>

double GridSortNumber(const QString& text) {
    QString t = text;
    t.remove(u'%');
    // The cost columns print thousands separators ("1,987.39").
    t.remove(u',');
    if (t == u"-")
        t.clear();
    double multiplier = 1;
    if (t.contains(u'万')) {
        t.remove(u'万');
        multiplier *= 10000;
    }
    if (t.contains(u'亿')) {
        t.remove(u'亿');
        multiplier *= 100000000;
    }
    return StrToFloatDef(t.trimmed(), 0) * multiplier;
}

bool TStockGridModel::SortActive() const {
    return !FOrderField.isEmpty() && !FOrderType.isEmpty() && FFieldList.FindField(FOrderField);
}

void TStockGridModel::SetOrderField(const QString& value) {
    if (FOrderField == value)
        return;
    FOrderField = value;
    SettingsStore().SetValue(QStringLiteral("LastInfo"), QStringLiteral("OrderField"), value);
    Relayout();
    Repaint();
}

void TStockGridModel::SetOrderType(const QString& value) {
    if (FOrderType == value)
        return;
    FOrderType = value;
    SettingsStore().SetValue(QStringLiteral("LastInfo"), QStringLiteral("OrderType"), value);
    Relayout();
    Repaint();
}

void TStockGridModel::ClickOrderField(const QString& fieldCode) {
    if (fieldCode != FOrderField) {
        SetOrderField(fieldCode);
        SetOrderType(QStringLiteral("desc"));
        return;
    }
    if (FOrderType.isEmpty())
        SetOrderType(QStringLiteral("desc"));
    else if (FOrderType == u"desc")
        SetOrderType(QStringLiteral("asc"));
    else
        SetOrderType(QString());
}

// One pass over the watch list instead of a lookup per row: a paint sorts
// every sector, and a linear lookup per row made that quadratic.
void TStockGridModel::FillSortKeys(const std::vector<TBK*>& bks, const TStockField* field) {
    std::lock_guard lock(FQuotes.mutex());
    QHash<QString, const TStockRec*> byId;
    byId.reserve(FQuotes.Count());
    // Backwards, so that the first record of an id wins, as in FindByStockID.
    for (int i = FQuotes.Count() - 1; i >= 0; --i)
        byId.insert(FQuotes.At(i)->StockID().toLower(), FQuotes.At(i));
    for (TBK* bk : bks) {
        for (const auto& row : bk->FRows) {
            const TStockRec* rec = byId.value(row->StockID().toLower());
            const QString text = rec ? rec->Value(field->FieldCode) : QString();
            if (field->SortsAsText())
                row->SortValue = text;
            else
                row->SortValueN = rec ? GridSortNumber(text) : 0;
        }
    }
}

void TStockGridModel::SortRows(TBK* bk, const TStockField* field) {
    auto& rows = bk->FRows;
    using RowPtr = std::unique_ptr<TRow>;
    if (!field) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RowPtr& a, const RowPtr& b) { return a->FSN < b->FSN; });
        return;
    }
    const bool desc = FOrderType == u"desc";
    if (field->SortsAsText()) {
        // Text columns run the other way round: "desc" lists ascending text.
        std::stable_sort(rows.begin(), rows.end(), [desc](const RowPtr& a, const RowPtr& b) {
            return desc ? a->SortValue < b->SortValue : b->SortValue < a->SortValue;
        });
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [desc](const RowPtr& a, const RowPtr& b) {
        if (a->SortValueN != b->SortValueN)
            return desc ? a->SortValueN > b->SortValueN : a->SortValueN < b->SortValueN;
        return a->FSN < b->FSN;
    });
}

void TStockGridModel::SortBKs(const std::vector<TBK*>& bks) {
    const TStockField* field = SortActive() ? FFieldList.FindField(FOrderField) : nullptr;
    if (field)
        FillSortKeys(bks, field);
    for (TBK* bk : bks)
        SortRows(bk, field);
}

void TStockGridModel::SortBKRows(TBK* bk) {
    SortBKs({bk});
}

void TStockGridModel::SortAllBKs() {
    std::vector<TBK*> bks;
    bks.reserve(FBKLst.size());
    for (const auto& bk : FBKLst)
        bks.push_back(bk.get());
    SortBKs(bks);
}
