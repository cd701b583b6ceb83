#pragma once
// Numbers of the screener as text. Percent bounds and results move their
// decimal point in the text itself: through floating point 1.1 % would be
// sent as 0.011000000000000001 and 0.57 shown as 56.99999999999999.

#include <QString>

// A plain decimal number: optional sign, digits, at most one decimal point
// (".5", "5." and "-0.25" pass; "", "-", "1e3" and "1,5" do not).
bool IsDecimalNumber(const QString& text);

// The number times 10^places (places may be negative), in its shortest plain
// form: ShiftDecimalPoint("15", -2) is "0.15", ("0.125", 2) is "12.5".
// A text that is not a decimal number but still reads as a finite number
// (an exponent form) goes through double; anything else gives "0".
QString ShiftDecimalPoint(const QString& number, int places);

// A share count as the result table shows it: shares / 10000 rounded to a
// whole number (halves to even) followed by "万"; unreadable counts give "0万".
QString SharesInWan(const QString& shares);
