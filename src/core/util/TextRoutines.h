#pragma once
// Small text routines shared by the decoders and windows. Positions and cuts
// count UTF-16 code units. "Trim" removes leading and trailing spaces and
// control characters (code units <= 0x20).

#include <QString>
#include <QStringList>
#include <QStringView>

inline bool IsTrimmed(QChar c) {
    return c.unicode() <= 0x20;
}

// Inline: the decoders trim every field of every reply.
inline QStringView TrimView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b]))
        ++b;
    while (e > b && IsTrimmed(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QString TrimText(const QString& s);

// Reads the next token of a separated list; a doubled separator is skipped
// once and an empty token ends a reading loop.
void NextToken(QString& s, QChar sep, QString& token);
void NextTokenStr(QString& s, const QString& sep, QString& token);

// Cut between markers on the upper-cased text (ASCII letters only); the result is upper case.
QString GetBetween(const QString& text, const QString& left, const QString& right);
QString GetBetweenLast(const QString& text, const QString& left, const QString& right);
// Cuts the first left..right part out of text, keeping the part's letter case.
void CutBetween(QString& text, const QString& left, const QString& right, QString& part);
void GetTagValue(const QString& tag, QString& text, QString& value);

int IndexOfContaining(const QStringList& list, const QString& text);
QString RepeatStr(const QString& s, int n);
QString HexUnicodeToText(const QString& text);
// Upper-cases ASCII letters only, leaving every other character as it is.
QString AsciiUpper(const QString& s);
