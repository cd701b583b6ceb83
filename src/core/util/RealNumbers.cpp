/*
 * Bounds numbers to finite values below a power of ten, either given as a double or read from
 * text.
 */
#include "core/util/RealNumbers.h"

#include <cmath>

namespace {
double Limit(int maxIntegerDigits) {
    return std::pow(10.0, maxIntegerDigits);
}
} // namespace

bool IsRealNumber(double x, int maxIntegerDigits) {
    return std::isfinite(x) && std::abs(x) < Limit(maxIntegerDigits);
}

double RealOr(double x, double def, int maxIntegerDigits) {
    return IsRealNumber(x, maxIntegerDigits) ? x : def;
}

// Text that Qt cannot read as a number passes here, so that the readers decide about it.
bool IsRealNumberTextRead(QStringView v, int maxIntegerDigits) {
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    return !ok || IsRealNumber(d, maxIntegerDigits);
}
