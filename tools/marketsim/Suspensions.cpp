#include "marketsim/Suspensions.h"

#include "marketsim/SimRandom.h"

namespace marketsim {

namespace {
constexpr std::int64_t kPauseSalt = 7717;
// About five of the filled universe's securities a day.
constexpr std::uint64_t kPauseOdds = 800;
} // namespace

bool SuspendedOn(const SimSecurity& s, qint64 julianDay) {
    if (s.suspended)
        return true;
    return s.mayPause && Draw(s.seed, julianDay, kPauseSalt) % kPauseOdds == 0;
}

} // namespace marketsim
