#pragma once
// The margin-eligible list: its file in the data folder, refreshed from the
// list service once a month.

#include <QDate>
#include <QString>

// Start-up, after LoadSettings: loads RRList from RRLst.ini and downloads it
// afresh when the file was missing, the list is empty, or set/RRDate of
// config.ini lies in an earlier month than today. A failed download leaves
// the list empty, so the next start tries again.
void RefreshRRList();
void RefreshRRList(const QDate& today);

// True when the list must be downloaded: it is empty, or set/RRDate lies in
// an earlier month than today (a failed monthly refresh leaves it so).
bool MarginListDue(const QDate& today = QDate::currentDate());

// The list service query for the margin-eligible securities.
QString MarginListUrl();
