#include "core/util/TextRoutines.h"

#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

// The decoders call these routines once per field of replies that run to
// hundreds of kilobytes, so they work on views and copy only their results.
// Removing characters from the front of an unshared QString only moves its
// start pointer (Qt 6), which keeps a NextToken loop linear in the text.

namespace {

void TrimInPlace(QString& s) {
    qsizetype e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1]))
        --e;
    s.truncate(e);
    qsizetype b = 0;
    while (b < s.size() && IsTrimmed(s[b]))
        ++b;
    if (b > 0)
        s.remove(0, b);
}

char16_t AsciiUpperUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool HasAsciiLetter(QStringView s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = AsciiUpperUnit(c.unicode());
        return u >= u'A' && u <= u'Z';
    });
}

bool EqualsAsciiCI(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiUpperUnit(a[i].unicode()) != AsciiUpperUnit(b[i].unicode()))
            return false;
    return true;
}

// Letter case is ignored for ASCII letters only, as the upper-casing of the
// marker routines does; a marker without letters takes Qt's fast search.
qsizetype IndexOfCI(QStringView hay, QStringView needle, qsizetype from = 0) {
    if (!HasAsciiLetter(needle))
        return hay.indexOf(needle, from);
    const qsizetype last = hay.size() - needle.size();
    for (qsizetype i = from; i <= last; ++i)
        if (EqualsAsciiCI(hay.sliced(i, needle.size()), needle))
            return i;
    return -1;
}

qsizetype LastIndexOfCI(QStringView hay, QStringView needle) {
    if (!HasAsciiLetter(needle))
        return hay.lastIndexOf(needle);
    for (qsizetype i = hay.size() - needle.size(); i >= 0; --i)
        if (EqualsAsciiCI(hay.sliced(i, needle.size()), needle))
            return i;
    return -1;
}

QString AsciiUpperView(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out)
        c = QChar(AsciiUpperUnit(c.unicode()));
    return out;
}

// What remains after the left marker; when the marker is missing, its length
// minus one characters are dropped all the same (callers rely on the cut).
QStringView AfterLeft(QStringView text, QStringView left) {
    const qsizetype p = IndexOfCI(text, left);
    const qsizetype drop = p >= 0 ? p + left.size() : std::max<qsizetype>(0, left.size() - 1);
    return text.sliced(std::min(drop, text.size()));
}

void NextTokenImpl(QString& s, QStringView sep, QString& token) {
    token.clear();
    TrimInPlace(s);
    if (s.isEmpty())
        return;
    if (sep.isEmpty()) {
        token = std::exchange(s, QString());
        return;
    }
    if (QStringView(s).startsWith(sep))
        s.remove(0, sep.size());
    const qsizetype p = QStringView(s).indexOf(sep);
    if (p < 0) {
        token = TrimView(s).toString();
        s.clear();
        return;
    }
    token = TrimView(QStringView(s).first(p)).toString();
    s.remove(0, p + sep.size());
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool ReadHexUnit(QStringView group, char16_t& unit) {
    int v = 0;
    for (QChar c : group) {
        const int d = HexDigit(c.unicode());
        if (d < 0)
            return false;
        v = v * 16 + d;
    }
    unit = char16_t(v);
    return true;
}

} // namespace

QString TrimText(const QString& s) {
    const QStringView v = TrimView(s);
    return v.size() == s.size() ? s : v.toString();
}

void NextToken(QString& s, QChar sep, QString& token) {
    NextTokenImpl(s, QStringView(&sep, 1), token);
}

// A leading separator is dropped whole: dropping only its first character
// would leave the rest of a longer separator in front of the next token.
void NextTokenStr(QString& s, const QString& sep, QString& token) {
    NextTokenImpl(s, sep, token);
}

QString GetBetween(const QString& text, const QString& left, const QString& right) {
    if (right.isEmpty())
        return QString();
    const QStringView rest = AfterLeft(text, left);
    const qsizetype p = IndexOfCI(rest, right);
    return p < 0 ? QString() : AsciiUpperView(rest.first(p));
}

QString GetBetweenLast(const QString& text, const QString& left, const QString& right) {
    if (right.isEmpty())
        return QString();
    const QStringView rest = AfterLeft(text, left);
    const qsizetype p = LastIndexOfCI(rest, right);
    return p < 0 ? QString() : AsciiUpperView(rest.first(p));
}

void CutBetween(QString& text, const QString& left, const QString& right, QString& part) {
    part.clear();
    if (left.isEmpty() || right.isEmpty())
        return;
    const qsizetype l = IndexOfCI(text, left);
    if (l < 0)
        return;
    const qsizetype from = l + left.size();
    const qsizetype r = IndexOfCI(text, right, from);
    if (r < 0)
        return;
    part = text.mid(from, r - from);
    text.remove(l, r + right.size() - l);
}

void GetTagValue(const QString& tag, QString& text, QString& value) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    value.clear();
    const qsizetype o = IndexOfCI(text, open);
    if (o < 0)
        return;
    const qsizetype from = o + open.size();
    const qsizetype c = IndexOfCI(text, close, from);
    if (c <= from)
        return;
    value = text.mid(from, c - from);
    text.remove(o, c + close.size() - o);
}

int IndexOfContaining(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].contains(text))
            return i;
    return -1;
}

QString RepeatStr(const QString& s, int n) {
    return n > 0 ? s.repeated(n) : QString();
}

QString HexUnicodeToText(const QString& text) {
    std::vector<char16_t> units;
    units.reserve(size_t(text.size() / 4));
    for (qsizetype end = text.size(); end >= 4; end -= 4) {
        char16_t unit;
        if (ReadHexUnit(QStringView(text).sliced(end - 4, 4), unit))
            units.push_back(unit);
    }
    std::reverse(units.begin(), units.end());
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

QString AsciiUpper(const QString& s) {
    const auto lower = std::find_if(s.begin(), s.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    return lower == s.end() ? s : AsciiUpperView(s);
}
