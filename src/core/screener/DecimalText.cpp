/*
 * Checks and rewrites plain decimal numbers as text. SplitDecimal parses a sign, whole digits and
 * fraction digits into views over the caller's string. IsDecimalNumber only asks whether that
 * parse succeeds. ShiftDecimalPoint joins the digits and moves the point by changing where
 * Normalised splits them, falling back to double only for texts the parser rejects. SharesInWan
 * always goes through double.
 */
#include "core/screener/DecimalText.h"

#include <cmath>

namespace {
// The views point into the parsed string, so they are valid only while that string lives; a part
// that is absent stays an empty view.
struct DecimalParts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

// Sign, digits, at most one point, at least one digit; hand-written because
// the result table runs this for every cell.
bool SplitDecimal(QStringView text, DecimalParts& parts) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        parts.negative = text[i] == u'-';
        ++i;
    }
    const qsizetype wholeStart = i;
    // Only ASCII 0-9 count, because QChar::isDigit on its own also accepts the digits of other
    // scripts.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    parts.whole = text.mid(wholeStart, i - wholeStart);
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        parts.fraction = text.mid(fractionStart, i - fractionStart);
    }
    // Leftover characters such as a second point, an exponent or a comma make the parse fail, and
    // so does a sign or point with no digit; "-" and "." are rejected.
    return i == text.size() && parts.whole.size() + parts.fraction.size() > 0;
}

QString Normalised(bool negative, QString digits, qsizetype point) {
    if (point <= 0) {
        // Worked example ("15", -2): the digits are "15" and the point is 0, so one zero is
        // prepended to give "015" with the point at 1, which splits into "0" and "15" for "0.15".
        // For ("0.125", 2) the point lands at 3 in "0125", giving "012" then "12", plus "5".
        digits.prepend(QString(-point + 1, QLatin1Char('0')));
        point = 1;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    }
    QString whole = digits.left(point);
    QString fraction = digits.mid(point);
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // A value that normalises to 0, such as "-0.00", loses its sign.
    const bool zero = out == QLatin1String("0");
    return negative && !zero ? QLatin1Char('-') + out : out;
}
} // namespace

bool IsDecimalNumber(const QString& text) {
    DecimalParts parts;
    return SplitDecimal(text, parts);
}

QString ShiftDecimalPoint(const QString& number, int places) {
    const QString text = number.trimmed();
    DecimalParts parts;
    if (SplitDecimal(text, parts))
        return Normalised(parts.negative, parts.whole.toString() + parts.fraction.toString(),
                          parts.whole.size() + places);
    // Exponent forms such as "1e3" land here; this is the only path through floating point, and it
    // prints at most 15 significant digits.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value * std::pow(10.0, places), 'g', 15);
}

QString SharesInWan(const QString& shares) {
    bool ok = false;
    const double value = shares.trimmed().toDouble(&ok);
    // + 0.0 turns a rounded -0 into 0.
    const double wan = (ok && std::isfinite(value) ? std::nearbyint(value / 10000.0) : 0.0) + 0.0;
    return QString::number(wan, 'f', 0) + QStringLiteral("万");
}
