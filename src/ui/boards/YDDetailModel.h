#pragma once
// One table of the all-day window: rows of display texts, the visible
// columns with their titles and pixel widths, and the row colours: text red
// or green by direction on the detail page, backgrounds alternating by
// record number.

#include "core/boards/UnusualSheet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TYDTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColumn {
        QString Field; // the record's field name
        QString Title;
        int Width = 0;
    };
    // `colourByWay`: the detail page's red and green text.
    TYDTableModel(std::vector<TColumn> columns, bool colourByWay, QObject* parent = nullptr);

    // Each row answers the columns' field names.
    template <class Rows> void SetRows(const Rows& rows);
    const std::vector<TColumn>& Columns() const { return FColumns; }
    const QStringList& Row(int row) const { return FRows[size_t(row)]; }

    // The table as the export writes it.
    TSheetTable Sheet(const QString& title) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void Install(std::vector<QStringList> rows);

    std::vector<TColumn> FColumns;
    bool FColourByWay = false;
    int FWayColumn = -1;
    std::vector<QStringList> FRows;
};

template <class Rows> void TYDTableModel::SetRows(const Rows& rows) {
    std::vector<QStringList> texts;
    texts.reserve(size_t(rows.size()));
    for (const auto& row : rows) {
        QStringList line;
        for (const TColumn& c : FColumns)
            line << row.Value(c.Field);
        texts.push_back(std::move(line));
    }
    Install(std::move(texts));
}
