#pragma once
// Export and import of the watch list: a file of the user's choice holding
// section "set", key "Stocks" with the same value as SelfStock.ini.
// The core shows nothing itself: the window passes its message boxes.

#include <QString>
#include <functional>

using InfoMessage = std::function<void(const QString& text)>;
using YesNoQuestion = std::function<bool(const QString& text)>;

// Writes the watch-list value to the file, then tells "已成功备份自选股";
// when the file cannot be written it says so instead. Returns success.
bool ExportWatchList(const QString& file, const QString& stocks, const InfoMessage& info);

// Reads the value from the file; missing or empty: "备份文件中不存在自选股".
// Otherwise, once the user confirms "导入后会覆盖现有的自选股，是否导入", it
// replaces set/Stocks of SelfStock.ini and "要重新打开软件才生效" is shown.
// Returns whether SelfStock.ini was changed.
bool ImportWatchList(const QString& file, const InfoMessage& info, const YesNoQuestion& ask);
