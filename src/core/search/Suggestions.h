#pragma once
// The suggestion service of the stock search and the local-table script, both
// on the host of the "Search" family.
//   GET /www/js/StockJS.js                     the local table (GBK script)
//   GET /s3/?v=2&q=<text>&t=all                suggestions, e.g.
//       v_hint="sh~600030~\u4e2d\u4fe1\u8bc1\u5238~zxzq~GP-A^sz~000001~...";

#include <QList>
#include <QString>
#include <QStringList>

struct TSuggestion {
    QString Market; // as received: sh, sz, hk, ...
    QString Code;
    QString Name; // \uXXXX escapes decoded
};

QString LocalTableUrl(const QString& base);
// The user's text is percent-encoded, so it cannot add query keys or change the path.
QString SuggestionUrl(const QString& base, const QString& text);

// The entries of an answer: the text after its first '"' (up to its closing
// '"'), entries separated by '^', fields by '~'. Reading stops at the first
// empty entry.
QList<TSuggestion> ParseSuggestions(const QString& answer);
// \uXXXX groups become their characters; other text stays as it is.
QString DecodeUnicodeEscapes(const QString& text);
// The lines of the listed markets; entries without code or name are left out.
QStringList SuggestionLines(const QList<TSuggestion>& entries);
