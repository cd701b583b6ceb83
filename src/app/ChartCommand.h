#pragma once
// `tickerly chart ID [--kind T|5|D|W|M] [--fq nofq|qfq|hfq] [--index Vol|Macd|Kdj|Rsi]
// [--size WxH] [--data-dir DIR] --png FILE`: one chart drawn as the chart
// window draws it, without a display, into a PNG file. Colours and font come
// from config.ini, the switches from Para.ini, the K-line range and the
// defaults of kind, adjustment and lower pane from config.ini [KLine].

#include <QSize>
#include <QString>
#include <QStringList>

class QTextStream;

struct TChartOptions {
    QString dataDir;
    QString id;
    QString kind;  // empty: config.ini [KLine] ShapType
    QString fq;    // empty: [KLine] FQType
    QString index; // empty: [KLine] Index
    QSize size{702, 379};
    QString png;
};

bool ParseChartCommandArgs(const QStringList& args, TChartOptions& options, QString& error);

// Runs before any application object exists: it makes its own on the
// offscreen platform. argv[1] is "chart".
int RunChartCommand(int argc, char* argv[]);
