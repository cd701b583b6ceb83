#pragma once
// `tickerly minutes ID [--days 1|5] [--data-dir DIR] [--json]`: the one-day or
// five-day minute series of the intraday chart, after the quote merge.

#include <QString>
#include <QStringList>

class QTextStream;
class TTimeDataList;

struct TMinutesOptions {
    QString dataDir;
    bool json = false;
    QString id;
    int days = 1;
};

bool ParseMinutesArgs(const QStringList& args, TMinutesOptions& options, QString& error);
int RunMinutesCommand(const TMinutesOptions& options, QTextStream& out, QTextStream& err);

// {"id","kind","name","prevClose","slots":[{"t","p","v","cv","vp","ini"},...]}
QByteArray MinutesJson(const TTimeDataList& list);
QString MinutesTable(const TTimeDataList& list);
