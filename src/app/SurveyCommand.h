#pragma once
// `tickerly survey ID [--related] [--data-dir DIR] [--json]`: the company
// survey of one Shanghai or Shenzhen security as its window shows it — the
// summary, labels, sectors, key indicators, events, and revenue and profit
// per single quarter — or with --related the related-stocks window's
// sectors and related securities. Exits 1 when no feed answered.

#include <QString>
#include <QStringList>

class QTextStream;

struct TSurveyOptions {
    QString stockId;
    QString dataDir;
    bool json = false;
    bool related = false;
};

bool ParseSurveyArgs(const QStringList& args, TSurveyOptions& options, QString& error);
int RunSurveyCommand(const TSurveyOptions& options, QTextStream& out, QTextStream& err);
