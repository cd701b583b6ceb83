#pragma once
// Number reading and printing. Quote values stay text; they are read as
// numbers only where compared, computed or drawn, and unreadable text is 0.

#include <QDateTime>
#include <QString>

// Text -> number; "-", empty and anything unreadable give the default.
double StrToFloatDef(const QString& text, double def = 0.0);
// Whole numbers only: "12.5" is not a whole number and gives the default.
qint64 StrToInt64Def(const QString& text, qint64 def = 0);
int StrToIntDef(const QString& text, int def = 0);

// Rounds to n decimals, halves to the even neighbour, judged on the decimal
// digits of the value (so 0.125 -> 0.12 and 0.375 -> 0.38).
double RoundHalfEven(double x, int decimals);
// Shortest decimal form that reads back as the same double ("20.01", "0", "1E20" style avoided).
QString ShortestDecimal(double x);

QString FormatAmount(double x);
QString FormatAmountDigits(int decimals, double x);
double ParseAmount(const QString& text);
QString FormatPrice(int decimals, double x);
int DecimalCount(const QString& text);
int DecimalCount(double x);
QDateTime UnixToLocalDateTime(qint64 seconds);
