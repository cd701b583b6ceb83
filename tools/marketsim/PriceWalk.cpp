#include "marketsim/PriceWalk.h"

#include "marketsim/SimRandom.h"
#include "marketsim/Suspensions.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

// Salts that keep the draws of one day apart from each other.
enum Salt : int {
    kDayMove = 1,
    kDayNoise,
    kOpenGap,
    kMinuteStep,
    kSealDepth,
    kTouch,
    kTouchMinute,
    kDayVolume,
    kMinuteVolume
};

constexpr double kReversion = 0.02;  // pull of the daily walk back towards the base price
constexpr double kHotStart = 0.02;   // chance of a limit-up close
constexpr double kHotRepeat = 0.30;  // chance of another one right after a limit-up close
constexpr double kLimitDown = 0.005; // chance of a limit-down close
constexpr double kTouchChance = 0.05;

qint64 FirstDay() {
    static const qint64 first = QDate(2023, 1, 1).toJulianDay();
    return first;
}

// exp(x) for the small daily and minute moves of the walk, without the library call.
double SmallExp(double x) {
    return 1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x / 24.0)));
}

bool HasLimits(const SimSecurity& s) {
    return s.limitRate > 0;
}

double NextClose(const SimSecurity& s, qint64 day, double prev, bool prevClosedUp) {
    const double u = Uniform(Draw(s.seed, day, kDayMove));
    const double drift = -kReversion * (prev / s.basePrice - 1.0);
    const double moved =
        RoundToTick(s, prev * SmallExp(s.dailySigma * Normal(Draw(s.seed, day, kDayNoise)) + drift));
    if (!HasLimits(s))
        return std::max(moved, s.tick);
    const double up = LimitPrice(s, prev, +1);
    const double down = LimitPrice(s, prev, -1);
    if (u < (prevClosedUp ? kHotRepeat : kHotStart))
        return up;
    if (u > 1.0 - kLimitDown)
        return down;
    return std::clamp(moved, down, up);
}

void AddTouchBump(const SimSecurity& s, qint64 day, double prevClose, MinuteSeries& x) {
    const int k = 30 + static_cast<int>(Draw(s.seed, day, kTouchMinute) % 180);
    const double need = std::log(LimitPrice(s, prevClose, +1) / prevClose) + 0.003 - x[k];
    if (need <= 0)
        return;
    constexpr double kWidth = 25.0;
    for (int m = 0; m < kSessionMinutes; ++m)
        x[m] += need * std::max(0.0, 1.0 - std::abs(m - k) / kWidth);
}

} // namespace

double RoundToTick(const SimSecurity& s, double price) {
    return std::round(price / s.tick) * s.tick;
}

double LimitPrice(const SimSecurity& s, double prevClose, int sign) {
    // Exchanges round the limit half up on the cent; the small offset keeps
    // binary fractions such as 10.45 * 1.1 from falling just below the half.
    const double raw = prevClose * (1.0 + sign * s.limitRate);
    return std::floor(raw / s.tick + 0.5 + 1e-7) * s.tick;
}

DayChain WalkDays(const SimSecurity& s, qint64 julianDay) {
    DayChain c;
    double close = RoundToTick(s, s.basePrice);
    if (s.suspended) {
        c.prevPrevClose = c.prevClose = c.close = close;
        return c;
    }
    int streak = 0;
    double prev1 = close, prev2 = close;
    int streak1 = 0, streak2 = 0;
    for (qint64 d = std::min(FirstDay(), julianDay - 30); d <= julianDay; ++d) {
        prev2 = prev1;
        streak2 = streak1;
        prev1 = close;
        streak1 = streak;
        close = SuspendedOn(s, d) ? prev1 : NextClose(s, d, prev1, streak1 > 0);
        streak = HasLimits(s) && close >= LimitPrice(s, prev1, +1) ? streak + 1 : 0;
    }
    c.close = close;
    c.prevClose = prev1;
    c.prevPrevClose = prev2;
    c.upStreakBefore = streak1;
    c.upStreakBeforeThat = streak2;
    return c;
}

void WalkMinutes(const SimSecurity& s, qint64 day, double prevClose, double close, MinuteSeries& price) {
    if (SuspendedOn(s, day)) {
        price.fill(prevClose);
        return;
    }
    // A random walk of log prices, then bent (a Brownian bridge) so that it
    // ends on the day's close. Limit days aim past the limit, so that the
    // clamp below holds them sealed there for a while, as real ones are.
    const double step = s.dailySigma * 0.7 / std::sqrt(kSessionMinutes - 1.0);
    MinuteSeries x;
    x[0] = 0.25 * s.dailySigma * Normal(Draw(s.seed, day, kOpenGap));
    for (int m = 1; m < kSessionMinutes; ++m)
        x[m] = x[m - 1] + step * Normal(Draw(s.seed, day, kMinuteStep, m));
    double target = std::log(close / prevClose);
    const double up = HasLimits(s) ? LimitPrice(s, prevClose, +1) : 0;
    const double down = HasLimits(s) ? LimitPrice(s, prevClose, -1) : 0;
    const double seal = 0.01 + 0.04 * Uniform(Draw(s.seed, day, kSealDepth));
    if (HasLimits(s) && close >= up)
        target += seal;
    else if (HasLimits(s) && close <= down)
        target -= seal;
    const double bend = target - x[kSessionMinutes - 1];
    for (int m = 0; m < kSessionMinutes; ++m)
        x[m] += bend * m / (kSessionMinutes - 1.0);
    if (HasLimits(s) && close < up && Uniform(Draw(s.seed, day, kTouch)) < kTouchChance)
        AddTouchBump(s, day, prevClose, x);
    for (int m = 0; m < kSessionMinutes; ++m) {
        double p = std::max(RoundToTick(s, prevClose * std::exp(x[m])), s.tick);
        price[m] = HasLimits(s) ? std::clamp(p, down, up) : p;
    }
    price[kSessionMinutes - 1] = close;
}

void MinuteVolumes(const SimSecurity& s, qint64 day, double prevClose, const MinuteSeries& price,
                   std::array<qint64, kSessionMinutes>& volume) {
    if (SuspendedOn(s, day)) {
        volume.fill(0);
        return;
    }
    const double dayVolume = s.dailyVolume * std::exp(0.35 * Normal(Draw(s.seed, day, kDayVolume)));
    const double up = HasLimits(s) ? LimitPrice(s, prevClose, +1) : 0;
    const double down = HasLimits(s) ? LimitPrice(s, prevClose, -1) : 0;
    std::array<double, kSessionMinutes> weight;
    double total = 0;
    for (int m = 0; m < kSessionMinutes; ++m) {
        // Busy at the open and before the close, thin while a limit holds.
        double w = 1.0 + 1.6 * std::exp(-m / 18.0) + 0.8 * std::exp(-(kSessionMinutes - 1 - m) / 18.0);
        w *= 0.5 + Uniform(Draw(s.seed, day, kMinuteVolume, m));
        const bool sealed =
            HasLimits(s) && m > 0 && price[m] == price[m - 1] && (price[m] >= up || price[m] <= down);
        if (sealed)
            w *= 0.12;
        weight[m] = w;
        total += w;
    }
    const double lot = s.kind == SecKind::AShare ? 100.0 : 1.0;
    for (int m = 0; m < kSessionMinutes; ++m)
        volume[m] = static_cast<qint64>(std::llround(dayVolume * weight[m] / total / lot) * lot);
}

} // namespace marketsim
