/*
 * Holds the screener's result table: a copy of the list's items as columns and one string list per
 * result as rows, built by ScreenRowCells. Fill, ShowColumns and Clear replace everything between
 * beginResetModel and endResetModel, so attached views reload at once. The cell getters
 * bound-check rows and columns and return empty values when out of range.
 */
#include "ui/screener/ScreenResultModel.h"

#include "core/screener/ScreenQuery.h"

void TScreenResultModel::Fill(const TSeltionFieldLst& list, const QStringList& results) {
    beginResetModel();
    FColumns = list.Items();
    FRows.clear();
    FRows.reserve(size_t(results.size()));
    for (int i = 0; i < results.size(); ++i)
        FRows.push_back(ScreenRowCells(list, results[i], i + 1));
    endResetModel();
}

void TScreenResultModel::ShowColumns(const TSeltionFieldLst& list) {
    Fill(list, QStringList());
}

void TScreenResultModel::Clear() {
    beginResetModel();
    FColumns.clear();
    FRows.clear();
    endResetModel();
}

int TScreenResultModel::rowCount(const QModelIndex& parent) const {
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TScreenResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TScreenResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= FRows.size())
        return {};
    if (role == Qt::DisplayRole)
        return FRows[size_t(index.row())].value(index.column());
    // Non-string columns are right-aligned, vertically centred.
    if (role == Qt::TextAlignmentRole && size_t(index.column()) < FColumns.size() &&
        FColumns[size_t(index.column())].FieldType != TFieldType::ftString)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TScreenResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || size_t(section) >= FColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return FColumns[size_t(section)].FieldCaption;
}

QString TScreenResultModel::FieldCode(int column) const {
    return size_t(column) < FColumns.size() ? FColumns[size_t(column)].FieldCode : QString();
}

// Looks up the column by field code, so callers need not know column order; the first matching
// column wins, and an unknown row or code gives an empty string.
QString TScreenResultModel::Cell(int row, const QString& fieldCode) const {
    if (size_t(row) >= FRows.size())
        return QString();
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (FColumns[c].FieldCode == fieldCode)
            return FRows[size_t(row)].value(int(c));
    return QString();
}
