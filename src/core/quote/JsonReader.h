#pragma once
// Reading the JSON of the quote services. Several replies come wrapped in a
// script callback, and some routines upper-case a reply before reading it, so
// the reader accepts TRUE/FALSE/NULL and upper-cased escapes (\U00E9, \N).

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

// The text between the first "(" and the last ")", so a ")" inside a name
// does not cut the JSON short. Empty when there is no such pair.
QString UnwrapCallback(QStringView text);
// The same text as a view into `text`, for a reader that copies it anyway.
QStringView CallbackContent(QStringView text);

// Lower-cases the literals true/false/null outside strings and the escape
// letters inside strings; everything else is left as it is.
QString NormalizeJsonText(QStringView text);

// Parses text (after NormalizeJsonText); a null document when it is not JSON.
QJsonDocument ParseJsonReply(QStringView text, QJsonParseError* error = nullptr);
// ParseJsonReply of text with every ASCII letter upper-cased first, names and
// values alike, as the list services' replies have always been read.
QJsonDocument ParseUpperCasedJsonReply(QStringView text, QJsonParseError* error = nullptr);

// Member of an object by name, letter case ignored (an exact match wins).
// Undefined when absent or when obj is not an object.
QJsonValue JsonMember(const QJsonObject& obj, QStringView name);
QJsonValue JsonMember(const QJsonValue& obj, QStringView name);
// The same for a Latin-1 name, which Qt finds among the stored keys faster.
QJsonValue JsonMember(const QJsonObject& obj, QLatin1StringView name);

// A value as quote text: strings as they are, numbers in their shortest
// decimal form, true/false as words, null and undefined as an empty text.
QString JsonText(const QJsonValue& value);

// Whether JsonText(value) is the decimal text of n, told without making it.
bool JsonTextIsNumber(const QJsonValue& value, int n);
// JsonText(value).toInt(), without making the text of a number.
int JsonTextToInt(const QJsonValue& value);

// x as ShortestDecimal writes it, when that text has two decimals at most
// and x is below 10^13 in size; false for any other number. The text is
// padded with zeros to minDecimals decimals (0 to 2) and followed by suffix.
bool FewDecimalsText(double x, QString& text, int minDecimals = 0, QStringView suffix = {});
