/*
 * Keeps the three pools' membership as one flat list of pool and code pairs behind a mutex. Every
 * method holds the lock for its whole work, and PoolStocks gives the one shared instance.
 */
#include "core/pools/PoolStockList.h"

void TPoolStockLst::AddField(const QString& poolNo, const QString& code) {
    std::lock_guard lock(FMutex);
    FItems.append({poolNo, code});
}

QString TPoolStockLst::IsExist(const QString& code) const {
    QString tag = QStringLiteral("---");
    std::lock_guard lock(FMutex);
    for (const TPoolStock& p : FItems) {
        // Pool numbers map to tag positions 0 to 2; text that toInt reads as 0 or above 3 fails
        // the check and is skipped. A code in pool "2" gives "-Y-".
        const int slot = p.FPoolNo.toInt() - 1;
        if (slot >= 0 && slot < 3 && p.FStockID == code)
            tag[slot] = QLatin1Char('Y');
    }
    return tag;
}

bool TPoolStockLst::IsExistPool(const QString& poolNo) const {
    std::lock_guard lock(FMutex);
    for (const TPoolStock& p : FItems)
        if (p.FPoolNo == poolNo)
            return true;
    return false;
}

void TPoolStockLst::Clear() {
    std::lock_guard lock(FMutex);
    FItems.clear();
}

void TPoolStockLst::ReplaceAll(QList<TPoolStock> items) {
    std::lock_guard lock(FMutex);
    // The old list goes out with items when the function returns, after the lock is released.
    FItems.swap(items);
}

QStringList TPoolStockLst::Members(const QString& poolNo) const {
    QStringList codes;
    std::lock_guard lock(FMutex);
    for (const TPoolStock& p : FItems)
        if (p.FPoolNo == poolNo)
            codes << p.FStockID;
    return codes;
}

TPoolStockLst& PoolStocks() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static TPoolStockLst list;
    return list;
}
