#pragma once
// Number reading and printing. Quote values stay text; they are read as
// numbers only where compared, computed or drawn, and unreadable text is 0.

#include <QDateTime>
#include <QString>

// Text -> number; "-", empty and anything unreadable give the default.
// Reads a plain decimal in the C locale: surrounding blanks, a sign and an
// exponent ("1e3") are fine; thousands separators, "%", "inf"/"nan" and
// out-of-range values are not.
double StrToFloatDef(const QString& text, double def = 0.0);
// Whole numbers only: "12.5" is not a whole number and gives the default.
qint64 StrToInt64Def(const QString& text, qint64 def = 0);
int StrToIntDef(const QString& text, int def = 0);

// Rounds to n decimals, halves to the even neighbour, judged on the decimal
// digits of the value (so 0.125 -> 0.12 and 0.375 -> 0.38, and 2.675 -> 2.68
// because its shortest form "2.675" is an exact tie). Never returns -0.
double RoundHalfEven(double x, int decimals);
// Shortest decimal form that reads back as the same double ("20.01", "0", "1E20" style avoided).
QString ShortestDecimal(double x);

// > 10^8: two decimals and "亿"; > 10^4: one decimal and "万"; else the shortest form.
QString FormatAmount(double x);
// The same thresholds, rounded to n decimals (all three ranges), shortest form.
QString FormatAmountDigits(int decimals, double x);
// "1.23亿" -> 123000000, "0.29万" -> 2900; unreadable text is 0.
double ParseAmount(const QString& text);
// Thousands separators and exactly n decimals (n clamped to 0..20), "-1,234.50".
QString FormatPrice(int decimals, double x);
// Characters after the first "."; 2 when there is none.
int DecimalCount(const QString& text);
int DecimalCount(double x);
QDateTime UnixToLocalDateTime(qint64 seconds);
