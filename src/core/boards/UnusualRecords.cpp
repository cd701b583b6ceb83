/*
 * Answers movement fields by name and folds a day's movements into per-security bullish and
 * bearish tallies. CountMovements turns each record's Way into a direction word once and routes
 * the record to one table. Each table keeps a hash from StockID to row index, so a repeat only
 * bumps that row's count. Both tables are then stably sorted by count, fewest first.
 */
#include "core/boards/UnusualRecords.h"

#include <QHash>
#include <algorithm>

namespace {
const std::pair<const char*, QString TUnUsual::*> kFields[] = {
    {"StockID", &TUnUsual::StockID}, {"StockName", &TUnUsual::StockName},
    {"Time", &TUnUsual::Time},       {"UnUsualType", &TUnUsual::UnUsualType},
    {"Way", &TUnUsual::Way},         {"UnUsualQry", &TUnUsual::UnUsualQry},
    {"PoolTag", &TUnUsual::PoolTag},
};

// rowOf must be the hash belonging to this table, because the stored indices point into table.
// PoolTag stays empty in the new row.
void CountInto(std::vector<TYDCountRow>& table, QHash<QString, size_t>& rowOf, const TUnUsual& m,
               const QString& word) {
    const auto found = rowOf.constFind(m.StockID);
    if (found != rowOf.constEnd()) {
        ++table[*found].count;
        return;
    }
    // The index is taken before push_back, so it names the row about to be added.
    rowOf.insert(m.StockID, table.size());
    table.push_back({m.StockID, m.StockName, QString(), word, 1});
}

// stable_sort keeps first-appearance order among equal counts. Example: A with 2, B with 1 and C
// with 1, in that order, come out as B, C, A.
void OrderByCount(std::vector<TYDCountRow>& table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const TYDCountRow& a, const TYDCountRow& b) { return a.count < b.count; });
}
} // namespace

QString TUnUsual::Value(const QString& vFieldName) const {
    // Names are case-sensitive and there is no base fallback, so "ID" and "SN" give empty text.
    for (const auto& [key, member] : kFields)
        if (vFieldName == QLatin1String(key))
            return this->*member;
    return {};
}

const QStringList& TUnUsual::FieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const auto& entry : kFields)
            n << QLatin1String(entry.first);
        return n;
    }();
    return names;
}

QString UnusualDirectionWord(const QString& way) {
    // Any Way other than exactly "-1", including empty text, counts as bullish.
    return way == QLatin1String("-1") ? QStringLiteral("利空") : QStringLiteral("利好");
}

QString TYDCountRow::Value(const QString& vFieldName) const {
    if (vFieldName == QLatin1String("StockID"))
        return StockID;
    if (vFieldName == QLatin1String("StockName"))
        return StockName;
    if (vFieldName == QLatin1String("PoolTag"))
        return PoolTag;
    if (vFieldName == QLatin1String("Way"))
        return Way;
    if (vFieldName == QLatin1String("count"))
        return QString::number(count);
    return {};
}

const QStringList& TYDCountRow::FieldNames() {
    static const QStringList names{QStringLiteral("StockID"), QStringLiteral("StockName"),
                                   QStringLiteral("PoolTag"), QStringLiteral("Way"), QStringLiteral("count")};
    return names;
}

TYDCountTables CountMovements(const TDataLst& movements) {
    TYDCountTables tables;
    QHash<QString, size_t> bullishRow, bearishRow;
    const QString bearish = QStringLiteral("利空");
    for (const auto& rec : movements) {
        // The cast requires every record in movements to be a TUnUsual.
        const auto& m = static_cast<const TUnUsual&>(*rec);
        const QString word = UnusualDirectionWord(m.Way);
        // A security that moved both ways gets one row in each table.
        if (word == bearish)
            CountInto(tables.Bearish, bearishRow, m, word);
        else
            CountInto(tables.Bullish, bullishRow, m, word);
    }
    OrderByCount(tables.Bullish);
    OrderByCount(tables.Bearish);
    return tables;
}
