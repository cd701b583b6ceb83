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

// Lower-cases the literals true/false/null outside strings and the escape
// letters inside strings; everything else is left as it is.
QString NormalizeJsonText(QStringView text);

// Parses text (after NormalizeJsonText); a null document when it is not JSON.
QJsonDocument ParseJsonReply(QStringView text, QJsonParseError* error = nullptr);

// Member of an object by name, letter case ignored (an exact match wins).
// Undefined when absent or when obj is not an object.
QJsonValue JsonMember(const QJsonObject& obj, QStringView name);
QJsonValue JsonMember(const QJsonValue& obj, QStringView name);

// A value as quote text: strings as they are, numbers in their shortest
// decimal form, true/false as words, null and undefined as an empty text.
QString JsonText(const QJsonValue& value);
