#pragma once
// Makes the simulated market misbehave on demand, the way broken or hostile
// hosts do. The active faults are taken in turn, one per market request:
//   error      HTTP 500 with a 20 MB error page
//   garbage    HTTP 200 with random bytes
//   truncate   the real reply, cut off half-way (the connection drops)
//   stall      no answer for a minute
//   trickle    the real reply at 4 bytes a second
//   reset      the connection drops right after the headers
//   oversized  an endless HTTP 200 body
//   badfields  the real reply with damaged fields: non-numbers, NaN, inf,
//              huge numbers, invalid GBK names and records missing members
// Control: GET /_faults shows the active list; GET /_faults?set=a,b sets it
// (an empty list makes the market behave again).

#include <QList>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace marketsim {

enum class Fault { Error, Garbage, Truncate, Stall, Trickle, Reset, Oversized, BadFields };

QStringList FaultNames();
// "error,stall" -> the faults; false with `error` set on an unknown name.
bool ParseFaults(const QString& text, QList<Fault>& faults, QString& error);

class FaultInjector {
public:
    // Also re-arms an injector that was released.
    void set(const QList<Fault>& faults);
    QList<Fault> faults() const;

    // Answers the control path; false for any other request.
    bool handleControl(const httplib::Request& req, httplib::Response& res);
    // Turns a market reply into the next fault's form (replies other than
    // 200 and the control path are left alone).
    void apply(httplib::Response& res);
    // Ends every stall, trickle and endless body at once and clears the
    // list, so that the server can stop.
    void release();

private:
    bool next(Fault& fault);
    bool waitReleased(int milliseconds);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    QList<Fault> FFaults;
    qsizetype FNext = 0;
    bool FReleased = false;
};

} // namespace marketsim
