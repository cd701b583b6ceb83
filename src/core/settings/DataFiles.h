#pragma once
// The program's stored files in the data folder and their start-up handling.

#include <QDate>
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

// Start-up, after LoadSettings: loads RRList from RRLst.ini and downloads it
// afresh when the file was missing, the list is empty, or set/RRDate of
// config.ini lies in an earlier month than today. A failed download leaves
// the list empty, so the next start tries again.
void RefreshRRList();
void RefreshRRList(const QDate& today);

// The list service query for the margin-eligible securities.
QString MarginListUrl();
