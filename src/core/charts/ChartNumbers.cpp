/*
 * Reads a number or a whole number from a text view without building a QString. ToAscii trims
 * blanks and copies the text into a fixed ASCII buffer. ReadNumber and ReadWhole then parse that
 * buffer with from_chars and return the default on any failure.
 */
#include "core/charts/ChartNumbers.h"

#include "core/util/RealNumbers.h"

#include <charconv>
#include <cmath>

namespace {
constexpr int kMaxDigits = 48;

bool IsBlank(char16_t c) {
    // Every code unit up to 0x20 counts as blank, control characters included, and is trimmed at
    // both ends.
    return c <= 0x20;
}

char16_t Code(QChar c) {
    return c.unicode();
}
char16_t Code(char c) {
    return char16_t(static_cast<unsigned char>(c));
}

// The number's characters as ASCII in `buf`; false when it holds anything
// else. from_chars checks the grammar afterwards.
template <class View> bool ToAscii(View text, char (&buf)[kMaxDigits], int& len) {
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(Code(text[b])))
        ++b;
    while (e > b && IsBlank(Code(text[e - 1])))
        --e;
    len = int(e - b);
    // Texts of 48 characters or more, after trimming, are refused, which leaves room in the
    // buffer.
    if (len == 0 || len >= kMaxDigits)
        return false;
    for (int i = 0; i < len; ++i) {
        const char16_t c = Code(text[b + i]);
        if (c >= 0x80)
            return false;
        buf[i] = char(c);
    }
    return true;
}

template <class View> double ReadNumber(View text, double def) {
    char buf[kMaxDigits];
    int len = 0;
    if (!ToAscii(text, buf, len))
        return def;
    // A leading "+" is skipped here. After it, "+-1" still fails, and a lone "+" leaves an empty
    // range that fails.
    const char* begin = buf[0] == '+' ? buf + 1 : buf;
    double v = 0;
    const auto [p, ec] = std::from_chars(begin, buf + len, v);
    return ec == std::errc() && p == buf + len && IsRealNumber(v) ? v : def;
}

template <class View> qint64 ReadWhole(View text, qint64 def) {
    char buf[kMaxDigits];
    int len = 0;
    if (!ToAscii(text, buf, len))
        return def;
    long long v = 0;
    const auto [p, ec] = std::from_chars(buf, buf + len, v);
    // "12.5" stops the parse at the ".", so the pointer check fails and the default is returned.
    return ec == std::errc() && p == buf + len && IsRealNumber(double(v)) ? v : def;
}
} // namespace

double ReadChartNumber(QStringView text, double def) {
    return ReadNumber(text, def);
}
double ReadChartNumber(QByteArrayView text, double def) {
    return ReadNumber(text, def);
}
qint64 ReadChartWhole(QStringView text, qint64 def) {
    return ReadWhole(text, def);
}
qint64 ReadChartWhole(QByteArrayView text, qint64 def) {
    return ReadWhole(text, def);
}
