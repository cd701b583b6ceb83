#pragma once
// Membership of the three stock pools, and the three-character pool tag.

#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>

struct TPoolStock {
    QString FPoolNo;  // "1", "2" or "3"
    QString FStockID; // bare six-digit code
};

class TPoolStockLst {
public:
    void AddField(const QString& poolNo, const QString& code);
    // "Y" or "-" per pool: "Y--" when the code is only in pool 1, "---" when in none.
    QString IsExist(const QString& code) const;
    bool IsExistPool(const QString& poolNo) const;
    void Clear();
    // Swaps in a whole new membership, so no reader sees a half-built one.
    void ReplaceAll(QList<TPoolStock> items);
    // The codes of one pool, in the order they were added.
    QStringList Members(const QString& poolNo) const;

private:
    mutable std::mutex FMutex;
    QList<TPoolStock> FItems;
};

TPoolStockLst& PoolStocks();
