/*
 * Computes the values behind the screening keys for one security. Units() maps each known key to
 * its unit. The unit decides whether ScreenFactValue or ScreenFactFlag answers the key, and how
 * many decimals the value keeps. RawValue takes some keys straight from the security (eps, book
 * value, share counts) or from the quote price. It draws the rest through In, whose draw depends
 * only on the security's seed and the key's name. Keys that share a draw, such as the debt-ratio
 * family, therefore stay consistent with each other on every call.
 */
#include "marketsim/ScreenFacts.h"

#include "marketsim/SimRandom.h"

#include <QHash>
#include <cmath>

namespace marketsim {

namespace {

// Maps one fixed draw per security and key onto the span from low to high, so the same key asked
// twice gives the same number. The key's hash is masked to a non-negative int before it goes to
// Draw.
double In(const SimSecurity& s, const QString& key, double low, double high) {
    return low + (high - low) * Uniform(Draw(s.seed, 9100, SeedOf(key) & 0x7FFFFFFF));
}

double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Adding 0.0 turns a -0.0 result into 0.0, so a small negative value that rounds to zero
    // prints as 0.000, not -0.000.
    return std::round(value * scale) / scale + 0.0;
}

int DecimalsOf(FactUnit unit) {
    switch (unit) {
    case FactUnit::Money:
        return 3;
    case FactUnit::Fraction:
        return 4;
    case FactUnit::Times:
        return 2;
    // Days, shares and flags are whole numbers.
    default:
        return 0;
    }
}

const QHash<QString, FactUnit>& Units() {
    // Built once, on first use. The cz_-prefixed keys have their own unit entries here but share
    // the computation of the unprefixed key in RawValue.
    static const QHash<QString, FactUnit> units = [] {
        QHash<QString, FactUnit> u;
        for (const char* k : {"cz_gz01", "cz_gz02", "cz_gz03", "cz_gz04", "cz_gz05", "gz01", "gz02", "gz03",
                              "gz04", "gz05", "gz06", "gz07"})
            u.insert(QLatin1String(k), FactUnit::Money);
        for (const char* k : {"cz_ylnl01", "cz_cznl06", "cz_ylnl04", "ylnl01", "ylnl02", "ylnl03", "ylnl04",
                              "ylnl05",    "cznl01",    "cznl02",    "cznl03", "cznl04", "cznl05", "cznl06",
                              "cznl07",    "zbjgcz01",  "hqzb11",    "gbzb06", "gbzb08", "gdhs04", "gdhs06"})
            u.insert(QLatin1String(k), FactUnit::Fraction);
        for (const char* k :
             {"zbjgcz02", "zbjgcz03", "zbjgcz04", "zbjgcz05", "gzzb01", "gzzb02", "gzzb04", "gzzb05"})
            u.insert(QLatin1String(k), FactUnit::Times);
        for (const char* k : {"hqzb05", "hqzb06", "hqzb07", "hqzb08", "hqzb12", "hqzb13"})
            u.insert(QLatin1String(k), FactUnit::Days);
        for (const char* k : {"cz_gbzb01", "gbzb01", "gbzb02", "gbzb03"})
            u.insert(QLatin1String(k), FactUnit::Shares);
        for (const char* k : {"hqzb01", "hqzb02", "hqzb03", "hqzb04", "gdhs01", "gdhs02"})
            u.insert(QLatin1String(k), FactUnit::Flag);
        // jgcg01 to jgcg14 and ggxg01 to ggxg09, zero-padded to two digits.
        for (int i = 1; i <= 14; ++i)
            u.insert(QStringLiteral("jgcg%1").arg(i, 2, 10, QLatin1Char('0')), FactUnit::Flag);
        for (int i = 1; i <= 9; ++i)
            u.insert(QStringLiteral("ggxg%1").arg(i, 2, 10, QLatin1Char('0')), FactUnit::Flag);
        return u;
    }();
    return units;
}

// cz_gz01 and gz01 therefore yield the same raw value.
QString Base(const QString& key) {
    return key.startsWith(QLatin1String("cz_")) ? key.mid(3) : key;
}

// Drawn under the zbjgcz01 key, so zbjgcz01, zbjgcz02 and zbjgcz03 all derive from the same ratio.
double DebtRatio(const SimSecurity& s) {
    return In(s, QStringLiteral("zbjgcz01"), 0.1, 0.9);
}

// Drawn under the gz05 key and shared by gz05 and gzzb04, so gzzb04 divides the price by the very
// value gz05 reports.
double CashFlowPerShare(const SimSecurity& s) {
    return s.eps * In(s, QStringLiteral("gz05"), -0.5, 2.0);
}

double RawValue(const SimSecurity& s, const SimQuote& q, const QString& key) {
    const QString k = Base(key);
    // A default quote (price 0) falls back to the base price, so price-based keys still give a
    // number when no quote was fetched.
    const double price = q.price > 0 ? q.price : s.basePrice;
    const double book = s.bookValue;
    if (k == QLatin1String("gz01"))
        return s.eps;
    if (k == QLatin1String("gz02"))
        return book;
    if (k == QLatin1String("gz03"))
        return book * In(s, k, 0.1, 0.6);
    if (k == QLatin1String("gz04"))
        return book * In(s, k, 0.05, 0.5);
    if (k == QLatin1String("gz05"))
        return CashFlowPerShare(s);
    if (k == QLatin1String("gz06"))
        return book * In(s, k, 0.02, 0.2);
    // gz03 and gz06 are fixed draws, so this sum matches the two keys asked separately. Book 5
    // with fractions 0.3 and 0.1 gives 1.5 + 0.5 = 2.0.
    if (k == QLatin1String("gz07"))
        return RawValue(s, q, QStringLiteral("gz03")) + RawValue(s, q, QStringLiteral("gz06"));
    if (k == QLatin1String("ylnl01"))
        return book > 0 ? s.eps / book : 0;
    if (k == QLatin1String("ylnl02") || k == QLatin1String("ylnl03"))
        return (book > 0 ? s.eps / book : 0) * In(s, k, 0.3, 0.9);
    if (k == QLatin1String("ylnl04"))
        return In(s, k, 0.05, 0.7);
    if (k == QLatin1String("ylnl05"))
        return In(s, k, -0.1, 0.35);
    if (k.startsWith(QLatin1String("cznl")))
        return In(s, k, -0.5, 1.2);
    if (k == QLatin1String("zbjgcz01"))
        return DebtRatio(s);
    // With a debt ratio of 0.6, zbjgcz02 is 0.6 / 0.4 = 1.5 and zbjgcz03 is 1 / 0.4 = 2.5. The
    // ratio is drawn between 0.1 and 0.9, so neither one divides by zero.
    if (k == QLatin1String("zbjgcz02"))
        return DebtRatio(s) / (1 - DebtRatio(s));
    if (k == QLatin1String("zbjgcz03"))
        return 1 / (1 - DebtRatio(s));
    if (k == QLatin1String("zbjgcz04"))
        return In(s, k, 0.5, 4.0);
    // Reuses zbjgcz04's own draw, so zbjgcz05 is 0.5 to 0.95 times zbjgcz04: 2.0 and 0.8 give 1.6.
    if (k == QLatin1String("zbjgcz05"))
        return In(s, QStringLiteral("zbjgcz04"), 0.5, 4.0) * In(s, k, 0.5, 0.95);
    // Price ratios return 0 for a zero divisor instead of an infinite value.
    if (k == QLatin1String("gzzb01"))
        return s.eps != 0 ? price / s.eps : 0;
    if (k == QLatin1String("gzzb02"))
        return book != 0 ? price / book : 0;
    if (k == QLatin1String("gzzb04")) {
        const double cash = CashFlowPerShare(s);
        return cash != 0 ? price / cash : 0;
    }
    if (k == QLatin1String("gzzb05"))
        return In(s, k, 0.3, 20.0);
    // Count-like keys are floored to whole numbers.
    if (k == QLatin1String("hqzb05") || k == QLatin1String("hqzb06"))
        return std::floor(In(s, k, 1, 31));
    if (k == QLatin1String("hqzb07") || k == QLatin1String("hqzb08"))
        return std::floor(In(s, k, 0, 9));
    if (k == QLatin1String("hqzb11"))
        return In(s, k, 0, 0.5);
    if (k == QLatin1String("hqzb12") || k == QLatin1String("hqzb13"))
        return std::floor(In(s, k, 0, 150));
    if (k == QLatin1String("gbzb01") || k == QLatin1String("gbzb02"))
        return s.totalShares;
    if (k == QLatin1String("gbzb03"))
        return s.floatShares;
    if (k == QLatin1String("gbzb06") || k == QLatin1String("gbzb08"))
        return In(s, k, 0.2, 0.9);
    if (k == QLatin1String("gdhs04") || k == QLatin1String("gdhs06"))
        return In(s, k, -0.3, 1.2);
    // Any other key, the flag keys included, has a raw value of 0.
    return 0;
}
} // namespace

bool ScreenFactUnit(const QString& key, FactUnit& unit) {
    const auto it = Units().constFind(key);
    // An unknown key leaves unit untouched and returns false.
    if (it == Units().constEnd())
        return false;
    unit = *it;
    return true;
}

double ScreenFactValue(const SimSecurity& s, const SimQuote& quote, const QString& key) {
    FactUnit unit = FactUnit::Flag;
    // An unknown key has the value 0.
    if (!ScreenFactUnit(key, unit))
        return 0;
    return Rounded(RawValue(s, quote, key), DecimalsOf(unit));
}

bool ScreenFactFlag(const SimSecurity& s, const SimQuote& quote, const QString& key) {
    // Three flags read the quote, and a zero price, as in a default quote, makes each of them
    // false.
    if (key == QLatin1String("hqzb02"))
        return quote.price > 0 && quote.price < s.bookValue;
    if (key == QLatin1String("hqzb03"))
        return quote.price > 0 && quote.high > 0 && quote.price >= quote.high && quote.changePercent() > 3;
    if (key == QLatin1String("hqzb04"))
        return quote.price > 0 && quote.low > 0 && quote.price <= quote.low && quote.changePercent() < -3;
    // The other flags are fixed per security and key. jgcg01 holds for a draw below 0.6, other
    // jgcg keys below 0.2, gdhs keys below 0.5, and the rest (hqzb01, ggxg01-09) below 0.08.
    const double share = key == QLatin1String("jgcg01")          ? 0.6
                         : key.startsWith(QLatin1String("jgcg")) ? 0.2
                         : key.startsWith(QLatin1String("gdhs")) ? 0.5
                                                                 : 0.08;
    return In(s, key, 0, 1) < share;
}

// Must list every key whose value or flag reads the quote. Matches passes an empty quote when none
// of a condition's keys appears here.
bool ScreenFactNeedsQuote(const QString& key) {
    return key == QLatin1String("gzzb01") || key == QLatin1String("gzzb02") ||
           key == QLatin1String("gzzb04") || key == QLatin1String("hqzb02") ||
           key == QLatin1String("hqzb03") || key == QLatin1String("hqzb04");
}

QString ScreenFactText(double value, FactUnit unit) {
    // For example, 1.5 as Money prints as 1.500.
    return QString::number(value, 'f', DecimalsOf(unit));
}

} // namespace marketsim
