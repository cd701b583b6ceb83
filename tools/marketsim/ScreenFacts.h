#pragma once
// What the simulated screening service knows about each A-share: per-share
// figures, ratios, growth, holdings and recent-event flags. Earnings, book
// value, share counts and price-based ratios come from the security and its
// quote; the rest is drawn once per security and key, so every request sees
// the same company.

#include "marketsim/MarketModel.h"

#include <QString>

namespace marketsim {

enum class FactUnit { Money, Fraction, Times, Days, Shares, Flag };

// The unit a screening key is compared and reported in; false for a key the
// service does not know.
bool ScreenFactUnit(const QString& key, FactUnit& unit);

// The value of a numeric key for one security, already rounded as the reply
// prints it (money 3 decimals, fractions 4, times 2, days and shares whole).
// `quote` is read only by the price-based keys.
double ScreenFactValue(const SimSecurity& s, const SimQuote& quote, const QString& key);
// A flag key (hqzb01-04, gdhs01-02, jgcg01-14, ggxg01-09).
bool ScreenFactFlag(const SimSecurity& s, const SimQuote& quote, const QString& key);
// Whether the key needs the security's quote.
bool ScreenFactNeedsQuote(const QString& key);
// The value as the reply prints it.
QString ScreenFactText(double value, FactUnit unit);

} // namespace marketsim
