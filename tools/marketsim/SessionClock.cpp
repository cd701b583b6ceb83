/*
 * Maps wall-clock time onto the looping simulated session and formats it as the trading time of
 * the wall date.
 */
#include "marketsim/SessionClock.h"

namespace marketsim {

// Minutes 0..120 count from 09:30, so 120 is 11:30; minute 121 jumps to 13:00 and 241 is 15:00.
QTime ShownTime(int minute) {
    if (minute < kMorningMinutes)
        return QTime(9, 30).addSecs(minute * 60);
    return QTime(13, 0).addSecs((minute - kMorningMinutes) * 60);
}

SessionTime SessionAt(const QDateTime& wall) {
    SessionTime t;
    t.date = wall.date();
    const QTime clock = wall.time();
    // For example, 10:05 is 605 minutes; 605 % 242 = 121, shown as 13:00. The date stays the wall
    // date while the session loops.
    t.minute = (clock.hour() * 60 + clock.minute()) % kSessionMinutes;
    t.second = clock.second();
    t.shown = ShownTime(t.minute).addSecs(t.second);
    return t;
}

QString SessionTime::stamp() const {
    return date.toString(QStringLiteral("yyyyMMdd")) + shown.toString(QStringLiteral("hhmmss"));
}

QString SessionTime::dateTime() const {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           shown.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace marketsim
