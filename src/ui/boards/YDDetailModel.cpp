/*
 * The model behind one table of the all-day window. The constructor finds the "Way" column once.
 * SetRows in the header turns records into text rows and hands them to Install, which swaps them
 * in inside a model reset. data answers with display texts, alternating row backgrounds and, when
 * the model colours by direction and a "Way" column exists, a text colour taken from that column.
 * Sheet copies the column titles, widths and current rows for the export.
 */
#include "ui/boards/YDDetailModel.h"

#include <QBrush>
#include <QColor>

namespace {
const QColor kOddBack(0xF7, 0xFF, 0xFF);
const QColor kEvenBack(0xFF, 0xF3, 0xEE);
} // namespace

TYDTableModel::TYDTableModel(std::vector<TColumn> columns, bool colourByWay, QObject* parent)
    : QAbstractTableModel(parent), FColumns(std::move(columns)), FColourByWay(colourByWay) {
    // If several columns have the field "Way", the last one wins; with none, FWayColumn stays -1
    // and ForegroundRole returns no colour.
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (FColumns[c].Field == QLatin1String("Way"))
            FWayColumn = int(c);
}

void TYDTableModel::Install(std::vector<QStringList> rows) {
    // The reset brackets make attached views drop their cached row count and indexes; changing
    // FRows without them would leave views reading rows that may no longer exist.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

TSheetTable TYDTableModel::Sheet(const QString& title) const {
    TSheetTable sheet;
    sheet.Title = title;
    for (const TColumn& c : FColumns)
        sheet.Columns.push_back({c.Title, c.Width});
    sheet.Rows = FRows;
    return sheet;
}

int TYDTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, so any valid parent answers 0.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TYDTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TYDTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= FRows.size())
        return {};
    const QStringList& row = FRows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // QStringList::value returns an empty string when a row holds fewer texts than there are
        // columns.
        return row.value(index.column());
    case Qt::BackgroundRole:
        return QBrush(index.row() % 2 == 0 ? kOddBack : kEvenBack); // record numbers count from 1
    case Qt::ForegroundRole:
        if (!FColourByWay || FWayColumn < 0)
            return {};
        // Only the exact text 利空 draws dark green; any other Way text, including an empty one,
        // draws red.
        return QBrush(row.value(FWayColumn) == QStringLiteral("利空") ? QColor(Qt::darkGreen)
                                                                      : QColor(Qt::red));
    default:
        return {};
    }
}

QVariant TYDTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && size_t(section) < FColumns.size())
        return FColumns[size_t(section)].Title;
    return {};
}
