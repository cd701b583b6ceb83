#include "core/settings/DataFiles.h"

#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"

#include <QFile>
#include <QFileInfo>

QString ConfigIniFile() {
    return DataFile(QStringLiteral("config.ini"));
}
QString StockInfoIniFile() {
    return DataFile(QStringLiteral("StockInfo.ini"));
}
QString SelfStockIniFile() {
    return DataFile(QStringLiteral("SelfStock.ini"));
}
QString RRListFile() {
    return DataFile(QStringLiteral("RRLst.ini"));
}

namespace {
bool CreateEmptyWhenMissing(const QString& file) {
    if (QFileInfo::exists(file))
        return true;
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo::exists(file);
}

// The watch list of an older installation moves over in the one write that
// creates the file: were the file created first and filled after, a crash in
// between would leave an existing (empty) file that is never filled again.
bool CreateSelfStockWhenMissing() {
    const QString file = SelfStockIniFile();
    if (QFileInfo::exists(file))
        return true;
    const QString config = ConfigIniFile();
    const QString stocks = IniReadString(config, QStringLiteral("set"), QStringLiteral("Stocks"), QString());
    const QString sectors = IniReadString(config, QStringLiteral("set"), QStringLiteral("BK"), QString());
    return IniWriteStrings(file, QStringLiteral("set"),
                           {{QStringLiteral("Stocks"), stocks}, {QStringLiteral("BK"), sectors}});
}
} // namespace

bool EnsureDataFiles() {
    const bool config = CreateEmptyWhenMissing(ConfigIniFile());
    const bool stockInfo = CreateEmptyWhenMissing(StockInfoIniFile());
    return config && stockInfo && CreateSelfStockWhenMissing();
}
