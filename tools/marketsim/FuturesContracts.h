#pragma once
// The index-futures contracts that trade on a given day: the current month,
// the next month and the next two quarter months. A month's contract expires
// on its third Friday; the day after, the next month becomes the current one.

#include <QDate>
#include <QString>
#include <vector>

namespace marketsim {

struct FuturesContract {
    QString code;       // IF2612
    QString family;     // IF
    QString underlying; // sh000300
    QString name;       // 沪深2612
    int multiplier = 0;
    int order = 0; // 0 current month, 1 next month, 2 and 3 the quarters
    QDate expiry;
};

QDate ThirdFriday(int year, int month);
std::vector<FuturesContract> ActiveContracts(QDate day);
// The contract that a request names: "IF2612", or "IF26121" with the market digit appended.
// Returns false when no such contract trades on that day.
bool FindContract(const QString& requested, QDate day, FuturesContract& out);

} // namespace marketsim
