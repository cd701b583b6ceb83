#pragma once
// Replies and records shared by the quote tests.

#include "core/AppGlobals.h"
#include "core/quote/StockRec.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>

// The real Shenzhen reply of the fixture, decoded from GBK as the fetch does.
QString RealShenzhenReply();
QByteArray ToGbk(const QString& text);

// 53 "~" fields of a plausible Shanghai quote; field i of the statement.
QStringList SampleQuoteFields();
// v_<id>="f0~f1~...";  followed by a line break.
QString Statement(const QString& id, const QStringList& fields);
QString Statement(const QString& id, QStringList fields, const QMap<int, QString>& changes);

// Every Value text, the trades and the minute prices of a record, for
// "nothing changed" comparisons.
QStringList Snapshot(const TStockRec& rec);

// Sets AppClosing for its lifetime.
class ScopedClosing {
public:
    ScopedClosing() { AppClosing = true; }
    ~ScopedClosing() { AppClosing = false; }
};
