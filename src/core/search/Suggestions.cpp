/*
 * Turns the suggestion service's answer into list lines and builds the two request URLs.
 * ParseSuggestions cuts the quoted body into '^' entries and '~' fields and decodes escapes in the
 * name. SuggestionLines then turns the usable entries into lines through OnlineResultLine.
 */
#include "core/search/Suggestions.h"

#include "core/search/SearchLines.h"
#include "core/util/TextRoutines.h"

#include <QUrl>

namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at position i, or -1.
int EscapeAt(const QString& text, qsizetype i) {
    if (i + 6 > text.size() || text[i] != u'\\' || (text[i + 1] != u'u' && text[i + 1] != u'U'))
        return -1;
    int value = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int d = HexDigit(text[k]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// The quoted body of the answer: after the first '"', before the last one.
QString AnswerBody(const QString& answer) {
    const qsizetype open = answer.indexOf(u'"');
    // Without any quote, open is -1, so mid(0) keeps the whole answer untruncated; with a single
    // quote, everything after it is kept.
    QString body = answer.mid(open + 1);
    const qsizetype close = body.lastIndexOf(u'"');
    if (open >= 0 && close >= 0)
        body.truncate(close);
    return body;
}

} // namespace

QString LocalTableUrl(const QString& base) {
    return base + QStringLiteral("/www/js/StockJS.js");
}

QString SuggestionUrl(const QString& base, const QString& text) {
    return base + QStringLiteral("/s3/?v=2&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)) +
           QStringLiteral("&t=all");
}

QString DecodeUnicodeEscapes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const int unit = EscapeAt(text, i);
        if (unit >= 0) {
            out.append(QChar(char16_t(unit)));
            i += 6;
        } else {
            // A backslash that starts no valid escape is copied as it is, and scanning resumes at
            // the next unit.
            out.append(text[i]);
            ++i;
        }
    }
    return out;
}

QList<TSuggestion> ParseSuggestions(const QString& answer) {
    QList<TSuggestion> entries;
    for (const QString& entry : AnswerBody(answer).split(u'^')) {
        // An empty body or a trailing '^' ends the list here; entries after an empty one are never
        // read.
        if (entry.isEmpty())
            break;
        const QStringList f = entry.split(u'~');
        // Missing fields come back empty from value(), so a short entry still makes a record,
        // which SuggestionLines later filters out.
        entries.append({f.value(0), f.value(1), DecodeUnicodeEscapes(f.value(2))});
    }
    return entries;
}

QStringList SuggestionLines(const QList<TSuggestion>& entries) {
    QStringList lines;
    for (const TSuggestion& s : entries) {
        // Filtering here keeps OnlineResultLine's empty lines for unlisted markets out of the
        // list.
        if (MarketLabel(s.Market).isEmpty() || TrimText(s.Code).isEmpty() || TrimText(s.Name).isEmpty())
            continue;
        lines.append(OnlineResultLine(s.Market, s.Code, s.Name));
    }
    return lines;
}
