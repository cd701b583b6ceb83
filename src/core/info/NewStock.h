#pragma once
// The new-listings picker's arithmetic: the period choices and their cutoff
// dates, one page of the listings table read into lines, and the decision
// whether the next page is wanted. Pure: no I/O, no clock of its own.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The captions of ComboBox1, index 0 to 7.
QStringList NewStockPeriods();
// The months a choice reaches back; 0 for an index that is not a choice.
int NewStockMonths(int choice);
// today moved back by the choice's calendar months, the day clamped to the
// end of a shorter month; an invalid date for an index that is not a choice.
QDate NewStockCutoff(QDate today, int choice);

// The shown name: a part in parentheses cut out, then padded with
// ideographic spaces and cut to four characters.
QString NewStockShownName(const QString& name);
// One 31-character list line; the id sits at characters 13 to 20.
QString NewStockLine(const QString& date8, const QString& id, const QString& poolTag, const QString& name);

struct TNewStockItem {
    QString Date; // YYYYMMDD
    QString Id;   // SH600000
    QString Line;
};

struct TNewStockPage {
    QList<TNewStockItem> Items;
    QStringList Codes;          // every listed row's code, dated or not, in page order
    int Rows = 0;               // table rows after the heading, whatever they held
    bool ReachedCutoff = false; // a row dated before the cutoff ended the walk
    QString Oldest;             // the oldest date of a line, or today's when none
};

using TPoolTagger = std::function<QString(const QString& code)>;

// Reads one reply of the listings table. Rows whose market is neither
// Shanghai nor Shenzhen, whose code is not six digits or whose date is not
// eight digits add no line. `today8` and `cutoff8` are YYYYMMDD.
TNewStockPage ParseNewStockPage(const QString& reply, const QString& today8, const QString& cutoff8,
                                const TPoolTagger& poolTag);

// Pages are never asked past this one, whatever the service answers.
constexpr int kNewStockMaxPages = 50;

// Whether the page after `pageNo` is wanted. `seenCodes` holds the codes of
// the pages before this one; a page that repeats them ends the paging.
bool NewStockWantsNextPage(const TNewStockPage& page, int pageNo, const QString& cutoff8,
                           const QSet<QString>& seenCodes);
