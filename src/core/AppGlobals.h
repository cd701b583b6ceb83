#pragma once
// Program-wide values shared by every layer. They live from start-up to exit.

#include <QString>
#include <atomic>

// The data folder, with a trailing '/'. Every file of the program is AppPath + name.
QString AppPath();
void SetAppPath(const QString& dir);
QString DataFile(const QString& name);

// Set once shut-down has begun; loops check it to stop early.
extern std::atomic_bool AppClosing;
// Set at the end of the first completed quote cycle; the grid paints nothing before.
extern std::atomic_bool DataReady;

// Market clock values (YYYYMMDD). Written on the main thread, read anywhere.
QString CurDate();
void SetCurDate(const QString& yyyymmdd);
QString TradeDate();
void SetTradeDate(const QString& yyyymmdd);
