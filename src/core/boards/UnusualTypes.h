#pragma once
// The unusual-movement types: each code's name, direction and how the
// feed's one number is shown. The table order is the order of the default
// filter and of the selection dialog: eleven bullish, then eleven bearish.

#include <QList>
#include <QString>
#include <vector>

struct TUnusualType {
    int Code;
    const char* Name; // UTF-8
    int Way;          // 1 bullish, -1 bearish
    bool Shares;      // the number is a share count shown in lots ("手")
    const char* Unit; // UTF-8; the fraction kinds' unit after the number
};

const std::vector<TUnusualType>& UnusualTypes();

struct TUnusualLookup {
    QString Name; // empty, with Way and Qty, for a code outside the table
    QString Way;  // "1" or "-1"
    QString Qty;
};

// False when the number cannot be read as the type needs it (a fraction
// that is not a decimal number, a share count that is not an integer); the
// name and direction are filled all the same and the quantity is left empty.
// The service sends the number as a text of comma-separated numbers ("the
// value,the price at the movement,the value"): its first item is read.
bool LookupUnusual(int code, const QString& number, TUnusualLookup& out);
// The same for a number the feed sent as a number rather than as text.
bool LookupUnusual(int code, double number, TUnusualLookup& out);

// "93512" -> "09:35:12": the last six characters of "0" + tm.
QString UnusualTime(const QString& tm);

// The 22 codes of the table, comma-separated, without a trailing comma.
QString DefaultUnusualFilter();
// The stored filter as a request's type list: one trailing comma removed.
QString UnusualRequestTypes(const QString& filter);
// The codes named by a filter text; items that are not numbers are skipped.
QList<int> UnusualFilterCodes(const QString& filter);
// What the selection dialog stores: each code followed by ",".
QString UnusualFilterText(const QList<int>& codes);
