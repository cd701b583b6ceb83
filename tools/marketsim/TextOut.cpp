/*
 * Formats integers, fixed-point numbers and JSON string contents straight into a std::string reply
 * buffer, without going through QString.
 */
#include "marketsim/TextOut.h"

#include <charconv>
#include <cmath>

namespace marketsim {

void AppendInt(std::string& out, long long value) {
    // 24 bytes hold any long long, whose longest form is 20 characters including the sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendFixed(std::string& out, double value, int decimals) {
    static const long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // decimals must be 0 to 6, the table's range.
    const long long scale = kScale[decimals];
    const long long scaled = std::isfinite(value) ? std::llround(value * scale) : 0;
    // The sign comes from the rounded value, so -0.004 at two decimals prints 0.00 without a
    // minus.
    if (scaled < 0)
        out.push_back('-');
    const unsigned long long magnitude = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
    AppendInt(out, static_cast<long long>(magnitude / scale));
    if (decimals == 0)
        return;
    out.push_back('.');
    char digits[8];
    unsigned long long frac = magnitude % scale;
    // Fills digits from the right so the fraction keeps its leading zeros: 5 at two decimals
    // writes "05".
    for (int i = decimals - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    out.append(digits, decimals);
}

void AppendJsonEscaped(std::string& out, const QByteArray& utf8) {
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
}

} // namespace marketsim
