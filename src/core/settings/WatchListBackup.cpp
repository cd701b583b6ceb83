/*
 * Copies the watch-list value between SelfStock.ini and a backup file the user picks. Each outcome
 * is reported through the message and question callbacks that the window passes.
 */
#include "core/settings/WatchListBackup.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"

#include <QDir>

namespace {
const QString kSection = QStringLiteral("set");
const QString kKey = QStringLiteral("Stocks");

// The path is shown with the platform's own separators.
QString CannotWrite(const QString& file) {
    return QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(file);
}
} // namespace

bool ExportWatchList(const QString& file, const QString& stocks, const InfoMessage& info) {
    const bool written = IniWriteString(file, kSection, kKey, stocks);
    info(written ? QStringLiteral("已成功备份自选股") : CannotWrite(file));
    return written;
}

bool ImportWatchList(const QString& file, const InfoMessage& info, const YesNoQuestion& ask) {
    const QString stocks = IniReadString(file, kSection, kKey, QString());
    // An empty value counts as absent, so the user is not asked and nothing is overwritten.
    if (stocks.isEmpty()) {
        info(QStringLiteral("备份文件中不存在自选股"));
        return false;
    }
    // A "no" answer returns false with no message.
    if (!ask(QStringLiteral("导入后会覆盖现有的自选股，是否导入")))
        return false;
    if (!IniWriteString(SelfStockIniFile(), kSection, kKey, stocks)) {
        info(CannotWrite(SelfStockIniFile()));
        return false;
    }
    info(QStringLiteral("要重新打开软件才生效"));
    return true;
}
