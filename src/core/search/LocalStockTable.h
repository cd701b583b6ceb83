#pragma once
// The local security table of the stock search, read from the market-data
// script "/www/js/StockJS.js", held in a typed table model.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <optional>

struct TLocalStock {
    QString StockID;   // sh688001
    QString StockCode; // 688001
    QString StockName;
    QString PY;  // pinyin initials
    QString Tag; // the first two letters of StockID: the market
};

// Reads the script: the text after the first "=" up to its closing ";" is a
// JSON array of objects {"F": kind, "C": code, "N": name, "S": initials}.
// Keeps stocks (kind 1) and indexes (kind 3) of the STAR market (codes
// starting with 688), which the suggestion service does not return. Nothing
// when the text does not parse.
std::optional<QList<TLocalStock>> ParseLocalStocks(const QString& script);

// The id of a local record: stocks whose code starts with "6" and indexes
// whose code starts with "0" are Shanghai; every other code is Shenzhen.
QString LocalStockID(const QString& kind, const QString& code);

class TLocalStockModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColStockID, ColStockCode, ColStockName, ColPY, ColTag, ColumnCount };

    explicit TLocalStockModel(QObject* parent = nullptr);
    explicit TLocalStockModel(QList<TLocalStock> records, QObject* parent = nullptr);

    void SetRecords(QList<TLocalStock> records);
    const QList<TLocalStock>& Records() const { return FRecords; }
    const TLocalStock& Record(int row) const { return FRecords.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TLocalStock> FRecords;
};
