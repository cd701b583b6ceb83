#pragma once
// Small text helpers of the decoders, working on views into the reply so that
// a field is copied only when it is stored.

#include "core/util/RealNumbers.h"
#include "core/util/TextRoutines.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>

namespace decode {

// Bounds-safe cut: characters [pos, pos + n) clipped to the text.
inline QStringView Cut(QStringView s, qsizetype pos, qsizetype n) {
    if (pos >= s.size() || n <= 0)
        return {};
    return s.sliced(pos, std::min(n, s.size() - pos));
}

// Position of c at or after from, or -1. Fields are a few characters long,
// where a plain loop beats a library call that sets up a vector search.
inline qsizetype Find(QStringView s, QChar c, qsizetype from = 0) {
    const char16_t* p = s.utf16();
    for (qsizetype i = from; i < s.size(); ++i)
        if (p[i] == c.unicode())
            return i;
    return -1;
}

inline bool SameText(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// The list reader of the feeds: trims, drops one leading separator, and
// returns the trimmed part before the next separator (the rest stays in s).
// An empty result ends a reading loop. `find` locates the separator.
template <typename Finder> QStringView NextTokenWith(QStringView& s, QChar sep, Finder find) {
    s = TrimView(s);
    if (s.isEmpty())
        return {};
    if (s.front() == sep)
        s = s.sliced(1);
    const qsizetype at = find(s, sep);
    if (at < 0) {
        const QStringView token = s;
        s = {};
        return token;
    }
    const QStringView token = TrimView(s.first(at));
    s = s.sliced(at + 1);
    return token;
}

// For long parts (statements of a reply): Qt's vectorised search.
inline QStringView NextToken(QStringView& s, QChar sep) {
    return NextTokenWith(s, sep, [](QStringView t, QChar c) { return t.indexOf(c); });
}

// For short parts (trades and their fields).
inline QStringView NextShortToken(QStringView& s, QChar sep) {
    return NextTokenWith(s, sep, [](QStringView t, QChar c) { return Find(t, c); });
}

// A QString over the view's characters without copying them; only for
// passing to routines that read a QString and do not keep it.
inline QString Raw(QStringView v) {
    return QString::fromRawData(v.data(), v.size());
}

// No field of a real quote is longer; a broken or hostile reply must not put
// a megabyte into a row, where it would take long to draw and spread over it.
constexpr qsizetype kMaxFieldChars = 64;

inline QStringView Shown(QStringView v) {
    if (v.size() <= kMaxFieldChars)
        return v;
    const qsizetype n = v[kMaxFieldChars - 1].isHighSurrogate() ? kMaxFieldChars - 1 : kMaxFieldChars;
    return v.first(n);
}

inline QString Shown(const QString& s) {
    return s.size() <= kMaxFieldChars ? s : Shown(QStringView(s)).toString();
}

// False for a price no market sends: a number that is not finite ("inf",
// "NaN") or past any real price ("1e308"); see RealNumbers.h.
inline bool IsRealPrice(QStringView v) {
    return IsRealNumberText(v, kMaxPriceIntegerDigits);
}

// Stores v into dst, reusing dst's buffer when it is not shared, and not
// touching it at all when it already holds the same text. Longer texts are cut.
inline void Put(QString& dst, QStringView v) {
    v = Shown(v);
    if (SameText(dst, v))
        return;
    if (!dst.isDetached() || dst.capacity() < v.size()) {
        dst = v.toString();
        return;
    }
    // A moving number mostly keeps its length; resize is a library call.
    if (dst.size() != v.size())
        dst.resize(v.size());
    if (!v.isEmpty())
        std::memcpy(static_cast<void*>(dst.data()), v.data(), size_t(v.size()) * sizeof(QChar));
}

// A price field: "-" (no value) when it is no real price.
inline void PutPrice(QString& dst, QStringView v) {
    Put(dst, IsRealPrice(v) ? v : QStringView(u"-"));
}

// A volume, amount or ratio field: "-" (no value) when it is no real number.
inline void PutFigure(QString& dst, QStringView v) {
    Put(dst, IsRealNumberText(v) ? v : QStringView(u"-"));
}

inline QString PriceText(const QString& s) {
    return IsRealPrice(s) ? Shown(s) : QStringLiteral("-");
}

// Builds a short text from pieces on the stack and stores it with Put.
class Joined {
public:
    Joined& operator<<(QStringView v) {
        FBuf.append(v.data(), v.size());
        return *this;
    }
    Joined& operator<<(QChar c) {
        FBuf.append(c);
        return *this;
    }
    QStringView view() const { return QStringView(FBuf.data(), FBuf.size()); }

private:
    QVarLengthArray<QChar, 32> FBuf;
};

// FormatAmount's text for a whole number, built on the stack: volumes and
// amounts arrive as integers and change on every moving row, where the
// double round trip (shortest digits, then rounding on them) and three
// allocations a field were most of a cycle's decode. The halves go to the
// even neighbour on the exact quotient, which is what FormatAmount decides on
// the shortest digits of numbers this size. Outside that range it defers.
constexpr qint64 kWholeAmountLimit = 1'000'000'000'000'000; // 15 digits: shortest digits are exact

inline qint64 HalfEvenQuotient(qint64 v, qint64 divisor) {
    qint64 q = v / divisor;
    const qint64 twice = 2 * (v % divisor);
    if (twice > divisor || (twice == divisor && (q & 1)))
        ++q;
    return q;
}

inline Joined& AppendNumber(Joined& out, qint64 v, int minDigits = 1) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    for (qsizetype pad = minDigits - (end - digits); pad > 0; --pad)
        out << QLatin1Char('0');
    for (const char* p = digits; p != end; ++p)
        out << QLatin1Char(*p);
    return out;
}

// True when FormatAmount(double(v)) can be built as integers here.
inline bool BuildWholeAmount(Joined& out, qint64 v) {
    if (v < 0 || v >= kWholeAmountLimit)
        return false;
    if (v > 100'000'000) {
        const qint64 hundredths = HalfEvenQuotient(v, 1'000'000);
        AppendNumber(out, hundredths / 100) << QLatin1Char('.');
        AppendNumber(out, hundredths % 100, 2) << QChar(u'亿');
    } else if (v > 10'000) {
        const qint64 tenths = HalfEvenQuotient(v, 1'000);
        AppendNumber(out, tenths / 10) << QLatin1Char('.');
        AppendNumber(out, tenths % 10) << QChar(u'万');
    } else {
        AppendNumber(out, v);
    }
    return true;
}

// A decimal that reads back as the same text: FormatAmount of a value below
// 10,000 is its shortest form, so such a text is already the result.
inline bool IsShortestSmallDecimal(QStringView v) {
    const qsizetype dot = Find(v, QLatin1Char('.'));
    const qsizetype whole = dot < 0 ? v.size() : dot;
    if (whole < 1 || whole > 4 || (whole > 1 && v[0] == u'0'))
        return false;
    if (dot >= 0 && (v.size() - dot - 1 < 1 || v.size() - dot - 1 > 6 || v.back() == u'0'))
        return false;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (i != dot && (v[i] < u'0' || v[i] > u'9'))
            return false;
    return true;
}

// "YYYYMMDDhhmmss" -> Day "YYYY-MM-DD" and Time "hh:mm:ss" (short input gives short parts).
inline void PutStamp(QString& day, QString& time, QStringView stamp) {
    Put(day, (Joined() << Cut(stamp, 0, 4) << QLatin1Char('-') << Cut(stamp, 4, 2) << QLatin1Char('-')
                       << Cut(stamp, 6, 2))
                 .view());
    Put(time, (Joined() << Cut(stamp, 8, 2) << QLatin1Char(':') << Cut(stamp, 10, 2) << QLatin1Char(':')
                        << Cut(stamp, 12, 2))
                  .view());
}

} // namespace decode
