#include "core/screener/DecimalText.h"

#include <QRegularExpression>
#include <cmath>

namespace {
const QRegularExpression& DecimalPattern() {
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    return re;
}

QString Normalised(bool negative, QString digits, qsizetype point) {
    if (point <= 0) {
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
    const bool zero = out == QLatin1String("0");
    return negative && !zero ? QLatin1Char('-') + out : out;
}
} // namespace

bool IsDecimalNumber(const QString& text) {
    const QRegularExpressionMatch m = DecimalPattern().match(text);
    return m.hasMatch() && (m.capturedLength(2) + m.capturedLength(3)) > 0;
}

QString ShiftDecimalPoint(const QString& number, int places) {
    const QString text = number.trimmed();
    const QRegularExpressionMatch m = DecimalPattern().match(text);
    if (m.hasMatch() && m.capturedLength(2) + m.capturedLength(3) > 0) {
        const QString whole = m.captured(2);
        return Normalised(m.captured(1) == QLatin1String("-"), whole + m.captured(3), whole.size() + places);
    }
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
