/*
 * Parses the local stock script, an assignment whose right side is a JSON array of objects, into
 * TLocalStock records. TLocalStockModel shows those records as a five-column table. For each
 * object, member F is read as the kind, C as the code, N as the name and S as PY. Only kinds "1"
 * and "3" with codes starting with "688" are kept.
 */
#include "core/search/LocalStockTable.h"

#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kStarPrefix = QStringLiteral("688");

// The script's members are strings, but a number is read as its text too.
QString MemberText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A number is written without decimals, so 688001 reads as "688001".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString();
}

// Takes the text after the first "=", trims it and drops one trailing ";", so "var x=[...];" gives
// "[...]". No "=", bad JSON or a non-array gives nullopt.
std::optional<QJsonArray> ScriptArray(const QString& script) {
    const qsizetype eq = script.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    QString body = TrimText(script.mid(eq + 1));
    if (body.endsWith(u';'))
        body.chop(1);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    return doc.array();
}

} // namespace

// With kind "1", a code starting with 6 gets "sh" and any other code gets "sz". For example, "1"
// and "688001" give "sh688001".
QString LocalStockID(const QString& kind, const QString& code) {
    const bool shanghai = kind == u"1" ? code.startsWith(u'6') : code.startsWith(u'0');
    return (shanghai ? QStringLiteral("sh") : QStringLiteral("sz")) + code;
}

std::optional<QList<TLocalStock>> ParseLocalStocks(const QString& script) {
    const std::optional<QJsonArray> array = ScriptArray(script);
    if (!array)
        return std::nullopt;
    QList<TLocalStock> records;
    for (const QJsonValue& item : *array) {
        // A non-object item reads as an empty object, and its empty kind drops it.
        const QJsonObject o = item.toObject();
        const QString kind = MemberText(o, "F");
        const QString code = MemberText(o, "C");
        if ((kind != u"1" && kind != u"3") || !code.startsWith(kStarPrefix))
            continue;
        const QString id = LocalStockID(kind, code);
        // Tag is the id's two-letter prefix, "sh" or "sz".
        records.append({id, code, MemberText(o, "N"), MemberText(o, "S"), id.left(2)});
    }
    return records;
}

TLocalStockModel::TLocalStockModel(QObject* parent) : QAbstractTableModel(parent) {}

TLocalStockModel::TLocalStockModel(QList<TLocalStock> records, QObject* parent)
    : QAbstractTableModel(parent), FRecords(std::move(records)) {}

void TLocalStockModel::SetRecords(QList<TLocalStock> records) {
    beginResetModel();
    FRecords = std::move(records);
    endResetModel();
}

int TLocalStockModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRecords.size());
}

int TLocalStockModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLocalStockModel::data(const QModelIndex& index, int role) const {
    // Only display text is served; other roles and rows past the end give an empty value.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= FRecords.size())
        return {};
    const TLocalStock& r = FRecords.at(index.row());
    switch (index.column()) {
    case ColStockID:
        return r.StockID;
    case ColStockCode:
        return r.StockCode;
    case ColStockName:
        return r.StockName;
    case ColPY:
        return r.PY;
    case ColTag:
        return r.Tag;
    default:
        return {};
    }
}

QVariant TLocalStockModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kNames[ColumnCount] = {"StockID", "StockCode", "StockName", "PY", "Tag"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(kNames[section]);
}
