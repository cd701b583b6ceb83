#pragma once
// Pure parsers of the company survey's and the related-stocks window's
// replies. Each returns false (or an empty optional) when the reply is not
// usable — empty, not JSON, a member missing, null or of another type — and
// the caller then leaves its area as it is.

#include "core/boards/DataRec.h"
#include "core/util/Color.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// One theme label; effect -1 bearish, 1 bullish, anything else neutral.
struct TSurveyLabel {
    QString Name;
    int Effect = 0;
};

// One indicator label filled by the key-indicator reply, in filling order.
struct TSurveyBasicItem {
    QString Label;   // the label's name, "lbTime", "lb2", ...
    QString Caption; // "发布日期", "每股收益", ...
    QString Text;
    bool Coloured = false; // the text takes the up/down colour of Value
    double Value = 0;
};

struct TSurveyEvent {
    QString NoticeDate; // first ten characters
    QString EventType;
    QString Content;
};

// One bar of the revenue/profit chart.
struct TMapCol {
    int year = 0;
    QString quarter; // "MM-DD"
    qint64 Amt = 0;  // yuan, fractions cut off
};

// One related security of the related-stocks window.
struct TXGStock {
    QString StockID, StockCode, StockName, UpDown, CurPrice;
    QRectF Rect;
};

// "一句话认识(name code)\r\n<text>"; a null or missing data gives the
// " 缺少相关信息!" line.
std::optional<QString> ParseSurveyTitle(const QString& reply, const QString& stockName,
                                        const QString& stockCode);
// data[symbolId] as labels, in reply order.
std::optional<QList<TSurveyLabel>> ParseSurveyLabels(const QString& reply, const QString& symbolId);
// A callback-wrapped data.diff of sectors into TBKRec rows (BKUpDown: the
// change in percent with two decimals, no "%"). False, list untouched, when
// the reply holds no sector.
bool ParseBKList(TDataLst& list, const QString& reply);
// The labels in filling order; a reply with fewer fields ends the list at
// the first missing one.
QList<TSurveyBasicItem> ParseSurveyBasic(const QString& reply);
// "2020-09-30" -> "2020年三季度"; any other date unchanged.
QString SurveyReportPeriod(const QString& date);
std::optional<QList<TSurveyEvent>> ParseSurveyEvents(const QString& document);
// valueType 0 revenue (yyzsr), otherwise profit (gsjlr).
std::optional<QList<TMapCol>> ParseIncomeMap(const QString& reply, int valueType);
// data.diff of related securities; empty optional when there is none.
std::optional<QList<TXGStock>> ParseXGStocks(const QString& reply);

// Drawing colours shared by both windows.
Argb SurveyChangeColor(double change); // red above 0, grey at 0, green below
Argb SurveyLabelColor(int effect);
