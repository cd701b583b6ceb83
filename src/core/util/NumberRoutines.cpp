#include "core/util/NumberRoutines.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Every conversion here goes through <charconv>, which never looks at the
// user's locale: a feed's "12.50" must read the same on a German desktop.

namespace {

// No sane quote value is longer; longer texts are treated as unreadable.
constexpr qsizetype kMaxNumberText = 120;
// Printers never write more decimals than a double can carry.
constexpr int kMaxDecimals = 20;
constexpr QChar kYi = u'亿';  // 10^8
constexpr QChar kWan = u'万'; // 10^4

struct AsciiNumber {
    std::array<char, kMaxNumberText + 8> buf; // room for an appended exponent
    int len = 0;
    const char* begin() const { return buf.data(); }
    const char* end() const { return buf.data() + len; }
};

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

// Copies the trimmed text when it holds only characters a decimal number may
// contain; a leading '+' is dropped because from_chars does not take it.
bool ToAsciiNumber(QStringView s, const char* allowed, AsciiNumber& out) {
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    if (s.startsWith(u'+') && !s.sliced(1).startsWith(u'-') && !s.sliced(1).startsWith(u'+'))
        s = s.sliced(1);
    if (s.isEmpty() || s.size() > kMaxNumberText)
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0 || u > 0x7f || !std::strchr(allowed, char(u)))
            return false;
        out.buf[size_t(out.len++)] = char(u);
    }
    return true;
}

bool ReadDouble(const AsciiNumber& n, double& v) {
    double r = 0;
    const auto [p, ec] = std::from_chars(n.begin(), n.end(), r);
    if (ec != std::errc() || p != n.end() || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool ReadScaledDouble(QStringView s, int exp10, double& v) {
    AsciiNumber n;
    // No other letters, which keeps "inf" and "nan" out; from_chars checks the grammar.
    if (!ToAsciiNumber(s, "0123456789.eE+-", n))
        return false;
    const bool hasExponent =
        std::find_if(n.begin(), n.end(), [](char c) { return c == 'e' || c == 'E'; }) != n.end();
    if (exp10 == 0 || hasExponent) {
        if (!ReadDouble(n, v))
            return false;
        if (exp10 != 0)
            v *= std::pow(10.0, exp10);
        return std::isfinite(v);
    }
    // Shifting the decimal exponent keeps "0.29万" exactly 2900, which a
    // multiplication of the binary 0.29 would not promise.
    const auto [p, ec] = std::to_chars(n.buf.data() + n.len + 1, n.buf.data() + n.buf.size(), exp10);
    if (ec != std::errc())
        return false;
    n.buf[size_t(n.len)] = 'e';
    n.len = int(p - n.buf.data());
    return ReadDouble(n, v);
}

bool ReadInt64(const QString& text, qint64& v) {
    AsciiNumber n;
    if (!ToAsciiNumber(text, "0123456789-", n))
        return false;
    long long r = 0;
    const auto [p, ec] = std::from_chars(n.begin(), n.end(), r);
    if (ec != std::errc() || p != n.end())
        return false;
    v = r;
    return true;
}

// A finite, non-zero double as its shortest decimal digits: value = 0.d1d2... x 10^(pointPos).
struct DecimalDigits {
    bool negative = false;
    char digits[32] = {};
    int count = 0;
    int pointPos = 0; // digits before the decimal point (may be <= 0)
};

DecimalDigits ShortestDigits(double x) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    DecimalDigits d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    int exp = 0;
    ++p; // 'e'
    if (p < res.ptr && *p == '+')
        ++p;
    std::from_chars(p, res.ptr, exp);
    d.pointPos = exp + 1;
    return d;
}

// Adds one unit in the last place of a digit string; "99" becomes "100".
int IncrementDigits(char* digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return count;
        }
        digits[i] = '0';
    }
    std::memmove(digits + 1, digits, size_t(count));
    digits[0] = '1';
    return count + 1;
}

QString FixedText(double x, int decimals) {
    std::array<char, 400 + kMaxDecimals> buf;
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf.data(), res.ptr - buf.data());
}

QString GroupThousands(const QString& fixed) {
    const qsizetype sign = fixed.startsWith(u'-') ? 1 : 0;
    qsizetype intEnd = fixed.indexOf(u'.');
    if (intEnd < 0)
        intEnd = fixed.size();
    QString out = fixed;
    for (qsizetype i = intEnd - 3; i > sign; i -= 3)
        out.insert(i, u',');
    return out;
}

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

// A value already rounded to n decimals, written from its shortest form and
// padded with zeros, so 0.1 with 20 decimals stays 0.1000... rather than
// showing the binary expansion.
QString PaddedDecimal(double rounded, int decimals) {
    QString s = ShortestDecimal(rounded);
    const qsizetype dot = s.indexOf(u'.');
    const qsizetype have = dot < 0 ? 0 : s.size() - dot - 1;
    if (s.contains(u'e') || have > decimals)
        return FixedText(rounded, decimals);
    if (decimals > 0 && dot < 0)
        s += u'.';
    return s + QString(decimals - have, u'0');
}

} // namespace

double StrToFloatDef(const QString& text, double def) {
    double v = 0;
    return ReadScaledDouble(text, 0, v) ? v : def;
}

qint64 StrToInt64Def(const QString& text, qint64 def) {
    qint64 v = 0;
    return ReadInt64(text, v) ? v : def;
}

int StrToIntDef(const QString& text, int def) {
    qint64 v = 0;
    if (!ReadInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return def;
    return int(v);
}

// Ties are judged on the shortest decimal form of x, not on its binary value.
// The user sees 2.675 (a price, a fee, a cost) and expects the cent a person
// would write: the double nearest 2.675 lies a hair below it, so rounding the
// binary value would give 2.67 for a number every screen shows as 2.675. The
// shortest form is the one the whole program prints, so printing and rounding
// agree. The result is the double nearest the rounded decimal.
double RoundHalfEven(double x, int decimals) {
    if (!std::isfinite(x) || x == 0)
        return x == 0 ? 0.0 : x;
    DecimalDigits d = ShortestDigits(x);
    const int keep = d.pointPos + decimals;
    if (keep >= d.count)
        return x;
    int kept = std::max(keep, 0);
    bool up = false;
    if (keep >= 0) {
        const char next = d.digits[keep];
        // The shortest form has no trailing zeros, so any digit after the
        // first dropped one puts the value above the half.
        const bool beyondHalf = keep + 1 < d.count;
        const bool lastOdd = keep > 0 && ((d.digits[keep - 1] - '0') & 1);
        up = next > '5' || (next == '5' && (beyondHalf || lastOdd));
    }
    if (up)
        kept = IncrementDigits(d.digits, kept);
    if (kept == 0)
        return 0.0;
    char text[64];
    std::memcpy(text, d.digits, size_t(kept));
    text[kept] = 'e';
    const auto end = std::to_chars(text + kept + 1, text + sizeof text, -decimals).ptr;
    double r = 0;
    if (std::from_chars(text, end, r).ec != std::errc())
        return x;
    return d.negative ? -r : r;
}

// Plain digits for every magnitude a quote or an amount can have; only
// values beyond them fall back to the exponent form rather than printing
// hundreds of digits.
QString ShortestDecimal(double x) {
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0");
    const double a = std::fabs(x);
    const auto format = (a >= 1e-7 && a < 1e21) ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, format);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString FormatAmount(double x) {
    if (x > 100000000)
        return PaddedDecimal(RoundHalfEven(x / 100000000, 2), 2) + kYi;
    if (x > 10000)
        return PaddedDecimal(RoundHalfEven(x / 10000, 1), 1) + kWan;
    return ShortestDecimal(x);
}

// Unlike FormatAmount, the plain branch is rounded as well: the caller asked
// for n decimals at most.
QString FormatAmountDigits(int decimals, double x) {
    if (x > 100000000)
        return ShortestDecimal(RoundHalfEven(x / 100000000, decimals)) + kYi;
    if (x > 10000)
        return ShortestDecimal(RoundHalfEven(x / 10000, decimals)) + kWan;
    return ShortestDecimal(RoundHalfEven(x, decimals));
}

double ParseAmount(const QString& text) {
    int exp10 = 0;
    QString number = text;
    if (text.contains(kYi)) {
        number.remove(kYi);
        exp10 = 8;
    } else if (text.contains(kWan)) {
        number.remove(kWan);
        exp10 = 4;
    }
    double v = 0;
    return ReadScaledDouble(number, exp10, v) ? v : 0.0;
}

// Halves go to the even neighbour here too, judged on the shortest form,
// so a printed price and a rounded one never disagree.
QString FormatPrice(int decimals, double x) {
    if (!std::isfinite(x))
        return ShortestDecimal(x);
    const int n = ClampDecimals(decimals);
    double r = RoundHalfEven(x, n);
    if (r == 0)
        r = 0.0; // never "-0.00"
    return GroupThousands(PaddedDecimal(r, n));
}

int DecimalCount(const QString& text) {
    const qsizetype p = text.indexOf(u'.');
    return p < 0 ? 2 : int(text.size() - p - 1);
}

int DecimalCount(double x) {
    return DecimalCount(ShortestDecimal(x));
}

// The zone rules of the moment itself, not today's offset, so a time from
// the other side of a daylight-saving change is still right.
QDateTime UnixToLocalDateTime(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}
