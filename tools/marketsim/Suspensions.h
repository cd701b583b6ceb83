#pragma once
// Which securities do not trade on a day. A few A-shares of the filled
// universe are suspended on any one trading day, drawn from their seed and
// the date, so every process suspends the same ones; securities named
// suspended (PT) or delisted (a name ending in 退) never trade. A suspended
// day keeps the previous close as its close.

#include "marketsim/SimSecurity.h"

#include <QDate>

namespace marketsim {

bool SuspendedOn(const SimSecurity& s, qint64 julianDay);

inline bool SuspendedOn(const SimSecurity& s, QDate date) {
    return SuspendedOn(s, date.toJulianDay());
}

} // namespace marketsim
