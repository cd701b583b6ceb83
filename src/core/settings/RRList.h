#pragma once
// The securities eligible for margin trading (RRLst.ini), as upper-case ids
// such as SH600030. Filled at start-up, read by the grid when rows are made;
// safe to use from any thread.

#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>

class TRRList {
public:
    // Ids are stored upper-cased, in the given order, without repeats.
    void Assign(const QStringList& ids);
    void Clear();
    bool IsRR(const QString& id) const;
    int Count() const;
    QStringList Items() const;

private:
    mutable QReadWriteLock FLock;
    QStringList FItems;
    QSet<QString> FLookup;
};

TRRList& RRList();
inline bool IsRR(const QString& id) {
    return RRList().IsRR(id);
}

// RRLst.ini: one id per line. A missing file reads as an empty list.
QStringList LoadRRListFile(const QString& file);
// Replaces the file as a whole; false when it could not be written.
bool SaveRRListFile(const QString& file, const QStringList& ids);

// The list service's reply (a script callback around JSON): every element of
// data.diff gives "SH" + f12 when f13 is not 0, else "SZ" + f12.
QStringList ParseMarginListReply(const QString& reply);
