#pragma once
// `tickerly kline ID [--kind D|W|M] [--fq nofq|qfq|hfq] [--data-dir DIR] [--json]`:
// every bar of the K-line chart's series, newest first, with its indicators,
// after today's bar from the live quote. The bars come through the same cache
// under DIR/data/ as the chart's.

#include <QString>
#include <QStringList>

class QTextStream;
class TDayDataList;

struct TKLineOptions {
    QString dataDir;
    bool json = false;
    QString id;
    QString kind = QStringLiteral("D");
    QString fq = QStringLiteral("qfq");
};

bool ParseKLineArgs(const QStringList& args, TKLineOptions& options, QString& error);
int RunKLineCommand(const TKLineOptions& options, QTextStream& out, QTextStream& err);

// {"id","kind","fq","bars":[{"date","o","h","l","c","v","y","ma5",...,"kdj_j",
// "boll_mid","boll_up","boll_dn","rsi6","rsi12","rsi24"},...]}; an average or
// band is null where the bar has no full window, an RSI while it is undefined.
QByteArray KLineJson(const TDayDataList& list, const QString& id, const QString& kind, const QString& fq);
QString KLineTable(const TDayDataList& list, const QString& id, const QString& kind, const QString& fq);
