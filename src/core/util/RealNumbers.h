#pragma once
// The one bound on numbers from outside (feeds, replies, cache files): a
// number that is not finite, or far past any real price, volume, amount or
// ratio, is unreadable, like text that is no number at all. Replies that
// send "1e308" or "inf" would otherwise be drawn, printed and stored.

#include <QStringView>

// No security trades at a billion or more.
constexpr int kMaxPriceIntegerDigits = 9;
// No volume, amount, market value or ratio reaches 10^15 (a whole market's
// value is some 10^14 yuan).
constexpr int kMaxFigureIntegerDigits = 15;

// Finite and below 10^maxIntegerDigits in size.
bool IsRealNumber(double x, int maxIntegerDigits = kMaxFigureIntegerDigits);
inline bool IsRealPriceNumber(double x) {
    return IsRealNumber(x, kMaxPriceIntegerDigits);
}
// x when it is real, else def.
double RealOr(double x, double def, int maxIntegerDigits = kMaxFigureIntegerDigits);

// False for a text that reads as a number but not a real one ("1e308",
// "inf", "NaN", "1234567890" as a price). Plain decimals, the feeds' form,
// are settled without a number conversion; text that is no number at all
// ("-", "abc") is left to the readers.
bool IsRealNumberText(QStringView v, int maxIntegerDigits = kMaxFigureIntegerDigits);

// The decoders call the text check for every price of every cycle, so its
// common case stays inline.
bool IsRealNumberTextRead(QStringView v, int maxIntegerDigits);
inline bool IsRealNumberText(QStringView v, int maxIntegerDigits) {
    int integerDigits = 0;
    bool fraction = false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (c >= u'0' && c <= u'9')
            integerDigits += fraction ? 0 : 1;
        else if (c == u'.')
            fraction = true;
        else if (!(c == u'-' && i == 0))
            return IsRealNumberTextRead(v, maxIntegerDigits);
    }
    return integerDigits <= maxIntegerDigits;
}
