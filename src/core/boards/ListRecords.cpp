/*
 * Maps field names to the string members of the three board record types through static tables of
 * (name, member pointer) pairs. Value becomes a table lookup, and FieldNames lists the same table
 * in the same order. TPHRec and TBKRec fall back to TDataRec::Value and list "ID" and "SN" first.
 * TBKStock does neither, so its base id and SN cannot be reached by name.
 */
#include "core/boards/ListRecords.h"

namespace {
// Looks a name up in a table of (name, member) pairs; names are case-sensitive.
template <class Rec, size_t N>
const QString* FieldOf(const Rec& rec, const std::pair<const char*, QString Rec::*> (&table)[N],
                       const QString& name) {
    // This is a linear scan where the first matching key wins. Returning a pointer lets a caller
    // tell an unknown name (nullptr) from a known field that holds empty text.
    for (const auto& [key, member] : table)
        if (name == QLatin1String(key))
            return &(rec.*member);
    return nullptr;
}

template <class Rec, size_t N>
QStringList NamesOf(const std::pair<const char*, QString Rec::*> (&table)[N], bool withBase) {
    QStringList names;
    // withBase puts the two names TDataRec::Value answers ahead of the table's, matching the
    // fallback of the Value methods that pass true.
    if (withBase)
        names << QStringLiteral("ID") << QStringLiteral("SN");
    for (const auto& entry : table)
        names << QLatin1String(entry.first);
    return names;
}

// The order of this table is the order TPHRec::FieldNames reports, after "ID" and "SN".
const std::pair<const char*, QString TPHRec::*> kPHFields[] = {
    {"StockID", &TPHRec::StockID},
    {"StockCode", &TPHRec::StockCode},
    {"StockName", &TPHRec::StockName},
    {"CurrentPrice", &TPHRec::CurrentPrice},
    {"UpDownAmt", &TPHRec::UpDownAmt},
    {"UpDown", &TPHRec::UpDown},
    {"ZF", &TPHRec::ZF},
    {"DealQty", &TPHRec::DealQty},
    {"DealAmt", &TPHRec::DealAmt},
    {"YesterdayLastPrice", &TPHRec::YesterdayLastPrice},
    {"TodayStartPrice", &TPHRec::TodayStartPrice},
    {"TopPrice", &TPHRec::TopPrice},
    {"LowPrice", &TPHRec::LowPrice},
    {"UD5", &TPHRec::UD5},
    {"LB", &TPHRec::LB},
    {"chg", &TPHRec::chg},
    {"PoolTag", &TPHRec::PoolTag},
};

const std::pair<const char*, QString TBKRec::*> kBKFields[] = {
    {"BKCode", &TBKRec::BKCode},   {"BKName", &TBKRec::BKName},       {"BKUpDown", &TBKRec::BKUpDown},
    {"StockID", &TBKRec::StockID}, {"StockName", &TBKRec::StockName}, {"StockUpDown", &TBKRec::StockUpDown},
};

const std::pair<const char*, QString TBKStock::*> kBKStockFields[] = {
    {"index", &TBKStock::index},
    {"StockID", &TBKStock::StockID},
    {"StockCode", &TBKStock::StockCode},
    {"StockName", &TBKStock::StockName},
    {"UpDown", &TBKStock::UpDown},
    {"CurPrice", &TBKStock::CurPrice},
    {"Turnover", &TBKStock::Turnover},
    {"PERatio", &TBKStock::PERatio},
    {"BSMarketValue", &TBKStock::BSMarketValue},
    {"TotalMarketValue", &TBKStock::TotalMarketValue},
    {"YesterdayLastPrice", &TBKStock::YesterdayLastPrice},
    {"PoolTag", &TBKStock::PoolTag},
};
} // namespace

QString TPHRec::Value(const QString& vFieldName) const {
    if (const QString* field = FieldOf(*this, kPHFields, vFieldName))
        return *field;
    return TDataRec::Value(vFieldName);
}

// Built once on the first call; every later call returns a reference to the same list.
const QStringList& TPHRec::FieldNames() {
    static const QStringList names = NamesOf(kPHFields, true);
    return names;
}

QString TBKRec::Value(const QString& vFieldName) const {
    if (const QString* field = FieldOf(*this, kBKFields, vFieldName))
        return *field;
    return TDataRec::Value(vFieldName);
}

const QStringList& TBKRec::FieldNames() {
    static const QStringList names = NamesOf(kBKFields, true);
    return names;
}

// Without a base fallback, "ID" and "SN" give empty text for a sector member, even though its id
// and SN are set.
QString TBKStock::Value(const QString& vFieldName) const {
    const QString* field = FieldOf(*this, kBKStockFields, vFieldName);
    return field ? *field : QString();
}

// false, because TBKStock::Value does not answer the base names.
const QStringList& TBKStock::FieldNames() {
    static const QStringList names = NamesOf(kBKStockFields, false);
    return names;
}
