/*
 * Keeps the margin-trading id list in memory and converts it to and from its one-id-per-line file
 * and the list service's JSON reply. Assign cleans the ids before it takes the write lock, so
 * readers wait only for the two moves. IsRR, Count and Items read under the shared lock. The file
 * loader and the reply parser both give upper-case ids, and Assign then drops the repeats.
 */
#include "core/settings/RRList.h"

#include "core/settings/AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Example: {" sh600030", "SH600030", ""} gives one item, "SH600030": the blank is dropped, the
// repeat is skipped and the first position is kept.
void TRRList::Assign(const QStringList& ids) {
    QStringList items;
    QSet<QString> lookup;
    for (const QString& id : ids) {
        const QString upper = id.trimmed().toUpper();
        if (!upper.isEmpty() && !lookup.contains(upper)) {
            lookup.insert(upper);
            items.append(upper);
        }
    }
    // FItems and FLookup are replaced together under one write lock, so a reader sees either the
    // old pair or the new pair.
    QWriteLocker lock(&FLock);
    FItems = std::move(items);
    FLookup = std::move(lookup);
}

void TRRList::Clear() {
    Assign({});
}

// The argument is upper-cased but not trimmed, so it must match a stored id apart from letter
// case.
bool TRRList::IsRR(const QString& id) const {
    const QString upper = id.toUpper();
    QReadLocker lock(&FLock);
    return FLookup.contains(upper);
}

int TRRList::Count() const {
    QReadLocker lock(&FLock);
    return int(FItems.size());
}

QStringList TRRList::Items() const {
    QReadLocker lock(&FLock);
    return FItems;
}

TRRList& RRList() {
    static TRRList list;
    return list;
}

QStringList LoadRRListFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    // A '\r' left by CRLF line ends is removed by trimmed(); repeated ids are kept here and
    // dropped later by Assign.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString id = line.trimmed().toUpper();
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

// Every id, the last one too, is followed by '\n'; an empty list writes an empty file.
bool SaveRRListFile(const QString& file, const QStringList& ids) {
    QByteArray bytes;
    for (const QString& id : ids)
        bytes += id.toUtf8() + '\n';
    return SaveFileReportingFailure(file, bytes);
}

namespace {
// Member names of the list service are matched without regard to letter case.
QJsonValue Member(const QJsonObject& object, const QString& name) {
    // An exact key match is tried first; only when it fails is each member compared without letter
    // case, and the first in the object's key order wins.
    const auto exact = object.constFind(name);
    if (exact != object.constEnd())
        return *exact;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

QString TextOf(const QJsonValue& value) {
    // A number is printed with no decimals, so 600030 gives "600030" and not an exponent form; a
    // string is taken as it stands; any other kind gives an empty string.
    return value.isDouble() ? QString::number(value.toDouble(), 'f', 0) : value.toString();
}

bool IsCode(const QString& code) {
    // Only ASCII letters and digits pass; an empty code fails.
    return !code.isEmpty() && std::all_of(code.cbegin(), code.cend(),
                                          [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

// The diff part is an array, or an object whose members are the rows.
QJsonArray Rows(const QJsonValue& diff) {
    // An object's member values become rows in the object's key order; any other kind of value
    // gives no rows.
    if (diff.isArray())
        return diff.toArray();
    QJsonArray rows;
    for (const QJsonValue& row : diff.toObject())
        rows.append(row);
    return rows;
}
} // namespace

QStringList ParseMarginListReply(const QString& reply) {
    // From the first "(" to the last one's ")": a ")" inside a value must not cut the JSON.
    const qsizetype open = reply.indexOf(QLatin1Char('('));
    const qsizetype close = reply.lastIndexOf(QLatin1Char(')'));
    // For "cb({...});" only the text between the outer brackets is parsed; with no such pair the
    // whole reply is read as JSON. Text that does not parse gives an empty object and so no ids.
    const QString json = open >= 0 && close > open ? reply.mid(open + 1, close - open - 1) : reply;
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    QStringList ids;
    for (const QJsonValue& row :
         Rows(Member(Member(root, QStringLiteral("data")).toObject(), QStringLiteral("diff")))) {
        const QJsonObject fields = row.toObject();
        const QString code = TextOf(Member(fields, QStringLiteral("f12"))).trimmed();
        if (!IsCode(code))
            continue; // an id must fit on one line of RRLst.ini and name nothing else
        // Example: {f12:"600030", f13:1} gives "SH600030"; {f12:"000001", f13:0} gives "SZ000001".
        // A missing or non-numeric f13 reads as 0, so the code is taken as "SZ".
        const QString market = TextOf(Member(fields, QStringLiteral("f13"))).toDouble() != 0
                                   ? QStringLiteral("SH")
                                   : QStringLiteral("SZ");
        ids.append(market + code.toUpper());
    }
    return ids;
}
