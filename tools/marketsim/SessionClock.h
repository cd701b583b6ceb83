#pragma once
// The simulated trading session. The market runs at every hour of the day:
// wall-clock minutes since midnight, taken modulo the 242 minutes of an
// A-share session, pick the session minute, and the time shown in replies is
// the matching trading time of today's date (09:30..11:30, 13:00..15:00).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace marketsim {

inline constexpr int kSessionMinutes = 242;
inline constexpr int kMorningMinutes = 121; // 09:30 .. 11:30 inclusive

struct SessionTime {
    QDate date;
    int minute = 0; // 0 .. kSessionMinutes-1
    int second = 0; // 0 .. 59, the wall clock's
    QTime shown;    // trading time of the minute and second

    // Seconds since the session opened, counted in session minutes.
    int sessionSecond() const { return minute * 60 + second; }
    QString stamp() const;    // YYYYMMDDhhmmss
    QString dateTime() const; // YYYY-MM-DD hh:mm:ss
};

SessionTime SessionAt(const QDateTime& wall);
// The trading time of a session minute (second 0).
QTime ShownTime(int minute);

} // namespace marketsim
