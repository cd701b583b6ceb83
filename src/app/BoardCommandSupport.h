#pragma once
// What `tickerly boards` and `tickerly ranking` share: the data folder and
// hosts, one checked fetch, and printing rows as a table or as JSON.

#include "core/boards/BoardColumns.h"
#include "core/boards/DataRec.h"

#include <QString>
#include <QStringList>
#include <chrono>

class QTextStream;

// Chooses the data folder and reads the settings and hosts; false with a
// message on err when the folder is unusable.
bool PrepareBoardCommand(const QString& command, const QString& dataDir, QTextStream& err);

// The whole time a command that runs several feeds may take: the longest
// single fetch limit, or 30 s, whichever is larger (TFetchTimeBound).
std::chrono::milliseconds CommandTimeBound();

// GETs url as UTF-8. False with `error` set when the request fails.
bool FetchBoardReply(const QString& url, QString& text, QString& error);

// The core fetches report a failed request to the run log; a command takes
// those reports from here on and prints them on err, each line as
// "tickerly <command>: <where>: <message>".
void CollectFetchReports();
void PrintFetchReports(const QString& command, QTextStream& err);

// One JSON object per record, every name of `names` mapped to Value(name).
QString BoardRowsJson(const TDataLst& rows, const QStringList& names);
// The visible columns as an aligned table under their captions.
QString BoardRowsTable(const TDataLst& rows, const std::vector<TBoardColumn>& columns);
