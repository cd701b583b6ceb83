#pragma once
// The program's stored files in the data folder and their start-up handling.

#include <QString>

QString ConfigIniFile();    // settings
QString StockInfoIniFile(); // per-security thresholds and cost records
QString SelfStockIniFile(); // sectors and watch list
QString RRListFile();       // margin-eligible ids, one per line

// Start-up, before the settings are read: creates config.ini and
// StockInfo.ini empty when missing. A missing SelfStock.ini is created with
// config.ini set/Stocks and set/BK of an older installation (empty when
// absent) in its section "set"; an existing SelfStock.ini is never touched.
// False when a file could not be created.
bool EnsureDataFiles();
