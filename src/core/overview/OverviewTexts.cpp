/*
 * Builds the box texts from parsed figures: rounding happens here, and OverviewDecimal gives every
 * number its shortest decimal form.
 */
#include "core/overview/OverviewTexts.h"

#include <cmath>

namespace {
// Halves to even, as the boxes have always rounded.
double RoundTo(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, which by default rounds halves to even:
    // RoundTo(2.5, 0) gives 2, and RoundTo(0.125, 2) rounds 12.5 to 12, giving 0.12.
    return std::nearbyint(v * f) / f;
}
} // namespace

QString OverviewDecimal(double v) {
    // -0.0 compares equal to 0 too, so RoundTo(-0.4, 0) still shows "0".
    if (v == 0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(v, 'g', 15);
}

QString HeatText(double heat) {
    return OverviewDecimal(RoundTo(heat, 0)) + QLatin1Char('%');
}

QString BrokenText(const TMarketMood& mood) {
    return QStringLiteral("炸板:") + mood.BrokenCount + QStringLiteral("家") + QStringLiteral("  ") +
           OverviewDecimal(RoundTo(mood.BrokenRatio, 2)) + QLatin1Char('%');
}

QString IndexLabel(const QString& name) {
    // left(2) counts UTF-16 units.
    return name.left(2) + QLatin1Char(':');
}

QString IndexChangeText(double change) {
    return OverviewDecimal(change) + QStringLiteral("% ");
}

QString IndexChangeText(const TIndexRow& row) {
    return row.HasChange ? IndexChangeText(row.Change) : QStringLiteral("- ");
}

QString AmtText(double amount) {
    return OverviewDecimal(amount) + QStringLiteral("万");
}

int SignOf(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
