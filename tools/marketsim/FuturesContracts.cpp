/*
 * Works out which index-futures contracts trade on a day from the calendar alone. ContractMonths
 * picks four contract months, ThirdFriday gives each month's expiry, and ActiveContracts crosses
 * the months with the four families in kFamilies. FindContract looks a requested code up in that
 * list.
 */
#include "marketsim/FuturesContracts.h"

namespace marketsim {

namespace {

struct Family {
    const char* code;
    const char* underlying;
    const char* prefix;
    int multiplier;
};

const Family kFamilies[] = {
    {"IF", "sh000300", "沪深", 300},
    {"IH", "sh000016", "上证", 300},
    {"IC", "sh000905", "中证", 200},
    {"IM", "sh000852", "中千", 200},
};

QDate FirstOfMonthAfter(QDate month, int n) {
    return QDate(month.year(), month.month(), 1).addMonths(n);
}

// A day after the month's third Friday moves the current month forward. Then come the next month
// and the next two months divisible by three; e.g. late November gives December, January, March
// and June.
std::vector<QDate> ContractMonths(QDate day) {
    QDate current(day.year(), day.month(), 1);
    if (day > ThirdFriday(day.year(), day.month()))
        current = current.addMonths(1);
    std::vector<QDate> months{current, FirstOfMonthAfter(current, 1)};
    QDate q = FirstOfMonthAfter(current, 2);
    while (months.size() < 4) {
        if (q.month() % 3 == 0)
            months.push_back(q);
        q = q.addMonths(1);
    }
    return months;
}

} // namespace

QDate ThirdFriday(int year, int month) {
    QDate d(year, month, 1);
    // Counts the days from the 1st to the first Friday. A month starting on a Sunday (7) gives 5,
    // so its third Friday is the 20th.
    const int toFriday = (Qt::Friday - d.dayOfWeek() + 7) % 7;
    return d.addDays(toFriday + 14);
}

std::vector<FuturesContract> ActiveContracts(QDate day) {
    std::vector<FuturesContract> out;
    const std::vector<QDate> months = ContractMonths(day);
    for (const Family& f : kFamilies) {
        // order follows the month's position, 0 to 3, so each day yields 16 contracts.
        for (int i = 0; i < static_cast<int>(months.size()); ++i) {
            const QDate m = months[i];
            const QString yymm = m.toString(QStringLiteral("yyMM"));
            FuturesContract c;
            c.family = QLatin1String(f.code);
            c.code = c.family + yymm;
            c.underlying = QLatin1String(f.underlying);
            c.name = QString::fromUtf8(f.prefix) + yymm;
            c.multiplier = f.multiplier;
            c.order = i;
            c.expiry = ThirdFriday(m.year(), m.month());
            out.push_back(c);
        }
    }
    return out;
}

bool FindContract(const QString& requested, QDate day, FuturesContract& out) {
    const QString code = requested.trimmed().toUpper();
    // Only six characters, or seven ending in 1, are considered. Lowercase input is accepted
    // because of toUpper.
    if (code.size() != 6 && !(code.size() == 7 && code.endsWith(QLatin1Char('1'))))
        return false;
    const QString contract = code.left(6);
    for (const FuturesContract& c : ActiveContracts(day)) {
        if (c.code == contract) {
            out = c;
            return true;
        }
    }
    return false;
}

} // namespace marketsim
