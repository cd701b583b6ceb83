#pragma once
// The screener's result table: one column per selected condition (the fixed
// sn, code and name first), one row per match of the shown page.

#include "core/screener/SeltionField.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TScreenResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Columns from `list`, rows from the service's Results strings.
    void Fill(const TSeltionFieldLst& list, const QStringList& results);
    // The columns of `list` and no rows: a new condition whose query runs.
    void ShowColumns(const TSeltionFieldLst& list);
    // No columns and no rows.
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString FieldCode(int column) const;
    QString Cell(int row, const QString& fieldCode) const;

private:
    std::vector<TSeltionField> FColumns;
    std::vector<QStringList> FRows;
};
