/*
 * Stores the program-wide path and market dates behind one mutex, copying each QString in and out
 * under the lock, while the two flags are lock-free atomics.
 */
#include "core/AppGlobals.h"

#include <QDir>
#include <QMutex>

std::atomic_bool AppClosing{false};
std::atomic_bool DataReady{false};

namespace {
QMutex globalsMutex;
QString appPath;
QString curDate;
QString tradeDate;

// Returns by value, so the copy is made while the lock is held; a returned reference could be read
// while another thread writes.
QString readGuarded(const QString& value) {
    QMutexLocker lock(&globalsMutex);
    return value;
}

void writeGuarded(QString& target, const QString& value) {
    QMutexLocker lock(&globalsMutex);
    target = value;
}
} // namespace

QString AppPath() {
    return readGuarded(appPath);
}

void SetAppPath(const QString& dir) {
    // A relative dir is resolved against the working directory and cleaned, for example "data/./x"
    // from /home/u becomes "/home/u/data/x/". The trailing slash lets DataFile simply concatenate
    // names.
    QString path = QDir::cleanPath(QDir(dir).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    writeGuarded(appPath, path);
}

QString DataFile(const QString& name) {
    return AppPath() + name;
}

QString CurDate() {
    return readGuarded(curDate);
}
void SetCurDate(const QString& yyyymmdd) {
    writeGuarded(curDate, yyyymmdd);
}
QString TradeDate() {
    return readGuarded(tradeDate);
}
void SetTradeDate(const QString& yyyymmdd) {
    writeGuarded(tradeDate, yyyymmdd);
}
